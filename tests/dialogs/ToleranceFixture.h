#pragma once
// Tolerances for the editors' tests, and the default tolerance of the user
// configuration set to one of them.

#include "domain/TolSet.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/UserConfig.h"

inline Toleranz TestTolerance(int axMode, float axFirst, float axSecond = 0.0F)
{
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(axMode);
    alTolerance.SetV(axFirst, axSecond, 0.0F, 0.0F, 0.0F, 0.0F);
    return alTolerance;
}

// The default tolerance becomes CIELAB dE 2.0.
inline void SetDefaultTolerance()
{
    TolSet alDefault(UserConfig::Instance());
    alDefault.SetData(TestTolerance(0, 2.0F), 1.0F);
    alDefault.WriteToConfig();
}
