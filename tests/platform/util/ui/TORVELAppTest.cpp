/*
 * Tests the application base against real post offices in forked processes. A child opens an
 * office under its own name and either questions the parent or plays a partner program that the
 * parent connects to. While a client waits for its answer the parent has to serve its own office,
 * which is what Wait does; without that neither side would get on. InstallPostOffice comes before
 * any exchange, and a partner's socket must be listening before it is addressed. Long waits are
 * measured on an installed FakeClock, which is process-wide like the office and is reset by the
 * fixture.
 */
#include "platform/util/ui/TORVELApp.h"
#include "platform/util/ui/UILogger.h"

#include "platform/base/Clock.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Link.h"
#include "platform/gui/Timer.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/AppConfig.h"
#include "platform/util/AppDir.h"
#include "platform/util/PostOffice.h"
#include "tests/support/SocketWait.h"
#include "platform/util/PostOfficeMessages.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class BaseApp : public TORVELApp
{
public:
    // Left empty, as the tests call the base's services directly and never run a program.
    void Main(int, char*[]) override {}
};

constexpr unsigned short cgReport = 90;

// The application base on its own post-office folder, with children that
// play the other programs.
class TORVELAppTest : public UiTest
{
protected:
    TORVELAppTest()
    {
        // An array and not a literal, because mkdtemp writes the final name into it.
        char alTemplate[] = "/tmp/tw-torvel-XXXXXX";
        amRuntime = ::mkdtemp(alTemplate);
        ::setenv("XDG_RUNTIME_DIR", amRuntime.c_str(), 1);
        // The last part of the program path, twtest, becomes the name of the office, which the
        // clients use as their address.
        AppDir::CreateAppDir("/opt/tw/bin/twtest", amRuntime, amRuntime);
    }
    ~TORVELAppTest() override
    {
        Clock::Install({});
        // The office is closed before the folder that holds its socket is removed.
        PostOffice::DestroyPostOffice();
        // Only children that no helper has collected are left here. Waiting after the kill keeps
        // them from staying behind as zombies.
        for (pid_t alChild : amChildren)
        {
            ::kill(alChild, SIGKILL);
            ::waitpid(alChild, nullptr, 0);
        }
        fs::remove_all(amRuntime);
    }

    // Runs axBody in a child that first opens an office of its own.
    pid_t Fork(const std::string& rxName, const std::function<int(PostOffice&)>& axBody)
    {
        const pid_t alChild = ::fork();
        if (alChild == 0)
        {
            // The code that remains when the body throws. The child leaves through _exit in every
            // case, since a normal return would run the fixture's destructor in the child, killing
            // its siblings and deleting the shared folder.
            int alCode = 99;
            try
            {
                alCode = axBody(*PostOffice::CreatePostOffice(rxName));
                PostOffice::DestroyPostOffice();
            }
            catch (...)
            {
            }
            ::_exit(alCode);
        }
        amChildren.push_back(alChild);
        return alChild;
    }
    // The child's exit code; the parent's office serves meanwhile, outside
    // or inside the event loop.
    int Wait(pid_t axChild, bool axInLoop)
    {
        // -1 remains if the child has not ended after the 6000 polls, and -2 means that a signal
        // ended it. Neither can be mistaken for an exit code.
        int alCode = -1;
        auto alDone = [&] {
            int alStatus = 0;
            // WNOHANG returns at once with 0 while the child is running, so the parent can go on
            // serving it between checks.
            if (::waitpid(axChild, &alStatus, WNOHANG) != axChild)
                return false;
            alCode = WIFEXITED(alStatus) ? WEXITSTATUS(alStatus) : -2;
            return true;
        };
        if (axInLoop)
        {
            AutoTimer alTimer;
            // Inside the event loop the timer looks for the child's end every 10 ms, and Quit is
            // what makes Execute return.
            alTimer.SetTimeoutHdl(Link([&](void*) {
                if (alDone())
                    Application::Quit();
                return 0L;
            }));
            alTimer.SetTimeout(10);
            alTimer.Start();
            Application::Execute();
        }
        else
            for (int alI = 0; alI < 6000 && !alDone(); ++alI)
                PostOffice::Instance()->Poll(10);
        // A collected process number may be given out again, so it must not stay in the list that
        // the destructor kills.
        amChildren.erase(std::remove(amChildren.begin(), amChildren.end(), axChild), amChildren.end());
        return alCode;
    }
    bool WaitForSocket(const std::string& rxName)
    {
        // The child opens its socket some time after the fork. A message sent before that would
        // find no partner.
        return SocketWait::UntilListening(fs::path(amRuntime) / "tintward" / (rxName + ".sock"));
    }

    // A partner that answers 5 with axStatus and 6 with the version (a
    // status byte of 1 when the version is negative) and, asked cgReport,
    // tells whether it was asked 49.
    pid_t StartPartner(char axStatus, int axVersion)
    {
        const pid_t alChild = Fork("partner", [axStatus, axVersion](PostOffice& rxOffice) {
            bool alAsked49 = false;
            bool alDone = false;
            // Makes a handler that holds its own copy of the block, so one prepared answer can
            // serve repeated requests.
            auto Answer = [&rxOffice](const MyMemoryBlock& rxBlock) {
                return [&rxOffice, rxBlock](TORVELEvent* e) { rxOffice.Answer(e, rxBlock); return 0L; };
            };
            rxOffice.ChangeMessageHdl(PO_CONNECT, Answer(MyMemoryBlock()), 1);
            rxOffice.ChangeMessageHdl(PO_READY_STATE, Answer(MakeStatusAnswer(axStatus)), 1);
            MyMemoryBlock alVersion = axVersion < 0 ? MakeStatusAnswer(1) : MakeVersionAnswer(axVersion);
            rxOffice.ChangeMessageHdl(PO_VERSION, Answer(alVersion), 1);
            rxOffice.ChangeMessageHdl(PO_BRING_TO_FRONT, [&](TORVELEvent* e) {
                alAsked49 = true;
                rxOffice.Answer(e, MakeStatusAnswer(0));
                return 0L;
            }, 1);
            rxOffice.ChangeMessageHdl(cgReport, [&](TORVELEvent* e) {
                // The answer is sent before the flag ends the loop, so that the asker gets it
                // while the partner's office still exists.
                rxOffice.Answer(e, MakeStatusAnswer(alAsked49 ? 1 : 0));
                alDone = true;
                return 0L;
            }, 1);
            // The limit on the polls lets a partner that is never asked for its report end by
            // itself.
            for (int alI = 0; alI < 6000 && !alDone; ++alI)
                rxOffice.Poll(10);
            return 0;
        });
        EXPECT_TRUE(WaitForSocket("partner"));
        return alChild;
    }
    // Whether the partner was asked 49; the partner ends then.
    bool PartnerAsked49(pid_t axPartner)
    {
        MyMemoryBlock alAnswer;
        char alAsked = 0;
        // This question also ends the partner, which frees the name "partner" for the next one.
        // The blocking wait that follows relies on that.
        EXPECT_TRUE(PostOffice::Instance()->SendAndReceive("partner", cgReport, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
        EXPECT_TRUE(ReadStatusAnswer(alAnswer, alAsked));
        ::waitpid(axPartner, nullptr, 0);
        amChildren.erase(std::remove(amChildren.begin(), amChildren.end(), axPartner), amChildren.end());
        return alAsked == 1;
    }

    std::string amRuntime;
    std::vector<pid_t> amChildren;
    BaseApp amBase;
};

std::string ConnectError(TORVELApp& rxApp, const boost::shared_ptr<PostOfficeApplication>& rxPartner)
{
    try
    {
        // 500 is the version from which the partner is sent request 49. Only runtime errors become
        // text, and an empty result means that the connection succeeded.
        rxApp.ConnectToApplication(rxPartner, "RecipeForge", 500);
    }
    catch (const std::runtime_error& rxError)
    {
        return rxError.what();
    }
    return {};
}
} // namespace

TEST_F(TORVELAppTest, ReadyStateIsThreeBeforeTheEventLoopAndZeroInIt)
{
    amBase.InstallPostOffice();
    ASSERT_TRUE(PostOffice::Instance()->IsRegistered());
    ASSERT_EQ(PostOffice::Instance()->GetName(), "twtest");
    auto AskReadyState = [this] {
        return Fork("client", [](PostOffice& rxOffice) {
            MyMemoryBlock alAnswer;
            // 9 is no status these tests expect, and 99 stands for a failed exchange, so a lost
            // answer cannot pass for a real state.
            char alStatus = 9;
            if (!rxOffice.SendAndReceive("twtest", PO_READY_STATE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE) ||
                !ReadStatusAnswer(alAnswer, alStatus))
                return 99;
            return int(alStatus);
        });
    };
    EXPECT_EQ(Wait(AskReadyState(), false), 3);
    EXPECT_EQ(Wait(AskReadyState(), true), 0);
}

TEST_F(TORVELAppTest, WindowRectangleIsTheActiveTopWindowsAndBringToFrontRestores)
{
    WorkWindow alMain(nullptr, 0);
    alMain.SetPosSizePixel(Point(0, 0), Size(800, 600));
    alMain.Show();
    ModelessDialog alDialog(&alMain);
    alDialog.SetPosSizePixel(Point(40, 30), Size(320, 200));
    alDialog.Show();
    // Registering the dialog makes it the active top window, so its rectangle is reported and not
    // the 800 x 600 of the main window.
    RegisterTopWindow alTop(&alDialog);
    Process();
    amBase.InstallPostOffice();

    // Read back from the window, because the window system may have placed it elsewhere than
    // requested.
    const Point alPos = alDialog.GetPosPixel();
    const Size alSize = alDialog.GetSizePixel();
    const pid_t alChild = Fork("client", [alPos, alSize](PostOffice& rxOffice) {
        MyMemoryBlock alAnswer;
        char alStatus = 9;
        short alX = 0, alY = 0, alW = 0, alH = 0;
        if (!rxOffice.SendAndReceive("twtest", PO_WINDOW_RECTANGLE, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE))
            return 99;
        // The answer is one status byte followed by four shorts. The types and the order have to
        // match, as each value is read by its size.
        alAnswer >> alStatus >> alX >> alY >> alW >> alH;
        return alAnswer && alStatus == 0 && alX == alPos.X() && alY == alPos.Y() && alW == alSize.Width() &&
                       alH == alSize.Height()
                   ? 0
                   : 1;
    });
    EXPECT_EQ(Wait(alChild, false), 0) << alPos.X() << "," << alPos.Y() << " " << alSize.Width() << "x" << alSize.Height();

    alMain.Minimize();
    Process();
    ASSERT_TRUE(alMain.IsMinimized());
    const pid_t alFront = Fork("client", [](PostOffice& rxOffice) {
        MyMemoryBlock alAnswer;
        char alStatus = 9;
        if (!rxOffice.SendAndReceive("twtest", PO_BRING_TO_FRONT, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE) ||
            !ReadStatusAnswer(alAnswer, alStatus))
            return 99;
        return int(alStatus);
    });
    // Bringing to front answers with the ready state. That is 3 here because the parent serves the
    // request outside the event loop.
    EXPECT_EQ(Wait(alFront, false), 3) << "the status of request 5";
    EXPECT_FALSE(alMain.IsMinimized());
}

TEST_F(TORVELAppTest, ConnectingToAnotherProgram)
{
    amBase.InstallPostOffice();
    auto alClock = boost::make_shared<FakeClock>();
    Clock::Install(alClock);
    const auto alPartner = boost::make_shared<PostOfficeApplication>("partner");

    EXPECT_EQ(ConnectError(amBase, {}), "Unknown application");
    // No partner has been started yet, so this check has to come before the first StartPartner.
    EXPECT_EQ(ConnectError(amBase, alPartner), "Application not found");

    pid_t alChild = StartPartner(3, 500);
    EXPECT_EQ(ConnectError(amBase, alPartner), "Connection failed");
    // These are absolute readings that include the two failed attempts above. The partner stays at
    // 3, so the connection is tried until 15 seconds have passed, with room for a last step.
    EXPECT_GE(alClock->NowMs(), 15000u);
    EXPECT_LT(alClock->NowMs(), 17000u);
    EXPECT_FALSE(PartnerAsked49(alChild));

    // One below the demanded 500: the connection still succeeds, but request 49 is not sent.
    alChild = StartPartner(0, 499);
    EXPECT_EQ(ConnectError(amBase, alPartner), "");
    EXPECT_FALSE(PartnerAsked49(alChild)) << "an older partner's window is raised instead";

    alChild = StartPartner(0, 500);
    EXPECT_EQ(ConnectError(amBase, alPartner), "");
    EXPECT_TRUE(PartnerAsked49(alChild));

    alChild = StartPartner(0, -1);
    EXPECT_EQ(ConnectError(amBase, alPartner), "No application version");
    // Called only to end the partner; whether it was asked 49 is of no interest here.
    PartnerAsked49(alChild);
}

TEST_F(TORVELAppTest, UserEventsAndCredits)
{
    bool alCalled = false;
    Link([&alCalled](void*) { alCalled = true; return 0L; }).CallAsync(nullptr);
    // Runs the queued call, which writes to alCalled and therefore has to happen before this
    // function ends.
    Process();
    EXPECT_TRUE(alCalled);
    EXPECT_EQ(amBase.GetCredits(), (std::vector<std::string>{"Pellucor development team"}));
    Point alPoint;
    EXPECT_TRUE(amBase.GetDefaultPosition(alPoint));
    EXPECT_EQ(alPoint, Point(10, 10));
    EXPECT_EQ(TORVELApp::GetApp(), &amBase);
}

TEST_F(TORVELAppTest, TheLogWindowKeepsTheLastThousandLines)
{
    auto alLogger = boost::make_shared<UILogger>(nullptr);
    LogFile::Instance().AddLogListener(alLogger);
    LogFile::Instance().Write("first", "Startup");
    for (int alI = 0; alI < 1000; ++alI)
        alLogger->Log("line " + std::to_string(alI), "");
    LogFile::Instance().RemoveListeners();
    EXPECT_EQ(alLogger->GetList().GetEntryCount(), 1000);
    EXPECT_EQ(alLogger->GetList().GetEntry(999), String("line 999"));
    EXPECT_EQ(alLogger->GetList().GetEntry(0), String("line 0")) << "the oldest line left";
}

TEST_F(TORVELAppTest, TheWaitForAConfiguredMeasurementServerEndsAfterFifteenSeconds)
{
    amBase.InstallPostOffice();
    auto alClock = boost::make_shared<FakeClock>();
    Clock::Install(alClock);
    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String("partner"));
    const pid_t alPartner = StartPartner(3, 500);
    // The partner never leaves state 3, so the wait runs out, yet the library is created all the
    // same.
    amBase.StartInstrumentLibrary();
    EXPECT_NE(SPMLib::Instance(), nullptr);
    EXPECT_GE(alClock->NowMs(), 15000u);
    EXPECT_LT(alClock->NowMs(), 17000u);
    PartnerAsked49(alPartner);

    // Without a configured server nobody is asked and nothing waits.
    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String(""));
    const uint64_t alBefore = alClock->NowMs();
    amBase.StartInstrumentLibrary();
    // Exactly equal, with no tolerance: even a single waiting step would have moved the clock.
    EXPECT_EQ(alClock->NowMs(), alBefore);
    SPMLib::DestroySPMLib();
}
