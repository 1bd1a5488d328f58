/*
 * Opens the database, either a file in a data folder or a server if one is configured. Connect
 * asks GetServer first and takes the file route only when that is empty. Both routes clear the
 * kept fault at the start and end failures in Fail, which keeps the reason, logs the text, tells
 * the provider if there is one and returns false. The fault and the switch handler are shared by
 * the whole process.
 */
#include "platform/objui/Database.h"

#include "platform/base/LogFile.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/util/AppConfig.h"
#include "platform/util/THVUIProvider.h"

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const char* const cgNoConnection = "No database connection";

// A static inside the function is created on first use, so it does not depend on the
// initialisation order of other files.
std::string& LastFault()
{
    static std::string agFault;
    return agFault;
}

// Tells the text; the fault kept is rxReason where given.
bool Fail(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxText,
          const std::string& rxReason = std::string())
{
    LastFault() = rxReason.empty() ? rxText : rxReason;
    LogFile::Instance().Write(rxText, "Database");
    if (rxProvider)
        rxProvider->PostError(rxText);
    return false;
}
} // namespace

// The extension is added here, so names are passed without it: "data" and "main" give
// "data/main.db". GetAllDatabases takes it off again.
std::string Database::GetPath(const std::string& rxDataFolder, const std::string& rxName)
{
    return (fs::path(rxDataFolder) / (rxName + ".db")).string();
}

namespace
{
std::function<void()>& SwitchHandler()
{
    static std::function<void()> agHandler;
    return agHandler;
}
} // namespace

void Database::SetSwitchHandler(const std::function<void()>& rxHandler)
{
    SwitchHandler() = rxHandler;
}

void Database::NotifySwitched()
{
    // Calling an empty std::function would throw, so nothing happens while no handler is set.
    if (SwitchHandler())
        SwitchHandler()();
}

std::vector<std::string> Database::GetAllDatabases(const std::string& rxDataFolder)
{
    std::vector<std::string> alNames;
    std::error_code alError;
    // The overloads with an error code do not throw for a file system error: a folder that is
    // missing or unreadable gives an empty list.
    for (fs::directory_iterator alIt(rxDataFolder, alError), alEnd; !alError && alIt != alEnd; alIt.increment(alError))
        if (alIt->path().extension() == ".db" && alIt->is_regular_file(alError))
            alNames.push_back(alIt->path().stem().string());
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(alNames.begin(), alNames.end());
    return alNames;
}

bool Database::Connect(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxDataFolder,
                       const std::string& rxName)
{
    LastFault().clear();
    const std::string alServer = GetServer();
    // A configured server takes precedence, and the data folder and name are then not used at all.
    if (!alServer.empty())
        return ConnectServer(rxProvider, alServer);
    std::error_code alError;
    if (!fs::is_directory(rxDataFolder, alError))
    {
        fs::create_directories(rxDataFolder, alError);
        if (alError)
            return Fail(rxProvider, "The database folder " + rxDataFolder + " cannot be created: " + alError.message());
        // Only a folder created here is restricted to its owner; one that existed keeps its
        // permissions.
        fs::permissions(rxDataFolder, fs::perms::owner_all, fs::perm_options::replace, alError);
    }
    // The database writes its journal and its locks beside the file: a
    // folder that cannot be written is told as such, before any statement.
    if (access(rxDataFolder.c_str(), W_OK) != 0)
        return Fail(rxProvider, "The database folder " + rxDataFolder + " cannot be written (" + std::strerror(errno)
                                    + "). Ask for write access to it, or choose another folder.");
    const std::string alPath = GetPath(rxDataFolder, rxName);
    // Declared outside the try block so that the handler is held until the function returns. It
    // stays empty without a provider.
    boost::shared_ptr<WaitHandler> alWait;
    if (rxProvider)
        alWait = rxProvider->GetWaitHandler(true);
    try
    {
        DBServer::OpenKnown(alPath);
    }
    catch (const DBLockFileException& rlError)
    {
        // The lock exception's message is passed on as it is, without the path added below.
        // Handlers are tried in order, so this one must stay ahead of the general one.
        return Fail(rxProvider, rlError.what());
    }
    catch (const std::exception& rlError)
    {
        return Fail(rxProvider, "The database " + alPath + " cannot be opened: " + rlError.what());
    }
    return true;
}

bool Database::ConnectServer(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxServer)
{
    LastFault().clear();
    boost::shared_ptr<WaitHandler> alWait;
    if (rxProvider)
        alWait = rxProvider->GetWaitHandler(true);
    try
    {
        DBServer::OpenServer(rxServer, true);
    }
    catch (const std::exception& rlError)
    {
        // The text told carries the "No database connection" prefix, while GetLastFault gives the
        // bare reason.
        return Fail(rxProvider, std::string(cgNoConnection) + ": " + rlError.what(), rlError.what());
    }
    return true;
}

const std::string& Database::GetLastFault()
{
    // This refers to the shared string, which the next connection attempt clears; copy it to keep
    // it.
    return LastFault();
}

std::string Database::GetServer()
{
    // The default is an empty string, so a missing key selects the database file.
    return AppConfig::Instance()->ReadKey(String("Database"), String("Server"), String()).ToStdString();
}
