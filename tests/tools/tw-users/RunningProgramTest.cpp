// What tintward-users changes counts in the program that runs beside it: a
// right taken, a read group taken and the user removed hold from the next
// command chosen in its menus on.

#include "tests/app/ChooseInMenu.h"
#include "tests/tools/tw-users/ToolBesideTheProgram.h"

#include "app/TintWardenApplicationController.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "model/CommandRights.h"
#include "platform/base/AccessControl.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/objui/SelectObjectsModel.h"
#include "platform/users/UserAccessControl.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/DatabaseMenu.h"

#include <boost/make_shared.hpp>

#include <functional>

namespace
{
// A customer and a job open to everybody and a job of group "A", stored by
// a user who writes "A"; then the program's own access control again.
void StoreJobsOfOpenAndA(MyApp& rxApp)
{
    const auto lJob = [](const char* pxName, const boost::shared_ptr<Kunde>& rxCustomer) {
        auto alJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), rxCustomer);
        alJob->SetBezeichnung(String(pxName));
        EXPECT_EQ(alJob->Store(), PT_OK) << pxName;
    };
    AccessControl::Install({});
    auto alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String("Everybody's"));
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    lJob("Open job", alCustomer);
    AccessControl::Install(boost::make_shared<FixedAccessControl>("site", std::vector<std::string>{},
                                                                  std::vector<std::string>{"A"},
                                                                  std::set<std::string>{}));
    lJob("Job of A", alCustomer);
    AccessControl::Install(boost::make_shared<UserAccessControl>(rxApp.GetController()->GetUserAdministration()));
}
} // namespace

// Each change is made by the tool while anna works in the program, and the
// command after it is chosen in the program's menus with the mouse or the
// keys: the job card index without the delete function, then without group
// A's job, and once anna is removed a command of a right she held refuses
// and the card index offers no right's function.
TEST_F(ToolBesideTheProgram, ARightOrGroupTakenOrTheUserRemovedCountsFromTheNextCommand)
{
    ASSERT_EQ(Tool({"add", "admin", "--administrator"}, "admin-pw\nadmin-pw\n"), 0);
    ASSERT_EQ(AsAdmin({"add", "anna"}, "anna-pw\nanna-pw\n"), 0);
    ASSERT_EQ(AsAdmin({"grant", "anna", "TW_Jobs_Delete", "TW_Jobs_New"}), 0);
    ASSERT_EQ(AsAdmin({"grant-group", "anna", "read", "A"}), 0);

    MyApp alApp;
    LogInAs(alApp, "anna", "anna-pw");
    const auto plIndex = boost::make_shared<JobIndexRecorder>();
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    MenuChoice alChoice;
    const auto lChoose = [&](auto axMenu, uint16_t axItem, ChosenBy axWay) {
        return [&, axMenu, axItem, axWay] { ChooseLater(alApp, axMenu(), axItem, axWay, alChoice); };
    };
    const auto lJobIndex = [&](ChosenBy axWay) {
        return lChoose([&]() -> Menu& { return alApp.GetMainMenu()->GetDatabaseMenu(); }, DatabaseMenu::Jobs, axWay);
    };
    const auto lChosen = [&] { return alChoice.amDone; };
    // What each opening of the card index found, in order.
    struct Seen
    {
        bool amDelete = false;
        bool amNew = false;
        std::vector<std::string> amListed;
    };
    std::vector<Seen> alSeen;
    const auto lKeep = [&] { alSeen.push_back({plIndex->Offers(SELECT_DELETE), plIndex->Offers(SELECT_NEW), plIndex->amListed}); };
    std::string alUserAfterRemoval = "?";
    std::vector<std::string> alRefusals;

    RunWithCommands(
        alApp,
        {[&] {
             plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
             StoreJobsOfOpenAndA(alApp);
             Editors::Install(plIndex);
             lJobIndex(ChosenBy::Mouse)();
         },
         {lChosen,
          [&] {
              lKeep();
              AsAdmin({"take", "anna", "TW_Jobs_Delete"});
              lJobIndex(ChosenBy::Keys)();
          }},
         {lChosen,
          [&] {
              lKeep();
              AsAdmin({"take-group", "anna", "read", "A"});
              lJobIndex(ChosenBy::Mouse)();
          }},
         {lChosen,
          [&] {
              lKeep();
              AsAdmin({"remove", "anna"});
              plBoxes->Expect(RET_OK);
              lChoose([&]() -> Menu& { return alApp.GetMainMenu()->GetAuftragMenu(); }, AuftragMenu::NewJob,
                      ChosenBy::Mouse)();
          }},
         {lChosen,
          [&] {
              alRefusals = plBoxes->ShownTexts();
              alRefusals.push_back(CommandRights::RefusalOf(GuardedCommand::NewJob).ToStdString());
              alUserAfterRemoval = AccessControl::Get().GetCurrentUser();
              lJobIndex(ChosenBy::Keys)();
          }},
         {lChosen, [&] { lKeep(); }}},
        amSite);
    Editors::Install({});
    AccessControl::Install({});

    ASSERT_EQ(alSeen.size(), 4u);
    EXPECT_EQ(plIndex->amOpened, 4);
    const std::vector<std::string> clBoth = {"Job of A", "Open job"}, clOpen = {"Open job"};
    EXPECT_TRUE(alSeen[0].amDelete);
    EXPECT_EQ(alSeen[0].amListed, clBoth);
    EXPECT_FALSE(alSeen[1].amDelete) << "the right taken";
    EXPECT_TRUE(alSeen[1].amNew);
    EXPECT_EQ(alSeen[1].amListed, clBoth);
    EXPECT_EQ(alSeen[2].amListed, clOpen) << "the group taken";
    // The refusal expected comes last.
    ASSERT_FALSE(alRefusals.empty());
    EXPECT_EQ(alRefusals, std::vector<std::string>(2, alRefusals.back())) << "the removed user's command";
    EXPECT_EQ(alUserAfterRemoval, "");
    EXPECT_FALSE(alSeen[3].amDelete);
    EXPECT_FALSE(alSeen[3].amNew);
    EXPECT_EQ(alSeen[3].amListed, clOpen);
}

// The tool removes anna and adds a new anna (another password, rights and a
// group), or gives anna a new password, between two commands of her
// session: the command after it finds her logged out, with no right and no
// group, not holding the new anna's.
TEST_F(ToolBesideTheProgram, ASessionWhoseUserIsAddedAnewOrGivenANewPasswordIsLoggedOut)
{
    ASSERT_EQ(Tool({"add", "admin", "--administrator"}, "admin-pw\nadmin-pw\n"), 0);
    ASSERT_EQ(AsAdmin({"add", "anna"}, "anna-pw\nanna-pw\n"), 0);
    ASSERT_EQ(AsAdmin({"grant", "anna", "TW_Jobs_New"}), 0);
    struct Seen
    {
        std::string amUser;
        bool amDelete = false;
        bool amNew = false;
        std::vector<std::string> amListed;
    };
    // Anna's session: the job card index chosen in the menu, the change,
    // then the card index again; what each opening found.
    const auto lSession = [&](const std::string& rxPassword, const std::function<void()>& rxChange, bool axStoreJobs) {
        MyApp alApp;
        alApp.SetCredentialsProvider([rxPassword](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
            rxCredentials.amUser = "anna";
            rxCredentials.amPassword = rxPassword;
            return rxPrompt.amAttempt == 1;
        });
        const auto plIndex = boost::make_shared<JobIndexRecorder>();
        MenuChoice alChoice;
        const auto lJobIndex = [&](ChosenBy axWay) {
            ChooseLater(alApp, alApp.GetMainMenu()->GetDatabaseMenu(), DatabaseMenu::Jobs, axWay, alChoice);
        };
        const auto lChosen = [&] { return alChoice.amDone; };
        std::vector<Seen> alSeen;
        const auto lKeep = [&] {
            alSeen.push_back({AccessControl::Get().GetCurrentUser(), plIndex->Offers(SELECT_DELETE),
                              plIndex->Offers(SELECT_NEW), plIndex->amListed});
        };
        RunWithCommands(alApp,
                        {[&] {
                             if (axStoreJobs)
                                 StoreJobsOfOpenAndA(alApp);
                             Editors::Install(plIndex);
                             lJobIndex(ChosenBy::Mouse);
                         },
                         {lChosen,
                          [&] {
                              lKeep();
                              rxChange();
                              lJobIndex(ChosenBy::Keys);
                          }},
                         {lChosen, [&] { lKeep(); }}},
                        amSite);
        Editors::Install({});
        AccessControl::Install({});
        EXPECT_EQ(plIndex->amOpened, 2);
        return alSeen;
    };
    const std::vector<std::string> clBoth = {"Job of A", "Open job"}, clOpen = {"Open job"};

    const std::vector<Seen> alAddedAnew = lSession(
        "anna-pw",
        [&] {
            AsAdmin({"remove", "anna"});
            AsAdmin({"add", "anna"}, "new-anna-pw\nnew-anna-pw\n");
            AsAdmin({"grant", "anna", "TW_Jobs_Delete", "TW_Jobs_New"});
            AsAdmin({"grant-group", "anna", "read", "A"});
        },
        true);
    ASSERT_EQ(alAddedAnew.size(), 2u);
    EXPECT_EQ(alAddedAnew[0].amUser, "anna");
    EXPECT_TRUE(alAddedAnew[0].amNew);
    EXPECT_EQ(alAddedAnew[0].amListed, clOpen);
    EXPECT_EQ(alAddedAnew[1].amUser, "") << "logged out";
    EXPECT_FALSE(alAddedAnew[1].amDelete) << "not the new anna's right";
    EXPECT_FALSE(alAddedAnew[1].amNew) << "nor the old one's";
    EXPECT_EQ(alAddedAnew[1].amListed, clOpen) << "not the new anna's group";

    // The new anna's session, and another password given to her.
    const std::vector<Seen> alNewPassword =
        lSession("new-anna-pw", [&] { AsAdmin({"password", "anna"}, "third-pw\nthird-pw\n"); }, false);
    ASSERT_EQ(alNewPassword.size(), 2u);
    EXPECT_EQ(alNewPassword[0].amUser, "anna");
    EXPECT_TRUE(alNewPassword[0].amDelete);
    EXPECT_EQ(alNewPassword[0].amListed, clBoth);
    EXPECT_EQ(alNewPassword[1].amUser, "") << "logged out";
    EXPECT_FALSE(alNewPassword[1].amDelete);
    EXPECT_FALSE(alNewPassword[1].amNew);
    EXPECT_EQ(alNewPassword[1].amListed, clOpen);
}
