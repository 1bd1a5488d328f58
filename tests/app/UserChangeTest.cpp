// The user change of the running program: a login that fails after the old
// user was logged out leaves a bar of no user, built anew.

#include "InProcessStart.h"

#include "app/TintWardenApplicationController.h"
#include "model/FrameServices.h"
#include "platform/base/AccessControl.h"
#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "platform/users/UserStore.h"
#include "ui/menu/DatabaseMenu.h"
#include "ui/menu/FileMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/SettingsMenu.h"

#include <boost/make_shared.hpp>

#include <map>

namespace
{
class OneAdministratorStore : public UserStore
{
public:
    OneAdministratorStore()
    {
        amAdmin.amName = "admin";
        amAdmin.amPasswordHash = "not a hash anyone can match";
        amAdmin.amAdministrator = true;
    }
    std::vector<UserRecord> LoadUsers() override { return {amAdmin}; }
    bool FindUser(const std::string& rxName, UserRecord& rxUser) override
    {
        if (rxName != amAdmin.amName)
            return false;
        rxUser = amAdmin;
        return true;
    }
    void StoreUser(const UserRecord&) override {}
    bool DeleteUser(const std::string&) override { return false; }
    UserRecord amAdmin;
};

std::vector<std::string> Ids(const Menu& rxMenu)
{
    std::vector<std::string> alIds;
    for (uint16_t p = 0; p < rxMenu.GetItemCount(); ++p)
        alIds.push_back(rxMenu.GetItemType(p) == MENUITEM_SEPARATOR ? "-" : std::to_string(rxMenu.GetItemId(p)));
    return alIds;
}
} // namespace

TEST_F(InProcessStart, AFailedReloginLeavesTheBarOfNoUser)
{
    MyApp alApp;
    MainMenu* plBefore = nullptr;
    MainMenu* plAfter = nullptr;
    bool alChanged = true;
    std::vector<std::string> alSettings, alDatabase, alFile;
    RunWithCommands(
        alApp,
        {[&] {
             TintWardenApplicationController* plController = alApp.GetController();
             ASSERT_TRUE(plController);
             auto plUsers = boost::make_shared<UserAdministration>(boost::make_shared<OneAdministratorStore>());
             plController->SetUserAdministration(plUsers);
             AccessControl::Install(boost::make_shared<UserAccessControl>(plUsers));
             plController->SetCredentialsProvider([](const LoginPrompt&, Credentials&) { return false; });
             plBefore = alApp.GetMainMenu();
             alChanged = FrameServices::Get().ChangeUser();
             plAfter = alApp.GetMainMenu();
             if (plAfter)
             {
                 alSettings = Ids(plAfter->GetSettingsMenu());
                 alDatabase = Ids(plAfter->GetDatabaseMenu());
                 alFile = Ids(plAfter->GetFileMenu());
             }
         }},
        amBase);
    AccessControl::Install({});
    EXPECT_FALSE(alChanged);
    EXPECT_NE(plBefore, nullptr);
    EXPECT_NE(plAfter, plBefore) << "the bar is built anew";
    EXPECT_EQ(alSettings, (std::vector<std::string>{"6", "-"}));
    EXPECT_EQ(alDatabase, (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(alFile, (std::vector<std::string>{"6", "-", "1"}));
}
