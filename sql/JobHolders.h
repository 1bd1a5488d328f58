#pragma once
// The jobs that hold stored rows, by the job's own row as stored: its name
// and owner group, for the mappers' StoredHolders.

#include "platform/objdb/StoredHolder.h"

#include <vector>

namespace JobHolders
{
// The job itself.
std::vector<StoredHolder> OfJob(int axJobID);
// The jobs that hold the series, as one of theirs or as their paper white.
std::vector<StoredHolder> OfSerie(int axSerieID);
// The jobs that hold a series the sample is linked to.
std::vector<StoredHolder> OfSample(int axSampleID);
} // namespace JobHolders
