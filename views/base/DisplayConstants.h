#pragma once
// Texts fixed for the whole run: the user-setting groups of the basic
// settings; the colour-difference labels are the colour library's.

#include "platform/base/String.h"
#include "platform/colour/ToleranceFormulaLabels.h"

namespace BasicSettingGroups
{
extern const String cgDisplay;
extern const String cgSettings;
extern const String cgFilter;
} // namespace BasicSettingGroups
