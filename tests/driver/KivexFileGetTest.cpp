// "File Get" through libkivex.so against an instrument whose chunk counts
// fall without end: with data, Abort ends the backup between two chunks;
// without data, the first such chunk ends it.

#include "tests/driver/KivexFixture.h"

#include <atomic>
#include <filesystem>

// Named: the test files may be compiled as one unit.
namespace FileGetChunks
{
int64_t MsSince(std::chrono::steady_clock::time_point axStart)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - axStart).count();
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
        std::atomic<bool> alDone{false};
        std::string alReply = "none";
        std::thread alFetch([&] {
            alReply = Execute(rlCase.amLine + alTarget);
            alDone = true;
        });
        ASSERT_TRUE(WaitFor([&] { return Chunks() >= 20; }));
        EXPECT_EQ(Execute("Abort"), "<00>");
        const int alChunks = Chunks();
        EXPECT_EQ(Count("Access Set Level User"), rlCase.amLeftService) << "Abort answered before the end";
        const bool alEnded = WaitFor([&] { return alDone.load(); }, std::chrono::seconds(5));
        EXPECT_TRUE(alEnded) << "the work went on after the abort";
        if (!alEnded)
            Call("Disconnect"); // the stop ends it
        alFetch.join();
        EXPECT_EQ(Chunks(), alChunks) << "no chunk asked for after Abort answered";
        EXPECT_EQ(alReply, "");
        EXPECT_EQ(Call("GetLastErrorCode"), 20508);
        EXPECT_EQ(Text("GetLastErrorString"), "User aborted the operation");
        if (rlCase.amBefore.empty())
            EXPECT_FALSE(std::filesystem::exists(alTarget));
        else
            EXPECT_EQ(TempDir::ReadFile(alTarget), rlCase.amBefore);
        EXPECT_FALSE(std::filesystem::exists(alTarget + ".part"));
        if (!alEnded)
            return;
        // An abort that came before the next run leaves it alone.
        amEngine.Control("countget 0 0");
        EXPECT_EQ(Execute(rlCase.amLine + alTarget), "<00>") << Text("GetLastErrorString");
        EXPECT_TRUE(std::filesystem::exists(alTarget));
        ExpectTheSessionWorks();
    }
}
