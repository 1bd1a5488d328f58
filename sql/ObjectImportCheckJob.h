#pragma once
// The name-clash check of jobs: a job clashes with a stored job of the same
// name and owner group, of the import customer when one is set.

#include "sql/ObjectImportCheckImpl.h"

class ObjectImportCheckJob : public ObjectImportCheckImpl
{
public:
    // Gives a taken name the first free "<name> (n)", n from 2; true.
    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long, unsigned long) override {}
};
