#pragma once
// Whether a job's measurement filter still shows the newest sample of the
// current series, at position axNewest, measured today at now.

#include <cstdint>

class FilterData;
class PtDate;
class PtTime;

namespace MeasurementFilter
{
bool ShowsNewest(const FilterData& rxFilter, uint32_t axNewest, const PtDate& rxToday, const PtTime& rxNow);
} // namespace MeasurementFilter
