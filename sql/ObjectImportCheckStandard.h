#pragma once
// The name-clash check of standards that are imported or renamed: a name
// already taken, in the database or earlier in the same run, gets the next
// free " (n)", whether the user may read the stored one or not.

#include "sql/ObjectImportCheckImpl.h"

class Kunde;

class ObjectImportCheckStandard : public ObjectImportCheckImpl
{
public:
    // Knows the names of every stored object.
    ObjectImportCheckStandard() = default;
    // The check of one stored customer's standards: it knows the names of
    // that customer's standards alone, read now, whatever their group.
    explicit ObjectImportCheckStandard(const Kunde& rxCustomer);
    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long, unsigned long) override {}
};
