#pragma once
// The display windows made to mirror the application model: a change of
// view mode closes them all; windows of the same kind on the same series
// stay; missing ones are made, superfluous ones leave the list (released
// once the running handler has returned). Then the windows are arranged,
// the job's current one comes forward and all update.

// The view mode of the last rebuild (2, no job, before the first) is kept
// by the caller.
void RebuildDisplayWindows(int& rxLastViewMode);
