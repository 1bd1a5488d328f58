// The driver in-process: the text-command worker (a backup started with
// "start", its progress, and what other callers get meanwhile), and how long
// one Measure waits for a busy instrument on a fast clock.

#include "driver/CInstrument.h"
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/KivexExports.h"
#include "driver/MainApp.h"
#include "platform/base/NumberText.h"
#include "platform/mfc/DriverUi.h"
#include "tests/driver/InProcessSession.h"
#include "tests/driver/KivexFixture.h"
#include "tests/driver/LibraryText.h"
#include "tests/platform/mfc/FastClock.h"

#include <boost/make_shared.hpp>

#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
// Holds the instrument's answers to a command word from the first one on,
// until opened: a worker stays busy however the threads are scheduled.
class HeldCommand
{
public:
    HeldCommand(SimEngine& rxEngine, const std::string& rxWord)
        : amEngine(rxEngine), amWord(rxWord), amBefore(rxEngine.GetHandler(rxWord)), pmGate(std::make_shared<Gate>())
    {
        rxEngine.SetHandler(rxWord, [plGate = pmGate, alBefore = amBefore](const std::string& rxCommand,
                                                                           const std::string& rxArgs,
                                                                           const std::string& rxPayload) {
            std::unique_lock alLock(plGate->amMutex);
            plGate->amReached = true;
            plGate->amChanged.notify_all();
            plGate->amChanged.wait(alLock, [&] { return plGate->amOpen; });
            alLock.unlock();
            return alBefore(rxCommand, rxArgs, rxPayload);
        });
    }
    ~HeldCommand()
    {
        Open();
        amEngine.SetHandler(amWord, amBefore);
    }
    // Whether a command of the word reached the instrument.
    bool WaitReached()
    {
        std::unique_lock alLock(pmGate->amMutex);
        return pmGate->amChanged.wait_for(alLock, std::chrono::seconds(60), [&] { return pmGate->amReached; });
    }
    void Open()
    {
        std::lock_guard alLock(pmGate->amMutex);
        pmGate->amOpen = true;
        pmGate->amChanged.notify_all();
    }

private:
    struct Gate
    {
        std::mutex amMutex;
        std::condition_variable amChanged;
        bool amReached = false;
        bool amOpen = false;
    };
    SimEngine& amEngine;
    const std::string amWord;
    const SimEngine::Handler amBefore;
    const std::shared_ptr<Gate> pmGate;
};
std::string Upper(std::string axText)
{
    for (char& c : axText)
        c = char(std::toupper((unsigned char)c));
    return axText;
}

// Scheduling on a loaded machine, in clock milliseconds.
constexpr uint64_t SLACK_MS = 30000;
} // namespace

class KivexWorker : public KivexFixture
{
protected:
    void SetUp() override
    {
        KivexFixture::SetUp();
        ASSERT_TRUE(amSession.Start(DriverIniPath(), amDir / "debug.log")) << ::GetLastErrorString();
    }
    void TearDown() override
    {
        amSession.Stop();
        KivexFixture::TearDown();
    }
    std::string Exec(const std::string& rxLine) { return ::Execute(rxLine.c_str()); }
    // Measures, expecting the busy wait to end the measurement; the clock's
    // time it took.
    uint64_t FailingMeasure()
    {
        const uint64_t alStart = Clock::Get().NowMs();
        EXPECT_EQ(::Measure(), 0);
        const uint64_t alTaken = Clock::Get().NowMs() - alStart;
        EXPECT_EQ(::GetLastErrorCode(), 20485) << ::GetLastErrorString();
        EXPECT_EQ(::Connect(), 1) << ::GetLastErrorString();
        return alTaken;
    }

    InProcessSession amSession;
};

TEST_F(KivexWorker, StartBackupProgressAndOtherCallers)
{
    for (int i = 0; i < 60; ++i)
        amInstrument.Files().AddFile("JOBS", "J" + std::to_string(i), SimFiles::PatternBytes("J", 20000));
    // The worker waits 10 s of the clock for the lock that "start" still
    // holds: at a tenth of real time a stalled host still fits.
    FastClockGuard alClock(10);
    const std::string alBackup = amDir / "worker.bak";
    {
        // The backup's first file command waits at the instrument meanwhile.
        HeldCommand alFiles(amEngine, "File");
        ASSERT_EQ(Exec("start backup " + alBackup), "<00>") << ::GetLastErrorString();
        ASSERT_TRUE(alFiles.WaitReached());

        // Meanwhile: a keyword waits 250 ms of the clock, an export its 10 s.
        const uint64_t alStart = Clock::Get().NowMs();
        EXPECT_EQ(Exec("measure"), "");
        EXPECT_GE(Clock::Get().NowMs() - alStart, 250u);
        EXPECT_EQ(::GetLastErrorCode(), 20510);
        EXPECT_STREQ(::GetLastErrorString(), "FAILED Execute: Operation in Progress");
        EXPECT_EQ(::Measure(), 0);
        EXPECT_EQ(::GetLastErrorCode(), 20510);
    }

    std::vector<double> alSeen;
    const auto alDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < alDeadline)
    {
        const std::string alProgress = Exec("GetProgress");
        ASSERT_FALSE(alProgress.empty());
        // The driver's text is the same under every locale.
        alSeen.push_back(NumberText::ToFloat(alProgress).value());
        if (alSeen.back() >= 100.0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(alSeen.empty());
    EXPECT_EQ(Exec("GetProgress"), "100.00");
    EXPECT_TRUE(std::is_sorted(alSeen.begin(), alSeen.end()));
    EXPECT_EQ(alSeen.back(), 100.0);
    alSeen.pop_back();
    ASSERT_FALSE(alSeen.empty());
    EXPECT_GE(alSeen.front(), 0.0);
    EXPECT_LE(alSeen.back(), 99.99);
    EXPECT_TRUE(std::filesystem::exists(alBackup));

    // An abort ends the next run with 20508 and no progress.
    ASSERT_EQ(Exec("start backup " + alBackup + "2"), "<00>");
    EXPECT_EQ(Exec("Abort"), "<00>");
    // Abort waits 2 s of the fast clock at most; the worker ends at its next file.
    EXPECT_TRUE(WaitFor([&] { return !Kivex::TheInstrument().WorkerRunning(); }));
    EXPECT_EQ(Exec("GetProgress"), "");
    EXPECT_EQ(::GetLastErrorCode(), 20508);
    EXPECT_FALSE(std::filesystem::exists(alBackup + "2"));
}

// Abort while the worker sends a library: it ends before the next
// standard, finalises the open one and clears the library it was writing.
TEST_F(KivexWorker, AbortEndsALibraryTransferBeforeItsNextStandard)
{
    const std::string alLibrary = amDir / "lib.qjf";
    TempDir::WriteFile(alLibrary, Library(200));
    ASSERT_EQ(::AddJob(alLibrary.c_str()), 1) << ::GetLastErrorString();
    std::string alAbortReply;
    {
        // The first standard's first command waits at the instrument until
        // the abort has been asked for.
        HeldCommand alStandards(amEngine, "Standard");
        ASSERT_EQ(Exec("start transmitlibraries"), "<00>") << ::GetLastErrorString();
        ASSERT_TRUE(alStandards.WaitReached());
        std::thread alAbort([&] { alAbortReply = Exec("Abort"); });
        EXPECT_TRUE(WaitFor([] { return Kivex::TheInstrument().AbortRequested(); }));
        alStandards.Open();
        alAbort.join();
    }
    EXPECT_EQ(alAbortReply, "<00>");
    EXPECT_TRUE(WaitFor([] { return !Kivex::TheInstrument().WorkerRunning(); }));
    EXPECT_EQ(Exec("GetProgress"), "");
    EXPECT_EQ(::GetLastErrorCode(), 20508);
    EXPECT_STREQ(::GetLastErrorString(), "User aborted the operation");
    EXPECT_EQ(CountStarting("Standard Store"), 1);
    // The first standard stored, then the open one finalised and the library cleared.
    const std::vector<std::string> alSent = Commands();
    const auto plStored = std::find(alSent.begin(), alSent.end(), "Standard Store 1");
    ASSERT_GE(std::distance(plStored, alSent.end()), 3);
    EXPECT_EQ(*(plStored + 1), "Standard Set Finalize");
    EXPECT_EQ(*(plStored + 2), "Library Clear Lib");
    const std::string alLog = TempDir::ReadFile(amDir / "debug.log");
    EXPECT_NE(alLog.find("/6000 ms - SEND:Library Clear Lib"), std::string::npos) << alLog;
    EXPECT_EQ(Kivex::TheInstrument().PendingFileCount(), 0);
}

TEST_F(KivexWorker, LibraryClearWaitsByTheLibrarysStandards)
{
    amEngine.SetReply("Standard", "Standard 0x00 200");
    EXPECT_EQ(Exec("Library Clear Lib"), "<00>") << ::GetLastErrorString();
    const std::string alLog = TempDir::ReadFile(amDir / "debug.log");
    EXPECT_NE(alLog.find("/6000 ms - SEND:Library Clear Lib"), std::string::npos) << alLog;
    amEngine.SetReply("Standard", "Standard 0x00 20");
    EXPECT_EQ(Exec("Library Clear Lib"), "<00>");
    EXPECT_NE(TempDir::ReadFile(amDir / "debug.log").find("/3000 ms - SEND:Library Clear Lib"), std::string::npos);
    EXPECT_EQ(Exec("Library Clear All"), "<00>");
    EXPECT_EQ(Count("Library Clear ALL"), 1);
}

TEST_F(KivexWorker, PasswordsStayOutOfTheLogAndTheBugGroupWaitsForTheReset)
{
    EXPECT_EQ(Exec("UserProfile Set Name Night"), "<00>");
    EXPECT_EQ(Exec("UserProfile Set Password 8642"), "<00>");
    EXPECT_EQ(Exec("UserProfile Store"), "<00>");
    EXPECT_EQ(Exec("UserProfile Get Password"), "8642");
    const std::string alLog = TempDir::ReadFile(amDir / "debug.log");
    EXPECT_EQ(alLog.find("8642"), std::string::npos) << alLog;
    EXPECT_NE(alLog.find("UserProfile Set Password"), std::string::npos) << alLog;

    auto plUi = boost::make_shared<ScriptedDriverUi>();
    DriverUi::Install(plUi);
    // The reconnect tries for 30 s of the clock while the simulator makes
    // its new terminal: at a tenth of real time a stalled host still fits.
    FastClockGuard alClock(10);
    const std::string alReport = Exec("test bug");
    DriverUi::Install({});
    EXPECT_EQ(amInstrument.Files().ResetCount(), 1);
    EXPECT_EQ(amPty.CutCount(), 1u);
    EXPECT_EQ(::IsConnected(), 1);
    EXPECT_EQ(Count("Sample Get DensityStatus 1"), 1) << alReport;
    EXPECT_EQ(Count("Sample Clear All"), 1);
    ASSERT_EQ(plUi->amCalls.size(), 1u);
    EXPECT_EQ(plUi->amCalls[0], "box Kivex: Run Job and Measure Paper - Then click 'OK'");
}

// Cancel in the progress dialog ends a backup or a restore on the caller's
// thread with failure and sets no code of its own: the caller reads the one
// the last instrument command left, 0 after a successful one.
TEST_F(KivexWorker, CancelInTheProgressDialogAndAFailedStart)
{
    for (int i = 0; i < 5; ++i)
        amInstrument.Files().AddFile("JOBS", "J" + std::to_string(i), "abc");
    const std::string alWhole = amDir / "whole.bak";
    ASSERT_EQ(Exec("backup " + alWhole), "<00>") << ::GetLastErrorString();
    struct Case
    {
        std::string pmLine;
        const char* pmTitle;
        const char* pmFirst; // the file command of J0, sent before the Cancel
        const char* pmLast;  // that of J4, never sent
    };
    const Case clCases[] = {
        {"backup " + (amDir / "cancelled.bak"), "Retrieving instrument data", "File Get JOBS J0 !", "File Get JOBS J4"},
        {"restore " + alWhole, "Restoring instrument data", "File Put JOBS J0 0 !", "File Put JOBS J4"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmLine);
        auto plUi = boost::make_shared<ScriptedDriverUi>();
        // Cancel at the dialog's third update.
        plUi->amCancelAfter = 2;
        DriverUi::Install(plUi);
        amEngine.ClearLog();
        EXPECT_EQ(Exec(rlCase.pmLine), "");
        DriverUi::Install({});
        EXPECT_EQ(::GetLastErrorCode(), 0) << ::GetLastErrorString();
        ASSERT_FALSE(plUi->amCalls.empty());
        EXPECT_NE(plUi->amCalls.front().find(rlCase.pmTitle), std::string::npos) << plUi->amCalls.front();
        EXPECT_EQ(CountStarting(rlCase.pmFirst), 1);
        EXPECT_EQ(CountStarting(rlCase.pmLast), 0);
        EXPECT_EQ(Count("Access Set Level User"), 1);
        EXPECT_EQ(Count("System Reset"), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(amDir / "cancelled.bak"));

    // The library download is not offered: the worker ends at once.
    ASSERT_EQ(Exec("start getlibrary Lib " + (amDir / "lib.qjf")), "<00>");
    EXPECT_TRUE(WaitFor([&] { return !Kivex::TheInstrument().WorkerRunning(); }));
    EXPECT_EQ(Exec("GetProgress"), "");
    EXPECT_EQ(::GetLastErrorCode(), 20504);
}

TEST_F(KivexWorker, OneMeasureWaitsAtMostItsFirstEstimateAndAMinute)
{
    // A hundred times real time: the bounds below leave 0.3 s of real slack.
    FastClockGuard alClock(100);
    {
        // "MEAS" is busy for 55 s of its 0.5 s estimate, then the first read
        // of the measurement is busy for good with an estimate of its own.
        const SimEngine::Handler alBefore = amEngine.GetHandler("MEAS");
        uint64_t alMeasStart = 0;
        int alPhase = 0;
        amEngine.SetHandler("MEAS", [&](const std::string& rxWord, const std::string& rxArgs,
                                        const std::string& rxPayload) -> std::string {
            const uint64_t alNow = Clock::Get().NowMs();
            const std::string alArgs = Upper(rxArgs);
            if (alArgs.empty())
            {
                alPhase = 1;
                alMeasStart = alNow;
                return "MEAS 0x05 0 500";
            }
            if (alArgs == "DONE?" && alPhase == 1)
            {
                if (alNow - alMeasStart < 55000)
                    return "MEAS 0x05";
                alPhase = 2;
                return alBefore(rxWord, "", rxPayload);
            }
            if (alArgs == "GET ILLUMFILTER")
            {
                alPhase = 3;
                return "Meas 0x05 0 20000";
            }
            if (alArgs == "DONE?" && alPhase == 3)
                return "Meas 0x05";
            return alBefore(rxWord, rxArgs, rxPayload);
        });
        const uint64_t alTaken = FailingMeasure();
        EXPECT_EQ(alPhase, 3);
        EXPECT_GE(alTaken, 500u + 60000u);
        EXPECT_LT(alTaken, 500u + 60000u + SLACK_MS);
        amEngine.SetHandler("MEAS", alBefore);
    }
    // Busy for good: the estimate and a minute; an absurd estimate counts as five minutes.
    for (int alEstimate : {500, 2000000000})
    {
        SCOPED_TRACE(alEstimate);
        amEngine.SetBusy("MEAS", 0, alEstimate, 1000000000);
        const uint64_t alBound = uint64_t(std::min(alEstimate, 300000)) + 60000;
        const uint64_t alTaken = FailingMeasure();
        EXPECT_GE(alTaken, alBound);
        EXPECT_LT(alTaken, alBound + SLACK_MS);
    }
    // An instrument busy for less than that is waited for.
    amEngine.SetBusy("MEAS", 0, 500, 0);
    EXPECT_EQ(::Measure(), 1) << ::GetLastErrorString();
}
