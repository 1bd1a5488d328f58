/*
 * Keeps the switch in the user settings as "0" or "1"; a missing key reads as off, a non-zero
 * number as on.
 */
#include "platform/util/ICCProfile.h"

#include "platform/util/UserConfig.h"

namespace
{
const String cgGroup("ICC"), cgKey("Enabled");
}

bool ICCProfile::ProfileEnabled() { return UserConfig::Instance()->ReadKey(cgGroup, cgKey, String("0")).ToLong() != 0; }

void ICCProfile::EnableProfile(bool axEnable)
{
    UserConfig::Instance()->WriteKey(cgGroup, cgKey, String(axEnable ? "1" : "0"));
}
