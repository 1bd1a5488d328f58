/*
 * Defines the group names once for all files that use them.
 */
#include "views/base/DisplayConstants.h"

namespace BasicSettingGroups
{
const String cgDisplay("Display");
const String cgSettings("Settings");
const String cgFilter("Filter");
} // namespace BasicSettingGroups
