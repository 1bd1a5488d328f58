#pragma once
// The id map of a bulk load, keyed by the objects' ids in the mapper's
// table, which for an object of a derived class is not the table of its
// own class (a series list-loaded as samples with tolerance).

#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLTemplate.h"

#include <string>

// Appends the object's id in rxTable to the id list and enters the object
// under it; an object without id there is skipped, one met twice reported.
template <typename X, typename Map>
void AddObjectToIDMapIn(const std::string& rxTable, X* pxObject, std::string& rxIDs, Map& rxMapIDtoObject)
{
    const int alID = pxObject->GetDbId(rxTable);
    if (alID == 0)
        return;
    if (rxMapIDtoObject.find(alID) != rxMapIDtoObject.end())
        ReportIDTwice(__LINE__);
    SQLHelperCommands::ConcatIDs(alID, rxIDs);
    rxMapIDtoObject[alID] = pxObject;
}
