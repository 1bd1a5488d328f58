#pragma once
// The measures the table panes share: which sample rows fit, how a name is
// cut to its column and the widths between the columns' decimal separators.

#include "platform/base/String.h"

#include <vector>

class OutputDevice;
class Serie;

// Sample indexes amFirst <= i < amLast.
struct VisibleRange
{
    int amFirst = 0;
    int amLast = 0;
    friend bool operator==(const VisibleRange&, const VisibleRange&) = default;
};

// The rows around the current sample at axCurrent of a filter window of
// axCount samples from axMin: all when they fit, else the current sample in
// row (rows - 1) / 2 unless the window's start or end is nearer. A current
// sample outside the window counts as the window's nearest end.
VisibleRange ComputeVisibleRange(int axMin, int axCurrent, int axCount, int axRows);
// The rows of that height the series shows at line factor axLineFactor.
VisibleRange ComputeVisibleRange(const Serie& rxSerie, const OutputDevice& rxDevice, long axHeight,
                                 double axLineFactor);

// The text itself when it fits into axWidth less "88" and 6, else cut from
// its end and followed by "...".
String FitTextToWidth(long axWidth, const String& rxText, const OutputDevice& rxDevice);

// Which grid a pane's columns follow.
enum class TableGrid { Reference, Samples, Title };

// The widths between the column stops, the first from the left margin:
// 7, or 11 for value type 24.
std::vector<int> TableColumnWidths(const OutputDevice& rxDevice, int axValueType, TableGrid axGrid);

// The width of the sample rows of a screen table for its value type.
long TableRowWidth(const OutputDevice& rxDevice, int axValueType);
