/*
 * Queues job files in the driver through AddJob, sends them with TransmitJobs to a simulated
 * instrument, and checks the commands that arrive there, the return values and the error codes.
 * Most tests load the driver as a library and look its functions up by name. The later ones call
 * the exported functions directly in the test process, which lets them script Cancel and read the
 * pending queue. The order of the AddJob calls matters: the first file decides whether the batch
 * goes as libraries or as job templates. Recorded command lists serve as the expected result where
 * a whole transfer is compared.
 */
#include "tests/driver/KivexFixture.h"
#include "tests/driver/LibraryText.h"
#include "tests/support/CommaLocale.h"

#include <algorithm>
#include <fstream>

namespace
{
std::string Fixture(const std::string& rxName)
{
    return TestPaths::Fixture("driver/") + rxName;
}

// One command a line.
std::vector<std::string> CommandList(const std::string& rxName)
{
    // A file that can't be opened gives an empty list, because getline fails at once. The
    // comparison in the test then fails if any command was sent.
    std::ifstream alFile(Fixture(rxName));
    std::vector<std::string> alLines;
    for (std::string alLine; std::getline(alFile, alLine);)
        alLines.push_back(alLine);
    return alLines;
}
} // namespace

class KivexJobs : public KivexFixture
{
protected:
    // Gives 1 when the file was queued and 0 when it was refused; the reason is then read through
    // GetLastErrorCode and GetLastErrorString.
    int Add(const std::string& rxPath) { return Fn<int(const char*)>("AddJob")(rxPath.c_str()); }
};

TEST_F(KivexJobs, ALibraryOfThreeStandards)
{
    LoadAndConnect();
    ASSERT_EQ(Add(Fixture("three-standards.qjf")), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    // The whole list is compared, so a missing, extra, reordered or differently formatted command
    // fails the test.
    EXPECT_EQ(Commands(), CommandList("three-standards.commands"));
}

TEST_F(KivexJobs, ALibraryGoesAsTheSameCommandsUnderTheHostsCommaLocale)
{
    // The commands of the file were recorded under "C".
    LocaleScope alHostLocale(CommaLocale::Name());
    // Without this check a host that lacks the locale would run the test with a decimal point and
    // pass without testing anything. The locale is taken before the library loads, so loading and
    // connecting run under it too.
    ASSERT_TRUE(alHostLocale.Taken() && CommaLocale::InForce());
    LoadAndConnect();
    ASSERT_EQ(Add(Fixture("three-standards.qjf")), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Commands(), CommandList("three-standards.commands"));
}

TEST_F(KivexJobs, AJobTemplateWithTwoPatches)
{
    LoadAndConnect();
    ASSERT_EQ(Add(Fixture("template-two-patches.qjf")), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Commands(), CommandList("template-two-patches.commands"));
}

TEST_F(KivexJobs, TolerancesAndALibraryFirst)
{
    LoadAndConnect();
    const std::string alLib = amDir / "tol.qjf";
    // A condition and an illuminant are the maps' own, letter case included:
    // the first two are skipped (the reader writes a type in capitals).
    TempDir::WriteFile(alLib, Library(1, "std0tol0=DE00,D65/10,m0,1,2,3,0.7\nstd0tol1=DE00,d65/10,M0,1,2,3,0.7\n"
                                         "std0tol2=DE00,D65/10,M0,1,2,3,0.8\nstd0tol3=DBOGUS,D65/10,M0,1\n"
                                         "std0tol4=DECMC,D65/10,M2,2,1,1.5\nrefl1=M2,1,2,\nrefl2=X9,1,2,\n"
                                         "colorspace0=density,StatusT,M0,1,2,3,4\n"));
    ASSERT_EQ(Add(alLib), 1) << Text("GetLastErrorString");
    // The order counts: with the template first the batch would be one of jobs and the library
    // would be skipped, as ProgressRunsOverTheBytesOfEveryPendingFile shows.
    ASSERT_EQ(Add(Fixture("template-two-patches.qjf")), 1);
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    const std::vector<std::string> alCommands = Commands();
    // Matches a complete command, not a part of one, and says nothing about its position in the
    // transfer.
    const auto Has = [&](const std::string& rxCommand) {
        return std::find(alCommands.begin(), alCommands.end(), rxCommand) != alCommands.end();
    };
    // The last number of a tolerance line is its limit and those before it are coefficients.
    // std0tol2 ends in 0.8 and goes as number 1, since the two lines before it take no number.
    EXPECT_TRUE(Has("Standard Set Tolerance High 1 0.800000 0 0"));
    EXPECT_TRUE(Has("Standard Set Tolerance illumfilter 1 M0"));
    EXPECT_FALSE(Has("Standard Set Tolerance illumfilter 1 m0"));
    EXPECT_FALSE(Has("Standard Set Tolerance High 1 0.700000 0 0"));
    // There are five coefficient places, and unused ones go as 0: DE00 fills three here, DECMC
    // two.
    EXPECT_TRUE(Has("Standard Set Tolerance coef 1 1.000000 2.000000 3.000000 0 0"));
    // The unknown type takes no number: the CMC tolerance is number 2.
    EXPECT_TRUE(Has("Standard Set Tolerance Type 2 DECMC"));
    EXPECT_TRUE(Has("Standard Set Tolerance High 2 1.500000 0 0"));
    EXPECT_TRUE(Has("Standard Set Tolerance coef 2 2.000000 1.000000 0 0 0"));
    // Number 3 would appear if the DBOGUS line had used up number 2.
    EXPECT_FALSE(Has("Standard Set Tolerance Type 3 DECMC"));
    // Sets M0 and M2 go, the set outside the condition map does not.
    EXPECT_EQ(std::count_if(alCommands.begin(), alCommands.end(),
                            [](const std::string& c) { return c.rfind("Standard Set Refl ", 0) == 0; }),
              2);
    EXPECT_TRUE(Has("Standard Set ColorSpace DensityStatus 1 StatusT"));
    // Colour values go with three decimals, while the tolerance numbers above have six.
    EXPECT_TRUE(Has("Standard Set ColorSpace Data 1 1.000 2.000 3.000 4.000"));
    // The first file is a library: the job template goes as a (empty) library too.
    EXPECT_TRUE(Has("Library Set Size 0"));
    EXPECT_FALSE(Has("Patch Set New"));
}

TEST_F(KivexJobs, AFileReadAfterALargerOneOfTheBatchHoldsOnlyItsOwnStandards)
{
    LoadAndConnect();
    const std::string alLarge = amDir / "large.qjf", alSmall = amDir / "small.qjf";
    TempDir::WriteFile(alLarge, Library(100));
    TempDir::WriteFile(alSmall, Library(3));
    ASSERT_EQ(Add(alLarge), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Add(alSmall), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    const std::vector<std::string> alCommands = Commands();
    // 100 + 3 = 103, one set for each standard. If standards 4 to 100 of the large file were still
    // held while the small one was read, the count would rise towards 200.
    EXPECT_EQ(std::count_if(alCommands.begin(), alCommands.end(),
                            [](const std::string& c) { return c.rfind("Standard Set Refl ", 0) == 0; }),
              103);
}

TEST_F(KivexJobs, TheSynchronisationScreenIsLeftAsItIs)
{
    amEngine.Control("menu SYNC_SCREEN");
    LoadAndConnect();
    ASSERT_EQ(Add(Fixture("three-standards.qjf")), 1);
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    // The transfer neither opens nor closes a menu here, yet the standards are still finalised
    // once.
    EXPECT_EQ(Count("Menu Go Sync"), 0);
    EXPECT_EQ(Count("Menu Close"), 0);
    EXPECT_EQ(Count("Standard Set Finalize"), 1);
}

TEST_F(KivexJobs, AddJobRefusals)
{
    LoadAndConnect();
    auto Code = [&] { return Call("GetLastErrorCode"); };
    EXPECT_EQ(Add((amDir / "missing.qjf")), 0);
    EXPECT_EQ(Code(), 20992);
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED AddJob: Invalid Path - " + (amDir / "missing.qjf"));
    EXPECT_EQ(Add(amDir.Path()), 0); // a folder
    EXPECT_EQ(Code(), 20993);

    struct Case
    {
        const char* pmName;
        std::string amText;
        int amCode;
    };
    // 20997 stands for a file with nothing to send, 20993 for one whose content is refused. The
    // overlong line follows a valid library, so a good beginning does not get a file accepted.
    const std::vector<Case> alCases = {
        {"empty.qjf", "", 20997},
        {"nostd.qjf", "[Header]\ncomment=x\n\n", 20997},
        {"long.qjf", Library(1) + std::string(1000, 'x') + "\n", 20993},
        {"keys.qjf", "[JobTemplate]\nBad Key=1\n", 20993},
        {"bar.qjf", "[JobTemplate]\nName=a|b\n", 20993},
        {"control.qjf", "[JobTemplate]\nName=a\tb\n", 20993},
        {"beforeid.qjf", "[Standards]\ncalstd=QNRA\nstd_id=A\n\n", 20993},
        // A library's values go into commands as the template's do.
        {"blankid.qjf", "[Standards]\nstd_id0=G 0\nstd0=S0\n\n", 20993},
        {"barcal.qjf", Library(1, "calstd0=QN|RA\n"), 20993},
        {"blankcal.qjf", Library(1, "calstd0=QN RA\n"), 20993},
        {"blankspace.qjf", Library(1, "colorspace0=LAB,D50/2 x,M1,50,10,-10\n"), 20993},
        {"barspace.qjf", Library(1, "colorspace0=LAB|Set,D50/2,M1,50,10,-10\n"), 20993},
        {"barnote.qjf", Library(1, "note0=NOTE,a|b\n"), 20993},
        {"blanknotetype.qjf", Library(1, "note0=NO TE,ab\n"), 20993},
    };
    for (const Case& rlCase : alCases)
    {
        TempDir::WriteFile(amDir / rlCase.pmName, rlCase.amText);
        // EXPECT lets the remaining cases run after a failure, and the file name in the message
        // tells which one failed.
        EXPECT_EQ(Add((amDir / rlCase.pmName)), 0) << rlCase.pmName;
        EXPECT_EQ(Code(), rlCase.amCode) << rlCase.pmName;
    }
    TempDir::WriteFile(amDir / "ok.qjf", "[JobTemplate]\nName=Press Check\n");
    // The same file may be queued repeatedly and takes a place each time. All 25 places must still
    // be free here, so this also shows that the refused files above took none.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(Add((amDir / "ok.qjf")), 1) << i;
    EXPECT_EQ(Add((amDir / "ok.qjf")), 0);
    EXPECT_EQ(Code(), 20993);
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED AddJob: Too many files");
    // Nothing half-read was sent.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KivexJobs, RepliesWithoutANumber)
{
    LoadAndConnect();
    amEngine.Control("patchcount many");
    ASSERT_EQ(Add(Fixture("template-two-patches.qjf")), 1);
    // The transfer stops before the first patch when the count is no number, but the menu is still
    // closed.
    EXPECT_EQ(Call("TransmitJobs"), 0);
    EXPECT_EQ(Count("Patch Set New"), 0);
    EXPECT_EQ(Count("Menu Close"), 1);
    EXPECT_EQ(Call("GetLastErrorCode"), 20506);

    amEngine.Control("summarize standards: lots");
    // Unlike the patch count, an unreadable number of standards does not make ClearJobs fail.
    EXPECT_EQ(Call("ClearJobs"), 1);
}

// In-process session with the scripted double in place of the progress dialog.
#include "driver/CInstrument.h"
#include "driver/DriverLog.h"
#include "tests/driver/InProcessSession.h"
#include "driver/KivexExports.h"
#include "driver/MainApp.h"
#include "platform/mfc/DriverUi.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

// Running in the test's own process gives access to the dialog double and to the instrument
// object, which the tests through the loaded library do not use.
class KivexJobsInProcess : public InProcess<KivexJobs>
{
protected:
    // Returns the whole log, earlier calls included, so a check needs a text that no earlier step
    // can have written.
    std::string Log() { return TempDir::ReadFile(amDir / "debug.log"); }
    // The file added, then sent with Cancel after axUpdates dialog updates.
    void SendCancelled(const std::string& rxPath, int axUpdates, const char* pxError)
    {
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_EQ(::AddJob(rxPath.c_str()), 1) << ::GetLastErrorString();
        pmUi->amCancelAfter = axUpdates;
        // Cleared after AddJob, so that the counts in the calling test cover this transfer alone.
        amEngine.ClearLog();
        EXPECT_EQ(::TransmitJobs(), 0);
        EXPECT_EQ(::GetLastErrorCode(), 20508);
        EXPECT_STREQ(::GetLastErrorString(), pxError);
    }
};

// The driver's folders are fixed once per process: one test runs the session in-process.
TEST_F(KivexJobsInProcess, CancelAtTheSecondOf200StandardsAndClearJobsTimeouts)
{
    std::string alLib = amDir / "big.qjf";
    TempDir::WriteFile(alLib, Library(200));
    // Updates: the dialog, the library's title, standard 1; Cancel shows from the fourth.
    SendCancelled(alLib, 2, "User aborted the operation");
    // Standard 1 is complete when Cancel is seen and standard 2 is not stored. What was begun is
    // finalised once, then the library is cleared.
    EXPECT_EQ(Count("Standard Store 1"), 1);
    EXPECT_EQ(Count("Standard Store 2"), 0);
    EXPECT_EQ(Count("Standard Set Finalize"), 1);
    EXPECT_EQ(Count("Library Clear Lib"), 1);
    EXPECT_NE(Log().find("/6000 ms - SEND:Library Clear Lib"), std::string::npos) << Log();
    EXPECT_EQ(Kivex::TheInstrument().PendingFileCount(), 0);

    // ClearJobs waits 10 ms per standard on the instrument, at least 3000 ms.
    alLib = amDir / "lib.qjf";
    TempDir::WriteFile(alLib, Library(2));
    ASSERT_EQ(::AddJob(alLib.c_str()), 1);
    // 500 standards at 10 ms make 5000 ms; the 2 jobs add nothing.
    amEngine.Control("summarize jobs: 2 standards: 500");
    EXPECT_EQ(::ClearJobs(), 1);
    EXPECT_EQ(Kivex::TheInstrument().PendingFileCount(), 0);
    EXPECT_NE(Log().find("/5000 ms - SEND:Library Clear ALL"), std::string::npos) << Log();
    // 100 standards would give 1000 ms, so the minimum of 3000 ms applies.
    amEngine.Control("summarize standards: 100");
    EXPECT_EQ(::ClearJobs(), 1);
    EXPECT_NE(Log().find("/3000 ms - SEND:Library Clear ALL"), std::string::npos) << Log();
}

// The dialog's range is every pending file's bytes, the libraries' among jobs too.
TEST_F(KivexJobsInProcess, ProgressRunsOverTheBytesOfEveryPendingFile)
{
    const std::string alTemplate = Fixture("template-two-patches.qjf");
    // The template goes first to make this a batch of jobs. The libraries added below are then
    // skipped, but their bytes still count in the total.
    ASSERT_EQ(::AddJob(alTemplate.c_str()), 1) << ::GetLastErrorString();
    std::uintmax_t alTotal = std::filesystem::file_size(alTemplate);
    for (int i = 1; i <= 3; ++i)
    {
        const std::string alLib = amDir / ("lib" + std::to_string(i) + ".qjf");
        TempDir::WriteFile(alLib, Library(i));
        ASSERT_EQ(::AddJob(alLib.c_str()), 1) << ::GetLastErrorString();
        alTotal += std::filesystem::file_size(alLib);
    }
    ASSERT_EQ(::TransmitJobs(), 1) << ::GetLastErrorString();
    const std::string alRange = "/" + std::to_string(alTotal);
    ASSERT_FALSE(pmUi->amCalls.empty());
    const std::string& rlFirst = pmUi->amCalls.front();
    // With a total of 900 the first call must end in "|0/900"; the 2 covers the bar and the zero.
    EXPECT_EQ(rlFirst.substr(rlFirst.size() - alRange.size() - 2), "|0" + alRange) << rlFirst;
    // The template's lines move it up to the template's own size.
    const std::string alLast = "|" + std::to_string(std::filesystem::file_size(alTemplate)) + alRange;
    EXPECT_TRUE(std::any_of(pmUi->amCalls.begin(), pmUi->amCalls.end(), [&](const std::string& rxCall) {
        // The size is compared first because the subtraction is unsigned and would wrap for a
        // shorter text.
        return rxCall.size() > alLast.size() && rxCall.compare(rxCall.size() - alLast.size(), alLast.size(), alLast) == 0;
    })) << pmUi->amCalls.back();
    EXPECT_EQ(Count("Library Set New"), 0) << "libraries among jobs are skipped";
}

// Cancel during a large job template: its open patch is finalised, the
// template cleared and the menu closed; the error is the abort's.
TEST_F(KivexJobsInProcess, CancelDuringALargeTemplateClearsIt)
{
    std::string alText = "[JobTemplate]\nName=Large\nMode=Strict\n";
    for (int i = 0; i < 200; ++i)
        alText += "[Patch]\nName=P" + std::to_string(i) + "\nCalStd=QNRA\n";
    const std::string alPath = amDir / "large.qjf";
    TempDir::WriteFile(alPath, alText);
    // Twenty updates let some patches through before Cancel. The abort text differs from the one
    // for a library by the word "the", and both are compared exactly.
    SendCancelled(alPath, 20, "User aborted operation");
    EXPECT_EQ(Count("JobTemplate Clear Large"), 2) << "once at the start, once after Cancel";
    EXPECT_EQ(Commands().back(), "Menu Close");
    const std::vector<std::string> alSent = Commands();
    // Ends the test if fewer than three commands were sent, since the index size() - 3 would wrap
    // below.
    ASSERT_GE(alSent.size(), 3u);
    EXPECT_EQ(alSent[alSent.size() - 3], "Patch Set Finalize");
    EXPECT_EQ(alSent[alSent.size() - 2], "JobTemplate Clear Large");
    // Together with the next line this shows that Cancel struck midway: at least one patch was
    // begun, but not all 200.
    EXPECT_GT(Count("Patch Set New"), 0);
    EXPECT_LT(Count("Patch Set New"), 200);
    EXPECT_EQ(Kivex::TheInstrument().PendingFileCount(), 0);
}
