/*
 * Gives the defaults of an object without members: nothing described, class id and size 0, data
 * valid.
 */
#include "platform/objdb/objectId.h"

bool THBaseObject::GetStructure(int, MemberVarSTRUCT&) const
{
    return false;
}

short THBaseObject::GetNrOfMemberVars() const
{
    return 0;
}

ClassIDTYPE THBaseObject::GetClassID() const
{
    return 0;
}

bool THBaseObject::CheckData() const
{
    return true;
}

long THBaseObject::GetSize() const
{
    return 0;
}
