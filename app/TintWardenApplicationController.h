#pragma once
// The program's application controller: it runs the start-up sequence, keeps
// the UI provider for the whole run and logs the user in.

#include "platform/util/AppFolders.h"
#include "platform/users/UserAdministration.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class MyApp;
class THVUIProvider;
class TintWardenUIProvider;

class TintWardenApplicationController
{
public:
    explicit TintWardenApplicationController(MyApp* pxApp) : pmApp(pxApp) {}
    virtual ~TintWardenApplicationController();

    // The arguments: the program path first. The folders' error text is
    // empty when the folders could be made. Throws std::runtime_error when
    // a step fails.
    void RunStartup(const std::vector<std::string>& rxArguments, const AppFolders& rxFolders,
                    const std::string& rxFolderError);

    // Logs the user in ("TW"); with the main window up, the menus follow the
    // new user's rights. False when the login was refused.
    bool Login();

    void SetUIProvider(const boost::shared_ptr<THVUIProvider>& rxProvider) { pmProvider = rxProvider; }
    const boost::shared_ptr<THVUIProvider>& GetUIProvider() const { return pmProvider; }
    boost::shared_ptr<TintWardenUIProvider> GetTintWardenUIProvider() const;
    MyApp* GetApplication() const { return pmApp; }
    // The folder of the SQLite databases, known after the start-up.
    const std::string& GetDataFolder() const { return amDataFolder; }
    void SetDataFolder(const std::string& rxFolder) { amDataFolder = rxFolder; }

    // Who asks for user name and password: the login dialog unless set.
    void SetCredentialsProvider(const CredentialsProvider& rxProvider) { amCredentials = rxProvider; }
    const boost::shared_ptr<UserAdministration>& GetUserAdministration() const { return pmUsers; }
    void SetUserAdministration(const boost::shared_ptr<UserAdministration>& rxUsers) { pmUsers = rxUsers; }

private:
    MyApp* pmApp;
    boost::shared_ptr<THVUIProvider> pmProvider;
    CredentialsProvider amCredentials;
    boost::shared_ptr<UserAdministration> pmUsers;
    std::string amDataFolder;
};
