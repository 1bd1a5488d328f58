// Jobs to the simulated instrument's job folder and back: the name rules,
// the file windows, the block transfer, the version and firmware rules and
// every message.

#include "JobFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include "exchange/q27/ConversionSettings.h"
#include "exchange/q27/JobFileListWindow.h"
#include "exchange/q27/JobTransfer.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/util/AppConfig.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/TextSegment.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <deque>
#include <optional>

using namespace pellucor::jobtransfer;

namespace
{
String JobText(int axIndex)
{
    // The texts come from the language file that SetUp loads, so tables holding them have to be
    // built inside a test body and not at namespace scope.
    return TextSegment(String("Job1ToQ27"))[axIndex];
}

String TransferError(int axFirstLine)
{
    return JobText(axFirstLine) + String("\n") + JobText(18);
}

// Runs whole transfers against a simulated instrument, with file windows and message boxes
// answered from scripts. A transfer opens its windows inside the call, so a test must queue the
// answers and expected boxes before it calls SaveTWJobToQ27 or LoadTWJobFromQ27. Both scripts are
// used up in order, and TearDown fails the test if anything in them was not asked for.
class JobTransferTest : public GuiTest
{
protected:
    void SetUp() override
    {
        Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
        pmTop = std::make_unique<RegisterTopWindow>(&amParent);
        ClearBoxes();
        pmDisplays = boost::make_shared<RecordingVisualizerDisplays>();
        VisualizerDisplays::Install(pmDisplays);
        SPMLib::CreateSPMLib(0);
        // Version 3.1 passes the minimum version check and is new enough not to use the former
        // calibration space, so tests that don't set a version get the current behaviour.
        pmInstrument->SetVersion("3.1");
        InstallSpmBackend(pmInstrument);
        // This setting makes ReadSizeFactor return 4.5. Writing it for each test keeps a factor
        // set by an earlier one from changing the size hints.
        SetFactor("0.0");
        LogFile::Instance().ClearRecent();
    }
    void TearDown() override
    {
        // Scripted answers left over mean that a window the test counted on did not open, which
        // the transfer's return value alone might not reveal.
        EXPECT_TRUE(amAnswers.empty()) << "every file window scripted was shown";
        EXPECT_TRUE(pmBoxes->AllAnswered()) << "every box scripted was shown";
        InstallSpmBackend(nullptr);
        SPMLib::DestroySPMLib();
        VisualizerDisplays::Install({});
        BoxRunner::Install({});
        pmTop.reset();
        EXPECT_FALSE(pellucor::jobtoq27::ConversionSettings::Instance()) << "released after every transfer";
        // The fixture holds its own pointer to the instrument, so the folder can still be examined
        // after the backend has been uninstalled.
        EXPECT_EQ(Folder().GetOpenFile(), "") << "no file left open";
    }

    SimulatedJobFolder& Folder() { return pmInstrument->GetJobFolder(); }
    static void SetFactor(const char* pxFactor)
    {
        AppConfig::Instance()->WriteKey(String("DIZ"), String("IbexFactor"), String(pxFactor));
    }

    // The next file window, after those already scripted: the names it lists
    // and its name field are kept, then the action answers it.
    void AnswerFileWindow(std::function<void(JobFileListWindow&)> axAnswer)
    {
        amAnswers.push_back(std::move(axAnswer));
        // Only the first answer starts the chain; AnswerNext schedules the following ones.
        // Scheduling one call per answer would leave a call waiting that could run while no file
        // window is open.
        if (amAnswers.size() == 1)
            Later([this] { AnswerNext(); });
    }
    // Records what the open file window lists and proposes, then gives it the next scripted
    // answer. The recording has to come first, because the answer changes the name field and
    // closes the window. If no file window is open, the answer stays in the queue and TearDown
    // reports it as well.
    void AnswerNext()
    {
        auto* plWindow = dynamic_cast<JobFileListWindow*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plWindow) << "a file window is open";
        std::vector<std::string> alListed;
        for (uint16_t i = 0; i < plWindow->GetFileList().GetEntryCount(); ++i)
            alListed.push_back(plWindow->GetFileList().GetEntry(i).ToStdString());
        amListed.push_back(alListed);
        amProposals.push_back(plWindow->GetNameField().GetText().ToStdString());
        if (!amGrab.empty())
        {
            EXPECT_FALSE(GrabPicture(*plWindow, amGrab).empty());
        }
        // The name is cleared so that only one window is pictured, not each later one in the same
        // test.
        amGrab.clear();
        // The answer is copied out before the pop, which destroys the stored function.
        const std::function<void(JobFileListWindow&)> alAnswer = amAnswers.front();
        amAnswers.pop_front();
        // The next window is another showing: it is answered when that runs.
        if (!amAnswers.empty())
            Later([this] { AnswerNext(); });
        alAnswer(*plWindow);
    }
    void TypeName(const std::string& rxName)
    {
        // The name is captured by value because the answer runs later, when a temporary string
        // passed by the test no longer exists.
        AnswerFileWindow([rxName](JobFileListWindow& rxWindow) {
            rxWindow.GetNameField().SetText(String(rxName));
            rxWindow.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
        });
    }
    void ChooseFile(const std::string& rxName)
    {
        AnswerFileWindow([rxName](JobFileListWindow& rxWindow) {
            rxWindow.GetFileList().SelectEntry(String(rxName));
            // The handler is called directly, so the name field follows the selection whether or
            // not SelectEntry itself raises the event.
            rxWindow.EntrySelectHdl(nullptr);
            rxWindow.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
        });
    }
    void CancelFileWindow()
    {
        AnswerFileWindow(
            [](JobFileListWindow& rxWindow) { rxWindow.GetButtonBar().GetButton(BOTTOMBUTTON_CANCEL)->Click(); });
    }
    void ClearBoxes()
    {
        // Replacing the runner forgets the boxes shown so far, so BoxTexts starts from zero again.
        // TearDown checks only the runner installed last, so expectations still open in an earlier
        // one are not covered by its check.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    // The boxes shown, as their texts.
    std::vector<String> BoxTexts() const
    {
        std::vector<String> alTexts;
        for (const BoxRequest& rlBox : pmBoxes->Shown())
            alTexts.push_back(rlBox.amText);
        return alTexts;
    }
    static bool Logged(const std::string& rxText)
    {
        const std::vector<std::string> alLines = LogFile::Instance().RecentLines();
        return std::any_of(alLines.begin(), alLines.end(),
                           [&rxText](const std::string& rxLine) { return rxLine.find(rxText) != std::string::npos; });
    }
    // The calls of an operation on the instrument's file system.
    size_t Calls(const std::string& rxOperation)
    {
        // Counts over the whole life of the folder with no reset between transfers, so tests with
        // several transfers must expect running totals.
        const std::vector<std::string> alCalls = Folder().GetCalls();
        return size_t(std::count_if(alCalls.begin(), alCalls.end(), [&rxOperation](const std::string& rxCall) {
            // Each call is logged as the operation, a blank and its details. The blank in the
            // prefix keeps an operation from matching a longer word that starts the same way.
            return rxCall.rfind(rxOperation + " ", 0) == 0;
        }));
    }
    static AuftragId NewJob() { return AuftragId(boost::shared_ptr<Kunde>()); }

    WorkWindow amParent{nullptr};
    std::unique_ptr<RegisterTopWindow> pmTop;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
    std::shared_ptr<SimulatedSpmBackend> pmInstrument = std::make_shared<SimulatedSpmBackend>();
    std::deque<std::function<void(JobFileListWindow&)>> amAnswers;
    std::vector<std::vector<std::string>> amListed;
    std::vector<std::string> amProposals;
    // The picture of the next window answered is saved under this name.
    std::string amGrab;
};

struct TwoSeriesJob : JobFixture
{
    TwoSeriesJob()
    {
        AddPaperWhite();
        AddSeries("Red", 3);
        AddSeries("Blue", 3);
    }
};
} // namespace

TEST(JobFileNames, ProposalsKeepLettersDigitsAndUnderscore)
{
    // Characters are removed before the cut to eight: "Blue-Übersicht 2" becomes BLUEBERSICHT2 and
    // then BLUEBERS. The umlaut is dropped, not replaced. A name without one allowed character
    // gives an empty proposal.
    const std::pair<const char*, const char*> alCases[] = {
        {"Blue-Übersicht 2", "BLUEBERS"}, {"-- ** --", ""}, {"abc", "ABC"}, {"a\\b:c.d e", "ABCDE"},
        {"job_12345678", "JOB_1234"},     {"", ""},
    };
    for (auto [plName, plProposal] : alCases)
        EXPECT_EQ(JobFileNameOf(String(plName)), plProposal) << plName;
}

TEST(JobFileNames, AListedProposalGetsTheFirstFreeNumber)
{
    const auto lListed = [](std::vector<std::string> axNames) {
        return [axNames](const std::string& rxName) {
            return std::find(axNames.begin(), axNames.end(), rxName) != axNames.end();
        };
    };
    // With LONGNAME and LONGNAM1 to LONGNAM9 listed, the number needs two digits and the base
    // gives up another letter to stay within eight characters. LONGNA10 is listed too, so LONGNA11
    // is the first free name.
    std::vector<std::string> alLong = {"LONGNAME"};
    for (int n = 1; n <= 9; ++n)
        alLong.push_back("LONGNAM" + std::to_string(n));
    alLong.push_back("LONGNA10");
    std::vector<std::string> alAll = {"AB"};
    // AB99 is not in this list, yet the expected result is AB, so 98 is the last number tried. The
    // result is then a listed name, and the caller still has to ask before overwriting.
    for (int n = 1; n <= 98; ++n)
        alAll.push_back("AB" + std::to_string(n));
    EXPECT_EQ(FreeJobFileName("JOB1", lListed({"JOB1"})), "JOB11");
    EXPECT_EQ(FreeJobFileName("LONGNAME", lListed(alLong)), "LONGNA11");
    EXPECT_EQ(FreeJobFileName("FREE", lListed({"JOB1"})), "FREE");
    // An empty proposal stays empty even when the list contains it; no name made of a number alone
    // is invented.
    EXPECT_EQ(FreeJobFileName("", lListed({""})), "");
    EXPECT_EQ(FreeJobFileName("AB", lListed(alAll)), "AB") << "none free: the shortened base";
}

TEST_F(JobTransferTest, SizeFactorBelowOrAtThreeBecomesFourAndAHalf)
{
    // Anything that is not a plain number above 3 becomes 4.5. "5,5" shows that the text must
    // parse as a whole: taking just the leading 5 would give 5.
    const std::pair<const char*, double> alCases[]
        = {{"0.0", 4.5}, {"3", 4.5}, {"3.5", 3.5}, {"2", 4.5}, {"abc", 4.5}, {"5,5", 4.5}, {"", 4.5}, {"12", 12.0}};
    for (auto [plSetting, alFactor] : alCases)
    {
        SetFactor(plSetting);
        EXPECT_DOUBLE_EQ(ReadSizeFactor(), alFactor) << plSetting;
    }
}

TEST_F(JobTransferTest, VersionsFromOneEighteenOnTakeJobFiles)
{
    const String alTooOld = JobText(13) + String("\n") + JobText(14) + String("1.18") + JobText(15);
    // Versions are compared as hundredths, so "1.2" is 120 and passes the limit of 118, although 2
    // is smaller than 18. An empty version is refused with the same message as one that is too
    // old.
    const std::pair<const char*, bool> alCases[]
        = {{"1.18", true}, {"1.2", true}, {"3.0.1", true}, {"1.17", false}, {"0.99", false}, {"", false}};
    for (auto [plVersion, alTaken] : alCases)
    {
        pmInstrument->SetVersion(plVersion);
        // A box is scripted only for refused versions, because both an unexpected box and an
        // unused answer would fail the test.
        if (!alTaken)
            pmBoxes->Expect(RET_OK);
        EXPECT_EQ(CheckInstrumentVersion(MinimumVersion), alTaken) << plVersion;
    }
    EXPECT_EQ(BoxTexts(), std::vector<String>(3, alTooOld));

    // A refused version stops both transfers before any window.
    pmInstrument->SetVersion("1.17");
    TwoSeriesJob alJob;
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(SaveTWJobToQ27(alJob.amJob));
    AuftragId alNew = NewJob();
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(LoadTWJobFromQ27(alNew));
    // The version check comes before the first access to the folder, so neither direction leaves a
    // trace in its calls.
    EXPECT_TRUE(Folder().GetCalls().empty());
}

TEST_F(JobTransferTest, AJobGoesToTheFolderInBlocksAndComesBackAsANewJob)
{
    TwoSeriesJob alJob;
    const std::string alText = alJob.Written();
    // The typed name is converted to upper case and given the extension, which makes PRESS4.JOB.
    TypeName("press4");
    ASSERT_TRUE(SaveTWJobToQ27(alJob.amJob));
    EXPECT_EQ(amProposals, (std::vector<std::string>{"PRESS4"}));
    EXPECT_EQ(Folder().GetFileNames(), (std::vector<std::string>{"PRESS4.JOB"}));
    // The file is the job's text under the chosen name, in whole blocks.
    const std::string alStored = Folder().GetFile("PRESS4.JOB");
    // Adding 511 before dividing rounds up: 512 bytes need one block and 513 need two.
    EXPECT_EQ(Calls("write"), (alStored.size() + 511) / 512);
    // The instrument is told the length divided by the factor, with the fraction cut off, so 9000
    // bytes would be announced as 2000. The hint is not the real length, which matters when the
    // file is read.
    EXPECT_EQ(Folder().GetLastSizeHint(), static_cast<unsigned long>(double(alStored.size()) / 4.5));
    EXPECT_EQ(alStored.size() + 1, alText.size()) << "only the name differs: PRESS4 for Press 4";
    EXPECT_NE(alStored.find("PRESS4"), std::string::npos);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_NE(std::find(pmDisplays->amEvents.begin(), pmDisplays->amEvents.end(),
                        "create " + (JobText(7) + String(" PRESS4|") + JobText(6)).ToStdString()),
              pmDisplays->amEvents.end());
    EXPECT_EQ(pmDisplays->amShown, 0) << "the wait window is closed";

    AuftragId alBack = NewJob();
    amGrab = "JobFileWindowForReading";
    ChooseFile("PRESS4");
    ASSERT_TRUE(LoadTWJobFromQ27(alBack));
    EXPECT_EQ(amListed.back(), (std::vector<std::string>{"PRESS4"}));
    // The job now carries the name of the file, not "Press 4": the name inside the stored text was
    // replaced, and reading cuts it at the dot.
    EXPECT_EQ(alBack.GetBezeichnung(), String("PRESS4"));
    EXPECT_EQ(alBack.GetDate(), alJob.amJob.GetDate());
    Auftrag& rlBody = *alBack.GetAuftrag();
    ASSERT_EQ(rlBody.GetNrOfSeries(), 2);
    EXPECT_EQ(rlBody.GetSeries()[0]->GetBezeichnung(), String("Red"));
    EXPECT_EQ(rlBody.GetSeries()[1]->GetNrOfSamples(), 3);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(JobTransferTest, TheLastBlockIsPaddedWithZerosAndTheReadTextRunsToTheEndFlag)
{
    // The simulated instrument keeps the text; what went over the line was
    // whole blocks.
    TwoSeriesJob alJob;
    // A factor other than the default shows that the setting really reaches the size hint.
    SetFactor("3.5");
    TypeName("BLOCKS");
    ASSERT_TRUE(SaveTWJobToQ27(alJob.amJob));
    const size_t alLength = Folder().GetFile("BLOCKS.JOB").size();
    // If the text ended exactly on a block border there would be no padding, and the checks of the
    // tail would prove nothing. The count of alLength / 512 + 1 also depends on a remainder.
    ASSERT_GT(alLength % 512, 0u);
    EXPECT_EQ(Calls("write"), alLength / 512 + 1);
    EXPECT_EQ(Folder().GetLastSizeHint(), static_cast<unsigned long>(double(alLength) / 3.5));
    const size_t alTail = alLength % 512;
    const std::string alLast = Folder().GetLastBlock();
    EXPECT_EQ(alLast.substr(0, alTail), Folder().GetFile("BLOCKS.JOB").substr(alLength - alTail));
    // The padding must be zero bytes, since the reading side recognises and drops only those;
    // leftover bytes from the previous block would end up in the text.
    EXPECT_EQ(alLast.substr(alTail), std::string(512 - alTail, '\0'));

    // The instrument reports the size hint, a part of the length: the text
    // is read whole, to the end flag, and its padding dropped.
    AuftragId alBack = NewJob();
    ChooseFile("BLOCKS");
    EXPECT_TRUE(LoadTWJobFromQ27(alBack));
    // As many blocks are read as were written, although the reported size covers less than a third
    // of them. Stopping at the reported size would cut the job short.
    EXPECT_EQ(Calls("read"), alLength / 512 + 1);
    EXPECT_EQ(alBack.GetAuftrag()->GetNrOfSeries(), 2);

    // A file that reports a size larger than its text reads as well.
    Folder().PutFile("LARGE.JOB", Folder().GetFile("BLOCKS.JOB"), 100000);
    AuftragId alLarge = NewJob();
    ChooseFile("LARGE");
    EXPECT_TRUE(LoadTWJobFromQ27(alLarge));
    EXPECT_EQ(alLarge.GetAuftrag()->GetNrOfSeries(), 2);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(JobTransferTest, AFileWithoutEndIsReadNoFurtherThanTheBound)
{
    // 8 MiB and one block more.
    Folder().PutFile("ENDLESS.JOB", std::string(8 * 1024 * 1024 + 512, 'x'));
    ChooseFile("ENDLESS");
    pmBoxes->Expect(RET_OK);
    AuftragId alBack = NewJob();
    EXPECT_FALSE(LoadTWJobFromQ27(alBack));
    EXPECT_EQ(BoxTexts(), std::vector<String>{TransferError(4)});
    EXPECT_EQ(Calls("read"), 16384u);
    EXPECT_TRUE(Logged("Job file without end after 16384 blocks: ENDLESS.JOB"));
}

TEST_F(JobTransferTest, ListedNamesAreNumberedAndATypedNameFollowsTheNameRule)
{
    // The content is a single byte, since only the names matter at first. Later, a size above 1
    // proves that ABC.JOB was overwritten.
    Folder().PutFile("JOB1.JOB", "x");
    Folder().PutFile("ABC.JOB", "x");
    Folder().PutFile("TOOLONGNAME.JOB", "x");
    Folder().PutFile("A B.JOB", "x");
    JobFixture alJob;
    alJob.AddSeries("S", 1);
    // The name becomes JOB1, which is listed, so the window must propose JOB11.
    alJob.amJob.SetBezeichnung(String("Job1"));

    // "ab c" becomes ABC before the comparison: listed, so it asks; No shows
    // the window again.
    amGrab = "JobFileWindowForWriting";
    // Both answers belong to the one save below: the first name leads to the question, the No
    // brings the window back, and the second name is then taken as ABCD.
    TypeName("ab c");
    pmBoxes->Expect(RET_NO);
    TypeName("a\\b:c.d");
    ASSERT_TRUE(SaveTWJobToQ27(alJob.amJob));
    ASSERT_EQ(amListed.size(), 2u);
    EXPECT_EQ(amListed[0], (std::vector<std::string>{"JOB1", "ABC", "AB"})) << "blanks removed, long names skipped";
    EXPECT_EQ(amProposals[0], "JOB11");
    ASSERT_EQ(BoxTexts(), std::vector<String>{String("ABC") + JobText(3)});
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Warning);
    EXPECT_EQ(Folder().GetFileNames().size(), 5u) << "ABCD.JOB is new";
    EXPECT_TRUE(Folder().HasFile("ABCD.JOB"));

    // Overwriting with Yes; a name without one allowed character is refused.
    TypeName("--");
    pmBoxes->Expect(RET_OK);
    TypeName("abc");
    pmBoxes->Expect(RET_YES);
    ASSERT_TRUE(SaveTWJobToQ27(alJob.amJob));
    // The boxes were not cleared in between, so the first entry is still the question from the
    // save before. The refused name and the second question follow it.
    ASSERT_EQ(BoxTexts().size(), 3u);
    EXPECT_EQ(BoxTexts()[1], JobText(21));
    EXPECT_GT(Folder().GetFile("ABC.JOB").size(), 1u);

    // Cancel in the window, or a closed question: false without a message.
    CancelFileWindow();
    EXPECT_FALSE(SaveTWJobToQ27(alJob.amJob));
    TypeName("abc");
    // Closing the question ends the save, unlike No, which shows the window again. It accounts for
    // the fourth box, while cancelling the file window adds none.
    pmBoxes->Expect(RET_CANCEL);
    EXPECT_FALSE(SaveTWJobToQ27(alJob.amJob));
    EXPECT_EQ(BoxTexts().size(), 4u);
}

TEST_F(JobTransferTest, FolderFailuresWhenChoosingAFile)
{
    struct Case
    {
        const char* pmWhat;
        bool amWriting;
        std::optional<SimulatedJobFolder::Operation> amFailing;
        bool amError; // text 2
    };
    // The first row fails nothing on purpose: a folder without any job file is itself an error
    // when reading. The rows for writing show that a drive or folder failure there returns false
    // without a message, so the caller cannot rely on the user having been told.
    const Case alCases[] = {
        {"reading two entries only", false, std::nullopt, true},
        {"reading, no drive", false, SimulatedJobFolder::ChangeDrive, true},
        {"reading, no folder", false, SimulatedJobFolder::ChangeDir, true},
        {"reading, no count", false, SimulatedJobFolder::EntryCount, true},
        {"writing, no drive", true, SimulatedJobFolder::ChangeDrive, false},
        {"writing, no folder", true, SimulatedJobFolder::ChangeDir, false},
    };
    for (const Case& rlCase : alCases)
    {
        ClearBoxes();
        if (rlCase.amFailing)
            Folder().FailAt(*rlCase.amFailing);
        if (rlCase.amError)
            pmBoxes->Expect(RET_OK);
        String alName("PROPOSAL");
        JobFileListWindow alWindow(&amParent, pmInstrument);
        EXPECT_FALSE(rlCase.amWriting ? alWindow.SelectFileForWrite(alName, 1) : alWindow.SelectFileForRead(alName))
            << rlCase.pmWhat;
        EXPECT_EQ(BoxTexts(), rlCase.amError ? std::vector<String>{JobText(2)} : std::vector<String>())
            << rlCase.pmWhat;
    }
    EXPECT_TRUE(amProposals.empty()) << "no window shown";

    // A failed entry request ends without a message either way.
    Folder().PutFile("ONE.JOB", "x");
    ClearBoxes();
    for (bool alWriting : {false, true})
    {
        Folder().FailAt(SimulatedJobFolder::Entry);
        String alName;
        JobFileListWindow alWindow(&amParent, pmInstrument);
        EXPECT_FALSE(alWriting ? alWindow.SelectFileForWrite(alName, 1) : alWindow.SelectFileForRead(alName));
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(amProposals.empty());
}

TEST_F(JobTransferTest, InstrumentFaultsWhileWritingCloseTheFileAndSayIt)
{
    struct Case
    {
        const char* pmWhat;
        SimulatedJobFolder::Operation amFailing;
        String amMessage;
    };
    // A file that could not be created has its own text, 17. From opening onwards the general
    // writing error applies, including a failed close, since the last data may then not have been
    // kept.
    const Case alCases[] = {
        {"not created", SimulatedJobFolder::Create, JobText(17)},
        {"not opened", SimulatedJobFolder::AccessStart, TransferError(5)},
        {"second block refused", SimulatedJobFolder::WriteBlock, TransferError(5)},
        {"not closed", SimulatedJobFolder::AccessEnd, TransferError(5)},
    };
    TwoSeriesJob alJob;
    int alCase = 0;
    for (const Case& rlCase : alCases)
    {
        ClearBoxes();
        // The write fails at the second block, so one block has already been stored and the file
        // is open when the fault occurs.
        Folder().FailAt(rlCase.amFailing, rlCase.amFailing == SimulatedJobFolder::WriteBlock ? 2 : 1);
        // A new name for each case keeps the overwrite question away, which a file left by the
        // previous case would otherwise bring up.
        TypeName("FAULT" + std::to_string(++alCase));
        pmBoxes->Expect(RET_OK);
        EXPECT_FALSE(SaveTWJobToQ27(alJob.amJob)) << rlCase.pmWhat;
        EXPECT_EQ(BoxTexts(), std::vector<String>{rlCase.amMessage}) << rlCase.pmWhat;
        EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
        EXPECT_EQ(pmBoxes->Shown()[0].amStyle, WB_OK);
        // The file must be closed after each fault, as a file left open would get in the way of
        // the next transfer.
        EXPECT_EQ(Folder().GetOpenFile(), "") << rlCase.pmWhat;
    }
}

// A name the job file's code page lacks a character of would come back with
// "?": the job is refused, naming the name and the character, before any
// window opens or anything goes to the instrument. The code page's own
// characters beyond ASCII pass.
TEST_F(JobTransferTest, ANameTheJobFileCannotHoldIsRefusedBeforeAnythingIsSent)
{
    struct Case
    {
        const char* pmWhat;
        const char* pmSeries;
        const char* pmSample;
        const char* pmNamed;
        const char* pmCharacter;
    };
    // In the second row the euro sign comes first but is allowed, so the message has to name the
    // character after it. The third row has a character that takes two 16-bit units, and the
    // message must show it whole and not just one half.
    const Case clCases[] = {
        {"a series name", "Red \u03A9", nullptr, "Red \u03A9", "\u03A9"},
        {"a sample name", "Red", "Probe \u20AC\u4E2D", "Probe \u20AC\u4E2D", "\u4E2D"},
        {"outside the 16-bit plane", "Red", "A\U0001F600B", "A\U0001F600B", "\U0001F600"},
    };
    for (const Case& c : clCases)
    {
        SCOPED_TRACE(c.pmWhat);
        ClearBoxes();
        JobFixture alJob;
        alJob.AddPaperWhite();
        const boost::shared_ptr<Serie> alSerie = alJob.AddSeries(c.pmSeries, 2);
        if (c.pmSample)
        {
            boost::shared_ptr<Sample> alSample;
            // Index 1 is the second sample, so the check has to go beyond the first one of each
            // series. GetSample returns 0 on success.
            ASSERT_EQ(alSerie->GetSample(alSample, 1), 0);
            alSample->SetBezeichnung(String(c.pmSample));
        }
        pmBoxes->Expect(RET_OK);
        EXPECT_FALSE(SaveTWJobToQ27(alJob.amJob));
        EXPECT_EQ(BoxTexts(), std::vector<String>{String("\"") + String(c.pmNamed) + String("\"") + JobText(22)
                                                  + String("\"") + String(c.pmCharacter) + String("\"")});
        EXPECT_TRUE(amProposals.empty()) << "no file window";
        EXPECT_TRUE(Folder().GetCalls().empty());
        THMemoryStream alStream;
        // The conversion refuses the same job when called directly and writes nothing, so the rule
        // does not depend on the transfer's own check.
        EXPECT_FALSE(ConvertV1ToQ27(alJob.amJob, alStream));
        EXPECT_EQ(alStream.length(), 0);
    }

    // Accents, the euro sign and typographic quotes are the code page's own.
    ClearBoxes();
    JobFixture alJob;
    alJob.AddPaperWhite();
    alJob.AddSeries("Gr\u00FCn \u20AC \u201Cneu\u201D", 1);
    TypeName("GREEN");
    ASSERT_TRUE(SaveTWJobToQ27(alJob.amJob));
    EXPECT_TRUE(BoxTexts().empty());
    AuftragId alBack = NewJob();
    ChooseFile("GREEN");
    ASSERT_TRUE(LoadTWJobFromQ27(alBack));
    ASSERT_EQ(alBack.GetAuftrag()->GetNrOfSeries(), 1);
    EXPECT_EQ(alBack.GetAuftrag()->GetSeries()[0]->GetBezeichnung(), String("Gr\u00FCn \u20AC \u201Cneu\u201D"));
}

TEST_F(JobTransferTest, CancellingTheWaitWindow)
{
    TwoSeriesJob alJob;
    // Writing: the file is closed and the user told that it may be partial.
    pmDisplays->amAbortAtUpdate = pmDisplays->amUpdates + 1;
    TypeName("HALF");
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(SaveTWJobToQ27(alJob.amJob));
    EXPECT_EQ(BoxTexts(), std::vector<String>{JobText(20)});
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Info);
    // The cancel takes effect after the first block, which is why the file on the instrument can
    // be incomplete and the user has to be told. Reading leaves nothing behind, so there it ends
    // silently.
    EXPECT_EQ(Calls("write"), 1u);
    EXPECT_EQ(Calls("end"), 1u);

    // Reading: no message, and nothing in the job.
    pmDisplays->amAbortAtUpdate = 0;
    TypeName("WHOLE");
    ASSERT_TRUE(SaveTWJobToQ27(alJob.amJob));
    ClearBoxes();
    pmDisplays->amAbortAtUpdate = pmDisplays->amUpdates + 1;
    AuftragId alBack = NewJob();
    ChooseFile("WHOLE");
    EXPECT_FALSE(LoadTWJobFromQ27(alBack));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(alBack.GetAuftrag()->GetNrOfSeries(), 0);
    // The three closes are the cancelled save, the complete save and the cancelled load.
    EXPECT_EQ(Calls("end"), 3u) << "closed after the cancel";
}

TEST_F(JobTransferTest, InstrumentFaultsWhileReading)
{
    TwoSeriesJob alJob;
    TypeName("GOOD");
    ASSERT_TRUE(SaveTWJobToQ27(alJob.amJob));
    // Each stage of reading gives the same message. A failure on closing counts too: the load is
    // refused even though all the text has already arrived.
    for (SimulatedJobFolder::Operation alFailing : {SimulatedJobFolder::Size, SimulatedJobFolder::AccessStart,
                                                    SimulatedJobFolder::ReadBlock, SimulatedJobFolder::AccessEnd})
    {
        ClearBoxes();
        Folder().FailAt(alFailing);
        ChooseFile("GOOD");
        pmBoxes->Expect(RET_OK);
        AuftragId alBack = NewJob();
        EXPECT_FALSE(LoadTWJobFromQ27(alBack)) << alFailing;
        EXPECT_EQ(BoxTexts(), std::vector<String>{TransferError(4)}) << alFailing;
    }
}

TEST_F(JobTransferTest, BadJobFilesFromTheInstrumentAreRefusedAndItsPaddingIsNot)
{
    JobFixture alJob;
    alJob.AddPaperWhite();
    alJob.AddSeries("S", 2);
    for (const BadJobFile& rlCase : BadJobFiles(alJob.Written()))
    {
        ClearBoxes();
        LogFile::Instance().ClearRecent();
        Folder().PutFile("BAD.JOB", rlCase.amText);
        ChooseFile("BAD");
        AuftragId alBack = NewJob();
        // Zero bytes at the end are the padding of the last block the
        // instrument holds, not a part of the text.
        if (std::string(rlCase.pmWhat) == "padded with NULs")
        {
            // Given straight to ConvertQ27ToV1 the same text is refused, as the round-trip test
            // expects for each bad file. So it is the transfer that strips the zeros before
            // converting. The case is found by its label, and renaming it in BadJobFiles would
            // send it to the checks for refused files.
            EXPECT_TRUE(LoadTWJobFromQ27(alBack));
            EXPECT_EQ(alBack.GetAuftrag()->GetNrOfSeries(), 1);
            EXPECT_TRUE(BoxTexts().empty());
            continue;
        }
        pmBoxes->Expect(RET_OK);
        EXPECT_FALSE(LoadTWJobFromQ27(alBack)) << rlCase.pmWhat;
        EXPECT_EQ(BoxTexts(), std::vector<String>{TransferError(4)}) << rlCase.pmWhat;
        // The user sees only the general reading error; the precise reason goes to the log, so
        // both have to be checked.
        EXPECT_TRUE(Logged(rlCase.pmReason)) << rlCase.pmWhat;
    }
}

TEST_F(JobTransferTest, JobsTheFileCannotHoldAreRefusedByName)
{
    struct Case
    {
        const char* pmWhat;
        ValueFilterType amFilter;
        int amMode;
        int amText;
    };
    const Case alCases[] = {
        {"sphere filter", D8iFilter, CMC, 16},
        {"elliptical tolerance", NoFilter, CIE_dLCH_Elliptical, 19},
        {"maker's Lab tolerance", NoFilter, DEQV, 19},
    };
    for (const Case& rlCase : alCases)
    {
        ClearBoxes();
        JobFixture alJob("D65", rlCase.amFilter);
        alJob.AddSeries("S", 1, rlCase.amMode);
        pmBoxes->Expect(RET_OK);
        EXPECT_FALSE(SaveTWJobToQ27(alJob.amJob)) << rlCase.pmWhat;
        // The message begins with the job's own name in quotes, as the fixture sets it, and not
        // with a file name, because no file has been chosen yet.
        EXPECT_EQ(BoxTexts(), std::vector<String>{String("\"Press 4\"") + JobText(rlCase.amText)}) << rlCase.pmWhat;
    }
    JobFixture alLabOnly;
    alLabOnly.AddSeries("S", 1)->ClearValues();
    // This is the same series that was just cleared, reached through the job. With colour values
    // but no spectrum it is refused with text 9.
    alLabOnly.Body().GetSeries()[0]->SetLab(LABVector());
    ClearBoxes();
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(SaveTWJobToQ27(alLabOnly.amJob));
    EXPECT_EQ(BoxTexts(), std::vector<String>{String("\"Press 4\"") + JobText(9)});
    EXPECT_TRUE(Folder().GetCalls().empty());
}

TEST_F(JobTransferTest, OlderFirmwareConvertsInTheFormerSpace)
{
    // The limit is 3.0: "2.9" counts as 290 and uses the former space, while 3.0 itself already
    // uses the current one.
    const std::pair<const char*, bool> alCases[] = {{"2.9", true}, {"3.0", false}, {"3.12", false}};
    for (auto [plVersion, alFormer] : alCases)
    {
        pmInstrument->SetVersion(plVersion);
        // Without this the Torvel line logged for 2.9 would still be found in the later rounds,
        // which expect none.
        LogFile::Instance().ClearRecent();
        TwoSeriesJob alJob;
        // The dot is removed from the typed name, giving FW29, FW30 and FW312. As these differ, no
        // overwrite question appears.
        TypeName(std::string("FW") + plVersion);
        EXPECT_TRUE(SaveTWJobToQ27(alJob.amJob)) << plVersion;
        EXPECT_EQ(Logged("Device calibration space: Torvel"), alFormer) << plVersion;
    }
}

TEST_F(JobTransferTest, WhatIsImplemented)
{
    EXPECT_TRUE(IsJobUploadImplemented());
    EXPECT_TRUE(IsJobDownloadImplemented());
    // Downloading references is reported as unavailable, so a caller that offers the function
    // should ask this first.
    EXPECT_FALSE(IsReferencesDownloadImplemented());
}
