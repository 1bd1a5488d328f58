/*
 * Maps the common data of a database object (name, description, creation time, owner group and
 * owner) to its row in the ObjectInfo table. Reading from a record set or a row cursor ends in one
 * template, which takes column positions found beforehand, so a caller with many rows can reuse
 * them. BulkLoad fetches the rows of many objects with one statement. New objects can bypass
 * WriteFields: AppendNewRow adds their values to a flat list, InsertNewRows writes that list in
 * one go and TakeNewKey hands each object its key.
 */
#include "platform/objdb/ObjectInfoSQL.h"

#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/base/StoredText.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/PtDate.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/RowCursor.h"
#include "platform/objdb/RowInsert.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <unordered_map>

namespace
{
const char* const cgID = "ID";
const char* const cgName = "Name";
const char* const cgDescription = "Description";
const char* const cgCreationDateTime = "CreationDateTime";
const char* const cgOwnerGroup = "OwnerGroup";
const char* const cgOwner = "Owner";
const char* const cgNotFound = "Object not found in DB.";
const char* const cgFile = "ObjectInfoSQL";
} // namespace

ObjectInfoSQL::ObjectInfoSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    for (const char* plField : {cgID, cgName, cgDescription, cgCreationDateTime, cgOwnerGroup, cgOwner})
        AddField(plField);
}

void ObjectInfoSQL::ReadFields(RecordSet& rxRecordSet)
{
    ReadAt(*pmObject, rxRecordSet, ColumnPositions(rxRecordSet, amFieldNameExtension));
}

namespace
{
// These overloads give both row types the same two calls, which is what lets ReadInfo be one
// template. Another row type would need its own pair and a ColumnPosition method.
std::string TextAt(const RecordSet& rxRow, int axPosition)
{
    return rxRow.GetValue(axPosition);
}

std::string TextAt(const RowCursor& rxRow, int axPosition)
{
    return std::string(rxRow.GetText(axPosition));
}

int IntAt(const RecordSet& rxRow, int axPosition)
{
    return rxRow.Get<int>(axPosition);
}

int IntAt(const RowCursor& rxRow, int axPosition)
{
    return rxRow.GetInt(axPosition);
}

template <typename Row> std::vector<int> PositionsIn(const Row& rxRow, const std::string& rxPrefix)
{
    std::vector<int> alPositions;
    // ReadInfo picks the columns by their place in this list: 0 is the ID, 3 the creation time, 5
    // the owner. A column put in between shifts the later ones there.
    for (const char* plColumn : {cgID, cgName, cgDescription, cgCreationDateTime, cgOwnerGroup, cgOwner})
        alPositions.push_back(rxRow.ColumnPosition(rxPrefix + plColumn));
    return alPositions;
}

template <typename Row> void ReadInfo(objectId& rxObject, const Row& rxRow, const std::vector<int>& rxPositions)
{
    const std::string alTable = "ObjectInfo";
    // An ID the object already has is kept; only an object without one (0) takes it from the row.
    if (rxObject.GetDbId(alTable) == 0)
        rxObject.SetDbId(alTable, IntAt(rxRow, rxPositions[0]));
    rxObject.SetBezeichnung(String(TextAt(rxRow, rxPositions[1])));
    rxObject.SetZusatzInfo(String(TextAt(rxRow, rxPositions[2])));
    const std::string alCreated = TextAt(rxRow, rxPositions[3]);
    // A row without a creation time leaves the object's date and time as they were.
    if (!alCreated.empty())
    {
        // The rows of a load were mostly made together: the last text read
        // is not parsed again.
        thread_local std::string tgLastCreated;
        thread_local PtDate tgLastDate;
        thread_local PtTime tgLastTime;
        // The remembered text starts empty and an empty text does not get here, so the first one
        // is always parsed. Each thread remembers its own.
        if (alCreated != tgLastCreated)
        {
            tgLastDate = RecordSet::FromText<PtDate>(alCreated);
            tgLastTime = RecordSet::FromText<PtTime>(alCreated);
            tgLastCreated = alCreated;
        }
        rxObject.SetDate(tgLastDate);
        rxObject.SetTime(tgLastTime);
    }
    rxObject.SetOwnerGroup(TextAt(rxRow, rxPositions[4]));
    rxObject.SetOwner(TextAt(rxRow, rxPositions[5]));
}
// Names and descriptions the backup could not give back as they are never reach a row.
void RequireStoredTexts(const objectId& rxObject)
{
    const std::string alName = rxObject.GetBezeichnung().ToStdString();
    const std::string alInfo = rxObject.GetZusatzInfo().ToStdString();
    // An empty fault text means that all four can be stored. Both callers check before they hand
    // over the first value, so a refused object leaves no partial row behind.
    if (const std::string alFault = StoredText::FirstFault({{"Designation", alName},
                                                            {"Info", alInfo},
                                                            {"Owner", rxObject.GetOwner()},
                                                            {"OwnerGroup", rxObject.GetOwnerGroup()}});
        !alFault.empty())
        throw DBServerException("\"" + alName + "\" cannot be stored: " + alFault);
}
} // namespace

std::vector<int> ObjectInfoSQL::ColumnPositions(const RecordSet& rxRecordSet, const std::string& rxPrefix)
{
    return PositionsIn(rxRecordSet, rxPrefix);
}

std::vector<int> ObjectInfoSQL::ColumnPositions(const RowCursor& rxRows, const std::string& rxPrefix)
{
    return PositionsIn(rxRows, rxPrefix);
}

void ObjectInfoSQL::ReadAt(objectId& rxObject, const RecordSet& rxRecordSet, const std::vector<int>& rxPositions)
{
    ReadInfo(rxObject, rxRecordSet, rxPositions);
}

void ObjectInfoSQL::ReadAt(objectId& rxObject, const RowCursor& rxRows, const std::vector<int>& rxPositions)
{
    ReadInfo(rxObject, rxRows, rxPositions);
}

void ObjectInfoSQL::BulkLoad(const std::vector<objectId*>& rxObjects)
{
    std::string alIDs;
    std::unordered_map<int, std::vector<objectId*>> alMapIDtoObjects;
    for (objectId* plObject : rxObjects)
    {
        const int alID = plObject->GetDbId(amTableName);
        // An object without an ID has no row to load; it is passed over and does not count as
        // missing.
        if (alID == 0)
            continue;
        std::vector<objectId*>& rlObjects = alMapIDtoObjects[alID];
        // Several objects may stand for the same row. The ID enters the statement only with the
        // first of them: objects with the IDs 7, 7 and 9 ask for 7 and 9, and the row of 7 later
        // fills two objects.
        if (rlObjects.empty())
            SQLHelperCommands::ConcatIDs(alID, alIDs);
        rlObjects.push_back(plObject);
    }
    if (alIDs.empty())
        return;
    const std::string alPrefix = amFieldNameExtension;
    RecordSet alRows =
        DBServer::ExecuteSQL(GetSelectStatement() + " WHERE " + amTableName + ".ID IN(" + alIDs + ")", "");
    std::size_t alFound = 0;
    for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
    {
        auto alIterator = alMapIDtoObjects.find(alRows.Get<int>(alPrefix + cgID));
        if (alIterator == alMapIDtoObjects.end())
            continue;
        ++alFound;
        for (objectId* plObject : alIterator->second)
        {
            ObjectInfoSQL alMapper(plObject);
            // The rows carry this mapper's column prefix, so the mapper made for each object must
            // use the same one to find its columns.
            alMapper.SetFieldNameExtension(alPrefix);
            alMapper.RefreshFromRecord(alRows);
            // Checked after the refresh because the owner group comes from the row. A group the
            // user may not read gives the same message as a missing row.
            if (!AccessControl::Get().CanRead(plObject->GetOwnerGroup()))
                throw DBServerException(cgNotFound);
        }
    }
    // Compares rows with distinct IDs, not with objects: for 7, 7 and 9 two rows are expected. One
    // missing row fails the whole call, although the objects of the rows found have been refreshed
    // by then.
    if (alFound != alMapIDtoObjects.size())
        throw DBServerException(cgNotFound);
}

void ObjectInfoSQL::WriteFields(RecordSet& rxRecordSet)
{
    RequireStoredTexts(*pmObject);
    rxRecordSet.SetValue(cgName, pmObject->GetBezeichnung().ToStdString());
    rxRecordSet.SetValue(cgDescription, pmObject->GetZusatzInfo().ToStdString());
    // Date and time share one column; ReadInfo takes both back from its one text.
    rxRecordSet.SetValue<PtDate>(cgCreationDateTime, pmObject->GetDate());
    rxRecordSet.SetValue<PtTime>(cgCreationDateTime, pmObject->GetTime());
    rxRecordSet.SetValue(cgOwnerGroup, pmObject->GetOwnerGroup());
    rxRecordSet.SetValue(cgOwner, pmObject->GetOwner());
}

namespace
{
const std::string cgInfoTable = "ObjectInfo";

RowInsert& NewRowInsert()
{
    // The ID is left out, as the database assigns it and InsertRows returns it. The order of the
    // columns must stay that of the values in AppendNewRow.
    static RowInsert agInsert(cgInfoTable, {cgName, cgDescription, cgCreationDateTime, cgOwnerGroup, cgOwner});
    return agInsert;
}
} // namespace

void ObjectInfoSQL::TakeNewKey(objectId& rxObject, const std::string& rxTable, long long axKey)
{
    rxObject.SetDbId(rxTable, int(axKey));
    rxObject.NoteInsertedRow(rxTable);
    // A key of 0 stands for an object without a row, so it must not be combined with the stored
    // mark set below.
    TW_DATA_ASSERT(rxObject.GetDbId(rxTable) != 0, cgFile);
    rxObject.SetIsStored(true);
}

void ObjectInfoSQL::AppendNewRow(objectId& rxObject, SQLParameters& rxValues)
{
    TW_DATA_ASSERT(rxObject.IsReadOnly() == false, cgFile);
    // Only an object without an ID may get a new row; one that has an ID already belongs to a row.
    TW_DATA_ASSERT(rxObject.GetDbId(cgInfoTable) == 0, cgFile);
    RequireStoredTexts(rxObject);
    // The texts moved in, not copied as a list of values would be.
    std::string alDateTime = DatePartText(rxObject.GetDate());
    alDateTime += ' ';
    alDateTime += TimePartText(rxObject.GetTime());
    // Five values for each object, matched to the columns of NewRowInsert by order alone. All are
    // texts, so a swapped pair would end up in the wrong columns without an error.
    rxValues.emplace_back(rxObject.GetBezeichnung().ToStdString());
    rxValues.emplace_back(rxObject.GetZusatzInfo().ToStdString());
    rxValues.emplace_back(std::move(alDateTime));
    rxValues.emplace_back(rxObject.GetOwnerGroup());
    rxValues.emplace_back(rxObject.GetOwner());
}

void ObjectInfoSQL::InsertNewRows(const std::vector<objectId*>& rxObjects, SQLParameters axValues)
{
    TransactionGuardSQL alGuard;
    // The values must lie in the order of the objects, since key i goes to object i. With two
    // objects there are ten values, and those of the second start at index 5. Fewer keys than
    // objects make at() throw.
    const std::vector<long long> alKeys = NewRowInsert().InsertRows(std::move(axValues));
    for (std::size_t i = 0; i < rxObjects.size(); ++i)
        TakeNewKey(*rxObjects[i], cgInfoTable, alKeys.at(i));
}

void ObjectInfoSQL::StoreNew(objectId& rxObject)
{
    SQLParameters alValues;
    // Room for the five values of one row, so that the list does not grow while AppendNewRow fills
    // it.
    alValues.reserve(5);
    AppendNewRow(rxObject, alValues);
    InsertNewRows({&rxObject}, std::move(alValues));
}

unsigned long CreateObjectInfoTable()
{
    // Two statements in one text, hence the script flag. The inserts name no ID and rely on the
    // primary key being numbered by the database.
    DBServer::ExecuteSQLNoResult("CREATE TABLE ObjectInfo (ID INTEGER PRIMARY KEY, Name TEXT, Description TEXT,"
                                 " CreationDateTime TEXT, OwnerGroup TEXT, Owner TEXT);"
                                 "CREATE INDEX ObjectInfoName ON ObjectInfo (Name);",
                                 true);
    return 0;
}
