#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/base/Clock.h"
#include "platform/base/LogFile.h"
#include "platform/base/ScriptedBoxRunner.h"

#include <gtest/gtest.h>

namespace
{
class Seams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        amSink.reset(new RecordingReportSink);
        ReportSink::Install(amSink);
        // The log is shared by the whole process; clearing it keeps lines of earlier tests out of
        // the checks on RecentLines.
        LogFile::Instance().ClearRecent();
    }
    void TearDown() override
    {
        ReportSink::Install({});
        BoxRunner::Install({});
        AccessControl::Install({});
        Clock::Install({});
    }
    // Shared with the installed sink, so a test can read the reports that the code under test sent
    // there.
    boost::shared_ptr<RecordingReportSink> amSink;
};

// The report for the arguments "plMyApp", ".\\Source\\appdemo" and 507. The box shows this text
// with the quit question added; the log gets it without.
const char* const cgAssertText = "*****ASSERT*****\nCondition:\nplMyApp\n failed\nfile: .\\Source\\appdemo\nline: 507";
} // namespace

TEST_F(Seams, AssertionReportIsLoggedWithoutTheQuitQuestion)
{
    ShowAssertionDialog("plMyApp", ".\\Source\\appdemo", 507);
    ASSERT_EQ(amSink->Reports().size(), 1u);
    EXPECT_EQ(amSink->Reports()[0], cgAssertText);
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(LogFile::Instance().RecentLines().empty());
    EXPECT_EQ(LogFile::Instance().RecentLines().back(), cgAssertText);
}

TEST_F(Seams, ErrorReportTextAndNegativeLines)
{
    ShowErrorDialog("Must be overloaded.", "SQLTemplate", -3);
    EXPECT_EQ(amSink->Reports().at(0), "*****ERROR*****\nMust be overloaded.\nfile: SQLTemplate\nline: -3");
    EXPECT_EQ(AssertionReportText("x", "f", 0), "*****ASSERT*****\nCondition:\nx\n failed\nfile: f\nline: 0");
}

TEST_F(Seams, BoxSinkShowsTheQuitQuestionAndContinuesOnNo)
{
    // Takes the place of the recording sink from SetUp, so that the report opens a box.
    ReportSink::Install(boost::shared_ptr<ReportSink>(new BoxReportSink));
    auto alBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    alBoxes->Expect(RET_NO);
    ShowAssertionDialog("plMyApp", ".\\Source\\appdemo", 507);
    ASSERT_EQ(alBoxes->Shown().size(), 1u);
    EXPECT_EQ(alBoxes->Shown()[0].amKind, BoxKind::Error);
    EXPECT_EQ(alBoxes->Shown()[0].amStyle, WB_YES_NO);
    EXPECT_EQ(alBoxes->ShownTexts()[0], std::string(cgAssertText) + "\n\nQuit application?");
}

TEST_F(Seams, QuitAnswerEndsTheProcessWithMinusOne)
{
    // The statement runs in a child process, so neither the exit nor the installs touch this one.
    // An exit code of -1 arrives as 255, since only its low eight bits are passed on.
    EXPECT_EXIT(
        {
            ReportSink::Install(boost::shared_ptr<ReportSink>(new BoxReportSink));
            ScriptedBoxRunner::InstallNew()->Expect(RET_YES);
            ShowAssertionDialog("c", "f", 1);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST_F(Seams, DataAssertionThrowsAfterItsReportOthersReturn)
{
    bool alReturned = false;
    // A plain assertion reports and carries on to the next line, whereas the data assertion
    // reports and then throws. That makes two reports, the thrown one at index 1.
    TW_ASSERT(1 == 2, "auftrag");
    alReturned = true;
    EXPECT_TRUE(alReturned);
    EXPECT_THROW(TW_DATA_ASSERT(1 == 2, "SQLTemplate"), AssertionException);
    ASSERT_EQ(amSink->Reports().size(), 2u);
    EXPECT_NE(amSink->Reports()[1].find("file: SQLTemplate"), std::string::npos);
}

TEST_F(Seams, ScriptedRunnerAnswersEachButtonOfAYesNoCancelBox)
{
    auto alBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    for (short alAnswer : {RET_YES, RET_NO, RET_CANCEL})
    {
        alBoxes->Expect(alAnswer);
        EXPECT_EQ(QueryBox(nullptr, WB_YES_NO_CANCEL, "Save?").Execute(), alAnswer);
    }
    EXPECT_EQ(alBoxes->ShownTexts(), (std::vector<std::string>{"Save?", "Save?", "Save?"}));
    EXPECT_TRUE(alBoxes->AllAnswered());
}

TEST_F(Seams, ScriptedRunnerReportsUnexpectedBoxesAndImpossibleAnswers)
{
    std::vector<std::string> alProblems;
    // The handler only records, so execution goes on and the box still needs an answer: RET_NO for
    // Yes/No.
    auto alBoxes = ScriptedBoxRunner::InstallNew([&](const std::string& rxWhat) { alProblems.push_back(rxWhat); });
    EXPECT_EQ(WarningBox(nullptr, WB_YES_NO, "Delete?").Execute(), RET_NO);
    // An OK box has no Retry button, so the queued answer is reported as a problem and the box
    // returns RET_OK.
    alBoxes->Expect(RET_RETRY);
    EXPECT_EQ(ErrorBox(nullptr, WB_OK, "Failed").Execute(), RET_OK);
    ASSERT_EQ(alProblems.size(), 2u);
    EXPECT_EQ(alProblems[0], "unexpected WarningBox \"Delete?\"");
    EXPECT_NE(alProblems[1].find("not a button"), std::string::npos);

    // Installed without a handler, the runner throws at an unexpected box instead.
    ScriptedBoxRunner::InstallNew();
    EXPECT_THROW(InfoBox(nullptr, "Hello").Execute(), std::logic_error);
}

TEST_F(Seams, WithoutARunnerBoxesAnswerCancelOrNoAndAreLogged)
{
    struct Case { long style; short answer; };
    // The named styles fall back to Cancel where they offer it, otherwise to No, and to OK where
    // that is the sole button.
    const Case cases[] = {{WB_OK, RET_OK}, {WB_OK_CANCEL, RET_CANCEL}, {WB_YES_NO, RET_NO},
                          {WB_YES_NO_CANCEL, RET_CANCEL}, {WB_RETRY_CANCEL, RET_CANCEL}, {0x2040, RET_NO}};
    for (const auto& c : cases)
        EXPECT_EQ(MessBox(nullptr, c.style, "Title", "Question").Execute(), c.answer) << c.style;
    EXPECT_NE(LogFile::Instance().RecentLines().back().find("Question"), std::string::npos);
}

TEST_F(Seams, InactiveAccessControlGrantsEverything)
{
    // Nothing is installed here, yet Get() has to return a usable object.
    const AccessControl& rlAccess = AccessControl::Get();
    EXPECT_FALSE(rlAccess.IsActive());
    EXPECT_TRUE(rlAccess.UserHasAccessRight("TW_Jobs_New"));
    EXPECT_TRUE(rlAccess.CanWrite("Lab"));
    EXPECT_EQ(rlAccess.GetDefaultOwnerGroup(), "");
}

TEST_F(Seams, RestrictedUserSeesOnlyItsGroups)
{
    // The first list holds groups that can only be read, the second those that can also be
    // written, the third the rights. The first writable group, "Lab", becomes the default owner
    // group.
    AccessControl::Install(boost::shared_ptr<AccessControl>(
        new FixedAccessControl("anna", {"Read"}, {"Lab", "Print"}, {"TW_Samples_Measure"})));
    const AccessControl& rlAccess = AccessControl::Get();
    EXPECT_TRUE(rlAccess.CanRead("Read"));
    EXPECT_FALSE(rlAccess.CanWrite("Read"));
    EXPECT_TRUE(rlAccess.CanRead("Lab"));
    EXPECT_FALSE(rlAccess.CanRead("Other"));
    // What the lists keep to is what CanRead answers: read and write groups.
    EXPECT_EQ(rlAccess.GetReadableGroupsNow(), (std::vector<std::string>{"Read", "Lab", "Print"}));
    EXPECT_EQ(rlAccess.GetReadableDataAccessGroupsOf("anna"), (std::vector<std::string>{"Read", "Lab", "Print"}));
    // The empty group name is writable although neither list contains it.
    EXPECT_TRUE(rlAccess.CanWrite(""));
    EXPECT_EQ(rlAccess.GetDefaultOwnerGroup(), "Lab");
    EXPECT_TRUE(rlAccess.UserHasAccessRight("TW_Samples_Measure"));
    EXPECT_FALSE(rlAccess.UserHasAccessRight("TW_Database"));
}

TEST_F(Seams, FakeClockMakesWaitsInstant)
{
    boost::shared_ptr<FakeClock> alClock(new FakeClock);
    Clock::Install(alClock);
    // Sleep goes through the installed clock, which just adds up: 1000 + 500 = 1500 ms.
    Sleep(1000);
    Sleep(500);
    EXPECT_EQ(Clock::Get().NowMs(), 1500u);
    EXPECT_EQ(alClock->SleepCount(), 2u);
}

TEST_F(Seams, AScriptedRunnerEndsABoxLoopThatItsHandlerOnlyRecords)
{
    int alUnexpected = 0;
    auto alBoxes = ScriptedBoxRunner::InstallNew([&alUnexpected](const std::string&) { ++alUnexpected; });
    alBoxes->Expect(RET_RETRY);
    // Asks again whatever the answer, as a lock retry that lost its cancel would.
    const auto AskForever = [] {
        // Only an exception from Execute can leave this loop.
        for (;;)
            MessBox(nullptr, WB_RETRY_CANCEL, String("Job in use"), String("Try again?")).Execute();
    };
    EXPECT_THROW(AskForever(), std::logic_error);
    EXPECT_EQ(alUnexpected, 100);
    // The one scripted answer and the 100 unexpected boxes make 101.
    EXPECT_EQ(alBoxes->Shown().size(), 101u);

    // A scripted answer between them starts the count again.
    alBoxes->Expect(RET_OK);
    EXPECT_EQ(InfoBox(nullptr, String("once")).Execute(), RET_OK);
    alUnexpected = 0;
    // Had the count not started again, the throw would come well before 100 further boxes.
    EXPECT_THROW(AskForever(), std::logic_error);
    EXPECT_EQ(alUnexpected, 100);
}
