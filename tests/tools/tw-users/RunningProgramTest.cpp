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
    alApp.SetCredentialsProvider([](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
        rxCredentials.amUser = "anna";
        rxCredentials.amPassword = "anna-pw";
        return rxPrompt.amAttempt == 1;
    });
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
