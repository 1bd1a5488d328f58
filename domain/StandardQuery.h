#pragma once
// The query for standards, found by the object information of their
// reference measurement, optionally of one customer.

#include "platform/instrument/ObjectIdQuery.h"

class StandardQuery : public ObjectIdQuery
{
public:
    ClassIDTYPE GetClassID() const override { return ClassIDs::Standard; }
    std::string GetIDQuery() override;

    // 0 (a customer without id) finds the standards of every customer.
    int SetCustomer(const objectId& rxCustomer);

protected:
    // A standard is found only under a customer the user may read.
    std::string GetReadableParentCondition() override;

private:
    int amCustomerID = 0;
};
