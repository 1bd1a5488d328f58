#pragma once
// The program's number conventions: numbers are shown with a decimal point,
// whatever the system locale says.

#include "platform/base/String.h"

class International
{
public:
    static String::Unit GetNumDecimalSep() { return u'.'; }
};
