#pragma once
// The display names of the colour-difference formulas, fixed for the whole
// run (their trailing blanks belong to them: the tolerance editor compares
// entries with them).

#include "platform/base/String.h"

namespace ToleranceFormulaLabels
{
extern const String cgCielabDE;
extern const String cgCmcDE;
extern const String cgDE94;
extern const String cgDE2000;
extern const String cgFmciiDE;
extern const String cgLabqvDE;
extern const String cgCielabDLab;
extern const String cgLabqvDLab;
extern const String cgDD;
} // namespace ToleranceFormulaLabels
