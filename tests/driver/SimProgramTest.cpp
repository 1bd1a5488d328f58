/*
 * Runs the simulator as a separate program and talks to it from outside: framed commands go over a
 * pseudo-terminal or a Unix socket, text lines go over a control socket, and its error output
 * lands in a log file. A test starts a SimProcess in a temporary directory and, where it needs a
 * link, waits for the paths to appear before it uses them. The driver's port class reaches the
 * pseudo-terminal through a settings file that maps COM2 to it. Refused command lines are judged
 * by the exit status 2.
 */
#include "driver/CBluetooth.h"
#include "driver/DriverSettings.h"
#include "tests/platform/util/TempDir.h"
#include "tests/platform/util/WaitFor.h"
#include "tests/support/TestPaths.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimInstrument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
using namespace std::chrono;

bool WaitForPath(const std::string& rxPath)
{
    // Filled by stat but not read: the call's success alone counts, so a file of any type will do.
    struct stat alStat{};
    return WaitFor([&] { return ::stat(rxPath.c_str(), &alStat) == 0; });
}

// Sends one line over a new connection and collects the answer until read reports the simulator's
// close or an error. When no connection can be made the answer is empty, which fails the callers'
// comparisons.
std::string Control(const std::string& rxPath, const std::string& rxLine)
{
    int alFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    // Copy adds no terminator; the zeroed structure and the one byte held back supply it.
    rxPath.copy(alAddress.sun_path, sizeof alAddress.sun_path - 1);
    std::string alAnswer;
    if (::connect(alFd, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) == 0)
    {
        std::string alLine = rxLine + "\n";
        [[maybe_unused]] auto alIgnored = ::write(alFd, alLine.data(), alLine.size());
        char alBuffer[4096];
        ssize_t alRead;
        while ((alRead = ::read(alFd, alBuffer, sizeof alBuffer)) > 0)
            alAnswer.append(alBuffer, std::size_t(alRead));
    }
    ::close(alFd);
    return alAnswer;
}

// kivex-sim as its own process; stopped at the end of the test.
struct SimProcess
{
    // Returns as soon as the child is spawned, so a caller must wait for a path or for the exit
    // before it relies on the program. The argument pointers borrow from rxArgs, which outlives
    // the spawn call.
    SimProcess(const std::vector<std::string>& rxArgs, const std::string& rxLog)
    {
        std::vector<char*> alArgs;
        alArgs.push_back(const_cast<char*>(TestPaths::Of("kivex-sim")));
        for (const auto& rlArg : rxArgs)
            alArgs.push_back(const_cast<char*>(rlArg.c_str()));
        alArgs.push_back(nullptr);
        posix_spawn_file_actions_t alActions;
        posix_spawn_file_actions_init(&alActions);
        // Descriptor 2 is the child's error output. O_TRUNC empties a log that an earlier process
        // left at the same path.
        posix_spawn_file_actions_addopen(&alActions, 2, rxLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::posix_spawn(&amPid, TestPaths::Of("kivex-sim"), &alActions, nullptr, alArgs.data(), environ) != 0)
            amPid = -1;
        posix_spawn_file_actions_destroy(&alActions);
    }
    ~SimProcess()
    {
        // A pid of -1 must not reach kill, where it means every process that may be signalled. The
        // wait after the signal reaps the child and holds the test until it has ended.
        if (amPid > 0)
        {
            ::kill(amPid, SIGTERM);
            ::waitpid(amPid, nullptr, 0);
        }
    }
    // Stays or becomes -1 when there is no child to stop: the start failed, or a test has already
    // waited for the exit and the number may be in use again.
    pid_t amPid = -1;
};
} // namespace

TEST(SimProgramTest, PtyLinkControlAndCommandLog)
{
    // Declared before the simulator and so destroyed after it: the process has ended by the time
    // the directory object goes.
    TempDir alDir;
    std::string alLink = alDir / "tty", alControl = alDir / "ctl", alLog = alDir / "sim.log";
    SimProcess alSim({"--pty", "--link", alLink, "--control", alControl}, alLog);
    ASSERT_GT(alSim.amPid, 0);
    ASSERT_TRUE(WaitForPath(alLink) && WaitForPath(alControl));
    // COM2 leads to the link's path and not to one particular terminal, so the same name still
    // works after the cut below.
    TempDir::WriteFile(alDir / "Kivex.ini", "[Ports]\nCOM2=" + alLink + "\n");
    Kivex::SetDriverSettingsPath(alDir / "Kivex.ini");

    CBluetooth alPort;
    ASSERT_EQ(alPort.OpenPort("COM2"), 1) << alPort.GetErrorString();
    std::string alReply;
    ASSERT_EQ(alPort.Transact("version", alReply, 2000, 0), 1) << alPort.GetErrorString();
    // With position 0, rfind matches at the start only, which makes this a prefix test; the text
    // after 0x00 is left open.
    EXPECT_EQ(alReply.rfind("VERSION 0x00 ", 0), 0u) << alReply;

    // A fault has to be set before the command whose reply it spoils.
    EXPECT_EQ(Control(alControl, "fault badstart"), "ok\n");
    EXPECT_EQ(alPort.Transact("version", alReply, 2000, 0), 0);
    EXPECT_EQ(alPort.GetErrorCode(), 20487);

    // A cut link is renewed behind the same path.
    EXPECT_EQ(Control(alControl, "fault cut"), "ok\n");
    EXPECT_EQ(alPort.Transact("MEAS", alReply, 2000, 0), 0);
    EXPECT_EQ(alPort.GetErrorCode(), 20485);
    alPort.ClosePort();
    // The renewed link may take a moment to appear, so opening is repeated until it succeeds.
    ASSERT_TRUE(WaitFor([&] { return alPort.OpenPort("COM2") == 1; })) << alPort.GetErrorString();
    ASSERT_EQ(alPort.Transact("File Put x|\x01", alReply, 2000, 0), 1) << alPort.GetErrorString();
    alPort.ClosePort();

    // The two commands that failed in the driver are listed too, since the simulator had received
    // them. The single byte 0x01 sent above is shown as the four characters \x01, and the closing
    // ok ends the control answer.
    EXPECT_EQ(Control(alControl, "log"), "version\nversion\nMEAS\nFile Put x|\\x01\nok\n");
    EXPECT_NE(TempDir::ReadFile(alLog).find("kivex-sim: MEAS"), std::string::npos);
    Kivex::SetDriverSettingsPath("");
}

TEST(SimProgramTest, SocketLink)
{
    TempDir alDir;
    std::string alSocket = alDir / "rfcomm";
    SimProcess alSim({"--socket", alSocket}, alDir / "sim.log");
    ASSERT_TRUE(WaitForPath(alSocket));
    int alFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    alSocket.copy(alAddress.sun_path, sizeof alAddress.sun_path - 1);
    // The path appears at bind, a moment before the simulator listens.
    ASSERT_TRUE(WaitFor(
        [&] { return ::connect(alFd, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) == 0; }));
    // The length is explicit because the frame contains zero bytes, at which a plain literal would
    // end: 4 bytes of junk, the start byte, 4 length bytes holding the value 4, "ping" and the end
    // byte make 14. The junk must be skipped and not answered.
    std::string alFrame("junk\x7E\0\0\0\x04" "ping\x7F", 14);
    ASSERT_EQ(::write(alFd, alFrame.data(), alFrame.size()), ssize_t(alFrame.size()));
    // The reply may come in pieces.
    const std::string clExpected("\x7E\0\0\0\x09" "ping 0x00\x7F", 15);
    std::string alReply;
    char alBuffer[64];
    // alRead starts at 1 just to enter the loop, which ends once 15 bytes are there, at the peer's
    // close or on an error.
    for (ssize_t alRead = 1; alReply.size() < clExpected.size() && alRead > 0;)
    {
        alRead = ::read(alFd, alBuffer, sizeof alBuffer);
        // A failed read gives -1, which would become a huge count as std::size_t, so it is raised
        // to 0.
        alReply.append(alBuffer, std::size_t(std::max<ssize_t>(alRead, 0)));
    }
    EXPECT_EQ(alReply, clExpected);
    ::close(alFd);
}

TEST(SimProgramTest, BadArgumentsAreRefused)
{
    // The first element spells out its type because the nested braces give nothing to deduce the
    // list's type from.
    for (std::vector<std::string> alArgs : {std::vector<std::string>{}, {"--pty"}, {"--socket"}, {"--bogus"}})
    {
        TempDir alDir;
        SimProcess alSim(alArgs, alDir / "sim.log");
        int alStatus = 0;
        ASSERT_EQ(::waitpid(alSim.amPid, &alStatus, 0), alSim.amPid);
        // The child is already reaped, so the destructor must not signal or wait for it again.
        alSim.amPid = -1;
        EXPECT_EQ(WEXITSTATUS(alStatus), 2);
    }
}

namespace
{
// The reply to "MEAS Get M0" after the first measurement of a simulator
// seeded with axSeed, as an in-process one answers it.
std::string FirstM0Reply(unsigned axSeed)
{
    // Calls the handler directly, without a process or frames. The first call makes the
    // measurement and its reply is dropped; the order of the two calls must match the one sent
    // over the port, or the replies can't be compared.
    SimEngine alEngine;
    SimInstrument alInstrument(alEngine, axSeed);
    const SimEngine::Handler alMeas = alEngine.GetHandler("MEAS");
    alMeas("MEAS", "", "MEAS");
    return alMeas("MEAS", "Get M0", "MEAS Get M0");
}

// The seed that a simulator started without one printed; empty when none.
std::optional<unsigned> PrintedSeed(const std::string& rxLog)
{
    const std::string clMark = "kivex-sim: seed ";
    const std::size_t alAt = rxLog.find(clMark);
    if (alAt == std::string::npos)
        return std::nullopt;
    // In "kivex-sim: seed 42 x" the mark is 16 characters long, so the number starts 16 after it
    // and ends before the next space, giving "42". With no further space the rest of the log is
    // taken.
    const std::size_t alStart = alAt + clMark.size();
    return SimInstrument::SeedFromText(rxLog.substr(alStart, rxLog.find(' ', alStart) - alStart));
}
} // namespace

TEST(SimProgramTest, TheSeedGivenOrPrintedRepeatsTheMeasurements)
{
    struct Case
    {
        std::vector<std::string> amSeedArgs;
        std::optional<unsigned> amSeed; // none: the one printed
    };
    std::vector<unsigned> alClockSeeds;
    for (const Case& rlCase : {Case{{"--seed", "42"}, 42u}, Case{{}, std::nullopt}, Case{{}, std::nullopt}})
    {
        TempDir alDir;
        const std::string alLink = alDir / "tty", alControl = alDir / "ctl", alLog = alDir / "sim.log";
        std::vector<std::string> alArgs = {"--pty", "--link", alLink, "--control", alControl};
        alArgs.insert(alArgs.end(), rlCase.amSeedArgs.begin(), rlCase.amSeedArgs.end());
        SimProcess alSim(alArgs, alLog);
        ASSERT_GT(alSim.amPid, 0);
        ASSERT_TRUE(WaitForPath(alLink) && WaitForPath(alControl));
        // Read once without a wait, so the test relies on the seed being in the log by the time
        // both paths exist.
        const std::optional<unsigned> alPrinted = PrintedSeed(TempDir::ReadFile(alLog));
        // The 0 is never compared: with neither seed present, the assertion below ends the test
        // first.
        const unsigned alSeed = rlCase.amSeed.value_or(alPrinted.value_or(0));
        if (rlCase.amSeed)
            EXPECT_FALSE(alPrinted) << "a seed given is not one taken from the clock";
        else
        {
            ASSERT_TRUE(alPrinted) << TempDir::ReadFile(alLog);
            alClockSeeds.push_back(*alPrinted);
        }
        TempDir::WriteFile(alDir / "Kivex.ini", "[Ports]\nCOM2=" + alLink + "\n");
        Kivex::SetDriverSettingsPath(alDir / "Kivex.ini");
        CBluetooth alPort;
        ASSERT_EQ(alPort.OpenPort("COM2"), 1) << alPort.GetErrorString();
        // Uses EXPECT because the ASSERT macros return without a value, which a lambda returning a
        // string does not allow.
        const auto FirstM0 = [&] {
            std::string alReply;
            EXPECT_EQ(alPort.Transact("MEAS", alReply, 2000, 0), 1) << alPort.GetErrorString();
            EXPECT_EQ(alPort.Transact("MEAS Get M0", alReply, 2000, 0), 1) << alPort.GetErrorString();
            return alReply;
        };
        EXPECT_EQ(FirstM0(), FirstM0Reply(alSeed));
        // The control line starts the variation again.
        EXPECT_EQ(Control(alControl, "seed 7"), "ok\n");
        EXPECT_EQ(FirstM0(), FirstM0Reply(7));
        alPort.ClosePort();
        Kivex::SetDriverSettingsPath("");
    }
    // Without this, an instrument that ignored its seed would pass the comparisons above.
    EXPECT_NE(FirstM0Reply(42), FirstM0Reply(7));
    ASSERT_EQ(alClockSeeds.size(), 2u);
    EXPECT_NE(alClockSeeds[0], alClockSeeds[1]) << "two starts took the same seed";
}

TEST(SimProgramTest, ASeedThatIsNoNumberIsRefused)
{
    TempDir alDir;
    const std::string alControl = alDir / "ctl";
    // The last value is 2 to the power of 32, one more than a 32-bit unsigned number can hold.
    for (const char* plSeed : {"", "x", "-1", "12a", "4294967296"})
    {
        SimProcess alSim({"--pty", "--link", alDir / "tty", "--seed", plSeed}, alDir / "sim.log");
        int alStatus = 0;
        ASSERT_EQ(::waitpid(alSim.amPid, &alStatus, 0), alSim.amPid) << plSeed;
        alSim.amPid = -1;
        EXPECT_EQ(WEXITSTATUS(alStatus), 2) << plSeed;
    }
    SimProcess alSim({"--pty", "--link", alDir / "tty", "--control", alControl, "--seed", "3"}, alDir / "sim.log");
    ASSERT_TRUE(WaitForPath(alControl));
    for (const char* plLine : {"seed", "seed x", "seed -1", "seed 1 2"})
        EXPECT_EQ(Control(alControl, plLine).rfind("usage: seed", 0), 0u) << plLine;
}
