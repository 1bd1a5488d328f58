#pragma once
// The name-clash check of customers: a customer clashes with a stored
// customer of the same name, whether the user may read it or not.

#include "sql/ObjectImportCheckImpl.h"

class ObjectImportCheckCustomer : public ObjectImportCheckImpl
{
public:
    // False when a customer of the name exists; the name is never changed.
    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long, unsigned long) override {}
    // Gives the customer the first free name "<name> (n)", n from 2.
    virtual bool MakeNameUnique(objectId& rxObject);
    // The check of a customer that enters from outside: true when it is to be
    // stored, its name being free or taken only by customers the user may not
    // read, when it now carries a free name; false when a customer the user
    // reads holds the name, to which its data are to link.
    bool CheckOrPassHidden(objectId& rxObject);
};
