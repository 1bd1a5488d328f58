#pragma once
// The colour-management profile of the display. No profile is ever loaded
// here, so none is valid; whether it would be used is a user setting
// ("ICC"/"Enabled").

#include "platform/base/String.h"

class ICCProfile
{
public:
    static bool ProfileValid() { return false; }
    static String GetProfileName() { return String(); }
    static bool ProfileEnabled();
    static void EnableProfile(bool axEnable);
};
