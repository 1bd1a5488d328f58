#pragma once
// The connection of the program to its database: "<name>.db" in the data
// folder, or the PostgreSQL server of "Database"/"Server" in the program's
// settings (a libpq connection text), opened or created there and brought up
// to date by the registered update steps.

#include <boost/shared_ptr.hpp>

#include <functional>

#include <string>
#include <vector>

class THVUIProvider;

class Database
{
public:
    // Opens "<rxName>.db" in rxDataFolder (made with mode 0700 when missing).
    // The update steps and the database classes are registered before. False
    // when the folder, the file or an update step fails, or the database was
    // written by a newer program: the reason is logged and posted as an error
    // through the provider, and no database is open.
    // With a server in the settings, ConnectServer instead.
    static bool Connect(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxDataFolder,
                        const std::string& rxName = GetDefaultName());
    // Opens the server's database as Connect opens the file; a database of
    // another program is refused, nothing is written. The messages name the
    // cause, never a credential.
    static bool ConnectServer(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxServer);
    // Why the last Connect or ConnectServer failed, as it was told but for
    // a server's leading "No database connection: "; empty after one that
    // opened the database.
    static const std::string& GetLastFault();
    // "Database"/"Server" of the settings; empty: the SQLite file.
    static std::string GetServer();
    static std::string GetDefaultName() { return "twsqlite"; }
    // The names of the databases of the data folder (its "<name>.db"
    // files), sorted; none when the folder cannot be read.
    static std::vector<std::string> GetAllDatabases(const std::string& rxDataFolder);
    // Run after the program switched to another database (the access
    // control reads that database's users); an empty handler runs nothing.
    static void SetSwitchHandler(const std::function<void()>& rxHandler);
    static void NotifySwitched();
    // The file Connect opens.
    static std::string GetPath(const std::string& rxDataFolder, const std::string& rxName = GetDefaultName());
};
