/*
 * Sends numbered messages between offices that find each other by name, each through a socket in a
 * private runtime folder. A process has one office at a time, reached through Instance(); handlers
 * are set per message number and give their answer through it. An office serves while it is polled
 * or while it waits for an answer in serving mode, so a test whose child needs an answer has to
 * keep one of the two going. Peers run in forked children, which report back through their exit
 * code or through messages.
 */
#include "platform/util/PostOffice.h"
#include "platform/util/PostOfficeMessages.h"
#include "platform/util/PostOfficeWire.h"
#include "platform/base/LogFile.h"
#include "tests/support/SocketWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The last test expects this number in a log text, so the two must change together.
constexpr uid_t cgNobody = 65534;

// Every test gets its own runtime folder, so tests may run side by side.
class PostOfficeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char alTemplate[] = "/tmp/tw-postoffice-XXXXXX";
        // Replaces the X characters in place, which is why the template is a writable array and
        // not a constant.
        ASSERT_NE(::mkdtemp(alTemplate), nullptr);
        // Kept for TearDown and Folder(). The variable set next has to be in place before an
        // office is created, as the office puts its folder below it.
        amRuntime = alTemplate;
        ::setenv("XDG_RUNTIME_DIR", amRuntime.c_str(), 1);
        // The log outlives a test; LogHas() must not find lines from an earlier one.
        LogFile::Instance().ClearRecent();
    }
    void TearDown() override
    {
        PostOffice::DestroyPostOffice();
        // Some peers pause forever and end only here. Children that Wait() collected are no longer
        // in the list.
        for (pid_t alChild : amChildren)
        {
            ::kill(alChild, SIGKILL);
            ::waitpid(alChild, nullptr, 0);
        }
        fs::remove_all(amRuntime);
    }

    // This is the folder's fixed name. Many tests call their office "tintward" as well, but the
    // folder stays the same for "Peer" or "Silent".
    fs::path Folder() const { return fs::path(amRuntime) / "tintward"; }

    // Runs axBody in a child process; its result becomes the exit code.
    pid_t Fork(const std::function<int()>& axBody)
    {
        pid_t alChild = ::fork();
        // The child must not return into the test program, where it would run the rest of the
        // tests a second time. It leaves with _exit, so neither TearDown nor a destructor of the
        // fixture removes the folder the parent still uses.
        if (alChild == 0)
        {
            // Stays 99 when the body throws, which tells an exception from the codes the bodies
            // return.
            int alCode = 99;
            try
            {
                alCode = axBody();
            }
            catch (...)
            {
            }
            ::_exit(alCode);
        }
        amChildren.push_back(alChild);
        return alChild;
    }

    // The child's exit code; -1 when it has not ended in time. The parent's
    // office serves meanwhile when there is one.
    int Wait(pid_t axChild, int axTimeoutMs = 60000)
    {
        auto alEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(axTimeoutMs);
        while (std::chrono::steady_clock::now() < alEnd)
        {
            int alStatus = 0;
            // WNOHANG returns at once while the child still runs, so the loop can go on serving; a
            // blocking wait would hang a child that needs an answer from this process.
            if (::waitpid(axChild, &alStatus, WNOHANG) == axChild)
            {
                // Once collected, the number may be given to a new process, so TearDown must not
                // find it in the list.
                amChildren.erase(std::remove(amChildren.begin(), amChildren.end(), axChild), amChildren.end());
                // A child ended by a signal gives -2, which keeps it apart from -1 for a timeout.
                return WIFEXITED(alStatus) ? WEXITSTATUS(alStatus) : -2;
            }
            // Serving for up to 10 ms also paces the loop, as the sleep does without an office.
            if (PostOffice::Instance())
                PostOffice::Instance()->Poll(10);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    bool WaitForSocket(const std::string& rxName, int axTimeoutMs = 60000)
    {
        return SocketWait::UntilListening(Folder() / (rxName + ".sock"), std::chrono::milliseconds(axTimeoutMs));
    }

    static bool LogHas(const std::string& rxText)
    {
        for (const auto& rlLine : LogFile::Instance().RecentLines())
            if (rlLine.find(rxText) != std::string::npos)
                return true;
        return false;
    }

    std::string amRuntime;
    std::vector<pid_t> amChildren;
};

// A client that speaks the wire format by hand, as a foreign program would.
// Answers 0 when the connection closed without an answer, 1 with an answer,
// 2 when the socket could not be reached.
int RawRequest(const std::string& rxPath, const std::vector<unsigned char>& rxBytes)
{
    int alFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    std::snprintf(alAddress.sun_path, sizeof alAddress.sun_path, "%s", rxPath.c_str());
    if (::connect(alFd, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) != 0)
        return 2;
    ::send(alFd, rxBytes.data(), rxBytes.size(), MSG_NOSIGNAL);
    // The answer may arrive in pieces; the reader collects them over several calls until the frame
    // is complete.
    postoffice::FrameReader alReader;
    unsigned char alBuffer[256];
    pollfd alWait{alFd, POLLIN, 0};
    // Three seconds of silence end the loop as well and also give 0. The limit applies to each
    // wait, not to the whole exchange.
    while (::poll(&alWait, 1, 3000) > 0)
    {
        ssize_t alRead = ::recv(alFd, alBuffer, sizeof alBuffer, 0);
        // 0 means the other side closed the connection, a negative value an error; both count as
        // no answer.
        if (alRead <= 0)
            break;
        if (alReader.Feed(alBuffer, size_t(alRead)) == postoffice::FrameReader::COMPLETE)
            return 1;
    }
    return 0;
}

// Sets only the message number; the rest of the frame keeps its defaults.
std::vector<unsigned char> RequestBytes(unsigned short axNumber)
{
    postoffice::Frame alFrame;
    alFrame.amNumber = axNumber;
    return postoffice::EncodeFrame(alFrame);
}

// Makes a handler that gives the same answer to every request. It captures the block by value,
// because the argument is often a temporary that is gone when the handler runs.
MessageLink Answering(const MyMemoryBlock& rxAnswer)
{
    return [rxAnswer](TORVELEvent* pxEvent) {
        PostOffice::Instance()->Answer(pxEvent, rxAnswer);
        return 0L;
    };
}
} // namespace

TEST_F(PostOfficeTest, RegistersInAPrivateFolderAndLeavesNoSocketBehind)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    ASSERT_TRUE(plOffice->IsRegistered());
    struct stat alInfo;
    // lstat describes a symbolic link itself instead of its target, so a link to a folder would
    // fail the next check.
    ASSERT_EQ(::lstat(Folder().c_str(), &alInfo), 0);
    EXPECT_TRUE(S_ISDIR(alInfo.st_mode));
    // The mask leaves the permission bits: full access for the owner, none for group and others.
    EXPECT_EQ(alInfo.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(Folder() / "tintward.sock"));
    EXPECT_FALSE(plOffice->GetDescriptors().empty());
    PostOffice::DestroyPostOffice();
    EXPECT_FALSE(fs::exists(Folder() / "tintward.sock"));
    EXPECT_EQ(PostOffice::Instance(), nullptr);
}

TEST_F(PostOfficeTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    for (const char* plName : {"", "../escape", "a/b", ".hidden", "name with blank", "x\n"})
    {
        // An office comes back even for a refused name, so success shows in IsRegistered() and not
        // in the pointer.
        PostOffice* plOffice = PostOffice::CreatePostOffice(plName);
        EXPECT_FALSE(plOffice->IsRegistered()) << plName;
        MyMemoryBlock alAnswer;
        // The same names are refused as a destination, not just as the office's own name.
        EXPECT_FALSE(plOffice->SendAndReceive(plName, PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE))
            << plName;
    }
    // "../escape" taken as a path from the office's folder would have put its socket here, one
    // level up.
    EXPECT_FALSE(fs::exists(fs::path(amRuntime) / "escape.sock"));
}

TEST_F(PostOfficeTest, FolderOfAnotherUserOrASymlinkIsNotUsed)
{
    fs::create_directory(fs::path(amRuntime) / "elsewhere");
    // The target belongs to the same user and could be written to; the link alone is reason enough
    // to refuse.
    fs::create_directory_symlink(fs::path(amRuntime) / "elsewhere", Folder());
    EXPECT_FALSE(PostOffice::CreatePostOffice("tintward")->IsRegistered());
    EXPECT_FALSE(fs::exists(fs::path(amRuntime) / "elsewhere" / "tintward.sock"));
    // Removes the link and not its target, which makes room for a real folder of the same name
    // below.
    fs::remove(Folder());

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the folder to another user needs root";
    // A real folder this time, so only its owner can be the reason for the refusal.
    fs::create_directory(Folder());
    ASSERT_EQ(::chown(Folder().c_str(), cgNobody, cgNobody), 0);
    EXPECT_FALSE(PostOffice::CreatePostOffice("tintward")->IsRegistered());
}

TEST_F(PostOfficeTest, OwnRequestIsServedWhileWaitingForItsAnswer)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    plOffice->ChangeMessageHdl(PO_VERSION, Answering(MakeVersionAnswer(500)), 1);
    MyMemoryBlock alBlock = MakeConnectRequest(49);
    // The office sends to itself, so the answer can come only if it serves requests while it
    // waits. One block is both request and answer: the request has to be taken from it before the
    // answer is written into it.
    ASSERT_TRUE(plOffice->SendAndReceive("tintward", PO_VERSION, alBlock, alBlock, PO_WAIT_SERVE));
    char alStatus = -1;
    int alVersion = 0;
    ASSERT_TRUE(ReadVersionAnswer(alBlock, alStatus, alVersion));
    EXPECT_EQ(alVersion, 500);
}

TEST_F(PostOfficeTest, HandlerSeesTheRequestDataAndUnansweredRequestsGetAnEmptyAnswer)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    char alSeen = 0;
    plOffice->ChangeMessageHdl(PO_INSTRUMENT_CHANGED, [&alSeen](TORVELEvent* pxEvent) {
        pxEvent->GetData() >> alSeen;
        return 0L;
    }, 1);
    MyMemoryBlock alRequest, alAnswer;
    alRequest << char(7);
    // Filled beforehand, so that a length of 0 afterwards proves the old content was replaced.
    alAnswer << 12345;
    ASSERT_TRUE(plOffice->SendAndReceive("tintward", PO_INSTRUMENT_CHANGED, alRequest, alAnswer, PO_WAIT_SERVE));
    EXPECT_EQ(alSeen, 7);
    EXPECT_EQ(alAnswer.Len(), 0u);
    // No handler at all: the program is there, the answer is empty.
    alAnswer << 1;
    EXPECT_TRUE(plOffice->SendAndReceive("tintward", PO_SERVER_READY, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    EXPECT_EQ(alAnswer.Len(), 0u);
}

TEST_F(PostOfficeTest, ChangingAHandlerGivesBackThePreviousOne)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    // There was no handler before, so the returned link is empty.
    EXPECT_TRUE(plOffice->ChangeMessageHdl(PO_REMOTE_OK, Answering(MakeStatusAnswer(1)), 0).empty());
    MessageLink alPrevious = plOffice->ChangeMessageHdl(PO_REMOTE_OK, Answering(MakeStatusAnswer(2)), 0);
    ASSERT_FALSE(alPrevious.empty());
    MyMemoryBlock alAnswer;
    char alStatus = 0;
    ASSERT_TRUE(plOffice->SendAndReceive("tintward", PO_REMOTE_OK, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    ASSERT_TRUE(ReadStatusAnswer(alAnswer, alStatus));
    EXPECT_EQ(alStatus, 2);
    // The link handed back earlier still works: the answer changes from 2 back to 1.
    plOffice->ChangeMessageHdl(PO_REMOTE_OK, alPrevious, 1);
    ASSERT_TRUE(plOffice->SendAndReceive("tintward", PO_REMOTE_OK, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    ASSERT_TRUE(ReadStatusAnswer(alAnswer, alStatus));
    EXPECT_EQ(alStatus, 1);
    // An empty link removes the handler. The call returns the one it removed, and the next request
    // gets an empty answer.
    EXPECT_FALSE(plOffice->ChangeMessageHdl(PO_REMOTE_OK, MessageLink(), 1).empty());
    ASSERT_TRUE(plOffice->SendAndReceive("tintward", PO_REMOTE_OK, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    EXPECT_EQ(alAnswer.Len(), 0u);
}

TEST_F(PostOfficeTest, FailingHandlerIsLoggedAndTheOfficeGoesOn)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    // The exception must not reach the sender, which runs in the same process here: it gets an
    // empty answer, and only the log tells what happened.
    plOffice->ChangeMessageHdl(PO_READY_STATE, [](TORVELEvent*) -> long { throw std::runtime_error("boom"); }, 1);
    plOffice->ChangeMessageHdl(PO_VERSION, Answering(MakeVersionAnswer(500)), 1);
    MyMemoryBlock alAnswer;
    EXPECT_TRUE(plOffice->SendAndReceive("tintward", PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    EXPECT_EQ(alAnswer.Len(), 0u);
    EXPECT_TRUE(LogHas("the handler of message 5 failed: boom"));
    EXPECT_TRUE(plOffice->SendAndReceive("tintward", PO_VERSION, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    // One byte of status and four of version show that the office still serves after the failure.
    EXPECT_EQ(alAnswer.Len(), 5u);
}

TEST_F(PostOfficeTest, MissingProgramFailsAtOnce)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    auto alStart = std::chrono::steady_clock::now();
    MyMemoryBlock alAnswer;
    EXPECT_FALSE(plOffice->SendAndReceive("Orvana", PO_CONNECT, MakeConnectRequest(1), alAnswer, PO_WAIT_SERVE));
    EXPECT_FALSE(plOffice->Send("Orvana", "1", MyMemoryBlock()));
    // Nobody listens under this name, so both calls must fail on connecting instead of waiting for
    // an answer that cannot come.
    EXPECT_LT(std::chrono::steady_clock::now() - alStart, std::chrono::seconds(1));
    EXPECT_TRUE(LogHas("\"Orvana\" is not there"));
}

TEST_F(PostOfficeTest, SecondProcessExchangesRequestsBothWays)
{
    // The peer answers 6 with its version; for 5 it first asks this process
    // for its window (7) while this process is still waiting for the answer to 5.
    pid_t alPeer = Fork([] {
        PostOffice* plOffice = PostOffice::CreatePostOffice("Peer");
        // Each way to fail has its own exit code: 10 for no registration, 11 for no message 99 in
        // time, and 99 for an exception.
        if (!plOffice->IsRegistered())
            return 10;
        plOffice->ChangeMessageHdl(PO_VERSION, Answering(MakeVersionAnswer(500)), 1);
        plOffice->ChangeMessageHdl(PO_READY_STATE, [](TORVELEvent* pxEvent) {
            MyMemoryBlock alWindow;
            // Stays 1 when the inner request fails, so the parent's check for 0 notices it.
            char alStatus = 1;
            short alX = 0, alY = 0, alWidth = 0, alHeight = 0;
            // Runs inside the handler for message 5. The parent is waiting for that answer in
            // serving mode and can therefore handle this request; if it did not serve, each side
            // would wait for the other.
            if (PostOffice::Instance()->SendAndReceive("Main", PO_WINDOW_RECTANGLE, MyMemoryBlock(), alWindow,
                                                       PO_WAIT_SERVE))
                alWindow >> alStatus >> alX >> alY >> alWidth >> alHeight;
            MyMemoryBlock alAnswer;
            // The sum of two shorts is an int and would go out as four bytes; the cast keeps it at
            // the two bytes the parent reads. Here it is -5 + 1012 = 1007.
            alAnswer << alStatus << short(alX + alWidth);
            PostOffice::Instance()->Answer(pxEvent, alAnswer);
            return 0L;
        }, 1);
        bool alDone = false;
        // Sets a flag only, so that Poll can finish and send the answer before the loop ends the
        // process.
        plOffice->ChangeMessageHdl(99, [&alDone](TORVELEvent*) {
            alDone = true;
            return 0L;
        }, 1);
        auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!alDone && std::chrono::steady_clock::now() < alEnd)
            plOffice->Poll(20);
        return alDone ? 0 : 11;
    });
    PostOffice* plOffice = PostOffice::CreatePostOffice("Main");
    // Set before message 5 goes out, because the peer's handler asks for the window at once.
    plOffice->ChangeMessageHdl(PO_WINDOW_RECTANGLE, Answering(MakeWindowRectangleAnswer(-5, 10, 1012, 145)), 1);
    ASSERT_TRUE(WaitForSocket("Peer"));

    MyMemoryBlock alAnswer;
    ASSERT_TRUE(plOffice->SendAndReceive("Peer", PO_VERSION, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    char alStatus = -1;
    int alVersion = 0;
    ASSERT_TRUE(ReadVersionAnswer(alAnswer, alStatus, alVersion));
    EXPECT_EQ(alVersion, 500);

    ASSERT_TRUE(plOffice->SendAndReceive("Peer", PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    short alRight = 0;
    alAnswer >> alStatus >> alRight;
    ASSERT_TRUE(alAnswer);
    EXPECT_EQ(alStatus, 0);
    EXPECT_EQ(alRight, 1007);

    EXPECT_TRUE(plOffice->SendAndReceive("Peer", 99, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    EXPECT_EQ(Wait(alPeer), 0);
}

TEST_F(PostOfficeTest, SilentPeerTimesOutAndWaitModesDifferInRescheduling)
{
    // The peer registers and never serves.
    pid_t alPeer = Fork([] {
        // The system accepts connections to a listening socket on its own, so a request reaches
        // this peer and then stays unanswered.
        PostOffice::CreatePostOffice("Silent");
        ::pause();
        return 0;
    });
    ASSERT_TRUE(WaitForSocket("Silent"));
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    // Short, because the next two requests are meant to run into it.
    plOffice->SetTimeout(300);
    int alReschedules = 0;
    plOffice->SetRescheduleHdl([&alReschedules] { ++alReschedules; });

    MyMemoryBlock alAnswer;
    auto alStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(plOffice->SendAndReceive("Silent", PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    auto alWaited = std::chrono::steady_clock::now() - alStart;
    // The lower bound shows that the wait really lasted; the upper one is wide, so that a busy
    // machine does not fail the test.
    EXPECT_GE(alWaited, std::chrono::milliseconds(300));
    EXPECT_LT(alWaited, std::chrono::seconds(30));
    // Waiting in serving mode does not call the reschedule handler; the other mode below has to
    // call it at least once.
    EXPECT_EQ(alReschedules, 0);
    EXPECT_TRUE(LogHas("message 5 to \"Silent\": no answer in time"));

    EXPECT_FALSE(plOffice->SendAndReceive("Silent", PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_RESCHEDULE));
    EXPECT_GT(alReschedules, 0);

    // The third "no" ends the wait, long before a timeout a loaded machine
    // could reach.
    plOffice->SetTimeout(60000);
    int alAsked = 0;
    alStart = std::chrono::steady_clock::now();
    // This form asks the function while it waits and gives up as soon as it returns false. The
    // counter gives true for 1 and 2 and false for 3, hence exactly three calls.
    EXPECT_FALSE(plOffice->SendAndReceive("Silent", PO_READY_STATE, MyMemoryBlock(), alAnswer,
                                          [&alAsked] { return ++alAsked < 3; }, PO_WAIT_SERVE));
    EXPECT_EQ(alAsked, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - alStart, std::chrono::seconds(30));
    (void)alPeer;
}

TEST_F(PostOfficeTest, NameOfARunningProgramIsNotTakenButAStaleSocketIs)
{
    pid_t alRunning = Fork([] {
        PostOffice::CreatePostOffice("tintward");
        ::pause();
        return 0;
    });
    ASSERT_TRUE(WaitForSocket("tintward"));
    EXPECT_FALSE(PostOffice::CreatePostOffice("tintward")->IsRegistered());
    EXPECT_TRUE(LogHas("the name is in use by a running program"));
    ::kill(alRunning, SIGKILL);
    // Collects the child before the name is tried again, so the old program is certainly gone.
    // SIGKILL left it no chance to remove its socket.
    Wait(alRunning);
    // The killed program's socket is still there, with nobody behind it.
    ASSERT_TRUE(fs::exists(Folder() / "tintward.sock"));
    // The file alone does not keep the name: with no program listening behind it, the office takes
    // it over.
    EXPECT_TRUE(PostOffice::CreatePostOffice("tintward")->IsRegistered());
}

TEST_F(PostOfficeTest, BrokenMessageIsDroppedAndTheNextOneServed)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    plOffice->ChangeMessageHdl(PO_VERSION, Answering(MakeVersionAnswer(500)), 1);
    std::string alPath = (Folder() / "tintward.sock").string();
    // The client needs its own process, because it blocks for answers that this office gives only
    // while Wait() polls it.
    pid_t alClient = Fork([alPath] {
        // Forty equal bytes that do not form a valid frame.
        std::vector<unsigned char> alGarbage(40, 0xAB);
        int alBroken = RawRequest(alPath, alGarbage);
        int alGood = RawRequest(alPath, RequestBytes(PO_VERSION));
        // The broken request must end without an answer and the good one with one. Otherwise both
        // results, each 0 to 2, are packed into the exit code: 1 and 0 give 13.
        return alBroken == 0 && alGood == 1 ? 0 : 10 + alBroken * 3 + alGood;
    });
    EXPECT_EQ(Wait(alClient), 0);
    EXPECT_TRUE(LogHas("dropped a broken message"));
}

TEST_F(PostOfficeTest, TextMessageIsDelivered)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    // Succeeds before anything is served: the message waits at the socket until the next line
    // polls.
    EXPECT_TRUE(plOffice->Send("tintward", "1", MyMemoryBlock()));
    // Poll returns the number of messages it served. No handler is set for the text; the log shows
    // that it arrived.
    EXPECT_EQ(plOffice->Poll(500), 1);
    EXPECT_TRUE(LogHas("text message \"1\" received"));
}

TEST_F(PostOfficeTest, MessageFromAnotherUserIsDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running a peer under another user needs root";
    bool alCalled = false;
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward");
    plOffice->ChangeMessageHdl(PO_READY_STATE, [&alCalled](TORVELEvent* pxEvent) {
        alCalled = true;
        PostOffice::Instance()->Answer(pxEvent, MakeStatusAnswer(PO_STATUS_RUNNING));
        return 0L;
    }, 1);
    std::string alPath = (Folder() / "tintward.sock").string();

    // The same request from this user is answered: the set-up reaches the office.
    pid_t alSameUser = Fork([alPath] { return RawRequest(alPath, RequestBytes(PO_READY_STATE)); });
    ASSERT_EQ(Wait(alSameUser), 1);
    ASSERT_TRUE(alCalled);
    // Reset, so that the check at the end speaks for the other user's request alone.
    alCalled = false;

    // Open the way to the socket, as a careless set-up would, so that only the
    // office's own check stands between the other user and the handler.
    ::chmod(amRuntime.c_str(), 0711);
    ::chmod(Folder().c_str(), 0711);
    ::chmod(alPath.c_str(), 0666);
    pid_t alOther = Fork([alPath] {
        // The group has to change first: after setuid the process no longer has the right to do
        // it.
        if (::setgid(cgNobody) != 0 || ::setuid(cgNobody) != 0)
            return 3;
        // Gives 0 to 2, so 3 remains free to report that the switch of user failed.
        return RawRequest(alPath, RequestBytes(PO_READY_STATE));
    });
    int alResult = Wait(alOther);
    if (alResult == 3)
        GTEST_SKIP() << "could not switch to user " << cgNobody;
    // A 2 would mean that the folder's permissions stopped the client, and the office's own check
    // would not have been tested at all.
    EXPECT_EQ(alResult, 0) << "1: answered, 2: not reached";
    EXPECT_FALSE(alCalled);
    EXPECT_TRUE(LogHas("dropped a message from user 65534"));
}
