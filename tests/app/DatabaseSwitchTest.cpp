// The database switch of the running program: the user's choice among the
// databases of the data folder, a cancelled choice keeping the database and
// a successful one logging in to the new database.

#include "InProcessStart.h"

#include "app/AppFrameServices.h"
#include "app/TintWardenApplicationController.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objui/Database.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "ui/menu/MainMenu.h"

#include <string>
#include <vector>

TEST_F(InProcessStart, TheDatabaseSwitchConnectsTheChosenDatabaseOrKeepsTheOld)
{
    MyApp alApp;
    std::vector<std::string> alOffered;
    std::string alPick;
    // The chooser stands in for the user: it notes the texts on offer, checks the one equal to
    // alPick and returns whether anything was picked. An empty alPick therefore acts as a cancel.
    AppFrameServices::SetDatabaseChooser([&](RadioSelectionDialog<std::string>& rxDialog) {
        // Cleared at each call, so the list checked at the end is that of the latest choice, not
        // two lists joined.
        alOffered.clear();
        for (std::size_t i = 0; i < rxDialog.GetChoiceCount(); ++i)
        {
            alOffered.push_back(rxDialog.GetChoice(i).GetText().ToStdString());
            rxDialog.GetChoice(i).Check(rxDialog.GetChoice(i).GetText().ToStdString() == alPick);
        }
        return !alPick.empty();
    });
    std::string alOther, alDefault, alAfterCancel, alAfterSwitch;
    bool alCancelled = true, alSwitched = false, alQueryAnswered = false, alBarRebuilt = false;
    RunWithCommands(
        alApp,
        {[&] {
             TintWardenApplicationController* plController = alApp.GetController();
             ASSERT_TRUE(plController);
             plController->SetCredentialsProvider([](const LoginPrompt&, Credentials&) { return false; });
             // Read before the connection to "other", because this path is what the later switch
             // has to lead back to.
             alDefault = DBServer::GetPath();
             ASSERT_TRUE(Database::Connect(plController->GetUIProvider(), plController->GetDataFolder(), "other"));
             alOther = DBServer::GetPath();

             alPick.clear();
             alCancelled = !FrameServices::Get().SwitchDatabase();
             alAfterCancel = DBServer::GetPath();
             // An unchanged path alone would not show that the connection still works after the
             // cancel, so a query is run as well.
             RecordSet alAnswer = DBServer::ExecuteSQL("SELECT 1 AS one", "");
             alQueryAnswered = alAnswer.MoveFirst() && alAnswer.GetValue("one") == "1";

             // The old bar's address is kept only for comparison and is not dereferenced after the
             // switch, which may have replaced the bar.
             MainMenu* plBar = alApp.GetMainMenu();
             alPick = "Twsqlite";
             alSwitched = FrameServices::Get().SwitchDatabase();
             alAfterSwitch = DBServer::GetPath();
             alBarRebuilt = alApp.GetMainMenu() != plBar;
         }},
        amBase);
    // The chooser is set through a static call and captures this test's locals by reference, so it
    // must be replaced before they go out of scope.
    AppFrameServices::SetDatabaseChooser({});
    EXPECT_EQ(alOffered, (std::vector<std::string>{"Other", "Twsqlite"}));
    EXPECT_TRUE(alCancelled);
    EXPECT_EQ(alAfterCancel, alOther);
    EXPECT_TRUE(alQueryAnswered) << "the old database still answers";
    EXPECT_TRUE(alSwitched);
    EXPECT_EQ(alAfterSwitch, alDefault);
    EXPECT_TRUE(alBarRebuilt) << "the user logs in to the new database";
}
