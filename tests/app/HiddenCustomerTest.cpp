// A site set up as the README has it: anna writes "lab", the administrator
// reads "lab" and "qc" and writes no group, quinn writes "qc". What the
// administrator stores under a customer of "lab" is of no group, open to
// every user; for quinn it lies under a customer he may not read. The job
// card index keyed on the main window, a start with such a job last open,
// the recent jobs and a backup leave it out for him, and the program goes on.

#include "InProcessStart.h"
#include "tests/platform/gui/UserClicks.h"

#include "app/AppWindow.h"
#include "app/TintWardenApplicationController.h"
#include "dialogs/SelectAuftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MenuImpl.h"
#include "platform/gui/WindowImpl.h"
#include "platform/objdb/DBServer.h"
#include "platform/users/AccessRights.h"
#include "platform/users/DBUserStore.h"
#include "platform/users/PasswordHash.h"
#include "platform/users/UserAccessControl.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/FileMenu.h"
#include "ui/menu/MainMenu.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
const char* const cgHiddenJob = "Imported into lab";

class HiddenCustomer : public InProcessStart
{
protected:
    HiddenCustomer()
    {
        fs::create_directories(amBase / "data");
        DBUserStore::RegisterUpdateStep();
        DBServer::Open((amBase / "data" / "twsqlite.db").string());
        std::set<std::string> alAll;
        for (const AccessRight& rlRight : AccessRights::GetAll())
            alAll.insert(rlRight.GetName());
        const std::string alHash = PasswordHash::Create("pw");
        DBUserStore alUsers;
        alUsers.StoreUser({"admin", alHash, true, alAll, {"lab", "qc"}, {}});
        alUsers.StoreUser({"anna", alHash, false, alAll, {}, {"lab"}});
        alUsers.StoreUser({"quinn", alHash, false, alAll, {}, {"qc"}});
        DBServer::Close();
    }
    ~HiddenCustomer() override
    {
        AccessControl::Install({});
        BoxRunner::Install({});
        FileDialogRunner::Install({});
        VisualizerDisplays::Install({});
    }
    static void LogInAs(MyApp& rxApp, std::string axUser)
    {
        rxApp.SetCredentialsProvider([axUser](const LoginPrompt& rxPrompt, Credentials& rxCredentials) {
            rxCredentials.amUser = axUser;
            rxCredentials.amPassword = "pw";
            return rxPrompt.amAttempt == 1;
        });
    }
    // Each stores as the users of the site would: anna the customer of lab,
    // the administrator a job under it, quinn a customer and a job of qc.
    // Then the program's own access control again.
    static void StoreSite(MyApp& rxApp)
    {
        const auto lAs = [](const char* pxUser, std::vector<std::string> axRead, std::vector<std::string> axWrite) {
            AccessControl::Install(boost::make_shared<FixedAccessControl>(pxUser, std::move(axRead), std::move(axWrite),
                                                                          std::set<std::string>()));
        };
        const auto lCustomer = [](const char* pxName) {
            auto alCustomer = boost::make_shared<Kunde>();
            alCustomer->SetBezeichnung(String(pxName));
            EXPECT_EQ(alCustomer->Store(), PT_OK) << pxName;
            return alCustomer;
        };
        const auto lJob = [](const char* pxName, const boost::shared_ptr<Kunde>& rxCustomer) {
            auto alJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), rxCustomer);
            alJob->SetBezeichnung(String(pxName));
            EXPECT_EQ(alJob->Store(), PT_OK) << pxName;
            return alJob;
        };
        lAs("anna", {}, {"lab"});
        const auto alLab = lCustomer("Lab customer");
        EXPECT_EQ(alLab->GetOwnerGroup(), "lab");
        lAs("admin", {"lab", "qc"}, {});
        EXPECT_EQ(lJob(cgHiddenJob, alLab)->GetOwnerGroup(), "");
        lAs("quinn", {}, {"qc"});
        lJob("QC job", lCustomer("QC customer"));
        AccessControl::Install(boost::make_shared<UserAccessControl>(rxApp.GetController()->GetUserAdministration()));
    }
    static void PressOnTheMainWindow(MyApp& rxApp, Qt::Key axKey)
    {
        AppWindow* plMain = rxApp.GetMainWindow();
        ASSERT_TRUE(plMain);
        QApplication::setActiveWindow(guiqt::FrameOf(plMain));
        QTest::keyClick(guiqt::OutputOf(plMain), axKey);
    }
    // In place of the program's boxes, from its first command on: a box is a failure.
    void FailOnBoxes()
    {
        amBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    static std::vector<std::string> Entries(ListBox& rxList)
    {
        std::vector<std::string> alEntries;
        for (uint16_t p = 0; p < rxList.GetEntryCount(); ++p)
            alEntries.push_back(rxList.GetEntry(p).ToStdString());
        return alEntries;
    }
    static bool AnyNames(const std::vector<std::string>& rxTexts, const std::string& rxName)
    {
        return std::any_of(rxTexts.begin(), rxTexts.end(),
                           [&](const std::string& rxText) { return rxText.find(rxName) != std::string::npos; });
    }

    boost::shared_ptr<ScriptedBoxRunner> amBoxes;
};
} // namespace

// F5 on the main window opens the job card index over every customer: it
// lists quinn's job and leaves out the one under the customer of lab.
TEST_F(HiddenCustomer, TheJobCardIndexKeyedOnTheMainWindowLeavesOutAJobUnderACustomerHeMayNotRead)
{
    MyApp alApp;
    LogInAs(alApp, "quinn");
    bool alShown = false;
    std::vector<std::string> alListed;
    RunWithCommands(alApp,
                    {[&] {
                         FailOnBoxes();
                         StoreSite(alApp);
                     },
                     [&] {
                         // Waits for the card index that the key opens, reads it and closes it.
                         QTimer alWatch;
                         QObject::connect(&alWatch, &QTimer::timeout, [&] {
                             auto* plIndex =
                                 dynamic_cast<SelectAuftrag*>(guiqt::WindowOf(QApplication::activeModalWidget()));
                             if (!plIndex)
                                 return;
                             alWatch.stop();
                             alShown = true;
                             alListed = Entries(plIndex->GetObjectListBox());
                             plIndex->GetButton(SELECTFLAG_CLOSE)->Click();
                         });
                         alWatch.start(10);
                         PressOnTheMainWindow(alApp, Qt::Key_F5);
                     },
                     [&] { EXPECT_TRUE(alApp.GetMainWindow()) << "the program runs on"; }},
                    amBase);
    EXPECT_TRUE(alShown) << "the card index opened";
    ASSERT_EQ(alListed.size(), 1u);
    EXPECT_EQ(alListed.front().rfind("QC job", 0), 0u) << alListed.front();
    EXPECT_NE(alListed.front().find("(QC customer)"), std::string::npos) << alListed.front();
    EXPECT_FALSE(Logged("Command failed"));
    ASSERT_TRUE(amBoxes);
    EXPECT_TRUE(amBoxes->Shown().empty());
}

// The administrator closes the program with the job under lab open; quinn
// starts it next on the same workstation: the job is not reopened, the recent
// jobs leave it out, his backup holds his own job and the program runs on.
TEST_F(HiddenCustomer, ThePreviousUsersLastJobUnderACustomerHeMayNotReadNeitherEndsTheStartNorTheBackup)
{
    {
        MyApp alApp;
        LogInAs(alApp, "admin");
        RunWithCommands(alApp,
                        {[&] { StoreSite(alApp); },
                         [&] {
                             JobQuery alQuery;
                             alQuery.SetExactNameCondition(cgHiddenJob);
                             const auto alFound = alQuery.Execute(true);
                             ASSERT_EQ(alFound.size(), 1u);
                             JobHandler::Instance().OpenJob(alFound.front());
                         },
                         [&] { ASSERT_TRUE(JobHandler::GetCurrentJobId()); }},
                        amBase);
    }
    {
        std::ifstream alSettings(amBase / "config" / "user.ini");
        const std::string alText((std::istreambuf_iterator<char>(alSettings)), std::istreambuf_iterator<char>());
        ASSERT_NE(alText.find("JobOpen=true"), std::string::npos) << "the administrator's job was left open";
        ASSERT_NE(alText.find("[Recent Projects]"), std::string::npos) << "and is the recent one";
    }
    LogFile::Instance().ClearRecent();
    MyApp alApp;
    LogInAs(alApp, "quinn");
    bool alRan = false;
    bool alJobOpen = true;
    std::vector<std::string> alRecent;
    const fs::path alArchive = amBase / "quinn.twbx";
    const auto plDisplays = boost::make_shared<RecordingVisualizerDisplays>();
    RunWithCommands(alApp,
                    {[&] {
                         FailOnBoxes();
                         alRan = true;
                         alJobOpen = bool(JobHandler::GetCurrentJobId());
                         // The job menu's recent jobs, as the popup builds them when it opens.
                         QMenu* plRecent = alApp.GetMainMenu()->GetAuftragMenu().GetOpenJobMenu().GetMenuImpl()->pmMenu;
                         ASSERT_TRUE(plRecent);
                         plRecent->popup(QPoint(10, 10));
                         for (QAction* plAction : plRecent->actions())
                             if (!plAction->isSeparator())
                                 alRecent.push_back(plAction->text().toStdString());
                         plRecent->hide();
                     },
                     [&] {
                         auto plFiles = ScriptedFileDialogRunner::InstallNew();
                         plFiles->Expect(alArchive.string());
                         VisualizerDisplays::Install(plDisplays);
                         // File > Backup > Backup, clicked in its menu.
                         ASSERT_TRUE(
                             ClickMenuItem(alApp.GetMainMenu()->GetFileMenu().GetBackupMenu(), DBBackupMenu::Backup));
                     }},
                    amBase);
    EXPECT_TRUE(alRan) << "the program reached its event loop";
    EXPECT_FALSE(alJobOpen) << "the job under lab is not reopened";
    EXPECT_FALSE(Logged("Exception: "));
    EXPECT_EQ(alRecent.size(), 1u) << "only the open-job item";
    EXPECT_FALSE(AnyNames(alRecent, cgHiddenJob));
    ASSERT_TRUE(amBoxes);
    EXPECT_TRUE(amBoxes->Shown().empty());

    ASSERT_EQ(plDisplays->amTextWindows.size(), 1u) << "the backup's summary";
    const std::vector<std::string>& rlSummary = plDisplays->amTextWindows.front().amLines;
    EXPECT_TRUE(AnyNames(rlSummary, alArchive.string())) << "the backup was written";
    std::ifstream alFile(alArchive, std::ios::binary);
    const std::string alArchived((std::istreambuf_iterator<char>(alFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(alArchived.find("QC job"), std::string::npos);
    EXPECT_EQ(alArchived.find(cgHiddenJob), std::string::npos);
}
