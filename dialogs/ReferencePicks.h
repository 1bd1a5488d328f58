#pragma once
// What the series and standard editors share when they take a reference
// from a CxF file or measure at the table: the one-step CxF wizard and the
// table's position.

#include "platform/base/StoredEnums.h"

#include <optional>
#include <string>

class Point;
class Size;
class Window;
class TPtMesswert;

namespace ReferencePicks
{
// The bar of the reference buttons: 32-pixel buttons at the right, above
// the editor's bottom rows; each added with the kind 0 and the style 0x10.
constexpr long BAR_MARGIN = 8;
constexpr long BUTTON_KIND = 0;
constexpr long BUTTON_STYLE = 0x10;
Point BarPosition(const Window& rxEditor);
Size BarButtonSize();

// Where the scanning table stands; false when it cannot tell.
bool ReadTablePosition(Point& rxPosition);

// Runs the CxF selection step in a single-step wizard; the file is opened
// at once when one is given, and Lab-only colours are allowed or not when
// told. True when the user finished, with the colour chosen in rxValue.
bool RunCxFWizard(const std::string& rxTitle, ValueFilterType axFilter, const std::string& rxFile,
                  std::optional<bool> axAllowLab, TPtMesswert& rxValue);
} // namespace ReferencePicks
