/*
 * Runs the derived class's id statement and turns the ids into loaded objects. Execute takes on
 * the read owner's rights, opens the transaction, then calls GetIDs, SortResults and the class's
 * mapper in that order. The values gather in amParameters while GetIDQuery builds the text, so the
 * statement must be complete before it is run.
 */
#include "platform/instrument/Query.h"

#include "platform/base/AccessControl.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLTemplate.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/objdb/UseFacadeOnly.h"
#include "platform/objdb/objectId.h"

#include <algorithm>
#include <map>
#include <optional>

Query::Query() = default;

Query::~Query() = default;

std::vector<int> Query::GetIDs()
{
    // A second run of the same query starts again at "?1" with only its own values.
    amParameters.clear();
    const std::string alStatement = GetIDQuery();
    RecordSet alRecordSet = DBServer::ExecuteSQL(alStatement, "", amParameters);
    std::vector<int> alIDs;
    for (bool alValid = alRecordSet.MoveFirst(); alValid; alValid = alRecordSet.MoveNext())
        alIDs.push_back(alRecordSet.Get<int>(0));
    return alIDs;
}

void Query::SortResults(std::vector<int>& rxIDs)
{
    std::sort(rxIDs.begin(), rxIDs.end());
}

std::string Query::GetAdditionalFromConditions()
{
    return std::string();
}

std::string Query::GetAdditionalWhereConditions()
{
    return std::string();
}

std::string Query::GetTableName() const
{
    return TableInfos::GetTableName(GetClassID());
}

std::string Query::Bind(const SQLValue& rxValue)
{
    amParameters.push_back(rxValue);
    // Numbered after the push, so counting starts at one: the first value gives "?1", the second
    // "?2".
    return "?" + std::to_string(amParameters.size());
}

bool Query::SortsByName() const
{
    return false;
}

std::vector<boost::shared_ptr<objectId>> Query::Execute(bool axFacadeOnly)
{
    // The ids, the loading and the answer keep to the read owner's rights.
    std::optional<AccessControl::ReadingAs> alReadingAs;
    if (const std::string alOwner = GetReadOwner(); !alOwner.empty())
        alReadingAs.emplace(alOwner);
    // A listing waits for no writer.
    TransactionGuardSQL alGuard{TransactionGuardSQL::ForReading()};
    UseFacadeOnly alFacade(axFacadeOnly);
    std::vector<int> alIDs = GetIDs();
    SortResults(alIDs);
    std::string alIDList;
    for (int alID : alIDs)
        SQLHelperCommands::ConcatIDs(alID, alIDList);
    // Without ids the mapper is not asked at all.
    if (alIDList.empty())
        return {};
    // Keyed by id, so the answer can follow alIDs whatever order the mapper delivers in.
    std::map<int, boost::shared_ptr<objectId>> alByID;
    for (const boost::shared_ptr<objectId>& rlObject :
         SQLFactory::Instance().CreateSQL(GetClassID(), static_cast<objectId*>(nullptr))->GetExistingObjects(alIDList))
        if (rlObject)
            alByID[IDInOwnTable(*rlObject)] = rlObject;
    std::vector<boost::shared_ptr<objectId>> alResult;
    const AccessControl& rlAccess = AccessControl::Get();
    for (int alID : alIDs)
    {
        auto alFound = alByID.find(alID);
        // An id whose object was not loaded, or whose owner group may not be read, is dropped
        // silently; the answer can be shorter than alIDs.
        if (alFound != alByID.end() && rlAccess.CanRead(alFound->second->GetOwnerGroup()))
            alResult.push_back(alFound->second);
    }
    // The sort is stable: objects whose names compare equal without case keep their id order.
    if (SortsByName())
        std::stable_sort(alResult.begin(), alResult.end(), [](const auto& rxLeft, const auto& rxRight) {
            return rxLeft->GetBezeichnung().CompareIgnoreCase(rxRight->GetBezeichnung()) == COMPARE_LESS;
        });
    return alResult;
}
