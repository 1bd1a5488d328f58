// Groups that tintward-users takes from a logged-in user while his job is
// open, and then gives back, count again in the program that runs beside it:
// its card indexes list their data and a restore takes it, before and after
// a change of user.

#include "tests/app/ChooseInMenu.h"
#include "tests/tools/tw-users/ToolBesideTheProgram.h"

#include "app/TintWardenApplicationController.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/backup/RestoreQuestions.h"
#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/Button.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/ListBox.h"
#include "platform/objdb/DBServer.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/objui/SelectObjects.h"
#include "platform/users/UserAccessControl.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/VisualizerDisplays.h"
#include "ui/menu/DatabaseMenu.h"
#include "ui/menu/FileMenu.h"

#include <boost/make_shared.hpp>

#include <QComboBox>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

namespace
{
// Deletes the present data first and keeps the owners the backup names.
class DeleteFirstKeepingOwners : public RestoreQuestions
{
public:
    short AskRestoreMode(Window*) override { return 1; }
    bool AskOwners(Window*, const String&, const String&, const String&, const String&, bool& rxKeepOwners) override
    {
        rxKeepOwners = true;
        return true;
    }
};

// A customer with a standard and a job in each group ("" for none), each
// stored by a user who writes that group; then the program's own access
// control again.
void StoreCustomersWithJobs(MyApp& rxApp, const std::vector<std::pair<std::string, std::string>>& rxNamesAndGroups)
{
    for (const auto& [rlName, rlGroup] : rxNamesAndGroups)
    {
        AccessControl::Install(boost::make_shared<FixedAccessControl>(
            "site", std::vector<std::string>{}, rlGroup.empty() ? std::vector<std::string>{} : std::vector{rlGroup},
            std::set<std::string>{}));
        auto alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String(rlName + " customer"));
        EXPECT_EQ(alCustomer->Store(), PT_OK) << rlName;
        auto alStandard = boost::make_shared<Standard>(alCustomer);
        alStandard->SetBezeichnung(String(rlName + " standard"));
        EXPECT_EQ(alStandard->Store(), PT_OK) << rlName;
        auto alJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), alCustomer);
        alJob->SetBezeichnung(String(rlName + " job"));
        EXPECT_EQ(alJob->Store(), PT_OK) << rlName;
    }
    AccessControl::Install(boost::make_shared<UserAccessControl>(rxApp.GetController()->GetUserAdministration()));
}

// Opens the stored job of that name as the user may read it; false when he may not.
bool OpenJobNamed(const std::string& rxName)
{
    JobQuery alQuery;
    for (const auto& rlJob : alQuery.Execute(true))
        if (rlJob->GetBezeichnung().ToStdString() == rxName)
        {
            JobHandler::Instance().OpenJob(rlJob);
            return JobHandler::GetCurrentJobId() != nullptr;
        }
    return false;
}

// What the program holds open between two commands: a transaction, or on
// SQLite a read of the file that keeps it on an older state (a reader that
// lets no checkpoint empty the log); "" for nothing.
std::string HeldOpen()
{
    if (DBServer::GetCurrentTransaction() != 0)
        return "a transaction";
    if (!TestServer().empty())
        return "";
    sqlite3* plDb = nullptr;
    std::string alHeld;
    if (sqlite3_open_v2(DBServer::GetPath().c_str(), &plDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        alHeld = "no second connection";
    sqlite3_stmt* plCheckpoint = nullptr;
    if (alHeld.empty()
        && sqlite3_prepare_v2(plDb, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &plCheckpoint, nullptr) == SQLITE_OK
        && sqlite3_step(plCheckpoint) == SQLITE_ROW && sqlite3_column_int(plCheckpoint, 0) != 0)
        alHeld = "a read of the file";
    sqlite3_finalize(plCheckpoint);
    sqlite3_close(plDb);
    return alHeld;
}

std::vector<std::string> Names(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    std::sort(alNames.begin(), alNames.end());
    return alNames;
}

std::vector<std::string> Entries(const ListBox& rxList)
{
    std::vector<std::string> alEntries;
    for (uint16_t i = 0; i < rxList.GetEntryCount(); ++i)
        alEntries.push_back(rxList.GetEntry(i).ToStdString());
    return alEntries;
}

// The entry of a drop-down list chosen with the keys, as the user chooses it.
void ChooseEntry(ListBox& rxList, const std::string& rxEntry)
{
    auto* plCombo = qobject_cast<QComboBox*>(guiqt::OutputOf(&rxList));
    ASSERT_TRUE(plCombo);
    const int alAt = plCombo->findText(QString::fromStdString(rxEntry));
    ASSERT_GE(alAt, 0) << rxEntry;
    plCombo->setFocus();
    for (int i = 0; i < plCombo->count() && plCombo->currentIndex() != alAt; ++i)
        QTest::keyClick(plCombo, plCombo->currentIndex() < alAt ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(plCombo->currentIndex(), alAt);
}

void ClickButton(SelectObjects& rxIndex, long axFlag)
{
    PushButton* plButton = rxIndex.GetButton(axFlag);
    ASSERT_TRUE(plButton) << "button " << axFlag;
    QTest::mouseClick(guiqt::OutputOf(plButton), Qt::LeftButton);
}

// The card index that runs now, modal; none when none does.
SelectObjects* RunningCardIndex()
{
    auto* plIndex = dynamic_cast<SelectObjects*>(RegisterTopWindow::GetActiveTopWindow());
    return plIndex && guiqt::FrameOf(plIndex)->isVisible() ? plIndex : nullptr;
}

// Runs rxWork once, from the event loop, as soon as a card index runs; the
// card index ends after it, also when the work failed before its close. The
// watch goes with rxOwner.
void OnceACardIndexRuns(QObject& rxOwner, const std::function<void(SelectObjects&)>& rxWork)
{
    auto* plPoll = new QTimer(&rxOwner);
    QObject::connect(plPoll, &QTimer::timeout, plPoll, [plPoll, rxWork] {
        if (SelectObjects* plIndex = RunningCardIndex())
        {
            plPoll->stop();
            plPoll->deleteLater();
            rxWork(*plIndex);
            plIndex->EndDialog(0);
        }
    });
    plPoll->start(5);
}

// toni reads "lab" and writes "qc"; a customer with a standard and a job in
// each group and one open to everybody.
class GroupsGivenBack : public ToolBesideTheProgram
{
protected:
    void SetUpToni()
    {
        amApp.SetCredentialsProvider([](const LoginPrompt&, Credentials& rxCredentials) {
            rxCredentials.amUser = "toni";
            rxCredentials.amPassword = "toni-pw";
            return true;
        });
        ASSERT_EQ(Tool({"add", "admin", "--administrator"}, "admin-pw\nadmin-pw\n"), 0);
        ASSERT_EQ(AsAdmin({"add", "toni"}, "toni-pw\ntoni-pw\n"), 0);
        ASSERT_EQ(AsAdmin({"grant", "toni", "TW_Database_Import", "TW_Database_Export"}), 0);
        GiveBothBack();
    }
    void StoreData() { StoreCustomersWithJobs(amApp, {{"Open", ""}, {"Lab", "lab"}, {"QC", "qc"}}); }
    void TakeBoth()
    {
        AsAdmin({"take-group", "toni", "read", "lab"});
        AsAdmin({"take-group", "toni", "write", "qc"});
    }
    void GiveBothBack()
    {
        AsAdmin({"grant-group", "toni", "read", "lab"});
        AsAdmin({"grant-group", "toni", "write", "qc"});
    }
    void PressF5()
    {
        QApplication::setActiveWindow(guiqt::FrameOf(amApp.GetMainWindow()));
        QTest::keyClick(guiqt::OutputOf(amApp.GetMainWindow()), Qt::Key_F5);
    }

    // The filter list of every customer, after the all-customers entry.
    static std::vector<std::string> EveryCustomer(const std::string& rxAll)
    {
        return {rxAll, "Lab customer", "Open customer", "QC customer"};
    }

    MyApp amApp;
    const std::vector<std::string> amJobs = {"Lab job", "Open job", "QC job"};
};
} // namespace

// Both groups are taken while toni's job is open and a card index is opened
// under the taken groups; once they are given back, the jobs card index (F5,
// the mouse) lists the jobs and the customers of both groups and a restore
// chosen in the File menu does what it did before they were taken, and so
// again after File > Change user.
TEST_F(GroupsGivenBack, TheGroupsCountAgainInTheCardIndexAndTheRestoreAndAfterAChangeOfUser)
{
    ASSERT_NO_FATAL_FAILURE(SetUpToni());
    const auto plIndex = boost::make_shared<JobIndexRecorder>();
    const auto plDisplays = boost::make_shared<RecordingVisualizerDisplays>();
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    boost::shared_ptr<ScriptedFileDialogRunner> plFiles;
    const std::string alBackup = (amBase / "toni.twbx").string();
    MenuChoice alChoice;
    // What the program held open after each command.
    std::vector<std::string> alHeld;
    const auto lChosen = [&] {
        if (!alChoice.amDone)
            return false;
        alHeld.push_back(HeldOpen());
        return true;
    };
    const auto lBar = [&]() -> MainMenu& { return *amApp.GetMainMenu(); };
    const auto lJobIndex = [&](ChosenBy axWay) {
        ChooseLater(amApp, lBar().GetDatabaseMenu(), DatabaseMenu::Jobs, axWay, alChoice);
    };
    const auto lF5 = [&] {
        alChoice = MenuChoice();
        QTimer::singleShot(0, qApp, [&] {
            PressF5();
            alChoice.amDone = true;
        });
    };
    const auto lBackupItem = [&](uint16_t axItem) {
        plFiles->Expect(alBackup);
        FileMenu& rlFile = lBar().GetFileMenu();
        ChooseInSubmenuLater(amApp, rlFile, rlFile.GetBackupMenu(), axItem, ChosenBy::Keys, alChoice);
    };
    // What each card index showed, and the summary of each restore.
    struct Listing
    {
        std::string amChosen;
        std::vector<std::string> amListed, amListedForAll, amCustomers;
    };
    const auto lListing = [&] {
        return Listing{plIndex->amChosen, plIndex->amListed, plIndex->amListedForAll, plIndex->amCustomers};
    };
    std::vector<Listing> alListings;
    std::vector<std::vector<std::string>> alRestores;
    const auto lKeepRestore = [&] {
        alRestores.push_back(plDisplays->amTextWindows.empty() ? std::vector<std::string>{"no summary"}
                                                                : plDisplays->amTextWindows.back().amLines);
        plDisplays->amTextWindows.clear();
    };
    const auto lStandardsIndex = [&](ChosenBy axWay) {
        ChooseLater(amApp, lBar().GetDatabaseMenu(), DatabaseMenu::Standards, axWay, alChoice);
    };
    Listing alUnderTaken;
    std::vector<Listing> alStandards;
    std::string alAll;
    bool alOpenUnderTaken = false, alOpenGivenBack = false, alReopened = false;

    RunWithCommands(
        amApp,
        {[&] {
             plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
             plFiles = ScriptedFileDialogRunner::InstallNew();
             RestoreQuestions::Install(boost::make_shared<DeleteFirstKeepingOwners>());
             VisualizerDisplays::Install(plDisplays);
             Editors::Install(plIndex);
             alAll = CustomerDBModel::AllCustomersText();
             StoreData();
             ASSERT_TRUE(OpenJobNamed("QC job"));
             lBackupItem(DBBackupMenu::Backup);
         },
         // What a restore does while toni holds both groups; it stores the
         // customers he may write anew.
         {lChosen, [&] { lBackupItem(DBBackupMenu::Restore); }},
         {lChosen, [&] { lKeepRestore(); lStandardsIndex(ChosenBy::Keys); }},
         {lChosen,
          [&] {
              alStandards.push_back(lListing());
              ASSERT_TRUE(OpenJobNamed("QC job"));
              TakeBoth();
              lStandardsIndex(ChosenBy::Mouse);
          }},
         {lChosen,
          [&] {
              alUnderTaken = lListing();
              alOpenUnderTaken = amApp.GetModel().HasJob();
              GiveBothBack();
              alOpenGivenBack = amApp.GetModel().HasJob();
              lF5();
          }},
         {lChosen, [&] { alListings.push_back(lListing()); lBackupItem(DBBackupMenu::Restore); }},
         {lChosen, [&] { lKeepRestore(); lStandardsIndex(ChosenBy::Keys); }},
         {lChosen, [&] { alStandards.push_back(lListing()); lJobIndex(ChosenBy::Mouse); }},
         {lChosen,
          [&] {
              alListings.push_back(lListing());
              alReopened = OpenJobNamed("QC job");
              ChooseLater(amApp, lBar().GetFileMenu(), FileMenu::ChangeUser, ChosenBy::Keys, alChoice);
          }},
         {lChosen, [&] { lJobIndex(ChosenBy::Keys); }},
         {lChosen, [&] { alListings.push_back(lListing()); lBackupItem(DBBackupMenu::Restore); }},
         {lChosen, [&] { lKeepRestore(); lStandardsIndex(ChosenBy::Mouse); }},
         {lChosen, [&] { alStandards.push_back(lListing()); lF5(); }},
         {lChosen, [&] { alListings.push_back(lListing()); }}},
        amSite);
    Editors::Install({});
    VisualizerDisplays::Install({});
    RestoreQuestions::Install({});
    FileDialogRunner::Install({});
    BoxRunner::Install({});
    AccessControl::Install({});

    EXPECT_EQ(alHeld, std::vector<std::string>(alHeld.size())) << "nothing is held open between two commands";
    EXPECT_TRUE(alOpenUnderTaken) << "the standards card index leaves the job open";
    EXPECT_TRUE(alOpenGivenBack);
    // The job's customer toni may not read then is not the card index's choice.
    EXPECT_EQ(alUnderTaken.amChosen, alAll) << "the groups taken";
    EXPECT_EQ(alUnderTaken.amListed, std::vector<std::string>{"Open standard"});
    EXPECT_EQ(alUnderTaken.amListedForAll, std::vector<std::string>{"Open standard"});
    EXPECT_EQ(alUnderTaken.amCustomers, (std::vector<std::string>{alAll, "Open customer"}));
    EXPECT_TRUE(alReopened);
    ASSERT_EQ(alStandards.size(), 3u);
    for (size_t i = 0; i < alStandards.size(); ++i)
    {
        SCOPED_TRACE("standards card index after restore " + std::to_string(i + 1));
        // The customer of the job open last, as the restore stored it.
        EXPECT_EQ(alStandards[i].amChosen, "QC customer");
        EXPECT_EQ(alStandards[i].amListed, std::vector<std::string>{"QC standard"});
        EXPECT_EQ(alStandards[i].amListedForAll,
                  (std::vector<std::string>{"Lab standard", "Open standard", "QC standard"}));
    }
    ASSERT_EQ(alListings.size(), 4u);
    for (size_t i = 0; i < alListings.size(); ++i)
    {
        SCOPED_TRACE("jobs card index " + std::to_string(i + 1));
        // The open job's customer is the card index's first choice.
        EXPECT_EQ(alListings[i].amChosen, "QC customer");
        EXPECT_EQ(alListings[i].amListed, std::vector<std::string>{"QC job"});
        EXPECT_EQ(alListings[i].amListedForAll, amJobs);
        EXPECT_EQ(alListings[i].amCustomers, EveryCustomer(alAll));
    }
    ASSERT_EQ(alRestores.size(), 3u);
    EXPECT_NE(alRestores[0], std::vector<std::string>{"no summary"});
    EXPECT_EQ(alRestores[1], alRestores[0]) << "the groups given back";
    EXPECT_EQ(alRestores[2], alRestores[0]) << "after the change of user";
}

// The jobs card index itself (F5) opened under the taken groups lists what
// toni may read then; given back while it runs, the next query it makes (an
// entry chosen in its filter list with the keys, its search button) lists the
// jobs of both groups, and their customers come with its next opening.
TEST_F(GroupsGivenBack, ACardIndexOpenedUnderTheTakenGroupsListsThemAtItsNextQuery)
{
    ASSERT_NO_FATAL_FAILURE(SetUpToni());
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    ObjectFilter::InstallEditor([](Window*, ObjectFilter&) { return true; });
    QObject alWatches;
    std::string alAll;
    std::vector<std::string> alTakenJobs, alTakenCustomers, alChosenJobs, alSearchedTakenJobs, alSearchedJobs,
        alReopenedCustomers;
    bool alRan = false, alRanAgain = false;
    RunWithCommands(
        amApp,
        {[&] {
             plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
             alAll = CustomerDBModel::AllCustomersText();
             StoreData();
             ASSERT_TRUE(OpenJobNamed("QC job"));
             TakeBoth();
             // Closed by the card index, the job toni may no longer write is not stored.
             plBoxes->Expect(RET_OK);
             OnceACardIndexRuns(alWatches, [&](SelectObjects& rxIndex) {
                 alRan = true;
                 alTakenJobs = Names(rxIndex.GetShownObjects());
                 alTakenCustomers = Entries(rxIndex.GetFilterListBox());
                 GiveBothBack();
                 ChooseEntry(rxIndex.GetFilterListBox(), "Open customer");
                 ChooseEntry(rxIndex.GetFilterListBox(), alAll);
                 alChosenJobs = Names(rxIndex.GetShownObjects());
                 TakeBoth();
                 ClickButton(rxIndex, SELECTFLAG_SEARCH);
                 alSearchedTakenJobs = Names(rxIndex.GetShownObjects());
                 GiveBothBack();
                 ClickButton(rxIndex, SELECTFLAG_SEARCH);
                 alSearchedJobs = Names(rxIndex.GetShownObjects());
                 ClickButton(rxIndex, SELECTFLAG_CLOSE);
             });
             PressF5();
         },
         [&] {
             OnceACardIndexRuns(alWatches, [&](SelectObjects& rxIndex) {
                 alRanAgain = true;
                 alReopenedCustomers = Entries(rxIndex.GetFilterListBox());
                 ClickButton(rxIndex, SELECTFLAG_CLOSE);
             });
             PressF5();
         }},
        amSite);
    ObjectFilter::InstallEditor({});
    BoxRunner::Install({});
    AccessControl::Install({});

    ASSERT_TRUE(alRan && alRanAgain);
    EXPECT_EQ(alTakenJobs, std::vector<std::string>{"Open job"});
    EXPECT_EQ(alTakenCustomers, (std::vector<std::string>{alAll, "Open customer"}));
    EXPECT_EQ(alChosenJobs, amJobs) << "the customer chosen after the groups were given back";
    EXPECT_EQ(alSearchedTakenJobs, std::vector<std::string>{"Open job"}) << "the search with the groups taken again";
    EXPECT_EQ(alSearchedJobs, amJobs) << "the search after the groups were given back";
    EXPECT_EQ(alReopenedCustomers, EveryCustomer(alAll));
}
