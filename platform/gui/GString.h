#pragma once
// A number as display text: a fixed count of decimals, rounded half away from
// zero on the decimal value, with the decimal separator of International.
// The further arguments of the longer forms are accepted and change nothing.

#include "platform/base/String.h"

class GString : public String
{
public:
    GString(double axValue, int axDecimals, int axUnused1 = 0, int axUnused2 = 0);
};
