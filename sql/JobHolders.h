#pragma once
// The jobs that hold stored rows, by the job's own row as stored: its name
// and owner group, for the mappers' StoredHolders.

#include "platform/objdb/StoredHolder.h"

#include <vector>

namespace JobHolders
{
// The kind of the held row, whose id is asked for.
enum class Held
{
    // The job itself.
    Job,
    // A series: the jobs that hold it as one of theirs or as their paper white.
    Serie,
    // A sample: the jobs that hold a series it is linked to.
    Sample,
    // A tolerance: the jobs that hold a series whose standard has it.
    Tolerance,
    // Job settings: the job they are the settings of.
    JobSettings,
    // A filter: the job whose settings have it.
    Filter,
    // A window record: the job that keeps it among its job or series windows.
    Window,
};

std::vector<StoredHolder> Of(Held axKind, int axID);
} // namespace JobHolders
