#pragma once
// The colour difference a series' tolerance mode judges by, and the texts
// the windows label it with. Modes 2 FMCII, 3 CMC, 4 and 5 LABqv, 6 CIE94 and
// 10 CIEDE2000 have formulas of their own; every other mode is CIELAB, and
// every label names the formula actually computed.

#include "platform/base/String.h"

class CXFTolerance;
class XYZVector;

// The formula a tolerance mode computes.
enum class ToleranceFormula { Cielab, Fmcii, Cmc, Labqv, Cie94, Ciede2000 };

ToleranceFormula GetToleranceFormula(int axModus);

// The colour difference in the mode's formula: CMC with values 1 and 2,
// CIE94 and CIEDE2000 with values 1, 2 and 3. The colours reach the formula
// in the order given; callers pass the sample first, the standard second.
float DeltaEByTolerance(const XYZVector& rxFirst, const XYZVector& rxSecond, const CXFTolerance& rxTolerance);

// Where a label stands.
enum class TolerancePlace
{
    TitleSuffix,      // " - deltaE CIELAB": Lab diagram and statistics titles
    TrendTitleSuffix, // "  CIELAB": the colour-difference trend's title
    TableHead,        // "CIELAB": the table caption's head
    PanelLabel,       // "dE*": the numeric trend panel of dE
    TableDEHead,      // "dE*": the table's dE column
    DifferenceLabel,  // "dE*": the Lab window's difference pane
    StatisticsHead    // "dE*": the statistics' colour-difference column
};

// CMC's title and head texts carry values 1 and 2 with two decimals ("CMC 2.00 : 1.00").
String GetToleranceLabel(TolerancePlace axPlace, const CXFTolerance& rxTolerance);
