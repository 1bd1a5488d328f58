/*
 * Holds the running-command flag as one variable shared by the whole process.
 */
#include "model/MenuCommandActive.h"

namespace
{
bool agActive = false;
}

bool MenuCommandActive::IsActive()
{
    return agActive;
}

void MenuCommandActive::Set(bool axActive)
{
    agActive = axActive;
}
