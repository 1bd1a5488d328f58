#include "platform/objdb/DBServer.h"

#include "platform/base/LogFile.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RowLocks.h"
#include "platform/objdb/SQLiteConnection.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace
{
const int cgBusyTimeoutMs = 10000;
const char* const cgLogCategory = "Database";

struct ServerState
{
    // The log outlives the server, which may still write to it when it ends.
    ServerState() { LogFile::Instance(); }

    std::unique_ptr<SQLiteConnection> pmData;
    std::unique_ptr<RowLocks> pmLocks;
    std::string amPath;
    std::string amDBId;
    uint64_t amCurrent = 0;
    bool amRollbackOnly = false;
    uint64_t amLastTransaction = 0;
    std::set<uint64_t> amRolledBack;
    std::map<unsigned long, boost::function<unsigned long()>> amSteps;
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
    try
    {
        rlState.pmData->ExecuteScript("ROLLBACK;");
    }
    catch (const DBServerException& rlError)
    {
        Log(rlError.what());
    }
    rlState.amRolledBack.insert(rlState.amCurrent);
    rlState.amCurrent = 0;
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
    OpenWith(rxPath, false);
}

void DBServer::OpenKnown(const std::string& rxPath)
{
    OpenWith(rxPath, true);
}

void DBServer::OpenWith(const std::string& rxPath, bool axRefuseUnknownSteps)
{
    Close();
    ServerState& rlState = State();
    try
    {
        rlState.pmData = std::make_unique<SQLiteConnection>(rxPath, cgBusyTimeoutMs);
        rlState.pmLocks = std::make_unique<RowLocks>(rxPath, cgBusyTimeoutMs);
        rlState.amPath = rxPath;
        RunUpdateSteps(axRefuseUnknownSteps);
        if (!rlState.pmData->Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'DatabaseId'")
                 .amRows.empty())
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
    Log("Database " + rxPath + " opened by " + rlState.pmLocks->GetWorkstationId());
}

void DBServer::Close()
{
    ServerState& rlState = State();
    if (rlState.pmData && rlState.amCurrent != 0)
        RollbackCurrent();
    rlState.pmLocks.reset();
    rlState.pmData.reset();
    rlState.amCurrent = 0;
    rlState.amPath.clear();
    rlState.amDBId.clear();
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

bool DBServer::UnLock(const std::string& rxTable, const std::set<int>& rxIDs)
{
    return Locks().UnLock(rxTable, rxIDs);
}

std::string DBServer::GetWorkstationId()
{
    return State().pmLocks ? State().pmLocks->GetWorkstationId() : std::string();
}

std::string DBServer::GetDBIdString()
{
    return State().amDBId;
}

std::string DBServer::GetShortDBIdString()
{
    return std::filesystem::path(State().amPath).stem().string();
}

void DBServer::RegisterDatabaseUpdateStep(unsigned long axNumber, const boost::function<unsigned long()>& rxStep)
{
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
    return State().amRolledBack.count(axTransaction) > 0;
}

SQLiteConnection& DBServer::Connection()
{
    if (!State().pmData)
        throw DBServerException("No database connection");
    return *State().pmData;
}

uint64_t DBServer::BeginTransaction()
{
    ServerState& rlState = State();
    Connection().ExecuteScript("BEGIN IMMEDIATE;");
    rlState.amCurrent = ++rlState.amLastTransaction;
    rlState.amRollbackOnly = false;
    return rlState.amCurrent;
}

bool DBServer::EndTransaction(uint64_t axTransaction)
{
    ServerState& rlState = State();
    if (axTransaction != rlState.amCurrent || !rlState.pmData)
        return !IsRolledBack(axTransaction);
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
        RollbackCurrent();
        return false;
    }
    rlState.amCurrent = 0;
    return true;
}

void DBServer::SetRollbackOnly(uint64_t axTransaction)
{
    if (axTransaction == State().amCurrent)
        State().amRollbackOnly = true;
}

bool DBServer::IsRollbackOnly(uint64_t axTransaction)
{
    return axTransaction == State().amCurrent && State().amRollbackOnly;
}

void DBServer::RunUpdateSteps(bool axRefuseUnknownSteps)
{
    SQLiteConnection& rlData = Connection();
    rlData.ExecuteScript("CREATE TABLE IF NOT EXISTS DBUpdateStep (Number INTEGER PRIMARY KEY, Result INTEGER,"
                         " AppliedDateTime TEXT DEFAULT CURRENT_TIMESTAMP);");
    if (axRefuseUnknownSteps)
    {
        for (const auto& rlRow : rlData.Query("SELECT Number FROM DBUpdateStep ORDER BY Number").amRows)
        {
            const std::string alNumber = rlRow.at(0).value_or(std::string());
            if (!State().amSteps.count(std::strtoul(alNumber.c_str(), nullptr, 10)))
                throw DBServerException("The database was written by a newer program (update step " + alNumber +
                                        " is unknown here).");
        }
    }
    for (const auto& [alNumber, rlStep] : State().amSteps)
    {
        const std::string alNumberText = std::to_string(alNumber);
        try
        {
            TransactionGuardSQL alGuard;
            // Another process may have run it while this one waited.
            if (!rlData.Query("SELECT Number FROM DBUpdateStep WHERE Number = ?", {alNumberText}).amRows.empty())
                continue;
            unsigned long alResult = rlStep();
            rlData.Query("INSERT INTO DBUpdateStep (Number, Result) VALUES (?, ?)",
                         {alNumberText, std::to_string(alResult)});
            if (!alGuard.Commit())
                throw DBServerException("rolled back");
            Log("Database update step " + alNumberText + " done: " + std::to_string(alResult));
        }
        catch (const std::exception& rlError)
        {
            throw DBServerException("Database update step " + alNumberText + " failed: " + rlError.what());
        }
    }
}
