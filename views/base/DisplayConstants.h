#pragma once
// Texts fixed for the whole run: the user-setting groups of the basic
// settings and the colour-difference labels of the tolerance editor (their
// trailing blanks belong to them: the editor compares entries with them).

#include "platform/base/String.h"

namespace BasicSettingGroups
{
extern const String cgDisplay;
extern const String cgSettings;
extern const String cgFilter;
} // namespace BasicSettingGroups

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
