// The persistence of objectId: Store, Refresh and Delete through the mapper
// of the object's class, and the ids and stored mark of the object.

#include "platform/objdb/objectId.h"

#include "platform/base/AccessControl.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/TableNames.h"
#include "platform/objdb/TableInfos.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <algorithm>

namespace
{
// The holder that refused this thread's latest write.
thread_local std::optional<StoredHolder> tgRefusingHolder;

// A write into the rows of a holder the user may not write (a sample of a
// job whose group he lost) is refused first, by the holder's row as stored.
PtErrorCode CheckHolders(objectId& rxObject, const char* pxWhat)
{
    for (StoredHolder& rlHolder : SQLFactory::Instance().CreateSQL(&rxObject)->StoredHolders())
    {
        if (AccessControl::Get().CanWrite(rlHolder.amGroup))
            continue;
        LogFile::Instance().Write(std::string(pxWhat) + " of " + rxObject.GetURL() + " refused: the " + rlHolder.amKind
                                      + "'s group " + rlHolder.amGroup + " is not writeable",
                                  "Database");
        tgRefusingHolder = std::move(rlHolder);
        return PT_NO_ACCESS;
    }
    return PT_OK;
}

// A refusal at the object's own group: the object is the row that refused.
void NoteRefusedBy(const objectId& rxObject, const std::string& rxGroup)
{
    tgRefusingHolder = StoredHolder{"object", rxObject.GetBezeichnung().ToStdString(), rxGroup};
}

bool MayWrite(const objectId& rxObject, const char* pxWhat)
{
    if (AccessControl::Get().CanWrite(rxObject.GetOwnerGroup()))
        return true;
    LogFile::Instance().Write(std::string(pxWhat) + " of " + rxObject.GetURL() + " refused: group "
                                  + rxObject.GetOwnerGroup() + " is not writeable",
                              "Database");
    NoteRefusedBy(rxObject, rxObject.GetOwnerGroup());
    return false;
}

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
        if (!rlAccess.CanRead(*rlGroup))
            return PT_NOT_FOUND;
        NoteRefusedBy(rxObject, *rlGroup);
        return PT_NO_ACCESS;
    }
    return PT_OK;
}

// Every check of a write, in the write's transaction: the holders, the
// object's group in memory, its own rows.
PtErrorCode CheckWrite(objectId& rxObject, const char* pxWhat)
{
    if (const PtErrorCode alRefused = CheckHolders(rxObject, pxWhat); alRefused != PT_OK)
        return alRefused;
    if (!MayWrite(rxObject, pxWhat))
        return PT_NO_ACCESS;
    return CheckStoredRows(rxObject, pxWhat);
}

// Runs a mapper operation in a transaction of its own (or in the open one)
// and turns its outcome into a code: PT_OK only when the work is committed
// or can still be. A write is checked first; a refusal writes nothing and
// leaves the open transaction as it was.
PtErrorCode RunMapper(objectId& rxObject, const char* pxWhat, bool axWrites, const std::function<void()>& rxOperation)
{
    auto Failed = [&](const std::string& rxText) {
        LogFile::Instance().Write(std::string(pxWhat) + " of " + rxObject.GetURL() + " failed: " + rxText, "Database");
    };
    if (axWrites)
        tgRefusingHolder.reset();
    try
    {
        TransactionGuardSQL alGuard;
        try
        {
            if (axWrites)
                if (const PtErrorCode alRefused = CheckWrite(rxObject, pxWhat); alRefused != PT_OK)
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
        return DBServer::GetCommitFault() == DBFault::DiskFull ? PT_DISK_FULL : PT_ROLLED_BACK;
    }
    catch (const DBServerException& rlError)
    {
        Failed(rlError.what());
        switch (rlError.GetFault())
        {
        case DBFault::Gone: return PT_NOT_FOUND;
        case DBFault::NoAccess: return PT_NO_ACCESS;
        case DBFault::InUse: return PT_IN_USE;
        case DBFault::DiskFull: return PT_DISK_FULL;
        case DBFault::Failed: break;
        }
        return std::string(rlError.what()) == "Object not found in DB." ? PT_NOT_FOUND : PT_ERROR;
    }
    catch (const std::exception& rlError)
    {
        Failed(rlError.what());
        return PT_ERROR;
    }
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
    return RunMapper(rlSelf, "Store", true, [&] { SQLFactory::Instance().CreateSQL(&rlSelf)->Store(); });
}

PtErrorCode PtObject::StoreRows(const std::function<void()>& rxWrite)
{
    return RunMapper(Self(), "Store", true, rxWrite);
}

PtErrorCode PtObject::DeleteRows(const std::function<void()>& rxWrite)
{
    return RunMapper(Self(), "Delete", true, rxWrite);
}

std::optional<StoredHolder> PtObject::GetRefusingHolder()
{
    return tgRefusingHolder;
}

PtErrorCode PtObject::Refresh()
{
    objectId& rlSelf = Self();
    return RunMapper(rlSelf, "Refresh", false, [&] { SQLFactory::Instance().CreateSQL(&rlSelf)->Load(); });
}

PtErrorCode PtObject::Delete(PtDepthMode)
{
    objectId& rlSelf = Self();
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
    if (FindDbId(rxTable))
        SetMark(TableNames::Number(rxTable), DBServer::GetCurrentTransaction());
}

PtObject::~PtObject() = default;

bool PtObject::Extras::IsEmpty() const
{
    return amMoreIds.empty() && amMarks.empty() && amTransactionCopies.empty() && amInfo.IsEmpty();
}

PtObject::Extras& PtObject::GetExtras() const
{
    if (!amExtras)
        amExtras = std::make_unique<Extras>();
    return *amExtras;
}

void PtObject::DropExtrasWhenEmpty() const
{
    if (amExtras && amExtras->IsEmpty())
        amExtras.reset();
}

int* PtObject::FindDbId(const std::string& rxTable) const
{
    for (int i = 0; i < cmPlacedIds; ++i)
        if (amTables[i] != 0 && TableNames::Name(amTables[i]) == rxTable)
            return &amIDs[i];
    if (amExtras)
        for (auto& [rlTable, rlID] : amExtras->amMoreIds)
            if (TableNames::Name(rlTable) == rxTable)
                return &rlID;
    return nullptr;
}

void PtObject::SetMark(uint8_t axTable, uint64_t axTransaction) const
{
    Extras& rlExtras = GetExtras();
    rlExtras.amMarksOpenAt = 0;
    std::vector<Extras::Mark>& rlMarks = rlExtras.amMarks;
    for (Extras::Mark& rlMark : rlMarks)
        if (rlMark.amTable == axTable)
        {
            rlMark.amInsertedIn = axTransaction;
            return;
        }
    rlMarks.push_back({axTable, axTransaction});
}

void PtObject::EraseDbId(const std::string& rxTable)
{
    const uint8_t alTable = TableNames::Number(rxTable);
    for (int i = 0; i < cmPlacedIds; ++i)
        if (amTables[i] == alTable)
            amTables[i] = 0, amIDs[i] = 0;
    if (!amExtras)
        return;
    std::erase_if(amExtras->amMoreIds, [alTable](const auto& rxId) { return rxId.first == alTable; });
    std::erase_if(amExtras->amMarks, [alTable](const Extras::Mark& rxMark) { return rxMark.amTable == alTable; });
    DropExtrasWhenEmpty();
}

void PtObject::AddDbId(const std::string& rxTable, int axID)
{
    const uint8_t alTable = TableNames::Number(rxTable);
    for (int i = 0; i < cmPlacedIds; ++i)
        if (amTables[i] == 0)
        {
            amTables[i] = alTable;
            amIDs[i] = axID;
            return;
        }
    GetExtras().amMoreIds.emplace_back(alTable, axID);
}

void PtObject::DropVoidIds() const
{
    if (!amExtras || amExtras->amMarks.empty())
        return;
    // Mostly every row is still in its open transaction: nothing changes,
    // nor can it until a transaction begins or ends.
    const uint64_t alChanges = DBServer::TransactionChanges();
    if (amExtras->amMarksOpenAt == alChanges)
        return;
    const std::vector<Extras::Mark>& rlKept = amExtras->amMarks;
    if (std::all_of(rlKept.begin(), rlKept.end(), [](const Extras::Mark& rxMark) {
            return !DBServer::IsRolledBack(rxMark.amInsertedIn) && DBServer::IsOpenTransaction(rxMark.amInsertedIn);
        }))
    {
        amExtras->amMarksOpenAt = alChanges;
        return;
    }
    std::vector<Extras::Mark> alMarks;
    alMarks.swap(amExtras->amMarks);
    for (const Extras::Mark& rlMark : alMarks)
    {
        if (DBServer::IsRolledBack(rlMark.amInsertedIn))
        {
            // The row is gone, and SQLite may give its id to the next row.
            const_cast<PtObject*>(this)->EraseDbId(TableNames::Name(rlMark.amTable));
            amIsStored = false;
        }
        else if (DBServer::IsOpenTransaction(rlMark.amInsertedIn))
            GetExtras().amMarks.push_back(rlMark);
    }
    DropExtrasWhenEmpty();
}

void PtObject::BeginTransaction(const boost::shared_ptr<objectId>& rxCopy)
{
    if (rxCopy)
        GetExtras().amTransactionCopies.push_back(rxCopy);
}

bool PtObject::CommitTransaction()
{
    if (!IsInTransaction())
        return false;
    amExtras->amTransactionCopies.pop_back();
    DropExtrasWhenEmpty();
    return true;
}

bool PtObject::AbortTransaction()
{
    if (!IsInTransaction())
        return false;
    const boost::shared_ptr<objectId> alCopy = amExtras->amTransactionCopies.back();
    amExtras->amTransactionCopies.pop_back();
    Self().RestoreTransactionCopy(*alCopy);
    DropExtrasWhenEmpty();
    return true;
}
