/*
 * Drives the event loop and the program's start, and checks what comes out of them: the order of
 * queued calls, timers, the wait state, the application window, and the exit code. The GuiTest
 * cases queue work with Later, CallAsync or a timer, turn the loop through Process, Reschedule or
 * Execute, and then compare what their lambdas noted in local variables. A case that enters
 * Execute must first arrange something that ends it (a quit, an exception or the closing of the
 * application window), or the call does not return. The ApplicationMainTest cases have no fixture
 * and build their own application object.
 */
#include "GuiTest.h"

#include "platform/base/AccessControl.h"
#include "platform/gui/Link.h"
#include "platform/gui/Timer.h"
#include "platform/gui/WorkWindow.h"
#include "tests/support/CommaLocale.h"

#include <QApplication>
#include <QCursor>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <stdexcept>

namespace
{
// Handlers that leave by an exception, so the declared result is not delivered. Neither exception
// type derives from the other, so a check for one does not accept the other.
long ThrowRuntimeError(void*) { throw std::runtime_error("in a handler"); }
long ThrowLogicError(void*) { throw std::logic_error("late"); }
} // namespace

TEST_F(GuiTest, AsyncLinkCallsRunInPostingOrderThroughUserEvent4321)
{
    std::vector<int> alCalls;
    Link alFirst([&](void* pxData) {
        alCalls.push_back(*static_cast<int*>(pxData));
        return 0L;
    });
    // The handler reads these through the pointer when the call is run, not when it is posted, so
    // they have to live until Process is done.
    int alOne = 1;
    int alTwo = 2;
    alFirst.CallAsync(&alOne);
    alFirst.CallAsync(&alTwo);
    EXPECT_TRUE(alCalls.empty()) << "queued, not called";
    // Posted last, so the noted events have to be the two link calls and then 77.
    Application::PostUserEvent(77, nullptr);
    Process();
    EXPECT_EQ(alCalls, (std::vector<int>{1, 2}));
    EXPECT_EQ(amApp.amUserEvents, (std::vector<unsigned long>{Link::ASYNC_CALL_EVENT, Link::ASYNC_CALL_EVENT, 77}));
    EXPECT_FALSE(Link::ExecuteAsyncCall()) << "nothing left";
}

// Every source of a command marks a command start before the command runs,
// so that the rights it meets are read again: a timer (the post office is
// polled by one), a posted call, and a queued call as a measurement started
// at the instrument comes.
TEST_F(GuiTest, ATimerAPostedCallAndAQueuedCallEachStartACommand)
{
    Timer alTimer;
    alTimer.SetTimeout(0);
    // Each start function only arranges for the command to run later from the loop.
    const std::pair<const char*, std::function<void(std::function<void()>)>> clSources[] = {
        {"a timer",
         [&](std::function<void()> axCommand) {
             alTimer.SetTimeoutHdl(Link([axCommand](void*) {
                 axCommand();
                 return 0L;
             }));
             alTimer.Start();
         }},
        {"a posted call",
         [](std::function<void()> axCommand) {
             // The Link is a temporary that is gone after this statement, while its call comes
             // later; the command is therefore captured by value.
             Link([axCommand](void*) {
                 axCommand();
                 return 0L;
             }).CallAsync(nullptr);
         }},
        {"a queued call", [](std::function<void()> axCommand) {
             QMetaObject::invokeMethod(qApp, std::move(axCommand), Qt::QueuedConnection);
         }}};
    for (const auto& [rlName, rlStart] : clSources)
    {
        SCOPED_TRACE(rlName);
        const unsigned long alBefore = AccessControl::CommandCount();
        // Stays empty until the command runs, which tells a command that did not run from one that
        // met an unchanged count.
        std::optional<unsigned long> alSeen;
        rlStart([&] { alSeen = AccessControl::CommandCount(); });
        // The limit on the rounds turns a command that does not come into a failure below instead
        // of a hang.
        for (int alRound = 0; alRound < 1000 && !alSeen; ++alRound)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ASSERT_TRUE(alSeen) << "the command did not run";
        EXPECT_NE(*alSeen, alBefore);
    }
}

TEST_F(GuiTest, ExecuteRunsUntilQuitAndReportsIt)
{
    bool alSeenRunning = false;
    Later([&] {
        // Read from inside the loop, because the answer is false again once Execute has returned.
        alSeenRunning = Application::IsInExecute();
        Application::Quit();
    });
    EXPECT_FALSE(Application::IsInExecute());
    Application::Execute();
    EXPECT_TRUE(alSeenRunning);
    EXPECT_FALSE(Application::IsInExecute());
}

// The quit has to be remembered while no loop runs. If it were lost, nothing would end Execute and
// the test would hang, so merely reaching SUCCEED is the result.
TEST_F(GuiTest, AQuitBeforeExecuteEndsTheNextRunAtOnce)
{
    Application::Quit();
    Application::Execute();
    SUCCEED();
}

TEST_F(GuiTest, AHandlerFailureLeavesTheEventLoopWithItsException)
{
    Timer alTimer;
    alTimer.SetTimeoutHdl(Link(&ThrowRuntimeError));
    alTimer.Start();
    try
    {
        Application::Execute();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& rxError)
    {
        EXPECT_STREQ(rxError.what(), "in a handler");
    }
    // Leaving by an exception has to reset the running state just as a normal return does.
    EXPECT_FALSE(Application::IsInExecute());
}

TEST_F(GuiTest, RescheduleHandlesWaitingEventsAndPassesFailuresOn)
{
    int alCalls = 0;
    Link alCount([&](void*) {
        ++alCalls;
        return 0L;
    });
    alCount.CallAsync(nullptr);
    Application::Reschedule();
    EXPECT_EQ(alCalls, 1);
    Link(&ThrowLogicError).CallAsync(nullptr);
    // No Execute is running here, so the exception has to reach the caller of Reschedule directly.
    EXPECT_THROW(Application::Reschedule(), std::logic_error);
}

TEST_F(GuiTest, TimersFireOnceAndAutoTimersUntilStopped)
{
    Timer alOnce;
    AutoTimer alRepeat;
    int alOnceCalls = 0;
    int alRepeatCalls = 0;
    alOnce.SetTimeout(1);
    alRepeat.SetTimeout(1);
    alOnce.SetTimeoutHdl(Link([&](void*) {
        ++alOnceCalls;
        return 0L;
    }));
    alRepeat.SetTimeoutHdl(Link([&](void* pxTimer) {
        // The handler's argument is the timer itself. An AutoTimer goes on by itself, so the third
        // call stops it and ends the loop.
        if (++alRepeatCalls == 3)
        {
            static_cast<Timer*>(pxTimer)->Stop();
            Application::Quit();
        }
        return 0L;
    }));
    alOnce.Start();
    alRepeat.Start();
    EXPECT_TRUE(alOnce.IsActive());
    Application::Execute();
    // Both timers have the same timeout, so a repeating alOnce would have had time for more calls
    // by the third one of alRepeat.
    EXPECT_EQ(alOnceCalls, 1);
    EXPECT_EQ(alRepeatCalls, 3);
    EXPECT_FALSE(alOnce.IsActive());
    EXPECT_FALSE(alRepeat.IsActive());
}

TEST_F(GuiTest, WaitNestsAndIgnoresASurplusEnd)
{
    // The surplus end must leave the count at 0. The calls below then give 1, 2, 1, which is still
    // waiting, and finally 0. A count that fell to -1 would give 0, 1, 0 and fail the check after
    // the first end.
    Application::Wait(false);
    EXPECT_FALSE(Application::IsWait());
    Application::Wait(true);
    Application::Wait(true);
    Application::Wait(false);
    EXPECT_TRUE(Application::IsWait());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Application::Wait(false);
    EXPECT_FALSE(Application::IsWait());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GuiTest, TheFirstWorkWindowWithoutParentIsTheApplicationWindow)
{
    EXPECT_EQ(Application::GetAppWindow(), nullptr);
    {
        WorkWindow alMain(nullptr);
        WorkWindow alSecond(nullptr);
        EXPECT_EQ(Application::GetAppWindow(), &alMain);
        Later([&] { alMain.Close(); });
        Application::Execute();
        EXPECT_FALSE(Application::IsInExecute()) << "closing the application window ends the loop";
    }
    // The windows go in reverse order, alMain last; the application must not keep a pointer to it.
    EXPECT_EQ(Application::GetAppWindow(), nullptr);
}

namespace
{
// Notes what ApplicationMain hands over, and ends in the way the test has set.
class MainApplication : public Application
{
public:
    void Main(int axArgc, char* pxArgv[]) override
    {
        amArgs.assign(pxArgv, pxArgv + axArgc);
        // Set before the throw, so a failing run already has its code and the answer 1 must come
        // from the exception.
        SetExitCode(amCode);
        if (amThrow)
            throw std::runtime_error("start-up failed");
    }
    void Exception(const char* pxWhat) override { amException = pxWhat; }
    std::vector<std::string> amArgs;
    bool amThrow = false;
    int amCode = 0;
    std::string amException;
};
} // namespace

TEST(ApplicationMainTest, CallsMainWithTheWordsAndAnswersItsCodeOr1AfterAnEscapingException)
{
    // ApplicationMain is not given this object and has to find it, so it must exist before the
    // call.
    MainApplication alApp;
    char alProgram[] = "/opt/tintward/tintward";
    char alSilent[] = "-S";
    char* alArgv[] = {alProgram, alSilent, nullptr};
    EXPECT_EQ(ApplicationMain(2, alArgv), 0);
    EXPECT_EQ(alApp.amArgs, (std::vector<std::string>{"/opt/tintward/tintward", "-S"}));
    alApp.amCode = 1;
    EXPECT_EQ(ApplicationMain(2, alArgv), 1);
    // Back to 0, so that the next 1 can only stem from the exception.
    alApp.amCode = 0;
    alApp.amThrow = true;
    EXPECT_EQ(ApplicationMain(2, alArgv), 1);
    EXPECT_EQ(alApp.amException, "start-up failed");
}

TEST(ApplicationMainTest, TheNumbersOfTheCLibraryAreCAgainOnceTheApplicationExists)
{
    // A desktop's locale comes from the environment, which Qt takes again.
    const char* plBefore = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer from getenv; afterwards plBefore only tells
    // whether the variable was set.
    const std::string alBefore = plBefore ? plBefore : "";
    setenv("LC_ALL", CommaLocale::Name(), 1);
    // A destructor does the restoring, so it also happens when an ASSERT leaves the test early. A
    // variable that was unset is removed again, not set to an empty text.
    struct Restore
    {
        const char* pmBefore;
        const std::string& rmBefore;
        ~Restore() { pmBefore ? setenv("LC_ALL", rmBefore.c_str(), 1) : unsetenv("LC_ALL"); }
    } alRestore{plBefore, alBefore};
    LocaleScope alDesktop(CommaLocale::Name());
    // Without a decimal comma in force beforehand, the point found below would prove nothing.
    ASSERT_TRUE(alDesktop.Taken() && CommaLocale::InForce());
    MainApplication alApp;
    char alProgram[] = "/opt/tintward/tintward";
    char* alArgv[] = {alProgram, nullptr};
    EXPECT_EQ(ApplicationMain(1, alArgv), 0);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Only the numbers: the rest of the user's locale stays.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), CommaLocale::Name());
}
