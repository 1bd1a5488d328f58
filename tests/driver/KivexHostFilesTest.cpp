// libkivex.so and the files it writes: links planted where it writes,
// folders it may not write to, the modes of its log, settings and data
// folder, and how often it reads its settings.

#include "tests/driver/KivexFixture.h"
#include "tools/kivex-sim/SimFiles.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
unsigned ModeOf(const std::string& rxPath)
{
    struct stat alStat{};
    return ::lstat(rxPath.c_str(), &alStat) == 0 ? unsigned(alStat.st_mode & 07777) : 0u;
}

bool IsLink(const std::string& rxPath)
{
    struct stat alStat{};
    return ::lstat(rxPath.c_str(), &alStat) == 0 && S_ISLNK(alStat.st_mode);
}

// Sets the umask for its lifetime.
struct UmaskGuard
{
    explicit UmaskGuard(mode_t axMask) : amOld(::umask(axMask)) {}
    ~UmaskGuard() { ::umask(amOld); }
    mode_t amOld;
};
} // namespace

class KivexHostFiles : public KivexFixture
{
protected:
    std::string DataFolder() const { return amDir / "xdg/Pellucor"; }
    std::string LogPath() const { return DataFolder() + "/durovazu.log"; }
    std::string Execute(const std::string& rxLine) { return Fn<const char*(const char*)>("Execute")(rxLine.c_str()); }
    std::string SendCommand(const std::string& rxLine)
    {
        return Fn<const char*(const char*, int)>("SendCommand")(rxLine.c_str(), 3000);
    }
    // An error that the driver logs.
    void LogAnError() { EXPECT_EQ(Fn<int(const char*)>("AddJob")((amDir / "none.qjf").c_str()), 0); }
    void MakeVictim(const std::string& rxPath)
    {
        TempDir::WriteFile(rxPath, "keep");
        ASSERT_EQ(::chmod(rxPath.c_str(), 0640), 0);
    }
};

TEST_F(KivexHostFiles, TheLogFollowsNoLinkAndKeepsTheModeOfALogItDidNotMake)
{
    const std::string alVictim = amDir / "victim";
    MakeVictim(alVictim);
    ASSERT_EQ(::symlink(alVictim.c_str(), LogPath().c_str()), 0);
    ASSERT_TRUE(Load()) << ::dlerror();
    LogAnError();
    EXPECT_EQ(TempDir::ReadFile(alVictim), "keep");
    EXPECT_EQ(ModeOf(alVictim), 0640u);
    EXPECT_TRUE(IsLink(LogPath()));

    // A log of the user's own is appended to with its mode as it is.
    ASSERT_EQ(::unlink(LogPath().c_str()), 0);
    MakeVictim(LogPath());
    LogAnError();
    EXPECT_EQ(TempDir::ReadFile(LogPath()).rfind("keep", 0), 0u);
    EXPECT_GT(TempDir::ReadFile(LogPath()).size(), 4u);
    EXPECT_EQ(ModeOf(LogPath()), 0640u);
}

TEST_F(KivexHostFiles, FileGetReplacesItsTargetWholeOrNotAtAll)
{
    const std::string alBytes = SimFiles::PatternBytes("B", 20000);
    amInstrument.Files().AddFile("JOBS", "BIG", alBytes);
    LoadAndConnect();

    // A link at the target is neither written through nor replaced.
    const std::string alVictim = amDir / "victim", alLink = amDir / "link";
    MakeVictim(alVictim);
    ASSERT_EQ(::symlink(alVictim.c_str(), alLink.c_str()), 0);
    EXPECT_EQ(Execute("File Get JOBS BIG " + alLink), "");
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED FileGet: Not a file - " + alLink);
    EXPECT_EQ(TempDir::ReadFile(alVictim), "keep");
    EXPECT_TRUE(IsLink(alLink));

    // A transfer cut in the middle leaves the old file whole and no part.
    const std::string alOld = amDir / "old";
    TempDir::WriteFile(alOld, "old contents");
    amEngine.SetHandler("File", [&, alCalls = 0](const std::string&, const std::string& rxArgs,
                                                 const std::string&) mutable -> std::string {
        if (++alCalls == 1)
            return "File 0x00 3|abc"; // the first, with "!": a count of chunks
        if (alCalls == 2)
            return "File 0x00 2|" + alBytes.substr(0, 8000);
        return "File 0x00 " + rxArgs; // no count: the transfer fails
    });
    EXPECT_EQ(Execute("File Get JOBS BIG " + alOld), "");
    EXPECT_NE(Call("GetLastErrorCode"), 0);
    EXPECT_EQ(TempDir::ReadFile(alOld), "old contents");
    EXPECT_FALSE(std::filesystem::exists(alOld + ".part"));
}

TEST_F(KivexHostFiles, FailuresToStoreAreReported)
{
    // A settings file with a line the driver will not rewrite (a read-only
    // folder would do too, but not for root).
    WriteDriverIni("[Options]\nConnection=COM7\nnot a setting\n[Ports]\nCOM7=" + (amDir / "tty") + "\n");
    LoadAndConnect();
    const std::string alBefore = DriverIni();
    EXPECT_EQ(Fn<int(const char*)>("SetConfiguration")("C0.M1.T0.B1.N0"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20500);
    EXPECT_EQ(DriverIni(), alBefore);
    EXPECT_EQ(Count("Param Set VolumeLevel 1"), 0) << "nothing is changed on the instrument";

    // "screen png" with no temporary folder to write to.
    amInstrument.SetScreen(40, 30, 600);
    const char* plTmp = ::getenv("TMPDIR");
    const std::string alTmp = plTmp ? plTmp : "";
    ::setenv("TMPDIR", (amDir / "missing").c_str(), 1);
    const std::string alPng = SendCommand("screen png");
    const int alCode = Call("GetLastErrorCode");
    if (plTmp)
        ::setenv("TMPDIR", alTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(alPng, "");
    EXPECT_EQ(alCode, 21002);
}

TEST_F(KivexHostFiles, TheSettingsAreTheUsersAloneAndADataFolderThatWasThereKeepsItsMode)
{
    // A mode the user chose for the default folder stays.
    UmaskGuard alMask(0);
    ASSERT_EQ(::chmod(DataFolder().c_str(), 0755), 0);
    LoadAndConnect();
    EXPECT_EQ(Fn<int(const char*)>("SetConfiguration")("C0.M1.T0.B1.N0"), 1) << Text("GetLastErrorString");
    EXPECT_NE(DriverIni().find("C0.M1.T0.B1.N0"), std::string::npos);
    EXPECT_EQ(ModeOf(DriverIniPath()), 0600u);
    EXPECT_EQ(ModeOf(DataFolder()), 0755u);
}

TEST_F(KivexHostFiles, OnlyADataFolderTheDriverMadeIsMadePrivate)
{
    UmaskGuard alMask(0);
    // The shared driver set's folder, named by Durovazu.ini, for
    // everybody with the sticky bit.
    const std::string alShared = amDir / "shared";
    std::filesystem::create_directories(alShared);
    ASSERT_EQ(::chmod(alShared.c_str(), 01777), 0);
    std::filesystem::create_directories(amDir / "driver");
    TempDir::WriteFile(amDir / "driver/Durovazu.ini",
                       "[Drivers]\nAvailable=Kivex\n[Data]\nPath=" + alShared + "\n");
    ASSERT_TRUE(Load()) << ::dlerror();
    EXPECT_EQ(Call("GetLastErrorCode"), 0);
    LogAnError();
    EXPECT_TRUE(std::filesystem::exists(alShared + "/durovazu.log"));
    EXPECT_EQ(ModeOf(alShared), 01777u);
    ASSERT_EQ(::dlclose(pmLibrary), 0);
    pmLibrary = nullptr;

    // A folder it makes: for the user alone, whatever the umask.
    const std::string alMade = amDir / "made";
    TempDir::WriteFile(amDir / "driver/Durovazu.ini", "[Drivers]\nAvailable=Kivex\n[Data]\nPath=" + alMade + "\n");
    std::filesystem::remove(amDir / "driver/libkivex.so");
    ASSERT_TRUE(Load()) << ::dlerror();
    EXPECT_EQ(Call("GetLastErrorCode"), 0);
    EXPECT_EQ(ModeOf(alMade), 0700u);
}

TEST_F(KivexHostFiles, TheSettingsAreReadAgainOnlyWhenTheyChange)
{
    LoadAndConnect();
    const int alWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(alWatch, 0);
    ASSERT_GE(::inotify_add_watch(alWatch, DriverIniPath().c_str(), IN_OPEN), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    EXPECT_FALSE(Text("GetConfiguration").empty());
    char alEvents[4096];
    EXPECT_LE(::read(alWatch, alEvents, sizeof alEvents), 0) << "Kivex.ini was opened";
    ::close(alWatch);

    // Changed from outside: read again.
    WriteDriverIni("[Options]\nConnection=COM7\nConfig=C0.M3.T0.B2.N0\n[Ports]\nCOM7=" + (amDir / "tty") + "\n");
    EXPECT_EQ(Text("GetConfiguration"), "C0.M3.T0.B2.N0");
}
