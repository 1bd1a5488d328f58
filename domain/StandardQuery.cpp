/*
 * Builds the SQL text that finds the ids of standards, by replacing the placeholders of a fixed
 * statement. GetIDQuery takes one of two paths: with an id condition it looks up that standard
 * alone, otherwise it narrows by name, description, customer, date and read rights. SetCustomer
 * has to be called before GetIDQuery to have an effect on the text.
 */
#include "domain/StandardQuery.h"

#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objdb/objectId.h"

namespace
{
const char* const cgStatement =
    "SELECT DISTINCT   Standard.ID AS ID FROM   Standard"
    "   INNER JOIN SampleWithTolerance ON (Standard.SampleWithToleranceID = SampleWithTolerance.ID)"
    "   INNER JOIN Measurement ON (SampleWithTolerance.SampleID = Measurement.ID)"
    "   INNER JOIN ObjectInfo ON (Measurement.ObjectInfoID = ObjectInfo.ID)   A-AdditionalFromConditions-A"
    " WHERE   ObjectInfo.Name LIKE 'O-Name-O'   A-AdditionalWhereConditions-A"
    " AND   ObjectInfo.Description LIKE 'O-Description-O'   S-Date-S   S-CustomerID-S   S-ReadOwners-S";
// The one standard of an id, still only when the user may read it.
const char* const cgIDStatement =
    "SELECT DISTINCT   Standard.ID AS ID FROM   Standard"
    "   INNER JOIN SampleWithTolerance ON (Standard.SampleWithToleranceID = SampleWithTolerance.ID)"
    "   INNER JOIN Measurement ON (SampleWithTolerance.SampleID = Measurement.ID)"
    "   INNER JOIN ObjectInfo ON (Measurement.ObjectInfoID = ObjectInfo.ID)"
    " WHERE   Standard.ID = O-ID-O   S-ReadOwners-S";
const char* const cgCustomerCondition = "AND Standard.CustomerID = O-CustomerID-O";

// Uses just the first condition. The result refers into the list passed in, which must outlive its
// use; the static text keeps the reference valid when the list is empty.
const std::string& FirstOrAll(const std::vector<std::string>& rxConditions)
{
    static const std::string cgAll = "*";
    return rxConditions.empty() ? cgAll : rxConditions.front();
}
} // namespace

int StandardQuery::SetCustomer(const objectId& rxCustomer)
{
    amCustomerID = rxCustomer.GetDbId(TableInfos::GetTableName(ClassIDs::Kunde));
    return amCustomerID;
}

std::string StandardQuery::GetIDQuery()
{
    // An id overrules name, description, customer and date, which are not looked at; the user's
    // read condition still applies.
    if (GetIDCondition() != 0)
    {
        std::string alStatement = cgIDStatement;
        SQLHelperQuery::SQLReplace(alStatement, "O-ID-O", std::to_string(GetIDCondition()));
        ApplyUserCondition(alStatement);
        return alStatement;
    }
    std::string alStatement = cgStatement;
    ApplyNameCondition(alStatement);
    SQLHelperQuery::SQLEscapeForLikeAndReplace(alStatement, "O-Description-O", FirstOrAll(GetDescriptionConditions()),
                                               GetParameters());
    std::string alCustomer;
    // Without a customer the empty text removes the placeholder, which would otherwise stay in the
    // SQL; customer 12 gives AND Standard.CustomerID = 12.
    if (amCustomerID != 0)
    {
        alCustomer = cgCustomerCondition;
        SQLHelperQuery::SQLReplace(alCustomer, "O-CustomerID-O", std::to_string(amCustomerID));
    }
    SQLHelperQuery::SQLReplace(alStatement, "S-CustomerID-S", alCustomer);
    ApplyDateCondition(alStatement);
    ApplyUserCondition(alStatement);
    ApplySpecificConditions(alStatement);
    return alStatement;
}

std::string StandardQuery::GetReadableParentCondition()
{
    return ReadableParentCondition("Standard.CustomerID", "Customer");
}
