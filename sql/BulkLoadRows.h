#pragma once
// The common road of the mappers' bulk loads: the ids of the objects that
// have one, one statement on them, and each row handed over with its object.

#include "platform/base/Assertion.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/SQLTemplate.h"

#include <string>
#include <unordered_map>
#include <vector>

// rxMakeStatement(ids) gives the statement, whose rows carry the id at
// position 0; rxReadRow(object, record) reads one row. No id, no statement.
// A row of an object not asked for is the assertion pxCondition.
template <typename X, typename MakeStatement, typename ReadRow>
void BulkLoadRows(const std::vector<X*>& rxObjects, const MakeStatement& rxMakeStatement, const ReadRow& rxReadRow,
                  const char* pxCondition, const char* pxFile)
{
    std::string alIDs;
    std::unordered_map<int, X*> alMapIDtoObject;
    for (X* plObject : rxObjects)
        AddObjectToIDMap(plObject, alIDs, alMapIDtoObject);
    if (alIDs.empty())
        return;
    RecordSet alRecordSet = DBServer::ExecuteSQL(rxMakeStatement(alIDs), "");
    for (bool alValid = alRecordSet.MoveFirst(); alValid; alValid = alRecordSet.MoveNext())
    {
        auto alIterator = alMapIDtoObject.find(alRecordSet.Get<int>(0));
        if (alIterator == alMapIDtoObject.end())
            ShowDataAssertion(pxCondition, pxFile, __LINE__);
        rxReadRow(*alIterator->second, alRecordSet);
    }
}

// A bulk statement whose id list stands for the placeholder "R-IDs-R".
inline std::string WithIDs(const char* pxStatement, const std::string& rxIDs)
{
    std::string alStatement = pxStatement;
    SQLHelperQuery::SQLReplace(alStatement, "R-IDs-R", rxIDs);
    return alStatement;
}

// The objects of class X whose ids the statement's rows carry at position 0,
// each with that id in rxTable and all loaded by one list load of the
// mapper. An empty id list runs no statement. The mapper's state is
// eLoadIDs meanwhile.
template <typename X>
std::vector<boost::shared_ptr<objectId>> LoadExistingObjects(SQL& rxMapper, int& rxState, const std::string& rxStatement,
                                                             const std::string& rxTable, bool axHasIDs,
                                                             const char* pxFile)
{
    TW_DATA_ASSERT(rxState == SQLTemplateBase::eIdle, pxFile);
    rxState = SQLTemplateBase::eLoadIDs;
    struct BackToIdle
    {
        int& rmState;
        ~BackToIdle() { rmState = SQLTemplateBase::eIdle; }
    } alIdle{rxState};
    std::vector<boost::shared_ptr<objectId>> alResult;
    std::vector<objectId*> alRaw;
    if (axHasIDs)
    {
        RecordSet alRows = DBServer::ExecuteSQL(rxStatement, "");
        for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
        {
            boost::shared_ptr<X> alObject(new X);
            alObject->SetDbId(rxTable, alRows.Get<int>(0));
            alResult.push_back(alObject);
            alRaw.push_back(alObject.get());
        }
    }
    rxMapper.LoadObjects(alRaw);
    return alResult;
}

// The load of one object by the mapper's list load, in a transaction of its
// own that a failure rolls back.
inline void LoadAsList(SQL& rxMapper, objectId* pxObject)
{
    TransactionGuardSQL alGuard;
    try
    {
        rxMapper.LoadObjects(std::vector<objectId*>{pxObject});
    }
    catch (...)
    {
        alGuard.Rollback();
        throw;
    }
}

// A mapper's LoadAll through the query of its class: the list is replaced by
// the readable objects, 0; on a failure -1000 and the list as it was.
template <typename XQuery>
int LoadAllByQuery(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly)
{
    try
    {
        rxObjects = XQuery().Execute(axFacadeOnly);
        return 0;
    }
    catch (...)
    {
        return -1000;
    }
}
