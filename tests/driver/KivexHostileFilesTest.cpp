// libkivex.so against files a user chose that are not what they seem:
// backups that unpack to far more than an instrument holds, entries with
// names and comments beyond the zip limits, local files that never end,
// an abort in the middle of a long upload, and an unload while the driver
// reads or unpacks.

#include "driver/InstrumentBackup.h"
#include "tests/driver/KivexFixture.h"
#include "tests/driver/ZipWriter.h"
#include "tests/support/TestPaths.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Named: the test files may be compiled as one unit.
namespace HostileFiles
{
using SteadyClock = std::chrono::steady_clock;

int64_t MsSince(SteadyClock::time_point axStart)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - axStart).count();
}

// The key of the simulated instrument with the test's fixed text.
std::string BackupKey()
{
    return "KV0042137Kivex2.14TestKey8";
}

// Writes a byte into a FIFO every 20 ms while it lives: a local file that
// never ends and keeps its reader waiting in between.
class SlowFifo
{
public:
    explicit SlowFifo(const std::string& rxPath) : amPath(rxPath)
    {
        ::mkfifo(rxPath.c_str(), 0600);
        // Read and write: the open waits for nobody, and no write fails.
        amFd = ::open(rxPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        amThread = std::thread([this] {
            while (!amStop)
            {
                [[maybe_unused]] const ssize_t alWritten = ::write(amFd, "z", 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~SlowFifo()
    {
        amStop = true;
        amThread.join();
        ::close(amFd);
    }
    bool IsOpen() const { return amFd >= 0; }

private:
    std::string amPath;
    int amFd = -1;
    std::atomic<bool> amStop{false};
    std::thread amThread;
};
} // namespace HostileFiles

class KivexHostileFiles : public KivexFixture
{
protected:
    void SetUp() override
    {
        KivexFixture::SetUp();
        WriteDriverIni(DriverIni() + "[Options]\nBackupKey=TestKey8\n");
        std::filesystem::create_directories(TempRoot());
        const char* plTmp = ::getenv("TMPDIR");
        amHadTmp = plTmp != nullptr;
        amOldTmp = plTmp ? plTmp : "";
        ::setenv("TMPDIR", TempRoot().c_str(), 1);
    }
    void TearDown() override
    {
        if (amHadTmp)
            ::setenv("TMPDIR", amOldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        KivexFixture::TearDown();
    }
    // Where the driver makes its working folders.
    std::string TempRoot() const { return amDir / "tmp"; }
    std::string Execute(const std::string& rxLine) { return Fn<const char*(const char*)>("Execute")(rxLine.c_str()); }
    int Code() { return Call("GetLastErrorCode"); }
    std::string Error() { return Text("GetLastErrorString"); }
    int FilePuts() { return CountStarting("File Put"); }
    // The archive of the entries, scrambled for the simulated instrument.
    // rxPatch changes the archive's bytes before they are scrambled.
    std::string MakeBackup(const std::vector<ZipSpec>& rxEntries, const std::string& rxName = "made",
                           const std::function<void(std::string&)>& rxPatch = {})
    {
        const std::string alZip = amDir / (rxName + ".zip"), alBackup = amDir / (rxName + ".bak");
        EXPECT_TRUE(WriteZip(alZip, rxEntries));
        std::string alBytes = TempDir::ReadFile(alZip);
        if (rxPatch)
            rxPatch(alBytes);
        Kivex::ScrambleBuffer(HostileFiles::BackupKey(), reinterpret_cast<unsigned char*>(alBytes.data()), alBytes.size());
        TempDir::WriteFile(alBackup, alBytes);
        std::filesystem::remove(alZip);
        return alBackup;
    }
    // Bytes written under the driver's temporary folder now.
    std::uintmax_t TempBytes()
    {
        std::uintmax_t alBytes = 0;
        std::error_code alError;
        for (const auto& rlEntry : std::filesystem::recursive_directory_iterator(TempRoot(), alError))
            if (rlEntry.is_regular_file(alError))
                alBytes += rlEntry.file_size(alError);
        return alBytes;
    }
    // A restore's first entry is unpacked (or being so).
    bool Unpacking()
    {
        std::error_code alError;
        for (const auto& rlEntry : std::filesystem::recursive_directory_iterator(TempRoot(), alError))
            if (rlEntry.path().filename() == "restore-1.tmp")
                return true;
        return false;
    }
    // A restore refused as an invalid backup file before anything was sent.
    void ExpectRefusedBeforeSending(const std::string& rxBackup, const std::string& rxWhat,
                                    const std::string& rxError = "FAILED Restore: Invalid backup file")
    {
        amEngine.ClearLog();
        const auto alStart = HostileFiles::SteadyClock::now();
        EXPECT_EQ(Execute("restore " + rxBackup), "") << rxWhat;
        EXPECT_EQ(Code(), 21001) << rxWhat;
        EXPECT_EQ(Error(), rxError) << rxWhat;
        EXPECT_TRUE(Commands().empty()) << rxWhat << ": " << (Commands().empty() ? "" : Commands().front());
        EXPECT_EQ(Count("Access Set Level Factory"), 0) << rxWhat;
        // Long before the change (a gigabyte unpacked and sent), short now
        // even under valgrind.
        EXPECT_LT(HostileFiles::MsSince(alStart), 60000) << rxWhat;
        EXPECT_TRUE(std::filesystem::is_empty(TempRoot())) << rxWhat;
    }

    bool amHadTmp = false;
    std::string amOldTmp;
};

TEST_F(KivexHostileFiles, ARestoreBeyondWhatTheInstrumentHoldsIsRefusedFromTheDirectory)
{
    LoadAndConnect();
    const std::string alGood = SimFiles::PatternBytes("A", 500);
    // One entry that unpacks to 1 GiB from about a megabyte.
    const std::string alBomb = MakeBackup({{"JOBS\\A", alGood}, {"JOBS\\BOMB", {}, 1ull << 30}}, "bomb");
    EXPECT_LT(std::filesystem::file_size(alBomb), 2u << 20);
    ExpectRefusedBeforeSending(alBomb, "1 GiB entry");
    // Just over the largest entry.
    ExpectRefusedBeforeSending(
        MakeBackup({{"LIBS\\ALL", {}, Kivex::RESTORE_MAX_ENTRY_BYTES + 1}}, "entry"), "entry over the bound");
    // Entries each within the bound, together over what the instrument holds.
    const std::uint64_t alThird = Kivex::RESTORE_MAX_ARCHIVE_BYTES / 3 + 1;
    ExpectRefusedBeforeSending(
        MakeBackup({{"LIBS\\L1", {}, alThird}, {"LIBS\\L2", {}, alThird}, {"LIBS\\L3", {}, alThird}}, "total"),
        "archive over the bound");

    // 100,000 entries.
    std::vector<ZipSpec> alMany;
    for (int i = 0; i < 100000; ++i)
        alMany.push_back({"JOBS\\F" + std::to_string(i), "x"});
    ExpectRefusedBeforeSending(MakeBackup(alMany, "many"), "100,000 entries");

    // The backup file itself: a device, a FIFO that never ends, a file larger
    // than any archive of an instrument.
    ExpectRefusedBeforeSending("/dev/zero", "/dev/zero");
    {
        HostileFiles::SlowFifo alFifo(amDir / "fifo");
        ASSERT_TRUE(alFifo.IsOpen());
        ExpectRefusedBeforeSending(amDir / "fifo", "FIFO");
    }
    const std::string alHuge = amDir / "huge.bak";
    TempDir::WriteFile(alHuge, "");
    std::filesystem::resize_file(alHuge, Kivex::RESTORE_MAX_BACKUP_BYTES + 1);
    ExpectRefusedBeforeSending(alHuge, "backup file over the bound");

    // Within every bound: restored.
    amEngine.ClearLog();
    EXPECT_EQ(Execute("restore " + MakeBackup({{"JOBS\\A", alGood}, {"LIBS\\C", alGood}})), "<00>") << Error();
    EXPECT_EQ(amInstrument.Files().Files()["LIBS"]["C"], alGood);
    EXPECT_TRUE(std::filesystem::is_empty(TempRoot()));
}

// Archives whose directory does not say what a backup holds.
TEST_F(KivexHostileFiles, ArchivesThatRestoreOtherThanTheyListAreRefused)
{
    LoadAndConnect();
    const std::string alGood = SimFiles::PatternBytes("A", 500);
    // Little-endian 16-bit fields of the end record and the entries' headers.
    const auto Put16 = [](std::string& rxBytes, std::size_t axAt, unsigned axValue) {
        rxBytes[axAt] = char(axValue & 0xFF);
        rxBytes[axAt + 1] = char(axValue >> 8);
    };
    const auto CountTen = [&](std::string& rxBytes) {
        const std::size_t alEnd = rxBytes.rfind(std::string("PK\x05\x06", 4));
        ASSERT_NE(alEnd, std::string::npos);
        Put16(rxBytes, alEnd + 8, 10);  // entries on this disk
        Put16(rxBytes, alEnd + 10, 10); // entries in all
    };
    // The flag in the local header (at 6) and the directory header (at 8).
    const auto Encrypted = [&](std::string& rxBytes) {
        for (const auto& [alSignature, alOffset] : {std::pair{std::string("PK\x03\x04", 4), 6},
                                                    std::pair{std::string("PK\x01\x02", 4), 8}})
            for (std::size_t alAt = rxBytes.find(alSignature); alAt != std::string::npos;
                 alAt = rxBytes.find(alSignature, alAt + 4))
                rxBytes[alAt + std::size_t(alOffset)] |= 1;
    };
    std::vector<ZipSpec> alMany;
    for (int i = 0; i < 5000; ++i)
        alMany.push_back({"JOBS\\F" + std::to_string(i), "x"});
    ExpectRefusedBeforeSending(MakeBackup(alMany, "counted", CountTen), "10 counted, 5000 held",
                               "FAILED Restore: Wrong number of files in ZIP archive");
    ExpectRefusedBeforeSending(
        MakeBackup({{"JOBS\\", {}, 0, {}, true}, {"LIBS\\", {}, 0, {}, true}}, "folders"), "folders only");
    ExpectRefusedBeforeSending(MakeBackup({{"JOBS\\A", alGood}, {"JOBS\\A", "other"}}, "twice"),
                               "two entries of one name");
    ExpectRefusedBeforeSending(MakeBackup({{"JOBS\\A", alGood}}, "encrypted", Encrypted), "an encrypted entry");

    // The same archives as a backup makes them: restored.
    amEngine.ClearLog();
    EXPECT_EQ(Execute("restore " + MakeBackup({{"JOBS\\", {}, 0, {}, true}, {"JOBS\\A", alGood}, {"LIBS\\A", alGood}})),
              "<00>")
        << Error();
    EXPECT_EQ(amInstrument.Files().Files()["JOBS"]["A"], alGood);
    EXPECT_EQ(amInstrument.Files().Files()["LIBS"]["A"], alGood);
}

TEST_F(KivexHostileFiles, NamesAndCommentsBeyondTheZipLimitsAreRefused)
{
    LoadAndConnect();
    const std::string alGood = SimFiles::PatternBytes("A", 500);
    // "JOBS\" and a file name: 259 bytes in all at most.
    const std::string alLongest(259 - 5, 'N'), alTooLong(260 - 5, 'N');
    ExpectRefusedBeforeSending(MakeBackup({{"JOBS\\A", alGood}, {"JOBS\\" + alTooLong, alGood}}, "name"),
                               "name of 260 bytes");
    ExpectRefusedBeforeSending(MakeBackup({{"JOBS\\A", alGood, 0, std::string(255, 'c')}}, "comment"),
                               "comment of 255 bytes");
    ExpectRefusedBeforeSending(MakeBackup({{"JOBS\\" + std::string(4000, 'N'), alGood}}, "longer"),
                               "name of 4005 bytes");

    amEngine.ClearLog();
    EXPECT_EQ(Execute("restore " + MakeBackup({{"JOBS\\" + alLongest, alGood, 0, std::string(254, 'c')}})), "<00>")
        << Error();
    auto alFiles = amInstrument.Files().Files();
    ASSERT_EQ(alFiles["JOBS"].size(), 1u);
    EXPECT_EQ(alFiles["JOBS"].begin()->first, alLongest);
    EXPECT_EQ(alFiles["JOBS"].begin()->second, alGood);
}

TEST_F(KivexHostileFiles, AbortEndsARestoreBetweenTheChunksOfOneFile)
{
    LoadAndConnect();
    // One file of 250 chunks, each answered after 20 ms: five seconds of
    // upload, longer than Abort waits for the worker.
    const std::string alBig = SimFiles::PatternBytes("BIG", 250 * 8000 - 1);
    const std::string alBackup = MakeBackup({{"JOBS\\BIG", alBig}});
    DelayFilePuts(20);
    amEngine.ClearLog();
    ASSERT_EQ(Execute("start restore " + alBackup), "<00>") << Error();
    ASSERT_TRUE(WaitFor([&] { return FilePuts() >= 5; }));
    EXPECT_EQ(Execute("Abort"), "<00>");
    // The worker has ended when Abort answers.
    EXPECT_EQ(Execute("GetProgress"), "");
    EXPECT_EQ(Code(), 20508);
    EXPECT_EQ(Error(), "User aborted the operation");
    EXPECT_LT(FilePuts(), 250);
    EXPECT_EQ(Count("Access Set Level User"), 1);
    EXPECT_EQ(Count("System Reset"), 0);
    // The session is free again at once.
    EXPECT_EQ(Call("Measure"), 1) << Error();
    EXPECT_TRUE(amInstrument.Files().Files()["JOBS"].empty());
    EXPECT_TRUE(std::filesystem::is_empty(TempRoot()));
}

TEST_F(KivexHostileFiles, FileSetTakesOnlyARegularFileWithinTheBound)
{
    LoadAndConnect();
    struct Case
    {
        std::string amPath, amError;
    };
    const std::string alHuge = amDir / "huge.bin";
    TempDir::WriteFile(alHuge, "");
    std::filesystem::resize_file(alHuge, Kivex::MAX_INSTRUMENT_FILE_BYTES + 1);
    std::filesystem::create_directories(amDir / "folder");
    auto plFifo = std::make_unique<HostileFiles::SlowFifo>(amDir / "fifo");
    ASSERT_TRUE(plFifo->IsOpen());
    for (const Case& rlCase : {Case{"/dev/zero", "FAILED FileSet: Not a file"},
                               Case{amDir / "fifo", "FAILED FileSet: Not a file"},
                               Case{amDir / "folder", "FAILED FileSet: Not a file"},
                               Case{alHuge, "FAILED FileSet: File too large"},
                               Case{amDir / "missing", "FAILED FileSet: fopen"}})
    {
        amEngine.ClearLog();
        std::atomic<bool> alDone{false};
        std::string alReply = "not yet";
        std::thread alCall([&] {
            alReply = Execute("File Set JOBS F " + rlCase.amPath);
            alDone = true;
        });
        // Before the change, /dev/zero was read until memory ran out and the
        // FIFO until its writer closed it: given 5 s, then the writer goes.
        const bool alEnded = WaitFor([&] { return alDone.load(); }, std::chrono::seconds(5));
        EXPECT_TRUE(alEnded) << rlCase.amPath;
        if (!alEnded)
            plFifo.reset();
        alCall.join();
        EXPECT_EQ(alReply, "") << rlCase.amPath;
        EXPECT_EQ(Code(), 20500) << rlCase.amPath;
        EXPECT_EQ(Error(), rlCase.amError) << rlCase.amPath;
        EXPECT_EQ(FilePuts(), 0) << rlCase.amPath;
    }
    // A file of the user's: sent.
    TempDir::WriteFile(amDir / "plain.bin", "plain bytes");
    EXPECT_EQ(Execute("File Set JOBS F " + (amDir / "plain.bin")), "<00>") << Error();
    EXPECT_EQ(amInstrument.Files().Files()["JOBS"]["F"], "plain bytes");
}

TEST_F(KivexHostileFiles, ADisconnectEndsARestoreWhileItUnpacks)
{
    LoadAndConnect();
    // Two entries of 120 MiB: within the bounds, and long enough to unpack
    // that the stop comes in the middle.
    const std::uint64_t alSize = 120ull << 20;
    const std::string alBackup = MakeBackup({{"LIBS\\L1", {}, alSize}, {"LIBS\\L2", {}, alSize}});
    amEngine.ClearLog();
    std::atomic<bool> alDone{false};
    std::string alReply = "not yet";
    std::thread alRestore([&] {
        alReply = Execute("restore " + alBackup);
        alDone = true;
    });
    // Under way: the first entry's file is there.
    const bool alUnpacking = WaitFor([&] { return Unpacking() || alDone.load(); });
    EXPECT_TRUE(alUnpacking);
    EXPECT_FALSE(alDone.load());
    const auto alStart = HostileFiles::SteadyClock::now();
    EXPECT_EQ(Call("Disconnect"), 1);
    alRestore.join();
    EXPECT_LT(HostileFiles::MsSince(alStart), 5000);
    EXPECT_EQ(alReply, "");
    EXPECT_EQ(Code(), 20481);
    EXPECT_EQ(Error(), "FAILED Restore: Not connected");
    EXPECT_EQ(Count("Access Set Level Factory"), 0);
    EXPECT_LT(TempBytes(), alSize);
    EXPECT_TRUE(std::filesystem::is_empty(TempRoot()));
}

// A host that unloads the driver while one of its threads is inside a long
// local-file export: the unload waits for it, and the host ends cleanly.
TEST_F(KivexHostileFiles, UnloadingWhileAnExportReadsOrUnpacksLocalFiles)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    const std::string alCopy = amDir / "driver/libkivex.so";
    const std::string alBackup = MakeBackup({{"LIBS\\L1", {}, 120ull << 20}, {"LIBS\\L2", {}, 120ull << 20}});
    HostileFiles::SlowFifo alFifo(amDir / "fifo");
    ASSERT_TRUE(alFifo.IsOpen());
    ASSERT_EQ(::dlclose(pmLibrary), 0);
    pmLibrary = nullptr;
    struct Case
    {
        std::string amLine;
        bool amUnpacks; // under way once it unpacks, else once connected
    };
    const Case clCases[] = {
        {"File Set JOBS F " + (amDir / "fifo"), false},
        {"File Set JOBS F /dev/zero", false},
        {"restore " + (amDir / "fifo"), false},
        {"restore " + alBackup, true},
    };
    for (const Case& rlCase : clCases)
        for (const char* plEnd : {"exit", "unload"})
        {
            SCOPED_TRACE(rlCase.amLine + " " + plEnd);
            const std::string alOutput = amDir / "host.out";
            const std::string alCommand = "TMPDIR='" + TempRoot() + "' " +
                                          std::string(TestPaths::Of("kivex-exiting-host")) + " " + alCopy +
                                          " execute '" + rlCase.amLine + "' " + plEnd + " >" + alOutput + " 2>&1";
            amEngine.ClearLog();
            FILE* plPipe = ::popen(alCommand.c_str(), "w");
            ASSERT_NE(plPipe, nullptr);
            // The host's thread starts its export once Connect has asked the
            // last of its questions.
            if (rlCase.amUnpacks)
                EXPECT_TRUE(WaitFor([&] { return Unpacking(); }));
            else
                EXPECT_TRUE(WaitFor([&] { return Count("Auditrix Get State") >= 1; }));
            std::fputs("go\n", plPipe);
            const auto alStart = HostileFiles::SteadyClock::now();
            const int alStatus = ::pclose(plPipe);
            EXPECT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0)
                << alStatus << ": " << TempDir::ReadFile(alOutput);
            EXPECT_EQ(TempDir::ReadFile(alOutput), "");
            EXPECT_LT(HostileFiles::MsSince(alStart), 8000);
            EXPECT_TRUE(std::filesystem::is_empty(TempRoot()));
        }
}
