/*
 * Keeps the program's one database connection together with its row locks and transaction state in
 * a single static ServerState that the methods share. OpenWith connects, runs the outstanding
 * update steps, opens the row locks and reads the database id, in this order, and closes again
 * when one of them fails. Transactions and savepoints take their numbers from one counter and form
 * a stack: amCurrent is the innermost level, amOuter holds those around it. A level can be doomed
 * at any time, but it is rolled back only when it ends, and the ending call reports this by
 * returning false.
 */
#include "platform/objdb/DBServer.h"

#include "platform/base/LogFile.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RowLocks.h"
#include "platform/objdb/DBConnection.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// Read when a database is opened, so SetLockWaitMs has no effect on a connection that is already
// open.
int agLockWaitMs = 10000;
const char* const cgLogCategory = "Database";

struct ServerState
{
    // The log outlives the server, which may still write to it when it ends.
    ServerState() { LogFile::Instance(); }

    std::unique_ptr<DBConnection> pmData;
    // Still null while the update steps run, so a step that calls Lock or UnLock gets an
    // exception.
    std::unique_ptr<RowLocks> pmLocks;
    std::string amPath;
    std::string amDBId;
    bool amOnServer = false;
    // The innermost open transaction or savepoint, 0 when none is open.
    uint64_t amCurrent = 0;
    // Counts the changes of amCurrent, which come with every change of the
    // levels and the rolled back ones; never 0.
    uint64_t amChanges = 1;
    bool amRollbackOnly = false;
    // The current transaction only reads so far.
    bool amReading = false;
    // What the last commit that failed met.
    DBFault amCommitFault = DBFault::Failed;
    // Close does not reset this counter, so a number from an earlier connection never comes to
    // mean a new transaction.
    uint64_t amLastTransaction = 0;
    uint64_t amConnections = 0;
    // Entries stay after the transaction has ended, because IsRolledBack may be asked about it
    // later.
    std::set<uint64_t> amRolledBack;
    // The levels around the current savepoint, outermost first: each one's
    // number and its doom.
    std::vector<std::pair<uint64_t, bool>> amOuter;
    // A released savepoint and the level it was released into.
    std::map<uint64_t, uint64_t> amReleasedInto;
    // The map keeps the steps sorted by number, and RunUpdateSteps runs them in that order.
    std::map<unsigned long, boost::function<unsigned long()>> amSteps;

    void SetCurrent(uint64_t axTransaction)
    {
        // Setting amCurrent elsewhere without the count would hide the change from callers that
        // compare TransactionChanges.
        amCurrent = axTransaction;
        ++amChanges;
    }
};

ServerState& State()
{
    static ServerState agState;
    return agState;
}

void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, cgLogCategory);
}

// Rolls back the open transaction and remembers it as rolled back.
void RollbackCurrent()
{
    ServerState& rlState = State();
    // A failing ROLLBACK is only logged: the state below must be cleared in any case, so that
    // Close and EndTransaction can finish.
    try
    {
        rlState.pmData->ExecuteScript("ROLLBACK;");
    }
    catch (const DBServerException& rlError)
    {
        Log(rlError.what());
    }
    // The outer levels are lost with the inner one: with savepoint 6 open in transaction 5,
    // amCurrent is 6, amOuter holds 5, and both are noted.
    rlState.amRolledBack.insert(rlState.amCurrent);
    for (const auto& rlLevel : rlState.amOuter)
        rlState.amRolledBack.insert(rlLevel.first);
    rlState.amOuter.clear();
    rlState.SetCurrent(0);
}

// Follows released savepoints to the level that holds their work now.
uint64_t Holder(uint64_t axTransaction)
{
    // If 7 was released into 6 and 6 into 5, the holder of 7 is 5. An entry points to an outer
    // level, whose number is lower, so the loop ends; a number that was not released comes back
    // unchanged.
    const ServerState& rlState = State();
    for (auto alFound = rlState.amReleasedInto.find(axTransaction); alFound != rlState.amReleasedInto.end();
         alFound = rlState.amReleasedInto.find(axTransaction))
        axTransaction = alFound->second;
    return axTransaction;
}

std::string SavepointName(uint64_t axSavepoint)
{
    return "tw_sp" + std::to_string(axSavepoint);
}

RowLocks& Locks()
{
    if (!State().pmLocks)
        throw DBServerException("No database connection");
    return *State().pmLocks;
}
} // namespace

void DBServer::Open(const std::string& rxPath)
{
    OpenWith(rxPath, "", false);
}

void DBServer::OpenKnown(const std::string& rxPath)
{
    // Unlike Open, this refuses a database that has tables but no record of update steps, or that
    // records a step not registered here.
    OpenWith(rxPath, "", true);
}

void DBServer::OpenServer(const std::string& rxServer, bool axRefuseUnknownSteps)
{
    // An empty server text means the SQLite file to OpenDBConnection, so it must not get through
    // from here.
    if (rxServer.empty())
        throw DBServerException("No database server named");
    OpenWith("", rxServer, axRefuseUnknownSteps);
}

void DBServer::OpenWith(const std::string& rxPath, const std::string& rxServer, bool axRefuseUnknownSteps)
{
    // This also rolls back a transaction still open on the previous connection.
    Close();
    ServerState& rlState = State();
    try
    {
        // The connection must be in the shared state before the update steps run, as they reach it
        // through Connection().
        rlState.pmData = OpenDBConnection(rxPath, rxServer, agLockWaitMs);
        ++rlState.amConnections;
        rlState.amPath = rxPath;
        rlState.amOnServer = !rxServer.empty();
        RunUpdateSteps(axRefuseUnknownSteps);
        // On a server the lock table joins the database once it is known as ours.
        try
        {
            rlState.pmLocks = std::make_unique<RowLocks>(rxPath, rxServer, agLockWaitMs);
        }
        catch (const DBServerException& rlError)
        {
            // A server's failure is passed on unchanged. For a file it becomes an exception of its
            // own type, so that a caller can tell the lock file from the database.
            if (!rxServer.empty())
                throw;
            throw DBLockFileException("The lock file " + LockFilePath(rxPath) + " cannot be opened: " +
                                      UserText(rlError) + ".");
        }
        // Without the table or a row in it the id stays the empty string that Close left.
        if (rlState.pmData->HasTable("DatabaseId"))
        {
            const SQLResult alId = rlState.pmData->Query("SELECT Id FROM DatabaseId LIMIT 1");
            if (!alId.amRows.empty())
                rlState.amDBId = alId.amRows.front().at(0).value_or(std::string());
        }
    }
    catch (...)
    {
        Close();
        throw;
    }
    Log("Database " + (rxServer.empty() ? rxPath : rlState.pmData->ShortName()) + " opened by " + rlState.pmLocks->GetWorkstationId());
}

void DBServer::Close()
{
    ServerState& rlState = State();
    // The rollback needs the connection and so comes before the resets. The work of an open
    // transaction is lost, and IsRolledBack reports it afterwards.
    if (rlState.pmData && rlState.amCurrent != 0)
        RollbackCurrent();
    rlState.pmLocks.reset();
    rlState.pmData.reset();
    rlState.SetCurrent(0);
    rlState.amPath.clear();
    rlState.amDBId.clear();
    rlState.amOnServer = false;
}

bool DBServer::IsOpen()
{
    return State().pmData != nullptr;
}

const std::string& DBServer::GetPath()
{
    return State().amPath;
}

RecordSet DBServer::ExecuteSQL(const std::string& rxStatement, const std::string& rxTable,
                               const SQLParameters& rxParameters)
{
    return RecordSet(rxStatement, rxTable, rxParameters);
}

void DBServer::ExecuteSQLNoResult(const std::string& rxStatement, bool axScript, const SQLParameters& rxParameters)
{
    // Query takes exactly one statement and binds parameters; a script may hold several statements
    // and binds none.
    if (!axScript)
        Connection().Query(rxStatement, rxParameters);
    else if (!rxParameters.empty())
        throw DBServerException("SQL error: a script takes no parameters");
    else
        Connection().ExecuteScript(rxStatement);
}

RecordSet DBServer::CreateEmptyRecordSet(const std::string& rxTable)
{
    return RecordSet(rxTable);
}

bool DBServer::Lock(const std::string& rxTable, const std::set<int>& rxIDs)
{
    return Locks().Lock(rxTable, rxIDs);
}

std::set<int> DBServer::LockedElsewhere(const std::string& rxTable, const std::set<int>& rxIDs)
{
    return Locks().HeldElsewhere(rxTable, rxIDs);
}

std::map<std::string, std::set<int>> DBServer::KeepLocks()
{
    ServerState& rlState = State();
    if (!rlState.pmLocks)
        return {};
    // If the server has closed the connection, this small query fails once and its repeat connects
    // again. It is left out while a transaction is open.
    if (rlState.amOnServer && rlState.amCurrent == 0)
        AgainAfterFailure([&] { rlState.pmData->Query("SELECT 1"); });
    return rlState.pmLocks->KeepLocks();
}

bool DBServer::UnLock(const std::string& rxTable, const std::set<int>& rxIDs)
{
    return Locks().UnLock(rxTable, rxIDs);
}

std::string DBServer::GetWorkstationId()
{
    // Without locks this gives an empty string, where Lock and UnLock throw.
    return State().pmLocks ? State().pmLocks->GetWorkstationId() : std::string();
}

std::string DBServer::GetDBIdString()
{
    return State().amDBId;
}

std::string DBServer::GetShortDBIdString()
{
    return State().pmData ? State().pmData->ShortName() : std::string();
}

void DBServer::RegisterDatabaseUpdateStep(unsigned long axNumber, const boost::function<unsigned long()>& rxStep)
{
    // Of two steps with the same number the first stays registered and the second throws. Steps
    // must be registered before the database is opened, as they run only then.
    if (!State().amSteps.emplace(axNumber, rxStep).second)
        throw DBServerException("Database update step " + std::to_string(axNumber) + " is registered twice");
}

bool DBServer::IsUpdateStepRegistered(unsigned long axNumber)
{
    return State().amSteps.count(axNumber) > 0;
}

uint64_t DBServer::GetCurrentTransaction()
{
    return State().amCurrent;
}

bool DBServer::IsRolledBack(uint64_t axTransaction)
{
    const ServerState& rlState = State();
    if (rlState.amRolledBack.count(axTransaction) > 0)
        return true;
    // A released savepoint shares the fate of the level that took over its work: savepoint 6,
    // released into transaction 5, counts as rolled back as soon as 5 is.
    for (auto alFound = rlState.amReleasedInto.find(axTransaction); alFound != rlState.amReleasedInto.end();
         alFound = rlState.amReleasedInto.find(axTransaction))
    {
        axTransaction = alFound->second;
        if (rlState.amRolledBack.count(axTransaction) > 0)
            return true;
    }
    return false;
}

uint64_t DBServer::TransactionChanges()
{
    return State().amChanges;
}

bool DBServer::IsOpenTransaction(uint64_t axTransaction)
{
    const ServerState& rlState = State();
    if (axTransaction == 0 || rlState.amCurrent == 0)
        return false;
    // A released savepoint still counts as open while the level holding its work is open.
    const uint64_t alHolder = Holder(axTransaction);
    if (alHolder == rlState.amCurrent)
        return true;
    for (const auto& rlLevel : rlState.amOuter)
        if (rlLevel.first == alHolder)
            return true;
    return false;
}

uint64_t DBServer::BeginSavepoint()
{
    // A savepoint is taken as the start of writing, so a transaction that only read so far waits
    // for its writer turn first.
    JoinForWriting();
    ServerState& rlState = State();
    if (rlState.amCurrent == 0)
        throw DBServerException("A savepoint needs an open transaction");
    // The counter moves only after the statement has succeeded, so a failure leaves the numbers
    // and the stack as they were.
    const uint64_t alSavepoint = rlState.amLastTransaction + 1;
    Connection().ExecuteScript("SAVEPOINT " + SavepointName(alSavepoint) + ";");
    rlState.amLastTransaction = alSavepoint;
    // The outer level's doom is put away with its number, and the new level starts without one;
    // the end of the savepoint brings it back.
    rlState.amOuter.emplace_back(rlState.amCurrent, rlState.amRollbackOnly);
    rlState.SetCurrent(alSavepoint);
    rlState.amRollbackOnly = false;
    return alSavepoint;
}

bool DBServer::ReleaseSavepoint(uint64_t axSavepoint)
{
    ServerState& rlState = State();
    // A savepoint that is not the innermost level is not released here; the answer then only tells
    // whether its work was rolled back.
    if (axSavepoint != rlState.amCurrent || rlState.amOuter.empty() || !rlState.pmData)
        return !IsRolledBack(axSavepoint);
    if (rlState.amRollbackOnly)
    {
        RollbackSavepoint(axSavepoint);
        return false;
    }
    try
    {
        rlState.pmData->ExecuteScript("RELEASE " + SavepointName(axSavepoint) + ";");
    }
    catch (const DBServerException& rlError)
    {
        Log(rlError.what());
        RollbackSavepoint(axSavepoint);
        return false;
    }
    // The outer level is read three times before it is popped: as the new holder, as the current
    // number and for its doom.
    rlState.amReleasedInto[axSavepoint] = rlState.amOuter.back().first;
    rlState.SetCurrent(rlState.amOuter.back().first);
    rlState.amRollbackOnly = rlState.amOuter.back().second;
    rlState.amOuter.pop_back();
    return true;
}

void DBServer::RollbackSavepoint(uint64_t axSavepoint)
{
    ServerState& rlState = State();
    if (axSavepoint != rlState.amCurrent || rlState.amOuter.empty() || !rlState.pmData)
        return;
    const std::string alName = SavepointName(axSavepoint);
    try
    {
        // ROLLBACK TO undoes the work but keeps the savepoint itself, so RELEASE has to remove it.
        rlState.pmData->ExecuteScript("ROLLBACK TO " + alName + "; RELEASE " + alName + ";");
    }
    catch (const DBServerException& rlError)
    {
        // The savepoint's work cannot be told apart any more: doom the rest.
        Log(rlError.what());
        rlState.amOuter.back().second = true;
    }
    rlState.amRolledBack.insert(axSavepoint);
    rlState.SetCurrent(rlState.amOuter.back().first);
    rlState.amRollbackOnly = rlState.amOuter.back().second;
    rlState.amOuter.pop_back();
}

DBConnection& DBServer::Connection()
{
    if (!State().pmData)
        throw DBServerException("No database connection");
    return *State().pmData;
}

void DBServer::SetCommitsWaitForDisk(bool axWait)
{
    Connection().SetCommitsWaitForDisk(axWait);
}

void DBServer::SetUndoInMemory(bool axInMemory)
{
    Connection().SetUndoInMemory(axInMemory);
}

uint64_t DBServer::ConnectionNumber()
{
    // Goes up with each successful opening, but not when a connection restores itself;
    // DBConnection counts those in Reconnects.
    return State().amConnections;
}

uint64_t DBServer::BeginTransaction(bool axReading)
{
    ServerState& rlState = State();
    if (axReading)
        Connection().BeginRead();
    else
    {
        Connection().Begin();
        try
        {
            Connection().TakeWriterTurn();
        }
        catch (const DBServerException&)
        {
            // Waited too long for another writer: nothing is left open.
            Connection().ExecuteScript("ROLLBACK;");
            throw;
        }
    }
    // The state changes only once the transaction is really open, so an exception above leaves
    // amCurrent as it was.
    rlState.amReading = axReading;
    rlState.SetCurrent(++rlState.amLastTransaction);
    rlState.amRollbackOnly = false;
    return rlState.amCurrent;
}

void DBServer::JoinForWriting()
{
    ServerState& rlState = State();
    if (!rlState.amReading || rlState.amCurrent == 0)
        return;
    // Cleared before the wait, so a later call does not wait again; when the wait fails, the
    // current level is doomed instead.
    rlState.amReading = false;
    try
    {
        Connection().TakeWriterTurn();
    }
    catch (const DBServerException&)
    {
        rlState.amRollbackOnly = true;
        throw;
    }
}

void DBServer::SetLockWaitMs(int axMilliseconds)
{
    agLockWaitMs = axMilliseconds;
}

bool DBServer::EndTransaction(uint64_t axTransaction)
{
    ServerState& rlState = State();
    if (axTransaction != rlState.amCurrent || !rlState.pmData)
        return !IsRolledBack(axTransaction);
    // Reset first, so that GetCommitFault does not report the fault of an earlier commit. A doomed
    // transaction also reports Failed.
    rlState.amCommitFault = DBFault::Failed;
    if (rlState.amRollbackOnly)
    {
        RollbackCurrent();
        return false;
    }
    try
    {
        rlState.pmData->ExecuteScript("COMMIT;");
    }
    catch (const DBServerException& rlError)
    {
        Log(rlError.what());
        rlState.amCommitFault = rlError.GetFault();
        // A failed COMMIT can leave the transaction open, as SQLite does when the database is
        // busy, so it is rolled back explicitly.
        RollbackCurrent();
        return false;
    }
    rlState.SetCurrent(0);
    return true;
}

DBFault DBServer::GetCommitFault()
{
    return State().amCommitFault;
}

void DBServer::SetRollbackOnly(uint64_t axTransaction)
{
    ServerState& rlState = State();
    if (axTransaction == rlState.amCurrent)
        rlState.amRollbackOnly = true;
    // With savepoint 6 open in transaction 5, dooming 5 marks its entry here, and the mark becomes
    // amRollbackOnly again when 6 ends. A number that is no open level changes nothing.
    for (auto& rlLevel : rlState.amOuter)
        if (rlLevel.first == axTransaction)
            rlLevel.second = true;
}

bool DBServer::IsRollbackOnly(uint64_t axTransaction)
{
    const ServerState& rlState = State();
    if (axTransaction == rlState.amCurrent)
        return rlState.amRollbackOnly;
    // Reports the level's own mark: a savepoint inside a doomed transaction still gives false.
    for (const auto& rlLevel : rlState.amOuter)
        if (rlLevel.first == axTransaction)
            return rlLevel.second;
    return false;
}

void DBServer::RunUpdateSteps(bool axRefuseUnknownSteps)
{
    DBConnection& rlData = Connection();
    // Everything up to the refusals only reads: a database that is refused
    // is left as it was, byte for byte.
    const bool alHasSteps = rlData.HasTable("DBUpdateStep");
    // Tables without the record of the update steps belong to another program.
    if (axRefuseUnknownSteps && !alHasSteps && !rlData.TableNames().empty())
        throw DBServerException("The database holds the tables of another program.");
    std::set<std::string> alDone;
    if (alHasSteps)
        for (const auto& rlRow : rlData.Query("SELECT Number FROM DBUpdateStep ORDER BY Number").amRows)
        {
            const std::string alNumber = rlRow.at(0).value_or(std::string());
            unsigned long alStep = 0;
            // from_chars reports text that is no number through ec instead of throwing, so a NULL
            // or damaged entry is refused like an unknown step. Without axRefuseUnknownSteps such
            // entries are passed over.
            const auto alRead = std::from_chars(alNumber.data(), alNumber.data() + alNumber.size(), alStep);
            if (axRefuseUnknownSteps && (alRead.ec != std::errc() || !State().amSteps.count(alStep)))
                throw DBServerException("The database was written by a newer program (update step " + alNumber +
                                        " is unknown here).");
            alDone.insert(alNumber);
        }
    rlData.PrepareForWriting();
    // A database with every step done is opened without writing: another
    // process may hold the write lock meanwhile.
    if (!alHasSteps)
        rlData.ExecuteScript("CREATE TABLE IF NOT EXISTS DBUpdateStep (Number INTEGER PRIMARY KEY, Result INTEGER,"
                             " AppliedDateTime TEXT DEFAULT CURRENT_TIMESTAMP);");
    for (const auto& [alNumber, rlStep] : State().amSteps)
    {
        const std::string alNumberText = std::to_string(alNumber);
        if (alDone.count(alNumberText) > 0)
            continue;
        try
        {
            // One guard covers the step and its row in DBUpdateStep, so a step counts as done only
            // when both are committed.
            TransactionGuardSQL alGuard;
            // Another process may have run it while this one waited.
            if (!rlData.Query("SELECT Number FROM DBUpdateStep WHERE Number = ?", {alNumberText}).amRows.empty())
                continue;
            unsigned long alResult = rlStep();
            rlData.Query("INSERT INTO DBUpdateStep (Number, Result) VALUES (?, ?)",
                         {alNumberText, std::to_string(alResult)});
            // A failed commit is turned into an exception, so that the handler below adds the
            // step's number to it.
            if (!alGuard.Commit())
                throw DBServerException("rolled back");
            Log("Database update step " + alNumberText + " done: " + std::to_string(alResult));
        }
        catch (const std::exception& rlError)
        {
            // Ends the opening, since OpenWith closes the connection on any exception. Steps
            // committed before this one stay recorded and are skipped next time.
            throw DBServerException("Database update step " + alNumberText + " failed: " + rlError.what());
        }
    }
}
