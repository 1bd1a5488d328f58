#pragma once
// Whether the user may change the open job.

class TintWardenModel;

// A job is open and is a QuickCompare job or one whose owner group the user may write.
bool IsCurrentJobEditable(const TintWardenModel& rxModel);
// Editable, and a stored job's lock is held here: the samples may be changed.
bool MayChangeCurrentSamples(const TintWardenModel& rxModel);
