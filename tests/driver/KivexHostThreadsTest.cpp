// libkivex.so under a demanding host: several host threads at once, an
// unload or exit while work runs, an instrument that answers late or asks
// for absurd busy delays.

#include "tests/driver/KivexFixture.h"
#include "tests/driver/LibraryText.h"
#include "tests/support/TestPaths.h"

#include <atomic>
#include <cstdio>
#include <sys/wait.h>

namespace
{
using SteadyClock = std::chrono::steady_clock;

int64_t MsSince(SteadyClock::time_point axStart)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - axStart).count();
}
} // namespace

class KivexHost : public KivexFixture
{
protected:
    std::string SendCommand(const std::string& rxCommand, int axTimeoutMs = 3000)
    {
        return Fn<const char*(const char*, int)>("SendCommand")(rxCommand.c_str(), axTimeoutMs);
    }
    std::string Execute(const std::string& rxLine) { return Fn<const char*(const char*)>("Execute")(rxLine.c_str()); }
    int AddJob(const std::string& rxPath) { return Fn<int(const char*)>("AddJob")(rxPath.c_str()); }
};

TEST_F(KivexHost, FourThreadsEachGetTheirOwnReplies)
{
    LoadAndConnect();
    auto plMeasure = Fn<int()>("Measure");
    auto plCalStatus = Fn<int()>("GetCalStatus");
    auto plExecute = Fn<const char*(const char*)>("Execute");
    auto plSend = Fn<const char*(const char*, int)>("SendCommand");
    std::atomic<bool> alStop{false};
    std::atomic<int> alWrong{0}, alCalls{0};
    std::mutex alMutex;
    std::vector<std::string> alSeen;
    const auto Wrong = [&](const std::string& rxWhat) {
        ++alWrong;
        std::lock_guard alLock(alMutex);
        if (alSeen.size() < 10)
            alSeen.push_back(rxWhat);
    };
    // Each text reply names its caller and call, so that a reply read from
    // another thread's buffer, or freed under the reader, shows.
    amEngine.SetHandler("Echo", [](const std::string&, const std::string& rxArgs, const std::string&) {
        return "Echo 0x00 " + rxArgs;
    });
    // A reply stays valid until the same thread calls the same export again,
    // whatever the other threads call meanwhile.
    const auto Texts = [&](const char* pxTag) {
        for (int i = 0; !alStop; ++i, ++alCalls)
        {
            const std::string alWord = pxTag + std::to_string(i);
            const char* plExecuted = plExecute(("Echo " + alWord).c_str());
            const char* plSent = plSend(("Echo " + alWord).c_str(), 3000);
            plCalStatus(); // an exchange: time for the others to answer
            if (std::string(plExecuted) != alWord)
                Wrong(pxTag + (": Execute " + std::string(plExecuted)));
            if (std::string(plSent) != "Echo 0x00 " + alWord)
                Wrong(pxTag + (": SendCommand " + std::string(plSent)));
        }
    };
    std::vector<std::thread> alThreads;
    alThreads.emplace_back([&] {
        for (; !alStop; ++alCalls)
            if (plMeasure() != 1)
                Wrong("Measure");
    });
    alThreads.emplace_back([&] {
        for (; !alStop; ++alCalls)
            if (plCalStatus() != 0)
                Wrong("GetCalStatus");
    });
    alThreads.emplace_back([&] { Texts("A"); });
    alThreads.emplace_back([&] { Texts("B"); });
    std::this_thread::sleep_for(std::chrono::seconds(10));
    alStop = true;
    for (std::thread& rlThread : alThreads)
        rlThread.join();
    EXPECT_GT(alCalls.load(), 40);
    EXPECT_EQ(alWrong.load(), 0) << (alSeen.empty() ? "" : alSeen.front());
}

TEST_F(KivexHost, AFileAddedDuringATransferGoesWithTheNext)
{
    LoadAndConnect();
    const std::string alBig = amDir / "big.qjf";
    TempDir::WriteFile(alBig, Library(150));
    ASSERT_EQ(AddJob(alBig), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Execute("start transmitlibraries"), "<00>") << Text("GetLastErrorString");
    ASSERT_TRUE(WaitFor([&] { return Count("Standard Store 1") >= 1; }));
    // Each added file grows the list the transfer would walk.
    int alAdded = 0;
    for (int i = 0; i < 20 && Execute("GetProgress") != "100.00"; ++i)
    {
        const std::string alSmall = amDir / ("small" + std::to_string(i) + ".qjf");
        std::string alText = Library(1);
        alText.replace(alText.find("comment=Lib"), 11, "comment=Late" + std::to_string(i));
        TempDir::WriteFile(alSmall, alText);
        alAdded += AddJob(alSmall);
    }
    ASSERT_GT(alAdded, 0);
    ASSERT_TRUE(WaitFor([&] { return Execute("GetProgress") == "100.00"; })) << Text("GetLastErrorString");
    EXPECT_EQ(Count("Library Set Name Late0"), 0);
    ASSERT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    for (int i = 0; i < alAdded; ++i)
        EXPECT_EQ(Count("Library Set Name Late" + std::to_string(i)), 1) << i;
    EXPECT_EQ(Count("Library Set Name Lib"), 1);
}

TEST_F(KivexHost, AHugeBusyDelayEndsWithinTheCap)
{
    LoadAndConnect();
    amEngine.SetBusy("MEAS", 2000000000, 500, 1);
    const auto alStart = SteadyClock::now();
    EXPECT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    // One wait of at most 2 s, then the next done? query answers.
    EXPECT_LT(MsSince(alStart), 2000 + 8000);
    EXPECT_EQ(Count("MEAS done?"), 2);
}

TEST_F(KivexHost, DisconnectEndsABusyMeasureAtOnce)
{
    LoadAndConnect();
    amEngine.SetBusy("MEAS", 2000000000, 300000, 1000000);
    std::atomic<int> alMeasured{-1};
    std::thread alMeasure([&] { alMeasured = Call("Measure"); });
    ASSERT_TRUE(WaitFor([&] { return Count("MEAS") >= 1; }));
    const auto alStart = SteadyClock::now();
    EXPECT_EQ(Call("Disconnect"), 1);
    EXPECT_TRUE(WaitFor([&] { return alMeasured != -1; }));
    EXPECT_LT(MsSince(alStart), 5000);
    alMeasure.join();
    EXPECT_EQ(alMeasured.load(), 0);
    // The stop ends a sleep (20481) or the wait for a done? reply (20484).
    const int alCode = Call("GetLastErrorCode");
    EXPECT_TRUE(alCode == 20481 || alCode == 20484) << alCode;
    EXPECT_EQ(Call("IsConnected"), 0);
    amEngine.SetBusy("MEAS", 0, 0, 0);
    EXPECT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
}

TEST_F(KivexHost, ALateReplyIsDroppedBeforeTheNextConnect)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    // The reply to the first "version" comes after its 2 s timeout and the
    // port's reopening (which flushes what came before), while the next
    // Connect waits for the reply to its own "version".
    amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::SLOW, 3300, "version"));
    EXPECT_EQ(Call("Connect"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20485);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(SendCommand("SerialNum Get Inst"), "SerialNum 0x00 KV0042137");
    EXPECT_EQ(SendCommand("Instrument Get Aperture"), "Instrument 0x00 4");
}

TEST_F(KivexHost, ACommandRefusedBeforeSendingKeepsTheSession)
{
    LoadAndConnect();
    EXPECT_EQ(SendCommand(std::string(9595, 'x')), "");
    EXPECT_EQ(Call("GetLastErrorCode"), 20486);
    EXPECT_EQ(Text("GetLastErrorString"), "SendPacket: Packet too long");
    EXPECT_EQ(Call("IsConnected"), 1);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(SendCommand("ping"), "ping 0x00");
}

TEST_F(KivexHost, TheLargestCommandWorksOrIsRefusedAndTheSessionStays)
{
    LoadAndConnect();
    amEngine.SetHandler("Echo", [](const std::string&, const std::string& rxArgs, const std::string&) {
        return "Echo 0x00 " + rxArgs;
    });
    amEngine.SetReply("File", "File 0x00");
    const std::string alPut = "File Put JOBS BIG 0 |";
    struct Case
    {
        std::string amCommand;
        std::string amReply; // empty: refused with 20486
    };
    // A word or an echo of this length makes a reply too long for the frame.
    const Case clCases[] = {
        {std::string(9594, 'x'), ""},
        {"Echo " + std::string(9589, 'y'), ""},
        {alPut + std::string(9594 - alPut.size(), 'D'), "File 0x00"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amCommand.substr(0, 12));
        ASSERT_EQ(rlCase.amCommand.size(), 9594u);
        EXPECT_EQ(SendCommand(rlCase.amCommand, 5000), rlCase.amReply);
        if (rlCase.amReply.empty())
        {
            EXPECT_EQ(Call("GetLastErrorCode"), 20486);
            EXPECT_EQ(Text("GetLastErrorString"), "Receive: Packet too long");
        }
        EXPECT_EQ(Call("IsConnected"), 1);
        EXPECT_EQ(SendCommand("Echo next"), "Echo 0x00 next");
    }
}

TEST_F(KivexHost, AReplyRepeatedRightAfterItFailsTheExchangeAndAnswersNothingElse)
{
    LoadAndConnect();
    auto plSpectral = Fn<float(int, int)>("GetSpectralData");
    auto plMeasure = Fn<int()>("Measure");
    // A copy with the reply in one read, or apart from it within the window,
    // fails the exchange; a host stalled past the window meets the copy one
    // exchange later, and that one fails. Which exchange fails depends on
    // the host's timing; that none answers with another's reply does not.
    auto alFailedAsSurplus = [&]() {
        EXPECT_EQ(Call("GetLastErrorCode"), 20487);
        EXPECT_EQ(Text("GetLastErrorString"), "Receive: Surplus packet");
        EXPECT_EQ(Call("IsConnected"), 1);
    };
    auto alMeasureUntilDone = [&]() {
        for (int alTry = 0; alTry < 3; ++alTry)
        {
            if (plMeasure() == 1)
                return true;
            alFailedAsSurplus();
        }
        return false;
    };
    auto alSendUntilAnswered = [&](const std::string& rxCommand, const std::string& rxOwn) {
        for (int alTry = 0; alTry < 3; ++alTry)
        {
            const std::string alGot = SendCommand(rxCommand);
            if (!alGot.empty())
                return alGot == rxOwn ? testing::AssertionSuccess() : testing::AssertionFailure() << alGot;
            alFailedAsSurplus();
        }
        return testing::AssertionFailure() << "no answer";
    };
    for (unsigned alDelayMs : {0u, 1u, 3u})
    {
        SCOPED_TRACE(alDelayMs);
        // The M2 reply again would be taken for M3's.
        amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::REPEAT, alDelayMs, "Meas Get M2"));
        if (plMeasure() != 1)
            alFailedAsSurplus();
        ASSERT_TRUE(alMeasureUntilDone()) << Text("GetLastErrorString");
        for (int i = 0; i < 31; ++i)
            EXPECT_FLOAT_EQ(plSpectral(2, i), amInstrument.Value(2, i)) << i;

        amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::REPEAT, alDelayMs, "SerialNum"));
        EXPECT_TRUE(alSendUntilAnswered("SerialNum Get Inst", "SerialNum 0x00 KV0042137"));
        EXPECT_TRUE(alSendUntilAnswered("Instrument Get Aperture", "Instrument 0x00 4"));
    }
}

// A host process that ends while work runs in the driver, by exit() or
// after dlclose: it must end cleanly.
TEST_F(KivexHost, EndingTheHostWhileWorkRuns)
{
    // A backup to restore, and files long enough to keep both going.
    for (int i = 0; i < 40; ++i)
        amInstrument.Files().AddFile("JOBS", "J" + std::to_string(i), SimFiles::PatternBytes("J", 20000));
    LoadAndConnect();
    const std::string alBackup = amDir / "host.bak";
    ASSERT_EQ(Execute("backup " + alBackup), "<00>") << Text("GetLastErrorString");
    ASSERT_EQ(Call("Disconnect"), 1);
    ASSERT_EQ(::dlclose(pmLibrary), 0);
    pmLibrary = nullptr;
    const std::string alCopy = amDir / "driver/libkivex.so";

    struct Case
    {
        const char* pmMode;
        std::string amArgument;
        const char* pmUnderWay; // the command that shows the work runs
    };
    const Case clCases[] = {
        {"backup", (amDir / "again.bak"), "File Get JOBS J2 !"},
        {"restore", alBackup, "File Put JOBS J2"},
        {"measure", "-", "MEAS done?"},
    };
    for (const Case& rlCase : clCases)
        for (const char* plEnd : {"exit", "unload"})
        {
            SCOPED_TRACE(std::string(rlCase.pmMode) + " " + plEnd);
            amEngine.ClearLog();
            amEngine.SetBusy("MEAS", rlCase.pmMode == std::string("measure") ? 1000 : 0, 300000,
                             rlCase.pmMode == std::string("measure") ? 1000000 : 0);
            const std::string alOutput = amDir / "host.out";
            const std::string alCommand = std::string(TestPaths::Of("kivex-exiting-host")) + " " + alCopy + " " +
                                          rlCase.pmMode + " " + rlCase.amArgument + " " + plEnd + " >" + alOutput +
                                          " 2>&1";
            FILE* plPipe = ::popen(alCommand.c_str(), "w");
            ASSERT_NE(plPipe, nullptr);
            const bool alUnderWay = WaitFor(
                [&] {
                    for (const std::string& rlLine : amEngine.CommandLog())
                        if (rlLine.rfind(rlCase.pmUnderWay, 0) == 0)
                            return true;
                    return false;
                });
            std::fputs("go\n", plPipe);
            const auto alStart = SteadyClock::now();
            const int alStatus = ::pclose(plPipe);
            EXPECT_TRUE(alUnderWay);
            EXPECT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0)
                << alStatus << ": " << TempDir::ReadFile(alOutput);
            EXPECT_EQ(TempDir::ReadFile(alOutput), "");
            EXPECT_LT(MsSince(alStart), 15000);
        }
}
