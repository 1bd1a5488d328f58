#pragma once
// The query for job identities by their object information, optionally of
// one customer.

#include "platform/instrument/ObjectIdQuery.h"

class JobQuery : public ObjectIdQuery
{
public:
    ClassIDTYPE GetClassID() const override { return ClassIDs::AuftragId; }
    std::string GetAdditionalWhereConditions() override;

    // 0 (a customer without id) finds the jobs of every customer.
    int SetCustomer(const objectId& rxCustomer);

protected:
    // A job is found only under a customer the user may read.
    std::string GetReadableParentCondition() override;

private:
    int amCustomerID = 0;
};
