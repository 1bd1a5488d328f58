#pragma once
// What the series and standard editors share when they take a reference
// from a CxF file or measure at the table: the one-step CxF wizard and the
// table's position.

#include "platform/base/StoredEnums.h"

#include <optional>
#include <string>

class Point;
class TPtMesswert;

namespace ReferencePicks
{
// Where the scanning table stands; false when it cannot tell.
bool ReadTablePosition(Point& rxPosition);

// Runs the CxF selection step in a single-step wizard; the file is opened
// at once when one is given, and Lab-only colours are allowed or not when
// told. True when the user finished, with the colour chosen in rxValue.
bool RunCxFWizard(const std::string& rxTitle, ValueFilterType axFilter, const std::string& rxFile,
                  std::optional<bool> axAllowLab, TPtMesswert& rxValue);
} // namespace ReferencePicks
