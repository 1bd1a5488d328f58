/*
 * Tests the mutex, the thread class and the driver's user interface with its replaceable
 * implementations. The mutex and thread tests let real threads compete and measure real time, in
 * part with a fast clock installed, to show which waits follow that clock. The DriverUi tests go
 * from the headless answers through a scripted double to a fallback. Clock, logger, installed
 * interface and fallback are shared by the whole process, so each test that sets one takes it away
 * again.
 */
#include "platform/base/Clock.h"
#include "platform/mfc/CMutex.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/DriverUi.h"
#include "tests/platform/mfc/FastClock.h"
#include "tests/platform/util/WaitFor.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono;

TEST(CMutexTest, TheOwnerLocksAgainAndOthersWaitOnTheClock)
{
    FastClockGuard alClock;
    CMutex alMutex;
    ASSERT_TRUE(alMutex.Lock(0));
    // The second lock by the same thread succeeds and is counted, so two calls of Unlock() are
    // needed before another thread gets in.
    ASSERT_TRUE(alMutex.Lock(0));
    EXPECT_TRUE(alMutex.IsLockedByCaller());

    auto alStart = steady_clock::now();
    bool alOther = true, alTry = true;
    // The attempts need a thread of their own, since the owner would simply lock again. Joining it
    // before the checks makes the plain bools fit to read.
    std::thread([&] {
        alOther = alMutex.Lock(10000); // ten clock seconds, 10 ms real
        alTry = alMutex.TryLock();
        alMutex.Unlock(); // not the owner: nothing happens
    }).join();
    EXPECT_FALSE(alOther);
    EXPECT_FALSE(alTry);
    // Ten real seconds would break this bound, so it proves the wait follows the installed clock,
    // while leaving a slow host ample room over the 10 ms.
    EXPECT_LT(steady_clock::now() - alStart, seconds(2));

    // Of two locks one is left after this. Had the other thread's Unlock() counted, the mutex
    // would be free here.
    alMutex.Unlock();
    EXPECT_TRUE(alMutex.IsLockedByCaller()); // still held once
    alMutex.Unlock();
    std::thread([&] {
        CSingleLock alLock(alMutex, 0);
        alOther = alLock.IsLocked();
    }).join();
    EXPECT_TRUE(alOther);
    EXPECT_TRUE(alMutex.TryLock()); // the guard released it
    alMutex.Unlock();
}

TEST(CMutexTest, AWaiterGetsTheMutexOnceItIsFreed)
{
    CMutex alMutex;
    ASSERT_TRUE(alMutex.Lock(0));
    std::atomic<bool> alGot{false};
    std::thread alWaiter([&] {
        // No fast clock is installed in this test, so the waiter has five real seconds, far more
        // than the 50 ms for which the mutex stays taken.
        alGot = alMutex.Lock(5000);
        alMutex.Unlock();
    });
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(alGot);
    alMutex.Unlock();
    alWaiter.join();
    EXPECT_TRUE(alGot);
}

TEST(CWinThreadTest, JoinWaitsAndTheThreadItselfOnlyLetsGo)
{
    CWinThread alThread;
    std::atomic<int> alSteps{0};
    ASSERT_TRUE(alThread.Start([&] {
        std::this_thread::sleep_for(milliseconds(30));
        ++alSteps;
    }));
    // The first thread is still in its 30 ms sleep, so a second start is refused.
    EXPECT_FALSE(alThread.Start([] {}));
    EXPECT_TRUE(alThread.Join());
    EXPECT_EQ(alSteps, 1);
    EXPECT_FALSE(alThread.IsRunning());

    // Starts as true, so the false checked below can only come from the thread's own Join() call,
    // which has to return instead of waiting for itself forever.
    std::atomic<bool> alSelf{true}, alAsked{false};
    ASSERT_TRUE(alThread.Start([&] {
        alSelf = alThread.Join();
        alAsked = true;
    }));
    // alAsked is set after alSelf, so once it is seen the answer in alSelf is final.
    EXPECT_TRUE(WaitFor([&] { return alAsked.load(); }));
    EXPECT_FALSE(alSelf);
    EXPECT_TRUE(alThread.Join());
}

// The session waits for its status thread at most 500 x 10 ms
// and then lets it go; the bound is real time, whatever clock is installed.
TEST(CWinThreadTest, ABoundedJoinLetsASlowThreadGo)
{
    CWinThread alThread;
    ASSERT_TRUE(alThread.Start([] { std::this_thread::sleep_for(milliseconds(20)); }));
    // The bound is the product, 500 x 10 ms = 5 s, against a thread that takes 20 ms.
    EXPECT_TRUE(alThread.Join(500, 10)) << "a thread that ends in time is joined";
    EXPECT_FALSE(alThread.IsRunning());

    // The thread will be let go while it still runs, so it shares ownership of the flags;
    // references to locals could outlive the test's stack frame.
    auto plRelease = std::make_shared<std::atomic<bool>>(false);
    auto plEnded = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(alThread.Start([plRelease, plEnded] {
        while (!*plRelease)
            std::this_thread::sleep_for(milliseconds(1));
        *plEnded = true;
    }));
    {
        FastClockGuard alClock; // the installed clock does not shorten the bound
        const auto alStart = steady_clock::now();
        EXPECT_FALSE(alThread.Join(10, 10));
        // 10 x 10 ms make 100 ms, with 5 ms allowed for timer inaccuracy. Measured on the fast
        // clock, the wait would be over after 0.1 ms.
        EXPECT_GE(steady_clock::now() - alStart, milliseconds(95));
        EXPECT_LT(steady_clock::now() - alStart, milliseconds(2000));
    }
    EXPECT_FALSE(alThread.IsRunning()) << "forgotten";
    // The forgotten thread is still looping at this point, yet it does not stand in the way of a
    // new one.
    EXPECT_TRUE(alThread.Start([] {})) << "a new thread may start";
    EXPECT_TRUE(alThread.Join(500, 10));
    *plRelease = true;
    // Waits for the forgotten thread to finish its work, so that it does not run on into later
    // tests.
    EXPECT_TRUE(WaitFor([&] { return plEnded->load(); }));
    // A forgotten thread that ends leaves nothing to join.
    EXPECT_TRUE(alThread.Join(1, 1));
}

TEST(DriverUiTest, HeadlessBoxesAnswerCancelOrNoAndDialogsAreNotShown)
{
    std::vector<std::string> alLogged;
    DriverUi::SetLogger([&](const std::string& rxLine) { alLogged.push_back(rxLine); });
    struct Case
    {
        unsigned amStyle;
        int amAnswer;
    };
    // With a choice of buttons the headless answer is the one that declines, and Cancel goes
    // before No where both exist. Two styles carry an extra icon or modality flag, which must not
    // change the answer.
    for (Case rlCase : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO | MB_ICONQUESTION, IDNO},
                        Case{MB_YESNOCANCEL | MB_SYSTEMMODAL, IDCANCEL}})
        EXPECT_EQ(DriverUi::Get().MessageBox("text", "Kivex", rlCase.amStyle), rlCase.amAnswer);
    ASSERT_EQ(alLogged.size(), 4u);
    EXPECT_EQ(alLogged[0], "Kivex: text");
    // The logger holds a reference to the local list, so it has to go before the list does.
    DriverUi::SetLogger({});

    int alPosition = 5;
    EXPECT_TRUE(DriverUi::Get().UpdateProgress({nullptr, nullptr, &alPosition}));
    EXPECT_FALSE(DriverUi::Get().IsProgressCancelled());
    EXPECT_EQ(DriverUi::Get().RunConfigurationDialog(), IDCANCEL);
    EXPECT_EQ(DriverUi::Get().HostWindowTitle(), "");
}

TEST(DriverUiTest, TheScriptedDoubleAnswersFromItsScript)
{
    auto plUi = boost::make_shared<ScriptedDriverUi>();
    // One answer for two boxes: the first gets IDYES, and the second, with the script used up,
    // gets IDNO.
    plUi->amBoxAnswers = {IDYES};
    plUi->amCancelAfter = 1;
    plUi->amConfigAnswer = IDOK;
    DriverUi::Install(plUi);
    EXPECT_EQ(DriverUi::Get().MessageBox("a", "Kivex", MB_YESNO), IDYES);
    EXPECT_EQ(DriverUi::Get().MessageBox("b", "Kivex", MB_YESNO), IDNO);
    std::string alTitle = "Sending Job...";
    int alPosition = 1, alMaximum = 4;
    EXPECT_TRUE(DriverUi::Get().UpdateProgress({&alTitle, nullptr, &alPosition, &alMaximum}));
    // With amCancelAfter at 1 the first update passes and the second is refused. The second passes
    // only a position, yet it is recorded as "Sending Job...||2/4": title and maximum are kept
    // from the first.
    alPosition = 2;
    EXPECT_FALSE(DriverUi::Get().UpdateProgress({nullptr, nullptr, &alPosition}));
    EXPECT_TRUE(DriverUi::Get().IsProgressCancelled());
    EXPECT_EQ(DriverUi::Get().RunConfigurationDialog(), IDOK);
    // The test's own pointer keeps the double alive after this, so its calls can still be read.
    DriverUi::Install({});
    EXPECT_EQ(plUi->amCalls, (std::vector<std::string>{"box Kivex: a", "box Kivex: b", "progress Sending Job...||1/4",
                                                       "progress Sending Job...||2/4", "configure"}));
    EXPECT_EQ(DriverUi::Get().RunConfigurationDialog(), IDCANCEL);
}

namespace
{
ScriptedDriverUi agWindowed;
bool agHasWindows = false;
// SetFallback() takes a plain function, which can capture nothing, so the double and the switch
// live at namespace scope. Null means the host has no windows.
DriverUi* Windowed()
{
    return agHasWindows ? &agWindowed : nullptr;
}
} // namespace

TEST(DriverUiTest, TheFallbackServesWhileNothingIsInstalledAndTheHostHasWindows)
{
    DriverUi::SetFallback(&Windowed);
    EXPECT_EQ(DriverUi::Get().RunConfigurationDialog(), IDCANCEL) << "no windows: headless";
    // The switch changes after the fallback was set and still takes effect, because the function
    // is asked again on a later Get().
    agHasWindows = true;
    agWindowed.amConfigAnswer = IDOK;
    EXPECT_EQ(DriverUi::Get().RunConfigurationDialog(), IDOK);
    auto plInstalled = boost::make_shared<ScriptedDriverUi>();
    DriverUi::Install(plInstalled);
    DriverUi::Get().RunRemoteView();
    EXPECT_EQ(plInstalled->amCalls, std::vector<std::string>{"remote view"}) << "the installed one comes first";
    DriverUi::Install({});
    // The fallback would otherwise go on serving later tests, as agHasWindows stays true.
    DriverUi::SetFallback(nullptr);
    EXPECT_EQ(DriverUi::Get().RunConfigurationDialog(), IDCANCEL);
    // Just one of the three configuration dialogs reached the fallback: the first came without
    // windows, the last after its removal.
    EXPECT_EQ(agWindowed.amCalls, std::vector<std::string>{"configure"});
}
