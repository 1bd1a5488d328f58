/*
 * Remembers the previous setting in each object, so nested scopes ending in reverse order restore
 * the outermost value.
 */
#include "views/base/AutoAssignmentOff.h"

#include "platform/instrument/SPMLib.h"

AutoAssignmentOff::AutoAssignmentOff() : pmLib(SPMLib::Instance())
{
    if (pmLib)
    {
        amSaved = pmLib->GetAutoZuordnung();
        pmLib->SetAutoZuordnung(0);
    }
}

AutoAssignmentOff::~AutoAssignmentOff()
{
    if (pmLib)
        pmLib->SetAutoZuordnung(amSaved);
}
