/*
 * Owns what a login needs and passes its result on. RunStartup makes a UI provider unless one was
 * set before, then runs the sequence, which calls Login back on this object. Login can run again
 * later with the main window up, and then the window's commands follow the new user.
 */
#include "app/TintWardenApplicationController.h"

#include "app/AppWindow.h"
#include "app/LoginDialog.h"
#include "app/MyApp.h"
#include "app/TintWardenStartupSequence.h"
#include "app/TintWardenUIProvider.h"
#include "platform/base/AccessControl.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/objui/Database.h"
#include "platform/users/DBUserStore.h"
#include "platform/users/UserAccessControl.h"

#include <boost/make_shared.hpp>

TintWardenApplicationController::~TintWardenApplicationController()
{
    Database::SetSwitchHandler({});
}

boost::shared_ptr<TintWardenUIProvider> TintWardenApplicationController::GetTintWardenUIProvider() const
{
    return boost::dynamic_pointer_cast<TintWardenUIProvider>(pmProvider);
}

void TintWardenApplicationController::RunStartup(const std::vector<std::string>& rxArguments,
                                                 const AppFolders& rxFolders, const std::string& rxFolderError)
{
    amDataFolder = rxFolders.amData;
    TintWardenStartupSequence alSequence(this, pmApp);
    if (!pmProvider)
        SetUIProvider(boost::make_shared<TintWardenUIProvider>(this));
    alSequence.Run(rxArguments, rxFolders, rxFolderError);
}

bool TintWardenApplicationController::Login()
{
    if (!pmUsers)
        pmUsers = boost::make_shared<UserAdministration>(boost::make_shared<DBUserStore>());
    const CredentialsProvider alAsk =
        amCredentials ? amCredentials : MakeLoginDialogProvider(RegisterTopWindow::GetActiveTopWindow());
    if (!pmUsers->Login("TW", alAsk))
    {
        // The old user is logged out: nothing of that user's rights stays offered.
        if (pmApp)
            pmApp->UserLoggedOut();
        return false;
    }
    // The new rights are installed before UserLoggedIn rebuilds the menus and the panel.
    AccessControl::Install(boost::make_shared<UserAccessControl>(pmUsers));
    // The handler holds its own reference to the user administration, so it stays valid until the
    // destructor clears it.
    Database::SetSwitchHandler([alUsers = pmUsers] { alUsers->ReadUsersAgain(); });
    if (pmApp && pmApp->GetMainWindow())
    {
        // Declared outside the inner condition, so that the wait state lasts through UserLoggedIn.
        boost::shared_ptr<WaitHandler> alWait;
        if (pmProvider)
            alWait = pmProvider->GetWaitHandler(true);
        pmApp->UserLoggedIn();
    }
    return true;
}
