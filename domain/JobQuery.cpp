/*
 * Narrows the job query to the customer whose row id SetCustomer stored, by a condition such as
 * "AND Job.CustomerID = 7"; for id 0 it adds nothing.
 */
#include "domain/JobQuery.h"

#include "platform/objdb/TableInfos.h"
#include "platform/objdb/objectId.h"

int JobQuery::SetCustomer(const objectId& rxCustomer)
{
    amCustomerID = rxCustomer.GetDbId(TableInfos::GetTableName(ClassIDs::Kunde));
    return amCustomerID;
}

std::string JobQuery::GetAdditionalWhereConditions()
{
    return amCustomerID == 0 ? std::string() : "AND Job.CustomerID = " + std::to_string(amCustomerID);
}

std::string JobQuery::GetReadableParentCondition()
{
    return ReadableParentCondition("Job.CustomerID", "Customer");
}
