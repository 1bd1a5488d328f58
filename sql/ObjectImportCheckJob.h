#pragma once
// The name-clash check of jobs: a job clashes with a stored job of the same
// name and owner group, of the import customer when one is set, whether the
// user may read it or not.

#include "sql/ObjectImportCheckImpl.h"

class ObjectImportCheckJob : public ObjectImportCheckImpl
{
public:
    // axOwnCustomer: without an import customer, a job clashes only with the
    // jobs of its own customer (the restore, which gives back what one
    // import allowed: one name under two customers).
    // It asks the database for each name, and so reads no stored names
    // when it is made.
    explicit ObjectImportCheckJob(bool axOwnCustomer = false)
        : ObjectImportCheckImpl(std::unordered_set<std::string>()), amOwnCustomer(axOwnCustomer)
    {
    }
    // Gives a taken name the first free "<name> (n)", n from 2; true.
    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long, unsigned long) override {}

private:
    bool amOwnCustomer;
};
