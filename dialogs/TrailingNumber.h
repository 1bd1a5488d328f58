#pragma once
// The designation of a new object made from another: its last run of digits
// counted up as text (any length, the run's width kept by leading zeros), or
// "_1" appended when it has none.

#include <string>

std::string IncrementTrailingNumber(const std::string& rxName);
