/*
 * Builds the SQL statement that finds the IDs of objects by the conditions set beforehand.
 * GetIDQuery starts from a template, and the Apply methods replace its markers with a condition or
 * with nothing, so that none is left in the finished text. An ID condition takes a shorter
 * template and leaves the name, description, date and additional conditions out of account. The
 * restriction to readable owner groups goes into both templates.
 */
#include "platform/instrument/ObjectIdQuery.h"

#include "platform/base/AccessControl.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <cstdio>

namespace
{
// DISTINCT keeps an ID from coming up several times when an additional join matches more than one
// row for it.
const char* const cgStatement =
    "SELECT DISTINCT T-TableName-T.ID AS ID FROM T-TableName-T"
    " INNER JOIN ObjectInfo ON (T-TableName-T.ObjectInfoID = ObjectInfo.ID) A-AdditionalFromConditions-A"
    " WHERE ObjectInfo.Name LIKE 'O-Name-O' A-AdditionalWhereConditions-A"
    " AND ObjectInfo.Description LIKE 'O-Description-O' S-Date-S S-ReadOwners-S";
const char* const cgIDStatement =
    "SELECT DISTINCT T-TableName-T.ID AS ID FROM T-TableName-T"
    " INNER JOIN ObjectInfo ON (T-TableName-T.ObjectInfoID = ObjectInfo.ID)"
    " WHERE T-TableName-T.ID = O-ID-O S-ReadOwners-S";
const char* const cgDateCondition =
    "AND ObjectInfo.CreationDateTime >= 'O-FromDate-O' AND ObjectInfo.CreationDateTime <= 'O-ToDate-O'";

std::string DateTimeText(const PtDate& rxDate, const char* pxTime)
{
    char alText[32];
    // Year 2021, month 3 and day 5 with "00:00:00" give "2021-03-05 00:00:00"; the zero padding
    // keeps such texts in time order when they are compared as text.
    std::snprintf(alText, sizeof alText, "%04u-%02u-%02u %s", unsigned(rxDate.GetYear()), unsigned(rxDate.GetMonth()),
                  unsigned(rxDate.GetDay()), pxTime);
    return alText;
}

const std::string& FirstOrAll(const std::vector<std::string>& rxConditions)
{
    static const std::string cgAll = "*";
    return rxConditions.empty() ? cgAll : rxConditions.front();
}
} // namespace

ObjectIdQuery::ObjectIdQuery() = default;

ObjectIdQuery::~ObjectIdQuery() = default;

void ObjectIdQuery::SetNameCondition(const std::string& rxName)
{
    amNameConditions = {rxName};
    amExactName = false;
}

void ObjectIdQuery::SetExactNameCondition(const std::string& rxName)
{
    // Shares the list with SetNameCondition, so the later of the two calls decides both the name
    // and the way it is compared.
    amNameConditions = {rxName};
    amExactName = true;
}

void ObjectIdQuery::ApplyNameCondition(std::string& rxStatement)
{
    if (amExactName)
    {
        // The search text must match the wording in cgStatement, marker included, so a change
        // there is needed here too. It comes before the binding, which uses up the marker.
        SQLHelperQuery::SQLReplace(rxStatement, "ObjectInfo.Name LIKE 'O-Name-O'",
                                   "LOWER(ObjectInfo.Name) = LOWER('O-Name-O')");
        SQLHelperQuery::SQLBindAndReplace(rxStatement, "O-Name-O", amNameConditions.front(), GetParameters());
    }
    else
        SQLHelperQuery::SQLEscapeForLikeAndReplace(rxStatement, "O-Name-O", FirstOrAll(amNameConditions),
                                                   GetParameters());
}

void ObjectIdQuery::SetDescriptionCondition(const std::string& rxDescription)
{
    amDescriptionConditions = {rxDescription};
}

void ObjectIdQuery::SetIDCondition(int axID)
{
    amIDCondition = axID;
}

void ObjectIdQuery::SetOwnerGroupCondition(const std::string& rxOwnerGroup)
{
    amOwnerGroup = rxOwnerGroup;
    // The flag lets an empty group be a condition of its own, which an empty amOwnerGroup could
    // not tell from none.
    amHasOwnerGroup = true;
}

void ObjectIdQuery::SetReadOwnerCondition(const std::string& rxOwner)
{
    amReadOwner = rxOwner;
}

void ObjectIdQuery::SetDateCondition(const PtDate& rxFrom, const PtDate& rxTo)
{
    amFrom = rxFrom;
    amTo = rxTo;
    amHasDates = true;
}

void ObjectIdQuery::SetSortOrderByName(bool axByName)
{
    amSortByName = axByName;
}

std::string ObjectIdQuery::GetIDQuery()
{
    const std::string alTable = GetTableName();
    // The table name goes into the statement as text, not as a bound value, so only an identifier
    // is let through.
    if (!SQLHelperQuery::IsIdentifier(alTable))
        throw DBServerException("No table to query for class " + std::to_string(GetClassID()));
    std::string alStatement = amIDCondition != 0 ? cgIDStatement : cgStatement;
    SQLHelperQuery::SQLReplace(alStatement, "T-TableName-T", alTable);
    if (amIDCondition != 0)
    {
        SQLHelperQuery::SQLReplace(alStatement, "O-ID-O", std::to_string(amIDCondition));
        ApplyUserCondition(alStatement);
        return alStatement;
    }
    ApplyNameCondition(alStatement);
    SQLHelperQuery::SQLEscapeForLikeAndReplace(alStatement, "O-Description-O", FirstOrAll(amDescriptionConditions),
                                               GetParameters());
    ApplyDateCondition(alStatement);
    ApplyUserCondition(alStatement);
    ApplySpecificConditions(alStatement);
    return alStatement;
}

void ObjectIdQuery::ApplyDateCondition(std::string& rxStatement)
{
    std::string alCondition;
    if (amHasDates)
    {
        alCondition = cgDateCondition;
        // Both days count in full, from 00:00:00 of the first to 23:59:59 of the last.
        SQLHelperQuery::SQLBindAndReplace(alCondition, "O-FromDate-O", DateTimeText(amFrom, "00:00:00"),
                                          GetParameters());
        SQLHelperQuery::SQLBindAndReplace(alCondition, "O-ToDate-O", DateTimeText(amTo, "23:59:59"), GetParameters());
    }
    SQLHelperQuery::SQLReplace(rxStatement, "S-Date-S", alCondition);
}

void ObjectIdQuery::ApplyUserCondition(std::string& rxStatement)
{
    std::string alCondition;
    const auto lAdd = [&alCondition](const std::string& rxPart) {
        if (!rxPart.empty())
            alCondition += (alCondition.empty() ? "" : " ") + rxPart;
    };
    if (amHasOwnerGroup)
        lAdd("AND ObjectInfo.OwnerGroup = " + Bind(amOwnerGroup));
    if (const std::string alReadable = ReadableGroupCondition("ObjectInfo"); !alReadable.empty())
        lAdd("AND " + alReadable);
    // This part must bring its own AND, as the text from ReadableParentCondition does; an empty
    // one adds nothing.
    lAdd(GetReadableParentCondition());
    SQLHelperQuery::SQLReplace(rxStatement, "S-ReadOwners-S", alCondition);
}

std::string ObjectIdQuery::ReadableGroupCondition(const std::string& rxInfo)
{
    const AccessControl& rlAccess = AccessControl::Get();
    // An empty result means no restriction, and ReadableParentCondition passes that on.
    if (!rlAccess.IsActive() || amEveryRow)
        return std::string();
    // An object without owner group is open to everybody.
    std::string alGroups;
    for (const std::string& rlGroup : rlAccess.GetReadableGroupsNow())
        alGroups += (alGroups.empty() ? "" : ", ") + Bind(rlGroup);
    // With no readable group the IN part is left out, since an empty list is not valid standard
    // SQL, and just the objects without an owner group remain.
    return "(" + rxInfo + ".OwnerGroup IS NULL OR " + rxInfo + ".OwnerGroup = ''"
           + (alGroups.empty() ? std::string() : " OR " + rxInfo + ".OwnerGroup IN(" + alGroups + ")") + ")";
}

std::string ObjectIdQuery::ReadableParentCondition(const std::string& rxLink, const std::string& rxParentTable)
{
    const std::string alReadable = ReadableGroupCondition("ParentInfo");
    if (alReadable.empty())
        return std::string();
    // The alias ParentInfo keeps the parent's ObjectInfo row apart from that of the object itself,
    // which the outer statement joins under the plain name. A row whose link is NULL is not found,
    // as NULL IN(...) is not true.
    return "AND " + rxLink + " IN(SELECT " + rxParentTable + ".ID FROM " + rxParentTable
           + " INNER JOIN ObjectInfo ParentInfo ON (" + rxParentTable + ".ObjectInfoID = ParentInfo.ID) WHERE "
           + alReadable + ")";
}

bool ObjectIdQuery::FindsAny()
{
    TransactionGuardSQL alGuard{TransactionGuardSQL::ForReading()};
    return !GetIDs().empty();
}

void ObjectIdQuery::ApplySpecificConditions(std::string& rxStatement)
{
    // Both markers stand in cgStatement alone, so the ID path has no need of this call.
    SQLHelperQuery::SQLReplace(rxStatement, "A-AdditionalFromConditions-A", GetAdditionalFromConditions());
    SQLHelperQuery::SQLReplace(rxStatement, "A-AdditionalWhereConditions-A", GetAdditionalWhereConditions());
}
