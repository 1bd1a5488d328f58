/*
 * Decides by the filter's mode whether the newest sample passes; a mode without a case of its own
 * shows it.
 */
#include "model/MeasurementFilter.h"

#include "domain/FilterData.h"

bool MeasurementFilter::ShowsNewest(const FilterData& rxFilter, uint32_t axNewest, const PtDate& rxToday,
                                    const PtTime& rxNow)
{
    switch (rxFilter.FilterMode)
    {
    case F_FromNrToNr:
        // FromNr is included, ToNr is not: position 7 passes from 7 to 8, but not from 5 to 7.
        return !(rxFilter.ToNr <= axNewest || rxFilter.FromNr > axNewest);
    case F_Date:
        return rxFilter.FilterDate == rxToday;
    case F_FromDateTimeToDateTime:
        // Times matter only on a boundary day that is today.
        return !(rxFilter.ToDate < rxToday || rxFilter.FromDate > rxToday ||
                 (rxFilter.ToDate == rxToday && rxFilter.ToTime < rxNow) ||
                 (rxFilter.FromDate == rxToday && rxFilter.FromTime > rxNow));
    default:
        return true;
    }
}
