// Opening, closing and editing jobs through the job handler, and the
// recent-jobs list with its menu.

#include "JobHandlerFixture.h"
#include "WizardDriver.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "model/MenuCommandActive.h"
#include "model/ObjectVectors.h"
#include "model/RecentJobList.h"
#include "platform/base/AccessControl.h"
#include "platform/base/NumberText.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/Application.h"
#include "platform/gui/Menu.h"
#include "platform/gui/WorkWindow.h"
#include "platform/objdb/DBServer.h"
#include "platform/users/AccessRights.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>

namespace
{
const String cgGroup("Recent Projects");

// The database id is part of the key, so the lists of several databases share one group. Position
// 0 is the most recent job.
String RecentKey(size_t axPos)
{
    return String(DBServer::GetDBIdString() + "-" + std::to_string(axPos));
}

// A missing key reads as 0 and a text that is no number as -1, so the two can be told apart.
int RecentValue(size_t axPos)
{
    return int(NumberText::ToInt(UserConfig::Instance()->ReadKey(cgGroup, RecentKey(axPos), String("0")).ToStdString())
                   .value_or(-1));
}

class JobsTest : public JobHandlerTest
{
protected:
    int Job(const char* pxName) { return StoredJob(pxName, 1)->GetDbId("Job"); }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void OpenAndClose(int axID)
    {
        pmHandler->OpenJob(Reloaded(axID));
        ASSERT_TRUE(pmHandler->CloseJob());
    }
    // The group is deleted first, as keys of a longer earlier list would otherwise remain behind
    // the new ones.
    void WriteList(const std::vector<int>& rxIds)
    {
        UserConfig::Instance()->DeleteGroup(cgGroup);
        for (size_t p = 0; p < rxIds.size(); ++p)
            UserConfig::Instance()->WriteKey(cgGroup, RecentKey(p), String(rxIds[p]));
    }
};

TEST_F(JobsTest, ClosedJobsAreRecordedMostRecentFirstOncePerDatabase)
{
    ASSERT_FALSE(DBServer::GetDBIdString().empty());
    // A key of another database in the same group, which the rewriting of this database's list
    // must not touch.
    UserConfig::Instance()->WriteKey(cgGroup, String("otherdb-0"), String("7"));
    const int alA = Job("A"), alB = Job("B"), alC = Job("C");
    // A, B, C and B again give B, C, A: the second close of B moves it to the front instead of
    // adding it twice. Three entries fill positions 0 to 2, so position 3 has no key and reads as
    // 0.
    for (int alID : {alA, alB, alC, alB})
        OpenAndClose(alID);
    EXPECT_EQ(RecentJobList().GetJobIds(), (std::vector<int>{alB, alC, alA}));
    EXPECT_EQ(RecentValue(0), alB);
    EXPECT_EQ(RecentValue(2), alA);
    EXPECT_EQ(RecentValue(3), 0);
    EXPECT_EQ(UserConfig::Instance()->ReadKey(cgGroup, String("otherdb-0"), String("-")), String("7"))
        << "another database's list stays";
}

// A job of a group the user may only read is opened and closed without a
// store, so without a failure box; it is recorded like any other. Its owner
// may still store it.
TEST_F(JobsTest, AJobTheUserMayOnlyReadIsClosedWithoutAStore)
{
    const boost::shared_ptr<AuftragId> alJob = StoredJob("Lab job", 1, "lab");
    const int alID = alJob->GetDbId("Job");
    struct Case
    {
        const char* amName;
        std::vector<std::string> amWriteable;
    } clCases[] = {{"reads lab", {}}, {"writes lab", {"lab"}}};
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        // Installed before the job is reloaded, so opening and closing both run under the rights
        // of the case. The lists are the groups the user may read and those he may write, and the
        // last set holds the names of his rights, empty here.
        AccessControl::Install(boost::make_shared<FixedAccessControl>("user", std::vector<std::string>{"lab"},
                                                                      rlCase.amWriteable, std::set<std::string>{}));
        const size_t alBoxes = pmBoxes->Shown().size();
        OpenAndClose(alID);
        EXPECT_EQ(pmBoxes->Shown().size(), alBoxes) << pmBoxes->Shown().back().amText.ToStdString();
        // In the second case the job is already in the list from the first; it still appears once.
        EXPECT_EQ(RecentJobList().GetJobIds(), std::vector<int>{alID});
        EXPECT_EQ(Reloaded(alID)->GetOwnerGroup(), "lab");
    }
}

TEST_F(JobsTest, TheListKeepsTheLastTen)
{
    std::vector<int> alIds;
    // Eleven jobs, J0 to J10, are one more than the list holds. J10 ends up in front, J0 drops out
    // and J1 is the last entry.
    for (int i = 0; i < 11; ++i)
    {
        alIds.push_back(Job(("J" + std::to_string(i)).c_str()));
        OpenAndClose(alIds.back());
    }
    const std::vector<int> alList = RecentJobList().GetJobIds();
    ASSERT_EQ(alList.size(), 10u);
    EXPECT_EQ(alList.front(), alIds.back());
    EXPECT_EQ(alList.back(), alIds[1]) << "the oldest went";
}

TEST_F(JobsTest, LoadingStopsAtAValueThatIsNoNumberOrAMissingKey)
{
    // A text that is no number, a zero or a negative value ends the loading, and the 6 behind it
    // is not reached. A duplicate is merely skipped: 4, 4, 6 loads as 4, 6.
    const struct
    {
        std::vector<const char*> amValues;
        std::vector<int> amLoaded;
    } cgCases[] = {
        {{"4", "x", "6"}, {4}},
        {{"4", "0", "6"}, {4}},
        {{"4", "-2", "6"}, {4}},
        {{"4", "5", "6"}, {4, 5, 6}},
        {{"4", "4", "6"}, {4, 6}},
    };
    for (const auto& rlCase : cgCases)
    {
        UserConfig::Instance()->DeleteGroup(cgGroup);
        for (size_t p = 0; p < rlCase.amValues.size(); ++p)
            UserConfig::Instance()->WriteKey(cgGroup, RecentKey(p), String(rlCase.amValues[p]));
        EXPECT_EQ(RecentJobList().GetJobIds(), rlCase.amLoaded) << rlCase.amValues[1];
    }
    WriteList({4, 5});
    // Keys 0, 1 and 3 exist. Loading goes by position and ends at the gap, so the 9 is not found.
    UserConfig::Instance()->WriteKey(cgGroup, RecentKey(3), String("9"));
    EXPECT_EQ(RecentJobList().GetJobIds(), (std::vector<int>{4, 5})) << "position 2 is missing";
}

TEST_F(JobsTest, TheLastJobIsReopenedOnlyWhenTheLastRunEndedWithItOpen)
{
    const int alA = Job("A"), alB = Job("B");
    // Only the exact text "true" counts, not "True". In the last case the first entry, 9999, is no
    // stored job; nothing is opened then, and the handler does not fall back to the second entry.
    const struct
    {
        const char* pmJobOpen;
        std::vector<int> amList;
        bool amOpens;
    } cgCases[] = {
        {"true", {alB, alA}, true},
        {"True", {alB, alA}, false},
        {"false", {alB, alA}, false},
        {"true", {}, false},
        {"true", {9999, alA}, false},
    };
    for (const auto& rlCase : cgCases)
    {
        // Written anew for each case, because closing the reopened job below records it and
        // changes the list.
        WriteList(rlCase.amList);
        UserConfig::Instance()->WriteKey(String("Last"), String("JobOpen"), String(rlCase.pmJobOpen));
        pmHandler->ReopenLastJob();
        const boost::shared_ptr<AuftragId> plOpen = pmModel->GetCurrentJobId();
        EXPECT_EQ(bool(plOpen), rlCase.amOpens) << rlCase.pmJobOpen << " " << rlCase.amList.size();
        if (plOpen)
        {
            EXPECT_EQ(plOpen->GetDbId("Job"), alB) << "the first of the list";
            // The next case has to start without an open job, or its check would see this one.
            ASSERT_TRUE(pmHandler->CloseJob());
        }
    }
}

TEST_F(JobsTest, TheMenuLeavesOutADeletedJobAndKeepsTheItemIds)
{
    const int alA = Job("A"), alC = Job("C");
    PopupMenu alMenu;
    // With an empty list the separator is left out too.
    pmHandler->BuildJobMenu(&alMenu);
    EXPECT_EQ(alMenu.GetItemCount(), 1u) << "only the open-job item";

    // The four items are the open-job item, the separator and the two jobs that exist. An item's
    // id is 20 plus the position in the list, while the number in its text counts the jobs shown:
    // C at position 2 has id 22 but reads "~2", and id 21 is not given to another job.
    WriteList({alA, 9999, alC});
    pmHandler->BuildJobMenu(&alMenu);
    ASSERT_EQ(alMenu.GetItemCount(), 4u);
    EXPECT_EQ(alMenu.GetItemId(0), JobHandler::OpenJobItem);
    EXPECT_EQ(alMenu.GetItemType(1), MENUITEM_SEPARATOR);
    EXPECT_EQ(alMenu.GetItemText(20), String("~1 A"));
    EXPECT_EQ(alMenu.GetItemText(22), String("~2 C"));
    EXPECT_EQ(alMenu.GetItemPos(21), MENU_ITEM_NOTFOUND);

    // Choosing the third opens C; the open job is closed and recorded first.
    pmHandler->OpenJob(Reloaded(alA));
    alMenu.SelectItem(22);
    pmHandler->AuftragMenuHdl(&alMenu);
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alC);
    // Only A's close has been recorded so far. C is open, and a job enters the list when it is
    // closed.
    EXPECT_EQ(RecentJobList().GetJobIds().front(), alA);
    // The flag must be down again once the menu command is over.
    EXPECT_FALSE(MenuCommandActive::IsActive());
}

TEST_F(JobsTest, AChosenJobThatIsGoneKeepsTheOpenJob)
{
    const int alA = Job("A"), alC = Job("C");
    PopupMenu alMenu;
    pmHandler->BuildJobMenu(&alMenu);
    WriteList({alC, 9999});
    // Inserted by hand, because building the menu leaves out a job that does not exist. Id 21
    // stands for list position 1, which holds 9999.
    alMenu.InsertItem(21, String("gone"));
    pmHandler->OpenJob(Reloaded(alA));
    alMenu.SelectItem(21);
    pmHandler->AuftragMenuHdl(&alMenu);
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    // The chosen job is looked up before the open one is given up, so a failed lookup leaves A
    // open.
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alA);
}

TEST_F(JobsTest, OtherItemsGoToTheJobMenu)
{
    PopupMenu alMenu;
    pmHandler->BuildJobMenu(&alMenu);
    // This id is none of the recent jobs' ids, so the handler passes it on to the frame unchanged.
    alMenu.SelectItem(JobHandler::OpenJobItem);
    pmHandler->AuftragMenuHdl(&alMenu);
    EXPECT_EQ(pmFrame->amDispatched, (std::vector<int>{JobHandler::OpenJobItem}));
}

TEST_F(JobsTest, AQuickCompareJobIsClosedOnlyAsTheUserAnswers)
{
    // No closes the job without storing it, Cancel keeps it open, and Yes closes it only if the
    // store wizard is completed.
    const struct
    {
        short amAnswer;
        bool amClosed;
    } cgCases[] = {{RET_NO, true}, {RET_CANCEL, false}, {RET_YES, false}};
    for (const auto& rlCase : cgCases)
    {
        pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
        pmBoxes->Expect(rlCase.amAnswer);
        // Yes runs the store wizard; cancelled, it stores nothing: not closed.
        if (rlCase.amAnswer == RET_YES)
            InWizard([](Wizard& rxWizard) { rxWizard.GetCancelButton().Click(); });
        EXPECT_EQ(pmHandler->CloseJob(), rlCase.amClosed) << rlCase.amAnswer;
        EXPECT_EQ(pmModel->IsQuickCompareJob(), !rlCase.amClosed);
        // Closes on the model, past the handler and its question, so that a job kept by this case
        // does not reach the next one.
        pmModel->CloseJob();
    }
    EXPECT_TRUE(RecentJobList().GetJobIds().empty()) << "a QuickCompare job is never recorded";

    // A user who may not make jobs is not asked.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("user", std::vector<std::string>{},
                                                                  std::vector<std::string>{}, std::set<std::string>{}));
    pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
    EXPECT_TRUE(pmHandler->CloseJobCommand());
    EXPECT_FALSE(pmModel->HasJob());
    // The three boxes are those of the three cases above; the last close added none.
    EXPECT_EQ(pmBoxes->Shown().size(), 3u);
}

TEST_F(JobsTest, SelectingOpensTheFirstChosenJob)
{
    const int alA = Job("A"), alB = Job("B");
    pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
    // The user cancels the card index. The QuickCompare job is gone all the same, and no other job
    // is opened.
    pmEditors->amAccept = false;
    pmHandler->SelectAndOpenJob();
    EXPECT_FALSE(pmModel->HasJob()) << "QuickCompare mode was left before the card index";

    // The card index is asked for over the main window, also while another
    // window is the active one, with the model's condition for new jobs.
    WorkWindow alMain(nullptr);
    // The first window made is the application's main window; the parent check below relies on it.
    ASSERT_EQ(Application::GetAppWindow(), &alMain);
    WorkWindow alOther(nullptr);
    // Makes the other window the registered top one, so that a parent taken from there would
    // differ from the main window.
    const RegisterTopWindow alOtherOnTop(&alOther);
    MeasuringCondition alCondition;
    alCondition.SetObserver(ObserverClass(TwoDeg));
    // The condition must differ from a default one, or the check below would also pass if the
    // handler handed over a default.
    ASSERT_NE(alCondition, MeasuringCondition());
    pmModel->SetDefaultMeasuringCondition(alCondition);
    pmEditors->amAccept = true;
    // B is chosen first although A was stored first, so the result shows that the order of choice
    // counts and not the order of the ids.
    pmEditors->amChosenJobs = {Reloaded(alB), Reloaded(alA)};
    pmHandler->SelectAndOpenJob();
    EXPECT_EQ(pmEditors->pmSelectParent, &alMain);
    EXPECT_EQ(pmEditors->amSelectCondition, alCondition);
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alB);
    // Opening the job this way also leaves the handler with a listener for the instrument.
    EXPECT_TRUE(pmHandler->GetInstrumentListener());
}

// Adds the job dialog to the scripted editors. It notes how it was called and renames the job in
// place, but only if the dialog is accepted and not read-only, as a user could do no more in the
// real one.
class EditingEditors : public ScriptedEditors
{
public:
    bool EditJob(Window*, const String& rxTitle, int axHelpId, bool axReadOnly, Auftrag& rxJob) override
    {
        amTitle = rxTitle;
        amHelpId = axHelpId;
        amReadOnly = axReadOnly;
        if (amAccept && !axReadOnly)
            rxJob.SetBezeichnung(String("Edited"));
        return amAccept;
    }
    String amTitle;
    int amHelpId = 0;
    bool amReadOnly = false;
};

TEST_F(JobsTest, EditingTakesTheEditedJobOnlyWhenAccepted)
{
    auto plEditors = boost::make_shared<EditingEditors>();
    Editors::Install(plEditors);
    pmHandler->EditJob(5);
    EXPECT_TRUE(plEditors->amTitle.IsEmpty()) << "no job, no dialog";

    const int alA = Job("A");
    pmHandler->OpenJob(Reloaded(alA));
    plEditors->amAccept = false;
    pmHandler->EditJob(3);
    // The command number picks the title and the help page: 3 gives text 4 and help 36, and 5
    // gives text 5 and help 37.
    EXPECT_EQ(plEditors->amTitle, TextSegment(String("MyApp"))[4]);
    EXPECT_EQ(plEditors->amHelpId, 36);
    EXPECT_FALSE(plEditors->amReadOnly);
    EXPECT_EQ(pmModel->GetCurrentJob()->GetBezeichnung(), String("A")) << "cancelled";

    plEditors->amAccept = true;
    pmHandler->EditJob(5);
    EXPECT_EQ(plEditors->amTitle, TextSegment(String("MyApp"))[5]);
    EXPECT_EQ(plEditors->amHelpId, 37);
    // Checked in two places: the id object the model holds, and below a fresh load from the store.
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetBezeichnung(), String("Edited"));
    EXPECT_EQ(Reloaded(alA)->GetBezeichnung(), String("Edited")) << "stored";
}

// An edit of a job whose group the user may only read is refused by the
// job's row as stored and told in a box; the stored job stays as it was.
// Its owner's edit is stored without a box.
TEST_F(JobsTest, AnEditOfAJobTheUserMayOnlyReadIsRefusedAndTold)
{
    auto plEditors = boost::make_shared<EditingEditors>();
    Editors::Install(plEditors);
    plEditors->amAccept = true;
    const int alID = StoredJob("Lab job", 1, "lab")->GetDbId("Job");
    const struct
    {
        const char* amName;
        std::vector<std::string> amWriteable;
        const char* amStored;
        // The order of the cases matters. The refused edit must leave "Lab job" in the store for
        // the second case, which then renames it for good.
        bool amTold;
    } clCases[] = {{"reads lab", {}, "Lab job", true}, {"writes lab", {"lab"}, "Edited", false}};
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        // The right to modify jobs is granted in both cases, so the write right on the group is
        // the only difference between them.
        AccessControl::Install(boost::make_shared<FixedAccessControl>(
            "user", std::vector<std::string>{"lab"}, rlCase.amWriteable,
            std::set<std::string>{AccessRights::TW_Jobs_Modify().GetName()}));
        pmHandler->OpenJob(Reloaded(alID));
        const size_t alBoxes = pmBoxes->Shown().size();
        if (rlCase.amTold)
            pmBoxes->Expect(RET_OK);
        pmHandler->EditJob(5);
        // Holds only if the announced box was really shown, so a refusal without a word fails
        // here.
        EXPECT_TRUE(pmBoxes->AllAnswered());
        EXPECT_EQ(Reloaded(alID)->GetBezeichnung(), String(rlCase.amStored));
        ASSERT_EQ(pmBoxes->Shown().size(), alBoxes + (rlCase.amTold ? 1 : 0));
        if (rlCase.amTold)
        {
            // He never wrote lab: "may not", never "no longer".
            EXPECT_EQ(pmBoxes->Shown().back().amText.ToStdString(),
                      "Lab job: you may not write its group lab; nothing was stored or deleted.");
        }
        // Closes the job so that the second case loads and opens it under its own rights.
        pmHandler->PerformJobClose();
    }
}

TEST_F(JobsTest, MenuCommandActiveIsClearedOnAThrow)
{
    // The guard's destructor runs as the exception leaves the block and takes the flag down. The
    // check inside the block shows that the flag was up before.
    EXPECT_THROW(
        {
            MenuCommandActive::Guard alGuard;
            EXPECT_TRUE(MenuCommandActive::IsActive());
            throw std::runtime_error("command");
        },
        std::runtime_error);
    EXPECT_FALSE(MenuCommandActive::IsActive());
}
} // namespace

namespace
{
TEST_F(JobsTest, AJobHeldElsewhereIsEditedReadOnly)
{
    auto plEditors = boost::make_shared<EditingEditors>();
    Editors::Install(plEditors);
    const int alB = Job("B");
    pmHandler->OpenJob(Reloaded(alB));
    pmHandler->PerformJobClose();
    // The other workstation takes the job only after this one has opened and closed it.
    HoldInOtherWorkstation(alB);
    // Set on the model directly instead of being opened through the handler, so that the lock is
    // first asked for by the edit.
    pmModel->SetCurrentJob(Reloaded(alB));
    // Fetched before the box is scripted, which leaves the one expected prompt to EditJob.
    pmModel->GetCurrentJobId()->GetAuftrag();
    pmBoxes->Expect(RET_CANCEL);
    pmHandler->EditJob(5);
    // Giving up the prompt does not cancel the edit: the dialog still comes, but read-only. The
    // scripted editor accepts by default, yet it leaves a read-only job alone, so the name stays
    // B.
    EXPECT_TRUE(plEditors->amReadOnly);
    EXPECT_TRUE(pmBoxes->AllAnswered()) << "the lock prompt was given up";
    EXPECT_EQ(Reloaded(alB)->GetBezeichnung(), String("B"));
}
} // namespace

namespace
{
TEST_F(JobsTest, ObjectVectorsKeepLengthAndOrder)
{
    const int alA = Job("A");
    // One entry of each kind: a job, an object of another class and an empty pointer.
    const std::vector<boost::shared_ptr<objectId>> alMixed = {Reloaded(alA), pmCustomer, nullptr};
    const std::vector<boost::shared_ptr<AuftragId>> alJobs = CastObjectVector<AuftragId>(alMixed);
    // An entry that cannot be cast becomes an empty pointer and is not dropped, so an index means
    // the same object in both vectors. Callers have to test each entry before using it.
    ASSERT_EQ(alJobs.size(), 3u);
    // Compares the pointers: the cast gives the same object, not a copy.
    EXPECT_EQ(alJobs[0], alMixed[0]);
    EXPECT_FALSE(alJobs[1]) << "a customer is no job";
    EXPECT_FALSE(alJobs[2]);

    std::vector<boost::shared_ptr<AuftragId>> alAll;
    // The result is not the number of objects found, as it is 0 here although one job is returned.
    EXPECT_EQ(GetAllCurrentObjectsOf(DB::Instance(), alAll, AuftragId::ClassID, true), 0);
    ASSERT_EQ(alAll.size(), 1u);
    ASSERT_TRUE(alAll[0]);
    EXPECT_EQ(alAll[0]->GetDbId("Job"), alA);
}
} // namespace

TEST_F(JobHandlerTest, ThePrintCommandsGoToTheFrameAndRefreshTheViews)
{
    pmHandler->PrintCurrentWindow();
    pmHandler->PrintAllWindows();
    pmHandler->PrintScreenCopy();
    EXPECT_EQ(pmFrame->amPrints, (std::vector<std::string>{"active", "all", "screen"}));
    // One refresh for each of the three commands.
    EXPECT_EQ(pmFrame->amUpdates, 3);
}

// With the read group of the open job taken, none of the three print
// commands prints it: each says so in a box naming the job and the group.
// Readable again, it prints.
TEST_F(JobHandlerTest, AJobWhoseReadGroupIsTakenIsNotPrinted)
{
    const std::string alPrint = AccessRights::TW_Jobs_Print().GetName();
    // Grants the right to print every time and no write group, so the readable groups alone decide
    // the outcome.
    const auto lUser = [&](std::vector<std::string> axReadable) {
        AccessControl::Install(boost::make_shared<FixedAccessControl>("user", std::move(axReadable),
                                                                      std::vector<std::string>{},
                                                                      std::set<std::string>{alPrint}));
    };
    const auto lPrintAll = [&] {
        pmHandler->PrintCurrentWindow();
        pmHandler->PrintAllWindows();
        pmHandler->PrintScreenCopy();
    };
    // Opened before the read group is taken away: the handler has to check the right when it
    // prints, not just when it opens.
    pmHandler->OpenJob(Reloaded(StoredJob("Lab job", 1, "lab")->GetDbId("Job")));
    lUser({});
    // One box for each command, as a refusal does not hold back the next command.
    for (int i = 0; i < 3; ++i)
        pmBoxes->Expect(RET_OK);
    lPrintAll();
    EXPECT_TRUE(pmFrame->amPrints.empty());
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector<std::string>(3, "Lab job: you may no longer read its group lab; it is"
                                                                 " not printed."));
    // The job was not closed in between, so the regained right takes effect on the open job. The
    // box count below stays at the three refusals.
    lUser({"lab"});
    lPrintAll();
    EXPECT_EQ(pmFrame->amPrints, (std::vector<std::string>{"active", "all", "screen"}));
    EXPECT_EQ(pmBoxes->Shown().size(), 3u);
    AccessControl::Install({});
}
