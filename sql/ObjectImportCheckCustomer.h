#pragma once
// The name-clash check of customers: a customer clashes with a stored
// customer of the same name.

#include "sql/ObjectImportCheckImpl.h"

class ObjectImportCheckCustomer : public ObjectImportCheckImpl
{
public:
    // False when a customer of the name exists; the name is never changed.
    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long, unsigned long) override {}
    // Gives the customer the first free name "<name> (n)", n from 2.
    virtual bool MakeNameUnique(objectId& rxObject);
};
