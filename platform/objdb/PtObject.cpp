// The persistence of objectId: Store, Refresh and Delete through the mapper
// of the object's class, and the ids and stored mark of the object.

#include "platform/objdb/objectId.h"

#include "platform/base/AccessControl.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <boost/function.hpp>

namespace
{
// The rows that a store or delete writes as they are stored: the object's
// own row and its information row, each of a group the user may write; a row
// he may not read is not there for him. Read in the operation's transaction.
PtErrorCode CheckStoredRows(objectId& rxObject, const char* pxWhat)
{
    const std::optional<std::string> alGroups[] = {
        SQLFactory::Instance().CreateSQL(&rxObject)->StoredOwnerGroup(),
        SQLFactory::Instance().CreateSQL(ClassIDs::ObjectInfo, &rxObject)->StoredOwnerGroup()};
    for (const std::optional<std::string>& rlGroup : alGroups)
    {
        if (!rlGroup)
            continue;
        AccessControl& rlAccess = AccessControl::Get();
        if (rlAccess.CanRead(*rlGroup) && rlAccess.CanWrite(*rlGroup))
            continue;
        LogFile::Instance().Write(std::string(pxWhat) + " of " + rxObject.GetURL() + " refused: the stored row's group "
                                      + *rlGroup + " is not writeable",
                                  "Database");
        return rlAccess.CanRead(*rlGroup) ? PT_NO_ACCESS : PT_NOT_FOUND;
    }
    return PT_OK;
}

// Runs a mapper operation in a transaction of its own (or in the open one)
// and turns its outcome into a code: PT_OK only when the work is committed
// or can still be. A write first checks the stored rows; a refusal writes
// nothing and leaves the open transaction as it was.
PtErrorCode RunMapper(objectId& rxObject, const char* pxWhat, bool axWrites,
                      const boost::function<void()>& rxOperation)
{
    auto Failed = [&](const std::string& rxText) {
        LogFile::Instance().Write(std::string(pxWhat) + " of " + rxObject.GetURL() + " failed: " + rxText, "Database");
    };
    try
    {
        TransactionGuardSQL alGuard;
        try
        {
            if (axWrites)
                if (const PtErrorCode alRefused = CheckStoredRows(rxObject, pxWhat); alRefused != PT_OK)
                    return alRefused;
            rxOperation();
        }
        catch (...)
        {
            alGuard.Rollback();
            throw;
        }
        if (alGuard.Commit())
            return PT_OK;
        Failed("rolled back");
        return PT_ROLLED_BACK;
    }
    catch (const DBServerException& rlError)
    {
        Failed(rlError.what());
        return std::string(rlError.what()) == "Object not found in DB." ? PT_NOT_FOUND : PT_ERROR;
    }
    catch (const std::exception& rlError)
    {
        Failed(rlError.what());
        return PT_ERROR;
    }
}

bool MayWrite(const objectId& rxObject, const char* pxWhat)
{
    if (AccessControl::Get().CanWrite(rxObject.GetOwnerGroup()))
        return true;
    LogFile::Instance().Write(std::string(pxWhat) + " of " + rxObject.GetURL() + " refused: group "
                                  + rxObject.GetOwnerGroup() + " is not writeable",
                              "Database");
    return false;
}
} // namespace

objectId& PtObject::Self()
{
    return static_cast<objectId&>(*this);
}

const objectId& PtObject::Self() const
{
    return static_cast<const objectId&>(*this);
}

PtErrorCode PtObject::Store(PtDepthMode)
{
    objectId& rlSelf = Self();
    if (!MayWrite(rlSelf, "Store"))
        return PT_NO_ACCESS;
    return RunMapper(rlSelf, "Store", true, [&] { SQLFactory::Instance().CreateSQL(&rlSelf)->Store(); });
}

PtErrorCode PtObject::Refresh()
{
    objectId& rlSelf = Self();
    return RunMapper(rlSelf, "Refresh", false, [&] { SQLFactory::Instance().CreateSQL(&rlSelf)->Load(); });
}

PtErrorCode PtObject::Delete(PtDepthMode)
{
    objectId& rlSelf = Self();
    if (!MayWrite(rlSelf, "Delete"))
        return PT_NO_ACCESS;
    return RunMapper(rlSelf, "Delete", true, [&] { SQLFactory::Instance().CreateSQL(&rlSelf)->Delete(); });
}

bool PtObject::GetIsStored() const
{
    DropVoidIds();
    return amIsStored;
}

void PtObject::SetIsStored(bool axIsStored)
{
    DropVoidIds();
    amIsStored = axIsStored;
}

std::string PtObject::GetURL() const
{
    const objectId& rlSelf = Self();
    const std::string alTable = TableInfos::GetTableName(rlSelf.GetClassID());
    const int alID = alTable.empty() ? 0 : rlSelf.GetDbId(alTable);
    return alID == 0 ? std::string() : alTable + ":" + std::to_string(alID);
}

void PtObject::NoteInsertedRow(const std::string& rxTable)
{
    if (DbId* plFound = FindDbId(rxTable))
        plFound->amInsertedIn = DBServer::GetCurrentTransaction();
}

PtObject::DbId* PtObject::FindDbId(const std::string& rxTable) const
{
    for (DbId& rlEntry : amDbIds)
        if (rlEntry.amTable == rxTable)
            return &rlEntry;
    return nullptr;
}

void PtObject::DropVoidIds() const
{
    for (auto alEntry = amDbIds.begin(); alEntry != amDbIds.end();)
    {
        const uint64_t alTransaction = alEntry->amInsertedIn;
        if (alTransaction != 0 && DBServer::IsRolledBack(alTransaction))
        {
            // The row is gone, and SQLite may give its id to the next row.
            alEntry = amDbIds.erase(alEntry);
            amIsStored = false;
            continue;
        }
        if (alTransaction != 0 && !DBServer::IsOpenTransaction(alTransaction))
            alEntry->amInsertedIn = 0;
        ++alEntry;
    }
}

void PtObject::BeginTransaction(const boost::shared_ptr<objectId>& rxCopy)
{
    if (rxCopy)
        amTransactionCopies.push_back(rxCopy);
}

bool PtObject::CommitTransaction()
{
    if (amTransactionCopies.empty())
        return false;
    amTransactionCopies.pop_back();
    return true;
}

bool PtObject::AbortTransaction()
{
    if (amTransactionCopies.empty())
        return false;
    const boost::shared_ptr<objectId> alCopy = amTransactionCopies.back();
    amTransactionCopies.pop_back();
    Self().RestoreTransactionCopy(*alCopy);
    return true;
}
