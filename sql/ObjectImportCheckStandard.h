#pragma once
// The name-clash check of standards that are imported or renamed: a name
// already taken, in the database or earlier in the same run, gets the next
// free " (n)", whether the user may read the stored one or not.

#include "sql/ObjectImportCheckImpl.h"

class ObjectImportCheckStandard : public ObjectImportCheckImpl
{
public:
    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long, unsigned long) override {}
};
