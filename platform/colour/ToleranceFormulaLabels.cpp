/*
 * Defines the formula names once, so that display and comparison use identical text; trimming
 * "FMCII dE    " to eight characters would break matches.
 */
#include "platform/colour/ToleranceFormulaLabels.h"

namespace ToleranceFormulaLabels
{
const String cgCielabDE("CIELAB dE*  ");
const String cgCmcDE("CMC l:c dE");
const String cgDE94("dE* 94");
const String cgDE2000("dE 2000");
const String cgFmciiDE("FMCII dE    ");
const String cgLabqvDE("LABqv dE");
const String cgCielabDLab("CIELAB dLab*");
const String cgLabqvDLab("LABqv dLAB");
const String cgDD("dD");
} // namespace ToleranceFormulaLabels
