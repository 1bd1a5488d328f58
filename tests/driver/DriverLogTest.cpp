/*
 * Checks the driver's log file and the error state kept beside it. The log has no object of its
 * own: ConfigureDriverLog sets path, debug mode, profile switch and size cap globally, and
 * Diagnostics holds the last command, reply and times that the lines are built from. Each test
 * therefore starts by setting both, then calls the writing functions and reads the file back as
 * text.
 */
#include "driver/DriverLog.h"
#include "tests/driver/Fifos.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace Kivex;

namespace
{
class DriverLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder "data" does not exist yet; the log makes it with its first line.
        amPath = amDir / "data/durovazu.log";
        ConfigureDriverLog({amPath, false, false, DefaultLogCap(false)});
        // These values are global and would otherwise carry over from the test before.
        Diagnostics::SetLastSent("");
        Diagnostics::SetLastReceived("");
        Diagnostics::SetTimeout(0);
        Diagnostics::SetElapsed(0);
    }
    // Runs before amDir is destroyed, so nothing is logged into a folder that is being removed.
    void TearDown() override { ConfigureDriverLog({}); }
    std::string Log() const { return TempDir::ReadFile(amPath); }

    TempDir amDir;
    std::string amPath;
};

// The part of a log line after the time stamp.
std::string AfterTime(const std::string& rxLine)
{
    // The time stamp changes from run to run; a line without the separator is returned whole, so a
    // malformed one shows up in the comparison.
    auto alAt = rxLine.find(" - ");
    return alAt == std::string::npos ? rxLine : rxLine.substr(alAt + 3);
}
} // namespace

// The limit for the warning lies between the two rows: 2500 of 3000 ms gets it, 2000 of 3000 does
// not. With no reply and no time measured, "xx" stands in place of the elapsed time. A password is
// masked on the side where it travels: in the command for Set, in the reply for Get.
TEST_F(DriverLogTest, LinesOfErrorsAndExchanges)
{
    struct Case
    {
        const char* amName;
        std::string amSent, amReceived;
        uint32_t amElapsed, amTimeout;
        bool amError; // SetDriverError, else LogExchange
        std::string amExpected;
    } clCases[] = {
        {"error before any reply", "MEAS", "", 0, 3000, true,
         "xx/3000 ms **ERROR** Receive: TIMEOUT - SEND:MEAS\r\n"},
        {"error after a reply", "MEAS", "MEAS 0x83", 120, 3000, true,
         "120/3000 ms **ERROR** Receive: TIMEOUT - SEND:MEAS - RECV:MEAS 0x83\r\n"},
        {"83 % of the timeout", "MEAS", "MEAS 0x00", 2500, 3000, false,
         "2500/3000 ms **RESPONSE TIME WARNING** SEND:MEAS - RECV:MEAS 0x00\r\n"},
        {"67 % of the timeout", "MEAS", "MEAS 0x00", 2000, 3000, false,
         "2000/3000 ms - SEND:MEAS - RECV:MEAS 0x00\r\n"},
        {"line breaks removed", "version\r\n", "version 0x00\r\n", 10, 1000, false,
         "10/1000 ms - SEND:version - RECV:version 0x00\r\n"},
        {"password masked", "UserProfile Set Password 4711", "UserProfile 0x00", 10, 1000, false,
         "10/1000 ms - SEND:UserProfile Set Password **** - RECV:UserProfile 0x00\r\n"},
        {"password reply masked", "UserProfile Get Password", "UserProfile 0x00 4711", 10, 1000,
         false, "10/1000 ms - SEND:UserProfile Get Password - RECV:UserProfile 0x00 ****\r\n"},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        // The log appends, so the old file has to go for the comparison with a single line.
        std::remove(amPath.c_str());
        Diagnostics::SetLastSent(rlCase.amSent);
        Diagnostics::SetLastReceived(rlCase.amReceived);
        Diagnostics::SetElapsed(rlCase.amElapsed);
        Diagnostics::SetTimeout(rlCase.amTimeout);
        if (rlCase.amError)
            SetDriverError(20485, "Receive: TIMEOUT");
        else
            LogExchange();
        EXPECT_EQ(AfterTime(Log()), rlCase.amExpected);
    }
}

TEST_F(DriverLogTest, WriteLogEndsEachLineOnce)
{
    // Both spellings must end in one CR LF: it is added to the first line and not doubled on the
    // second.
    WriteLog("one");
    WriteLog("two\r\n");
    std::string alLog = Log();
    EXPECT_NE(alLog.find(" - one\r\n"), std::string::npos);
    EXPECT_NE(alLog.find(" - two\r\n"), std::string::npos);
    EXPECT_EQ(alLog.find("\r\n\r\n"), std::string::npos);
}

TEST_F(DriverLogTest, ErrorStateKeepsTextAfterASuccessfulExchange)
{
    SetDriverError(20487, "Receive: Invalid BCP Packet");
    EXPECT_EQ(DriverErrorCode(), 20487);
    // Clearing the code leaves the text alone, so DriverErrorText by itself does not tell whether
    // an error is pending.
    SetDriverErrorCode(0);
    EXPECT_EQ(DriverErrorCode(), 0);
    EXPECT_EQ(DriverErrorText(), "Receive: Invalid BCP Packet");
}

TEST_F(DriverLogTest, LogIsPrivateToTheUser)
{
    WriteLog("x");
    struct stat alFile{}, alFolder{};
    ASSERT_EQ(::stat(amPath.c_str(), &alFile), 0);
    ASSERT_EQ(::stat((amDir / "data").c_str(), &alFolder), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(alFile.st_mode & 0777, 0600u);
    EXPECT_EQ(alFolder.st_mode & 0777, 0700u);
}

TEST_F(DriverLogTest, CapCutsToTheNewerHalf)
{
    for (bool alDebug : {false, true})
    {
        SCOPED_TRACE(alDebug ? "debug" : "normal");
        std::remove(amPath.c_str());
        int alCap = DefaultLogCap(alDebug);
        ConfigureDriverLog({amPath, alDebug, false, alCap});
        std::string alChunk(999, 'a');
        alChunk += '\n';
        std::size_t alWritten = 0;
        // Fills the log as far as the cap allows: 64 chunks of 1000 bytes are exactly 64000, and
        // reaching the cap does not cut.
        while (alWritten + alChunk.size() <= std::size_t(alCap))
        {
            AppendToLog(alChunk);
            alWritten += alChunk.size();
        }
        EXPECT_EQ(Log().size(), alWritten) << "not cut below the cap";
        AppendToLog("the last line\n");
        std::string alLog = Log();
        // The 14 bytes more make 64014, above the cap, and the file is cut to its last 32000 bytes
        // with the new line at the end.
        EXPECT_EQ(alLog.size(), std::size_t(alCap / 2));
        EXPECT_EQ(alLog.substr(alLog.size() - 14), "the last line\n");
    }
    EXPECT_EQ(DefaultLogCap(false), 64000);
    EXPECT_EQ(DefaultLogCap(true), 2000000);
}

TEST_F(DriverLogTest, ProfileMarksOnlyWithTheSwitch)
{
    // Before the switch is on, a mark must leave no trace in the file.
    ProfileMark("off");
    ConfigureDriverLog({amPath, false, true, 64000});
    // A null mark must be accepted; what it writes is not checked.
    ProfileMark(nullptr);
    ProfileMark("Measure");
    std::string alLog = Log();
    EXPECT_EQ(alLog.find("off"), std::string::npos);
    EXPECT_NE(alLog.find(" - Measure: "), std::string::npos);
}

TEST_F(DriverLogTest, NoPathWritesNothing)
{
    ConfigureDriverLog({});
    WriteLog("nowhere");
    SetDriverError(1, "x");
    EXPECT_FALSE(std::filesystem::exists(amPath));
}

// A log that is no regular file drops the line at once: nothing goes into a
// FIFO, nothing replaces it, and the error is kept all the same.
TEST_F(DriverLogTest, ALogThatIsNoRegularFileDropsTheLineAtOnce)
{
    // No line has been logged yet, so the folder for the FIFO has to be made here.
    std::filesystem::create_directories(amDir / "data");
    struct Case
    {
        const char* pmWhat;
        std::function<void()> amCall;
        bool amAppends; // a trim alone writes nothing
    };
    const Case clCases[] = {
        {"an error", [] { SetDriverError(20504, "FAILED Execute: Invalid Command"); }, true},
        {"a line", [] { WriteLog("a line"); }, true},
        {"a trim", [] { TrimLog(); }, false},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmWhat);
        // Opening a FIFO for writing normally blocks until somebody reads it, which would hang the
        // driver on its own log.
        if (rlCase.amAppends)
        {
            Fifos::UnopenedFifo alFifo(amPath);
            ASSERT_TRUE(alFifo.IsMade());
            EXPECT_TRUE(Fifos::EndsAtOnce(rlCase.amCall, [&] { alFifo.Release(); })) << "a FIFO nobody reads";
            std::filesystem::remove(amPath);
        }
        {
            Fifos::HeldFifo alFifo(amPath);
            ASSERT_TRUE(alFifo.IsOpen());
            EXPECT_TRUE(Fifos::EndsAtOnce(rlCase.amCall, [&] { alFifo.Release(); })) << "a FIFO held open";
            EXPECT_FALSE(alFifo.Unread());
            EXPECT_TRUE(std::filesystem::is_fifo(amPath));
            std::filesystem::remove(amPath);
        }
        // A folder at the path cannot be opened for writing either; it must stay there and stay
        // empty.
        std::filesystem::create_directory(amPath);
        rlCase.amCall();
        EXPECT_TRUE(std::filesystem::is_empty(amPath));
        std::filesystem::remove(amPath);
    }
    // The error comes from the first case; the later lines and trims did not touch it.
    EXPECT_EQ(DriverErrorCode(), 20504);
    // With the path free again, logging resumes without a new configuration.
    WriteLog("a regular file again");
    EXPECT_NE(Log().find("a regular file again"), std::string::npos);
}
