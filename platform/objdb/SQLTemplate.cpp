/*
 * Moves objects between memory and the table of their class, finding rows by the id that the
 * object holds for amTableName. Selected columns get aliases that begin with amFieldNameExtension,
 * and reading looks them up under the same names, which also keeps joined tables apart. amState
 * marks the running operation: Store, Delete and LoadAll start from eIdle, while Load and
 * RefreshFromRecord also run inside another operation and put back the state they found. Parts of
 * an object that live in other tables are handled by further mappers from SQLFactory, working on
 * the same object.
 */
#include "platform/objdb/SQLTemplate.h"

#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objdb/UseFacadeOnly.h"
#include "platform/objdb/objectId.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>

namespace
{
const char* const cgFile = "SQLTemplate";
// Serves for a missing row and for one the user may not read, so the message does not tell the two
// apart.
const char* const cgNotFound = "Object not found in DB.";

std::string Text(int axID)
{
    return std::to_string(axID);
}

// A row that the user may not read is not there for him.
void RequireReadable(const objectId& rxObject)
{
    if (!AccessControl::Get().CanRead(rxObject.GetOwnerGroup()))
        throw DBServerException(cgNotFound);
}
} // namespace

void ReportBadCast()
{
    ShowDataError("Bad dynamic_cast<TObject&>", cgFile, __LINE__);
}

int IDInOwnTable(const objectId& rxObject)
{
    return rxObject.GetDbId(TableInfos::GetTableName(rxObject.GetClassID()));
}

void ReportIDTwice(long axLine)
{
    ShowDataAssertion("rxMapIDtoObject.find(alID) == rxMapIDtoObject.end()", "SQLHelper", axLine);
}

// Members are initialized in the order of their declaration, so amTableName has to be declared
// before amFieldNameExtension, which copies it.
SQLTemplateBase::SQLTemplateBase(ClassIDTYPE axClassID)
    : amTableName(TableInfos::GetTableName(axClassID)), amFieldNameExtension(amTableName), amClassID(axClassID)
{
}

void SQLTemplateBase::AddField(const std::string& axField, bool axFacadeOnly)
{
    TW_DATA_ASSERT(std::none_of(amFields.begin(), amFields.end(),
                                [&](const PairStringBool& rxField) {
                                    return rxField.amFacadeOnly == axFacadeOnly && rxField.amField == axField;
                                }),
                   cgFile);
    // Mappers are made for every object they read: room for a table's
    // columns at once.
    if (amFields.empty())
        amFields.reserve(32);
    amFields.emplace_back(axField, axFacadeOnly);
}

// Gives a mapper of another class for this same object, which holds one id for each table it is
// spread over.
boost::shared_ptr<SQL> SQLTemplateBase::CreateSQLFor(ClassIDTYPE axClassID) const
{
    return SQLFactory::Instance().CreateSQL(axClassID, pmObject);
}

boost::shared_ptr<SQL> SQLTemplateBase::CreateSQL(objectId* pxObject)
{
    return SQLFactory::Instance().CreateSQL(pxObject);
}

boost::shared_ptr<SQL> SQLTemplateBase::CreateSQL(const boost::shared_ptr<objectId>& rxObject)
{
    return SQLFactory::Instance().CreateSQL(rxObject);
}

std::string SQLTemplateBase::GetFieldList(bool axWithExtension)
{
    std::string alResult;
    alResult.reserve(2048);
    // Plain names are for records that are written back, as in Store, where WriteLinkedObject
    // looks up columns without a prefix.
    const std::string alPrefix = axWithExtension ? amFieldNameExtension : std::string();
    const bool alFacadeOnly = SQLHelperCommands::GetUseFacadeOnly();
    for (const PairStringBool& rlField : amFields)
    {
        // The flag marks the fields that a facade load keeps; a full load takes flagged and
        // unflagged fields alike.
        if (alFacadeOnly && !rlField.amFacadeOnly)
            continue;
        if (!alResult.empty())
            alResult += ", ";
        // With the extension "Job" the field "Name" becomes "Job.Name AS JobName".
        alResult += alPrefix.empty() ? rlField.amField
                                     : alPrefix + "." + rlField.amField + " AS " + alPrefix + rlField.amField;
    }
    return alResult;
}

std::string SQLTemplateBase::GetSelectStatement()
{
    // The table gets no alias here, so the prefixes in the field list are valid only while the
    // extension is still the table name.
    return "SELECT " + GetFieldList(true) + " FROM " + amTableName;
}

void SQLTemplateBase::CompleteRow(RecordSet& rxRecordSet)
{
    // Must come before the id is fetched, since a new row has its id only once it is written. Id 0
    // marks an object without a row in this table; an object with an id keeps it.
    rxRecordSet.Update();
    if (pmObject->GetDbId(amTableName) == 0)
    {
        int alID = rxRecordSet.GetNewID();
        pmObject->SetDbId(amTableName, alID);
        pmObject->NoteInsertedRow(amTableName);
        rxRecordSet.AddPrimaryKey("ID", alID);
    }
    TW_DATA_ASSERT(pmObject->GetDbId(amTableName) != 0, cgFile);
}

void SQLTemplateBase::Store()
{
    TW_DATA_ASSERT(amState == eIdle, cgFile);
    TW_DATA_ASSERT(pmObject != 0, cgFile);
    TW_DATA_ASSERT(pmObject->IsReadOnly() == false, cgFile);
    TransactionGuardSQL alGuard;
    amState = eStore;
    const int alID = pmObject->GetDbId(amTableName);
    RecordSet alRecordSet;
    if (alID != 0)
    {
        alRecordSet = DBServer::ExecuteSQL(
            "SELECT " + GetFieldList(false) + " FROM " + amTableName + " WHERE ID = " + Text(alID), amTableName);
        // An object that has an id is not inserted again when its row has vanished; the error
        // carries DBFault::Gone to mark this case.
        if (!alRecordSet.IsRecordValid())
            throw DBServerException("Object is no longer in DB.", DBFault::Gone);
    }
    else
    {
        alRecordSet = DBServer::CreateEmptyRecordSet(amTableName);
        alRecordSet.AddNew();
    }
    WriteFields(alRecordSet);
    CompleteRow(alRecordSet);
    pmObject->SetIsStored(true);
    amState = eIdle;
}

void SQLTemplateBase::RefreshFromRecord(RecordSet& rxRecordSet)
{
    // eIdle is the state of a fresh mapper made by ReadLinkedObject, eRefresh the one that Load
    // has set before it calls.
    TW_DATA_ASSERT(amState == eIdle || amState == eRefresh, cgFile);
    const int alState = amState;
    amState = eRefresh;
    ReadFields(rxRecordSet);
    pmObject->SetIsStored(true);
    amState = alState;
}

void SQLTemplateBase::Load()
{
    TransactionGuardSQL alGuard;
    // eLoad is allowed because CreateObject sets it before it calls here.
    TW_DATA_ASSERT(amState == eIdle || amState == eLoad, cgFile);
    const int alState = amState;
    amState = eRefresh;
    try
    {
        TW_DATA_ASSERT(pmObject != 0, cgFile);
        TW_DATA_ASSERT(pmObject->GetDbId(amTableName) != 0, cgFile);
        RecordSet alRecordSet = DBServer::ExecuteSQL(GetSelectStatement() + " WHERE " + amTableName + ".ID = "
                                                         + Text(pmObject->GetDbId(amTableName)),
                                                     amTableName);
        if (!alRecordSet.MoveFirst())
            throw DBServerException(cgNotFound);
        RefreshFromRecord(alRecordSet);
        // Follows the read because it asks the object, not the record, for its owner group.
        RequireReadable(*pmObject);
    }
    catch (const DBServerException&)
    {
        // Database errors and failed assertions pass on without a further report; other exceptions
        // are shown first. Each of the three paths puts the state back before it rethrows.
        amState = alState;
        throw;
    }
    catch (const AssertionException&)
    {
        amState = alState;
        throw;
    }
    catch (...)
    {
        // Never a half-read object in a committed transaction: report, roll
        // back and let the caller see the failure.
        ShowAssertionDialog("\"Exception\" == 0", cgFile, __LINE__);
        amState = alState;
        throw;
    }
    amState = alState;
}

boost::shared_ptr<objectId> SQLTemplateBase::CreateObject(const std::string& rxURL)
{
    // The mapper must not hold an object yet: NewObject supplies the one that Load then fills and
    // HeldObject returns.
    TW_DATA_ASSERT(pmObject == 0, cgFile);
    TW_DATA_ASSERT(amState == eIdle, cgFile);
    TransactionGuardSQL alGuard;
    // The table part must be this table exactly: "JobSettings:5" is no Job.
    if (amTableName.empty() || rxURL.size() <= amTableName.size() || rxURL.compare(0, amTableName.size(), amTableName) != 0
        || rxURL[amTableName.size()] != ':')
        return {};
    amState = eLoad;
    objectId* plObject = NewObject();
    TW_DATA_ASSERT(plObject != 0, cgFile);
    // For "Job:5" and the table Job the number starts at position 4. lexical_cast takes the whole
    // rest or throws, so "Job:" and "Job:5x" end in an exception, not in an empty pointer.
    const int alID = boost::lexical_cast<int>(rxURL.substr(amTableName.size() + 1));
    plObject->SetDbId(amTableName, alID);
    // Asks only whether the row exists: an address without a row gives an empty pointer, where
    // Load would throw.
    RecordSet alRecordSet =
        DBServer::ExecuteSQL("SELECT ID FROM " + amTableName + " WHERE ID = " + Text(alID), amTableName);
    if (!alRecordSet.MoveFirst())
        return {};
    plObject->SetIsStored(true);
    Load();
    // Whatever a mapper's own load checks: an address never opens a row the user may not read.
    RequireReadable(*plObject);
    amState = eIdle;
    return HeldObject();
}

int SQLTemplateBase::LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly)
{
    TW_DATA_ASSERT(amState == eIdle, cgFile);
    amState = eLoadAll;
    TransactionGuardSQL alGuard;
    // Has to stand before the statement is built, because GetFieldList reads the switch; it lasts
    // until the method is left.
    UseFacadeOnly alFacade(axFacadeOnly);
    RecordSet alRecordSet = DBServer::ExecuteSQL(GetSelectStatement(), amTableName);
    for (bool alValid = alRecordSet.MoveFirst(); alValid; alValid = alRecordSet.MoveNext())
    {
        objectId* plObject = NewObject();
        TW_DATA_ASSERT(plObject != 0, cgFile);
        const int alID = alRecordSet.Get<int>(amFieldNameExtension + "ID");
        plObject->SetDbId(amTableName, alID);
        try
        {
            // Called directly, since RefreshFromRecord does not accept the state eLoadAll.
            ReadFields(alRecordSet);
        }
        catch (DBServerException& rlError)
        {
            std::string alText = "\"%OBJECT%\" - " + std::string(rlError.what()) + " (%TABLE% %ID%)";
            SQLHelperQuery::SQLReplace(alText, "%OBJECT%", plObject->GetBezeichnung().ToStdString());
            SQLHelperQuery::SQLReplace(alText, "%TABLE%", amTableName);
            SQLHelperQuery::SQLReplace(alText, "%ID%", Text(alID));
            // The exception is caught by reference, so the plain throw below passes on this same
            // object with the new text, such as "Engine" - reason (Job 5).
            rlError.SetWhat(alText);
            throw;
        }
        plObject->SetIsStored(true);
        // The list leaves out what the user may not read.
        if (AccessControl::Get().CanRead(plObject->GetOwnerGroup()))
            rxObjects.push_back(HeldObject());
        // Runs for refused rows too, so that each row starts with a new object; those in the list
        // stay alive through their shared pointers.
        DropObject();
    }
    amState = eIdle;
    // The result is 0 however many rows were read. The objects are appended to rxObjects, which is
    // not cleared first.
    return 0;
}

void SQLTemplateBase::LoadObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::vector<objectId*> alObjects;
    for (const auto& rlObject : rxObjects)
        alObjects.push_back(rlObject.get());
    LoadObjects(alObjects);
}

void SQLTemplateBase::Delete()
{
    TW_DATA_ASSERT(pmObject != 0, cgFile);
    TW_DATA_ASSERT(amState == eIdle, cgFile);
    TW_DATA_ASSERT(pmObject->IsReadOnly() == false, cgFile);
    TransactionGuardSQL alGuard;
    amState = eDelete;
    TW_DATA_ASSERT(pmObject->GetDbId(amTableName) != 0, cgFile);
    DeleteByIDs("ID", Text(pmObject->GetDbId(amTableName)));
    amState = eIdle;
}

void SQLTemplateBase::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    DeleteWhereIn(amTableName, rxColumn, rxIDs);
}

void SQLTemplateBase::DeleteWhereIn(const std::string& rxTable, const std::string& rxColumn,
                                    const std::string& rxIDs)
{
    // Nothing to delete is no error; IsIDList would refuse the empty list below.
    if (rxIDs.empty())
        return;
    TW_DATA_ASSERT(SQLHelperQuery::IsIdentifier(rxTable) && SQLHelperQuery::IsIdentifier(rxColumn), cgFile);
    TW_DATA_ASSERT(SQLHelperQuery::IsIDList(rxIDs), cgFile);
    DBServer::ExecuteSQLNoResult("DELETE FROM " + rxTable + " WHERE " + rxColumn + " IN(" + rxIDs + ");", false);
}

std::string SQLTemplateBase::IDList(const std::vector<objectId*>& rxObjects) const
{
    std::string alList;
    for (objectId* plObject : rxObjects)
    {
        const int alID = plObject ? plObject->GetDbId(amTableName) : 0;
        // A null pointer counts as id 0, so null and unstored objects both fail here. Ids 7 and 9
        // give "7,9".
        TW_DATA_ASSERT(alID != 0, cgFile);
        SQLHelperCommands::ConcatIDs(alID, alList);
    }
    return alList;
}

void SQLTemplateBase::AddIDToSet(const objectId* pxObject, std::set<int>& rxIDs) const
{
    const int alID = pxObject ? pxObject->GetDbId(amTableName) : 0;
    TW_DATA_ASSERT(alID != 0, cgFile);
    // Two objects for the same row fail here, whereas IDList would name the id twice.
    TW_DATA_ASSERT(rxIDs.find(alID) == rxIDs.end(), cgFile);
    rxIDs.insert(alID);
}

std::set<int> SQLTemplateBase::IDSet(const std::vector<objectId*>& rxObjects) const
{
    std::set<int> alIDs;
    for (objectId* plObject : rxObjects)
        AddIDToSet(plObject, alIDs);
    return alIDs;
}

void SQLTemplateBase::DeleteObjects(const std::vector<objectId*>& rxObjects)
{
    TransactionGuardSQL alGuard;
    DeleteByIDs("ID", IDList(rxObjects));
}

bool SQLTemplateBase::ExistsInDB()
{
    TransactionGuardSQL alGuard;
    // COUNT gives one row even when nothing matches, so a valid record is expected in any case.
    // Without an object the id 0 is looked up, which stands for "not stored".
    RecordSet alRecordSet("SELECT COUNT(*) AS NrOfElements FROM " + amTableName + " WHERE ID = "
                              + Text(pmObject ? pmObject->GetDbId(amTableName) : 0),
                          "");
    TW_DATA_ASSERT(alRecordSet.IsRecordValid() == true, cgFile);
    return alRecordSet.Get<int>("NrOfElements") == 1;
}

// No value means that there is no stored row to ask about; an empty text means a row without an
// owner group. A table without the column ObjectInfoID has no owner group, so there the object's
// id decides without a query.
std::optional<std::string> SQLTemplateBase::StoredOwnerGroup()
{
    if (amTableName == "ObjectInfo")
        return OwnerGroupThrough("");
    const bool alLinked = std::any_of(amFields.begin(), amFields.end(),
                                      [](const PairStringBool& rxField) { return rxField.amField == "ObjectInfoID"; });
    if (!alLinked)
        return pmObject && pmObject->GetDbId(amTableName) != 0 ? std::optional<std::string>(std::string()) : std::nullopt;
    // The LEFT JOIN keeps a row whose ObjectInfo is missing. Its owner group is then NULL and
    // comes back as an empty text, not as a missing row.
    return OwnerGroupThrough(" LEFT JOIN ObjectInfo ON (" + amTableName + ".ObjectInfoID = ObjectInfo.ID)");
}

std::optional<std::string> SQLTemplateBase::OwnerGroupThrough(const std::string& rxJoins) const
{
    const int alID = pmObject ? pmObject->GetDbId(amTableName) : 0;
    if (alID == 0)
        return std::nullopt;
    RecordSet alRow("SELECT ObjectInfo.OwnerGroup AS OwnerGroup FROM " + amTableName + rxJoins + " WHERE "
                        + amTableName + ".ID = ?",
                    "", {alID});
    if (!alRow.MoveFirst())
        return std::nullopt;
    return alRow.IsNULL("OwnerGroup") ? std::string() : alRow.GetValue("OwnerGroup");
}

std::set<int> SQLTemplateBase::OwnIDSet() const
{
    TW_DATA_ASSERT(pmObject != 0, cgFile);
    TW_DATA_ASSERT(pmObject->GetDbId(amTableName) != 0, cgFile);
    return {pmObject->GetDbId(amTableName)};
}

bool SQLTemplateBase::Lock()
{
    return LockIDs(OwnIDSet());
}

bool SQLTemplateBase::UnLock()
{
    return UnLockIDs(OwnIDSet());
}

bool SQLTemplateBase::LockObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::set<int> alIDs;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        AddIDToSet(rlObject.get(), alIDs);
    return LockIDs(alIDs);
}

bool SQLTemplateBase::UnlockObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::set<int> alIDs;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        AddIDToSet(rlObject.get(), alIDs);
    // UnLockIDs hands even an empty set to the server, so the empty case is answered here.
    return alIDs.empty() || UnLockIDs(alIDs);
}

bool SQLTemplateBase::LockIDs(const std::set<int>& rxIDs)
{
    // An empty set counts as locked, without a call to the server.
    return rxIDs.empty() || DBServer::Lock(amTableName, rxIDs);
}

bool SQLTemplateBase::UnLockIDs(const std::set<int>& rxIDs)
{
    return DBServer::UnLock(amTableName, rxIDs);
}

void SQLTemplateBase::ReadLinkedObject(ClassIDTYPE axClassID, const std::string& axTableName,
                                       const std::string& axColumnName, RecordSet& rxRecordSet)
{
    const int alLinkedID = rxRecordSet.Get<int>(amFieldNameExtension + axColumnName);
    // The object takes the linked id if it has none yet; a different id already there fails the
    // assertion and is not overwritten.
    if (pmObject->GetDbId(axTableName) == 0)
        pmObject->SetDbId(axTableName, alLinkedID);
    TW_DATA_ASSERT(pmObject->GetDbId(axTableName) == alLinkedID, cgFile);
    boost::shared_ptr<SQL> alLinked = CreateSQLFor(axClassID);
    const std::string alExtension = alLinked->GetFieldNameExtension();
    // The linked columns carry both extensions in their aliases, joined in the same order as in
    // GetObjectInfoSelectStatement. With "Job" and "ObjectInfo" the linked mapper reads
    // "JobObjectInfoID" and so on.
    alLinked->SetFieldNameExtension(amFieldNameExtension + alExtension);
    alLinked->RefreshFromRecord(rxRecordSet);
}

void SQLTemplateBase::ReadOwnID(RecordSet& rxRecordSet)
{
    const std::string alColumn = amFieldNameExtension + "ID";
    TW_DATA_ASSERT(rxRecordSet.IsAvailable(alColumn), cgFile);
    const int alID = rxRecordSet.Get<int>(alColumn);
    if (pmObject->GetDbId(amTableName) == 0)
        pmObject->SetDbId(amTableName, alID);
    // A record of another row fails here, before its values can be taken for this object's.
    TW_DATA_ASSERT(pmObject->GetDbId(amTableName) == alID, cgFile);
}

// May write the link column into the record, so it has to run before CompleteRow updates the row.
void SQLTemplateBase::WriteLinkedObject(ClassIDTYPE axClassID, const std::string& axTableName,
                                        const std::string& axColumnName, RecordSet& rxRecordSet)
{
    // The stored link wins over the object's own id.
    if (!rxRecordSet.IsNULL(axColumnName) && rxRecordSet.Get<int>(axColumnName) != 0)
        pmObject->SetDbId(axTableName, rxRecordSet.Get<int>(axColumnName));
    // Store inserts or updates according to the id the object now holds. For a new object the
    // insert sets an id, say 12, and the empty link column then gets 12.
    CreateSQLFor(axClassID)->Store();
    if (rxRecordSet.IsNULL(axColumnName) || rxRecordSet.Get<int>(axColumnName) == 0)
    {
        TW_DATA_ASSERT(pmObject->GetDbId(axTableName) != 0, cgFile);
        rxRecordSet.SetValue<int>(axColumnName, pmObject->GetDbId(axTableName));
    }
    TW_DATA_ASSERT(pmObject->GetDbId(axTableName) == rxRecordSet.Get<int>(axColumnName), cgFile);
}

std::string SQLTemplateBase::GetObjectInfoSelectStatement()
{
    boost::shared_ptr<SQL> alObjectInfo = CreateSQLFor(ClassIDs::ObjectInfo);
    const std::string alJoined = amFieldNameExtension + alObjectInfo->GetFieldNameExtension();
    // Must be set before the field list is built, since the joined table is known in the statement
    // only by this alias.
    alObjectInfo->SetFieldNameExtension(alJoined);
    // The own column ObjectInfoID and the ID of the joined row can share an alias,
    // "JobObjectInfoID" for Job; the ON condition makes their values equal. The INNER JOIN leaves
    // out rows without an ObjectInfo.
    return "SELECT " + GetFieldList(true) + ", " + alObjectInfo->GetFieldList(true) + " FROM " + amTableName
           + " INNER JOIN ObjectInfo " + alJoined + " ON (" + amTableName + ".ObjectInfoID = " + alJoined + ".ID)";
}
