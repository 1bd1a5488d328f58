/*
 * Looks up the series by the entry's position in the list, so list and job must share one order.
 */
#include "dialogs/AvorBalloonTexter.h"

#include "domain/Auftrag.h"

AvorBalloonTexter::AvorBalloonTexter(int axWidthLimit, const boost::shared_ptr<Auftrag>& rxJob)
    : amWidthLimit(axWidthLimit), pmJob(rxJob)
{
}

AvorBalloonTexter::~AvorBalloonTexter() = default;

String AvorBalloonTexter::GetBalloonText(ListBox&, OutputDevice& rxDevice, long axTextStart, uint16_t axEntry)
{
    if (!pmJob)
        return String();
    const Auftrag::SerieList& rlSeries = pmJob->GetSeries();
    if (axEntry >= rlSeries.size() || !rlSeries[axEntry])
        return String();
    const String& rlName = rlSeries[axEntry]->GetBezeichnung();
    // A name ending exactly at the limit gets no balloon: with limit 200 and start 30, width 170
    // gives none, 171 does.
    if (rxDevice.GetTextSize(rlName).Width() + axTextStart > amWidthLimit)
        return rlName;
    return String();
}
