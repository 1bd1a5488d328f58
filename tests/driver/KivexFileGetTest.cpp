// "File Get" through libkivex.so against an instrument whose chunk counts
// fall without end: with data, Abort ends the backup between two chunks;
// without data, the first such chunk ends it. Abort ends a restore on the
// host's thread alike.

#include "driver/InstrumentBackup.h"
#include "tests/driver/KivexFixture.h"
#include "tests/driver/ZipWriter.h"

#include <atomic>
#include <filesystem>

// Named: the test files may be compiled as one unit.
namespace FileGetChunks
{
int64_t MsSince(std::chrono::steady_clock::time_point axStart)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - axStart).count();
}

// A backup of axFiles files "JOBS\\F<n>" of axBytes each, scrambled for the
// simulated instrument with the test's fixed text.
std::string Backup(const TempDir& rxDir, int axFiles, std::size_t axBytes)
{
    std::vector<ZipSpec> alEntries;
    for (int i = 0; i < axFiles; ++i)
        alEntries.emplace_back("JOBS\\F" + std::to_string(i), SimFiles::PatternBytes("F", axBytes));
    const std::string alZip = rxDir / "restore.zip", alBackup = rxDir / "restore.bak";
    EXPECT_TRUE(WriteZip(alZip, alEntries));
    std::string alBytes = TempDir::ReadFile(alZip);
    Kivex::ScrambleBuffer("KV0042137Kivex2.14TestKey8", reinterpret_cast<unsigned char*>(alBytes.data()),
                          alBytes.size());
    TempDir::WriteFile(alBackup, alBytes);
    return alBackup;
}
} // namespace FileGetChunks

class KivexFileGet : public KivexFixture
{
protected:
    void SetUp() override
    {
        KivexFixture::SetUp();
        amInstrument.Files().AddFile("JOBS", "J1", SimFiles::PatternBytes("J1", 100));
    }
    std::string Execute(const std::string& rxLine) { return Fn<const char*(const char*)>("Execute")(rxLine.c_str()); }
    std::string SendCommand(const std::string& rxCommand)
    {
        return Fn<const char*(const char*, int)>("SendCommand")(rxCommand.c_str(), 3000);
    }
    int Chunks() { return Count("File Get JOBS J1"); }
    // The session answers again, and the instrument is back at the user level.
    void ExpectTheSessionWorks()
    {
        EXPECT_EQ(Call("IsConnected"), 1);
        EXPECT_EQ(SendCommand("SerialNum Get Inst"), "SerialNum 0x00 KV0042137");
        EXPECT_EQ(amInstrument.Files().AccessLevel(), "User");
    }
    // The line run on a host thread of its own and Abort sent from this one
    // once rxSent() has reached axUnderWay; the line then ends within 10 s,
    // or the stop ends it.
    struct AbortedRun
    {
        std::string amReply = "none";
        bool amEnded = false;
        int amLeftService = 0; // "Access Set Level User" sent by the time Abort answered
        int amSentAtAbort = 0, amSentAtEnd = 0;
    };
    AbortedRun RunAndAbort(const std::string& rxLine, const std::function<int()>& rxSent, int axUnderWay)
    {
        AbortedRun alRun;
        std::atomic<bool> alDone{false};
        std::thread alHost([&] {
            alRun.amReply = Execute(rxLine);
            alDone = true;
        });
        EXPECT_TRUE(WaitFor([&] { return rxSent() >= axUnderWay || alDone.load(); }));
        EXPECT_FALSE(alDone.load()) << "it ended before the abort";
        EXPECT_EQ(Execute("Abort"), "<00>");
        alRun.amSentAtAbort = rxSent();
        alRun.amLeftService = Count("Access Set Level User");
        alRun.amEnded = WaitFor([&] { return alDone.load(); }, std::chrono::seconds(10));
        if (!alRun.amEnded)
            Call("Disconnect");
        alHost.join();
        alRun.amSentAtEnd = rxSent();
        return alRun;
    }
    // Ended by the abort, and answered once it had.
    void ExpectEndedByTheAbort(const AbortedRun& rxRun, int axLeftService)
    {
        EXPECT_EQ(rxRun.amLeftService, axLeftService) << "Abort answered before the end";
        EXPECT_TRUE(rxRun.amEnded) << "the work went on after the abort";
        EXPECT_EQ(rxRun.amSentAtEnd, rxRun.amSentAtAbort) << "nothing sent after Abort answered";
        EXPECT_EQ(rxRun.amReply, "");
        EXPECT_EQ(Call("GetLastErrorCode"), 20508);
        EXPECT_EQ(Text("GetLastErrorString"), "User aborted the operation");
    }
};

TEST_F(KivexFileGet, AbortEndsABackupWhoseChunksCountDownForEver)
{
    LoadAndConnect();
    // A million chunks of one byte each: days at the instrument's pace.
    ASSERT_EQ(amEngine.Control("countget 1000000 1"), "ok");
    const std::string alBackup = amDir / "endless.bak";
    ASSERT_EQ(Execute("start backup " + alBackup), "<00>") << Text("GetLastErrorString");
    ASSERT_TRUE(WaitFor([&] { return Chunks() >= 20; }));
    const auto alStart = std::chrono::steady_clock::now();
    EXPECT_EQ(Execute("Abort"), "<00>");
    EXPECT_LT(FileGetChunks::MsSince(alStart), 1000);
    // The worker has ended when Abort answers.
    EXPECT_EQ(Execute("GetProgress"), "");
    EXPECT_EQ(Call("GetLastErrorCode"), 20508);
    EXPECT_EQ(Text("GetLastErrorString"), "User aborted the operation");
    EXPECT_FALSE(std::filesystem::exists(alBackup));
    ExpectTheSessionWorks();
}

TEST_F(KivexFileGet, AChunkWithoutDataBeforeTheLastEndsTheBackup)
{
    LoadAndConnect();
    ASSERT_EQ(amEngine.Control("countget 1000000 0"), "ok");
    const std::string alBackup = amDir / "empty.bak";
    const auto alStart = std::chrono::steady_clock::now();
    EXPECT_EQ(Execute("backup " + alBackup), "");
    EXPECT_LT(FileGetChunks::MsSince(alStart), 1000);
    EXPECT_EQ(Chunks(), 1);
    EXPECT_EQ(Call("GetLastErrorCode"), 20506);
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED FileGet: Empty chunk");
    EXPECT_FALSE(std::filesystem::exists(alBackup));
    ExpectTheSessionWorks();

    // The last chunk may be empty: a file of none, or of whole chunks.
    amEngine.Control("countget 2 0");
    EXPECT_EQ(Execute("backup " + alBackup), "") << "the first chunk is empty and not the last";
    amEngine.Control("countget 0 0");
    EXPECT_EQ(Execute("backup " + alBackup), "<00>") << Text("GetLastErrorString");
}

// A "File Get" or a backup on the host's own thread: Abort from another
// thread ends it between two chunks and answers once it has ended; the
// target stays as it was.
TEST_F(KivexFileGet, AbortEndsAFetchOrBackupOnTheHostsThreadAndLeavesTheTargetAsItWas)
{
    LoadAndConnect();
    struct Case
    {
        const char* amName;
        std::string amLine;    // the target follows
        std::string amBefore;  // the target's bytes before; none when empty
        int amLeftService;     // "Access Set Level User" sent by the time Abort answers
    } clCases[] = {
        {"File Get", "File Get JOBS J1 ", "the file before", 0},
        {"backup", "backup ", "", 1},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        const std::string alTarget = amDir / (std::string(rlCase.amName) + ".out");
        if (!rlCase.amBefore.empty())
            TempDir::WriteFile(alTarget, rlCase.amBefore);
        ASSERT_EQ(amEngine.Control("countget 1000000 1"), "ok");
        amEngine.ClearLog();
        const AbortedRun alRun = RunAndAbort(rlCase.amLine + alTarget, [&] { return Chunks(); }, 20);
        ExpectEndedByTheAbort(alRun, rlCase.amLeftService);
        if (rlCase.amBefore.empty())
            EXPECT_FALSE(std::filesystem::exists(alTarget));
        else
            EXPECT_EQ(TempDir::ReadFile(alTarget), rlCase.amBefore);
        EXPECT_FALSE(std::filesystem::exists(alTarget + ".part"));
        if (!alRun.amEnded)
            return;
        // An abort that came before the next run leaves it alone.
        amEngine.Control("countget 0 0");
        EXPECT_EQ(Execute(rlCase.amLine + alTarget), "<00>") << Text("GetLastErrorString");
        EXPECT_TRUE(std::filesystem::exists(alTarget));
        ExpectTheSessionWorks();
    }
}

// A restore on the host's own thread: Abort from another thread ends it at
// its next chunk or file with 20508, and answers once it has ended; the
// instrument is left at the user level and not reset.
TEST_F(KivexFileGet, AbortEndsARestoreOnTheHostsThreadWithoutAReset)
{
    WriteDriverIni(DriverIni() + "[Options]\nBackupKey=TestKey8\n");
    LoadAndConnect();
    // Seconds of upload in either case.
    DelayFilePuts(100);
    struct Case
    {
        const char* amName;
        int amFiles;
        std::size_t amBytes; // of each
    } clCases[] = {
        {"between the chunks of one file", 1, 20 * 8000 - 1},
        {"between files", 20, 100},
    };
    SimFiles& rlFiles = amInstrument.Files();
    std::string alBackup;
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        alBackup = FileGetChunks::Backup(amDir, rlCase.amFiles, rlCase.amBytes);
        rlFiles.RemoveAll();
        amEngine.ClearLog();
        const AbortedRun alRun = RunAndAbort("restore " + alBackup, [&] { return CountStarting("File Put"); }, 5);
        ExpectEndedByTheAbort(alRun, 1);
        EXPECT_LT(alRun.amSentAtEnd, 20);
        EXPECT_EQ(Count("System Reset"), 0);
        EXPECT_EQ(rlFiles.ResetCount(), 0);
        if (!alRun.amEnded)
            return;
        ExpectTheSessionWorks();
    }
    // An abort that came before the next restore leaves it alone.
    DelayFilePuts(0);
    EXPECT_EQ(Execute("restore " + alBackup), "<00>") << Text("GetLastErrorString");
    EXPECT_EQ(rlFiles.Files()["JOBS"].size(), 20u);
    EXPECT_TRUE(WaitFor([&] { return rlFiles.ResetCount() == 1; }));
}

// A "File Set" on the host's own thread: Abort from another thread ends the
// upload at its next chunk and answers once it has ended.
TEST_F(KivexFileGet, AbortEndsAFileSetOnTheHostsThread)
{
    LoadAndConnect();
    DelayFilePuts(100);
    const std::string alSource = amDir / "big.job";
    TempDir::WriteFile(alSource, SimFiles::PatternBytes("B", 20 * 8000 - 1));
    amEngine.ClearLog();
    const AbortedRun alRun =
        RunAndAbort("File Set JOBS BIG " + alSource, [&] { return CountStarting("File Put JOBS BIG"); }, 3);
    ExpectEndedByTheAbort(alRun, 0);
    EXPECT_LT(alRun.amSentAtEnd, 20);
    if (!alRun.amEnded)
        return;
    ExpectTheSessionWorks();
    // An abort that came before the next upload leaves it alone.
    DelayFilePuts(0);
    EXPECT_EQ(Execute("File Set JOBS BIG " + alSource), "<00>") << Text("GetLastErrorString");
    EXPECT_EQ(CountStarting("File Put JOBS BIG"), alRun.amSentAtEnd + 20);
}
