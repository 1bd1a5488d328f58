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
