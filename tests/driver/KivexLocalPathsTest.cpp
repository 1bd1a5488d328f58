// libkivex.so given local paths that name no regular file: a FIFO that a
// writer holds open, a socket, a link to a file elsewhere, a folder. Every
// command that reads or writes one ends at once with its own code, leaves
// the node as it was, and the session goes on.

#include "driver/LocalFiles.h"
#include "tests/driver/Fifos.h"
#include "tests/driver/KivexFixture.h"

#include <atomic>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace LocalPaths
{
// What a node is: kept to see it was neither replaced nor changed.
struct NodeState
{
    mode_t amMode = 0;
    ino_t amInode = 0;
    bool operator==(const NodeState& rxOther) const
    {
        return amMode == rxOther.amMode && amInode == rxOther.amInode;
    }
};

NodeState StateOf(const std::string& rxPath)
{
    struct stat alStat{};
    if (::lstat(rxPath.c_str(), &alStat) != 0)
        return {};
    return {alStat.st_mode, alStat.st_ino};
}

using Fifos::HeldFifo;

bool MakeSocket(const std::string& rxPath, int& rxFd)
{
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    if (rxPath.size() >= sizeof alAddress.sun_path)
        return false;
    rxPath.copy(alAddress.sun_path, rxPath.size());
    rxFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return rxFd >= 0 && ::bind(rxFd, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) == 0 &&
           ::listen(rxFd, 1) == 0;
}
} // namespace LocalPaths

class KivexLocalPaths : public KivexFixture
{
protected:
    void SetUp() override
    {
        KivexFixture::SetUp();
        std::filesystem::create_directories(amDir / "nodes/folder");
        pmFifo = std::make_unique<LocalPaths::HeldFifo>(Node("fifo"));
        ASSERT_TRUE(pmFifo->IsOpen());
        ASSERT_TRUE(LocalPaths::MakeSocket(Node("socket"), amSocket));
        // A link to a file outside the folder the paths are given in: a
        // profile of zeros, which is none.
        TempDir::WriteFile(amOutside / "zeros.pro", std::string(2000, '\0'));
        std::filesystem::create_symlink(amOutside / "zeros.pro", Node("link"));
        for (const char* plName : {"fifo", "socket", "link", "folder"})
            amStates[plName] = LocalPaths::StateOf(Node(plName));
    }
    void TearDown() override
    {
        pmFifo.reset();
        if (amSocket >= 0)
            ::close(amSocket);
        KivexFixture::TearDown();
    }
    std::string Node(const std::string& rxName) const { return amDir / ("nodes/" + rxName); }
    std::string Execute(const std::string& rxLine) { return Fn<const char*(const char*)>("Execute")(rxLine.c_str()); }
    int Code() { return Call("GetLastErrorCode"); }
    std::string Error() { return Text("GetLastErrorString"); }
    // The call ends at once; on a hang the FIFOs' writers go so that it ends.
    bool EndsAtOnce(const std::function<void()>& rxCall, LocalPaths::HeldFifo* pxFifo = nullptr)
    {
        return Fifos::EndsAtOnce(rxCall, [&] {
            for (LocalPaths::HeldFifo* plFifo : {pmFifo.get(), pxFifo})
                if (plFifo)
                    plFifo->Release();
        });
    }
    void ExpectNodesUnchanged(const std::string& rxWhat)
    {
        for (const auto& [alName, alState] : amStates)
            EXPECT_TRUE(LocalPaths::StateOf(Node(alName)) == alState) << rxWhat << ": " << alName;
        EXPECT_EQ(TempDir::ReadFile(amOutside / "zeros.pro"), std::string(2000, '\0')) << rxWhat;
        for (const char* plName : {"fifo", "socket", "link", "folder"})
            EXPECT_FALSE(std::filesystem::exists(Node(std::string(plName) + ".part"))) << rxWhat;
    }

    TempDir amOutside;
    std::unique_ptr<LocalPaths::HeldFifo> pmFifo;
    int amSocket = -1;
    std::map<std::string, LocalPaths::NodeState> amStates;
};

TEST_F(KivexLocalPaths, CommandsOnPathsThatNameNoRegularFileFailAtOnce)
{
    LoadAndConnect();
    amInstrument.Files().AddFile("JOBS", "A", "instrument bytes");
    struct Case
    {
        std::string amLine; // "%" stands for the node's path
        const char* pmNode;
        int amCode;
        std::string amError; // likewise
        const char* pmNotSent; // the first command that would have gone out
    };
    const std::string alNotAFile = "Not a file - %";
    std::vector<Case> alCases;
    for (const char* plNode : {"fifo", "socket", "link", "folder"})
    {
        // Written: not even a link to a regular file is replaced.
        alCases.push_back({"File Get JOBS A %", plNode, 20500, "FAILED FileGet: " + alNotAFile, "File Get"});
        alCases.push_back({"backup %", plNode, 21003, "FAILED Backup: " + alNotAFile, "Access Set Level"});
        // Read: a link is followed, here to a profile of zeros.
        alCases.push_back({"storeprofile %", plNode, 20503,
                           plNode == std::string("link") ? "FAILED StoreProfile: Invaid Profile"
                                                         : "FAILED StoreProfile: " + alNotAFile,
                           "Auditrix"});
    }
    for (const char* plNode : {"fifo", "socket", "folder"})
        alCases.push_back({"AddJob %", plNode, 20993, "FAILED AddJob: " + alNotAFile, "Menu"});
    // No file may be made beside the target: its part file's name is too long.
    static const std::string agLongName(252, 'n');
    alCases.push_back({"File Get JOBS A %", agLongName.c_str(), 20500, "FAILED FileGet: fopen - %", "File Get"});
    // Sparse: larger than a library of every reference, without the bytes.
    TempDir::WriteFile(Node("huge.qjf"), "[JobTemplate]\nName=Huge\n");
    std::filesystem::resize_file(Node("huge.qjf"), Kivex::LocalBound(Kivex::LocalKind::JOB_FILE) + 1);
    alCases.push_back({"AddJob %", "huge.qjf", 20993, "FAILED AddJob: File too large - %", "Menu"});
    const auto Fill = [](std::string axText, const std::string& rxPath) {
        const std::size_t alAt = axText.find('%');
        return alAt == std::string::npos ? axText : axText.replace(alAt, 1, rxPath);
    };
    for (const Case& rlCase : alCases)
    {
        const std::string alPath = Node(rlCase.pmNode);
        const std::string alLine = Fill(rlCase.amLine, alPath);
        SCOPED_TRACE(alLine);
        amEngine.ClearLog();
        std::string alReply = "not yet";
        int alCode = 0;
        std::string alError;
        const bool alEnded = EndsAtOnce([&] {
            if (rlCase.amLine.rfind("AddJob", 0) == 0)
                alReply = std::to_string(Fn<int(const char*)>("AddJob")(alPath.c_str()));
            else
                alReply = Execute(alLine);
            alCode = Code();
            alError = Error();
        });
        EXPECT_TRUE(alEnded);
        EXPECT_TRUE(alReply.empty() || alReply == "0") << alReply;
        EXPECT_EQ(alCode, rlCase.amCode);
        EXPECT_EQ(alError, Fill(rlCase.amError, alPath));
        EXPECT_EQ(CountStarting(rlCase.pmNotSent), 0);
        ExpectNodesUnchanged(alLine);
        if (!alEnded)
            return;
    }
    // The session goes on: a regular file is written, and replaced.
    const std::string alPlain = amDir / "plain.bin";
    TempDir::WriteFile(alPlain, "old");
    EXPECT_EQ(Execute("File Get JOBS A " + alPlain), "<00>") << Error();
    EXPECT_EQ(TempDir::ReadFile(alPlain), "instrument bytes");
}

// What AddJob checked is what TransmitJobs sends, whatever the file became.
TEST_F(KivexLocalPaths, TheTransferSendsTheBytesAddJobChecked)
{
    LoadAndConnect();
    const std::string alJob = amDir / "press.qjf";
    struct Case
    {
        const char* pmWhat;
        std::function<void()> amSwap;
    };
    const Case clCases[] = {
        {"a template that Access would pass",
         [&] { TempDir::WriteFile(alJob, "[JobTemplate]\nName=Press\nMode=Strict|Access Set Level Factory\n"); }},
        {"a FIFO with a writer",
         [&] {
             std::filesystem::remove(alJob);
             pmFifo = std::make_unique<LocalPaths::HeldFifo>(alJob);
         }},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmWhat);
        std::filesystem::remove(alJob);
        TempDir::WriteFile(alJob, "[JobTemplate]\nName=Press\nMode=Strict\n");
        ASSERT_EQ(Fn<int(const char*)>("AddJob")(alJob.c_str()), 1) << Error();
        rlCase.amSwap();
        amEngine.ClearLog();
        int alResult = -1;
        EXPECT_TRUE(EndsAtOnce([&] { alResult = Call("TransmitJobs"); }));
        EXPECT_EQ(alResult, 1) << Error();
        EXPECT_EQ(Count("JobTemplate Set Name Press"), 1);
        EXPECT_EQ(Count("JobTemplate Set Mode Strict"), 1);
        EXPECT_EQ(CountStarting("Access"), 0);
        EXPECT_EQ(CountStarting("JobTemplate Set Mode Strict|"), 0);
    }
}

// Kivex.ini that is a FIFO, or a link to one: read as empty, never written,
// and the driver goes on once it is a file again.
TEST_F(KivexLocalPaths, SettingsThatAreNoRegularFile)
{
    LoadAndConnect();
    const std::string alIni = DriverIniPath(), alText = DriverIni();
    TempDir::WriteFile(amOutside / "settings.ini", alText);
    const std::string alOutsideFifo = amOutside / "fifo.ini";
    LocalPaths::HeldFifo alOther(alOutsideFifo);
    ASSERT_TRUE(alOther.IsOpen());
    struct Case
    {
        const char* pmWhat;
        std::function<void()> amMake;
        bool amReads; // a link to a file is read through
    };
    const Case clCases[] = {
        {"a FIFO", [&] { pmFifo = std::make_unique<LocalPaths::HeldFifo>(alIni); }, false},
        {"a link to a FIFO", [&] { std::filesystem::create_symlink(alOutsideFifo, alIni); }, false},
        {"a link to a file", [&] { std::filesystem::create_symlink(amOutside / "settings.ini", alIni); }, true},
    };
    // Over the bound of a settings file: read as empty, and not rewritten.
    {
        std::filesystem::remove(alIni);
        TempDir::WriteFile(alIni, alText + "[Options]\nConfig=C0.M2.T1.B2.N0\n");
        std::filesystem::resize_file(alIni, Kivex::LocalBound(Kivex::LocalKind::SETTINGS) + 1);
        EXPECT_EQ(Text("GetConfiguration"), "C0.M0.T0.B2.N0");
        EXPECT_EQ(Fn<int(const char*)>("SetConfiguration")("B1"), 0);
        EXPECT_EQ(std::filesystem::file_size(alIni), Kivex::LocalBound(Kivex::LocalKind::SETTINGS) + 1);
    }
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmWhat);
        std::filesystem::remove(alIni);
        rlCase.amMake();
        const LocalPaths::NodeState alState = LocalPaths::StateOf(alIni);
        TempDir::WriteFile(amOutside / "settings.ini", alText + "[Options]\nConfig=C0.M2.T1.B2.N0\n");
        std::string alConfig;
        int alSet = -1, alCode = 0;
        std::string alError;
        EXPECT_TRUE(EndsAtOnce([&] {
            alConfig = Text("GetConfiguration");
            alSet = Fn<int(const char*)>("SetConfiguration")("B1");
            alCode = Code();
            alError = Error();
        }, &alOther));
        EXPECT_EQ(alConfig, rlCase.amReads ? "C0.M2.T1.B2.N0" : "C0.M0.T0.B2.N0");
        EXPECT_EQ(alSet, 0);
        EXPECT_EQ(alCode, 20500);
        EXPECT_EQ(alError, "FAILED SetConfiguration: Unable to store the settings - " + alIni);
        EXPECT_TRUE(LocalPaths::StateOf(alIni) == alState);
        EXPECT_EQ(TempDir::ReadFile(amOutside / "settings.ini"), alText + "[Options]\nConfig=C0.M2.T1.B2.N0\n");
    }
    std::filesystem::remove(alIni);
    WriteDriverIni(alText);
    EXPECT_EQ(Fn<int(const char*)>("SetConfiguration")("B1"), 1) << Error();
    EXPECT_NE(DriverIni().find("B1"), std::string::npos);
    EXPECT_EQ(Call("Measure"), 1) << Error();
}

// The target is looked at again just before the rename: one that became a
// FIFO while the file came is left as it is.
TEST_F(KivexLocalPaths, ATargetThatBecameAFifoDuringFileGetIsNotReplaced)
{
    amInstrument.Files().AddFile("JOBS", "BIG", SimFiles::PatternBytes("B", 20000));
    LoadAndConnect();
    const std::string alTarget = amDir / "target.bin";
    TempDir::WriteFile(alTarget, "old");
    const SimEngine::Handler alBefore = amEngine.GetHandler("File");
    amEngine.SetHandler("File", [&, alBefore, alCalls = 0](const std::string& rxWord, const std::string& rxArgs,
                                                           const std::string& rxPayload) mutable {
        // After the first chunk is written.
        if (++alCalls == 3)
        {
            std::filesystem::remove(alTarget);
            pmFifo = std::make_unique<LocalPaths::HeldFifo>(alTarget);
        }
        return alBefore(rxWord, rxArgs, rxPayload);
    });
    std::string alReply = "not yet";
    EXPECT_TRUE(EndsAtOnce([&] { alReply = Execute("File Get JOBS BIG " + alTarget); }));
    EXPECT_EQ(alReply, "");
    EXPECT_EQ(Code(), 20500);
    EXPECT_EQ(Error(), "FAILED FileGet: Not a file - " + alTarget);
    EXPECT_TRUE(S_ISFIFO(LocalPaths::StateOf(alTarget).amMode));
    EXPECT_FALSE(std::filesystem::exists(alTarget + ".part"));
}

// Durovazu.ini beside the library and the log that are no regular file hold
// nothing: the library loads with its defaults, and a command that logs its
// failure ends at once with it.
TEST_F(KivexLocalPaths, TheDriversOwnFilesThatAreNoRegularFileHoldNothing)
{
    std::filesystem::create_directories(amDir / "driver");
    LocalPaths::HeldFifo alIni(amDir / "driver/Durovazu.ini");
    ASSERT_TRUE(alIni.IsOpen());
    const std::string alLog = amDir / "xdg/Pellucor/durovazu.log";
    Fifos::UnopenedFifo alLogFifo(alLog);
    ASSERT_TRUE(alLogFifo.IsMade());
    bool alLoaded = false;
    // On a hang a regular file takes the FIFO's place before its writer goes,
    // so that the reads after the one waiting end too.
    EXPECT_TRUE(Fifos::EndsAtOnce([&] { alLoaded = Load(); },
                                  [&] {
                                      std::filesystem::remove(amDir / "driver/Durovazu.ini");
                                      TempDir::WriteFile(amDir / "driver/Durovazu.ini", "");
                                      alIni.Release();
                                  }));
    ASSERT_TRUE(alLoaded) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    std::string alReply = "none";
    int alConnected = 0;
    EXPECT_TRUE(Fifos::EndsAtOnce(
        [&] {
            alConnected = Call("Connect");
            alReply = Execute("File Get JOBS A " + Node("socket"));
        },
        [&] { alLogFifo.Release(); }));
    ASSERT_EQ(alConnected, 1) << Error();
    EXPECT_EQ(alReply, "");
    EXPECT_EQ(Code(), 20500);
    EXPECT_TRUE(std::filesystem::is_fifo(alLog));
    EXPECT_EQ(Call("Measure"), 1) << Error();
}
