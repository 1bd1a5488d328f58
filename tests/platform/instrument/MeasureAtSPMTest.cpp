/*
 * Checks how MeasureAtSPM passes measurements triggered at a simulated instrument to a callback. A
 * trigger only queues the value; it is handed over when DeliverPending() or a posted call runs.
 * The fixture replaces the GUI thread by a list of posted calls that RunPosted() works through.
 * Suspending a listener discards what is still waiting, and a call left over from a destroyed
 * listener must do nothing.
 */
#include "MeasurementFixture.h"

#include "platform/instrument/MeasureAtSPM.h"
#include "platform/instrument/SimulatedSpmBackend.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// A simulated instrument, the listener's reports, and a poster that keeps
// the posted calls until the test runs them as the GUI thread would.
class MeasureAtSPMTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        amBackend = std::make_shared<SimulatedSpmBackend>();
        amBackend->SetSample(TestSpectrum(0.015));
        amBackend->SetAuditrixStatus(AuditrixStatus2);
    }
    // The poster is static and captures the fixture, so an empty one is set before the fixture is
    // destroyed.
    void TearDown() override { MeasureAtSPM::SetGuiThreadPoster(MeasureAtSPM::GuiThreadPoster()); }

    // The callback copies each value into amTaken. Every listener made here shares the one
    // backend.
    std::unique_ptr<MeasureAtSPM> MakeListener()
    {
        return std::make_unique<MeasureAtSPM>([this](const TPtMesswert& rxValue) { amTaken.push_back(rxValue); },
                                              amBackend);
    }
    void InstallPoster()
    {
        MeasureAtSPM::SetGuiThreadPoster([this](const MeasureAtSPM::GuiCall& rxCall)
                                         {
                                             // The poster runs on whichever thread reports the
                                             // measurement, so the list needs the lock.
                                             std::lock_guard<std::mutex> alLock(amPostedMutex);
                                             amPosted.push_back(rxCall);
                                         });
    }
    void RunPosted()
    {
        std::vector<MeasureAtSPM::GuiCall> alCalls;
        {
            std::lock_guard<std::mutex> alLock(amPostedMutex);
            // The calls are taken out under the lock but run without it. A call that posts again
            // would otherwise wait for a mutex its own thread already holds; such a new call stays
            // for the next RunPosted().
            alCalls.swap(amPosted);
        }
        for (const MeasureAtSPM::GuiCall& rlCall : alCalls)
            rlCall();
    }

    std::shared_ptr<SimulatedSpmBackend> amBackend;
    std::vector<TPtMesswert> amTaken;
    std::mutex amPostedMutex;
    std::vector<MeasureAtSPM::GuiCall> amPosted;
    const MeasuringCondition amCondition = TestCondition("D50", TwoDeg, PolFilter);
};

TEST_F(MeasureAtSPMTest, ResumedListenerTakesTheMeasurementUnderItsCondition)
{
    std::unique_ptr<MeasureAtSPM> plListener = MakeListener();
    plListener->ForceReloadInstrumentInfo(true);
    plListener->SetMeasuringConditions(amCondition);
    EXPECT_FALSE(plListener->IsSuspended());
    ASSERT_TRUE(amBackend->TriggerMeasurement());
    EXPECT_TRUE(amTaken.empty()) << "taken on the GUI thread only";
    plListener->DeliverPending();
    ASSERT_EQ(amTaken.size(), 1u);
    const TPtMesswert& rlValue = amTaken[0];
    EXPECT_TRUE(rlValue.IsSpectrum());
    EXPECT_EQ(rlValue.GetMeasuringCondition(), amCondition);
    EXPECT_EQ(rlValue.GetPhysicalFilter(), PolFilter);
    EXPECT_EQ(rlValue.GetAuditrixStatus(), AuditrixStatus2);
    EXPECT_EQ(rlValue.GetInstrumentInfo(), amBackend->GetInstrumentInfo());
    // A second delivery finds nothing, because the first one removed the value from the queue.
    plListener->DeliverPending();
    EXPECT_EQ(amTaken.size(), 1u);
}

TEST_F(MeasureAtSPMTest, SuspendedListenerTakesNothing)
{
    std::unique_ptr<MeasureAtSPM> plListener = MakeListener();
    plListener->SuspendMeasureAtSPM();
    amBackend->TriggerMeasurement();
    plListener->DeliverPending();
    EXPECT_TRUE(amTaken.empty());

    // Queued while resumed, suspended before the GUI thread took it.
    plListener->ResumeMeasureAtSPM();
    amBackend->TriggerMeasurement();
    plListener->SuspendMeasureAtSPM();
    // Resuming must not bring back a measurement that was queued before the suspension; only the
    // later trigger counts.
    plListener->ResumeMeasureAtSPM();
    plListener->DeliverPending();
    EXPECT_TRUE(amTaken.empty());

    amBackend->TriggerMeasurement();
    plListener->DeliverPending();
    EXPECT_EQ(amTaken.size(), 1u);
}

TEST_F(MeasureAtSPMTest, ReportFromAnotherThreadIsPostedToTheGuiThread)
{
    InstallPoster();
    std::unique_ptr<MeasureAtSPM> plListener = MakeListener();
    plListener->SetMeasuringConditions(amCondition);
    std::thread alInstrument([this] { amBackend->TriggerMeasurement(); amBackend->TriggerMeasurement(); });
    // Joining first means that both reports are complete, and that the empty amTaken is due to the
    // posting and not to timing.
    alInstrument.join();
    EXPECT_TRUE(amTaken.empty());
    RunPosted();
    ASSERT_EQ(amTaken.size(), 2u);
    EXPECT_EQ(amTaken[1].GetPhysicalFilter(), PolFilter);
}

TEST_F(MeasureAtSPMTest, ListenerGoneBeforeThePostedCallRuns)
{
    InstallPoster();
    std::unique_ptr<MeasureAtSPM> plListener = MakeListener();
    amBackend->TriggerMeasurement();
    // The posted call is still in the list when its listener is destroyed, so it has to notice
    // this itself.
    plListener.reset();
    RunPosted();
    EXPECT_TRUE(amTaken.empty());
    EXPECT_FALSE(amBackend->TriggerMeasurement()) << "the handler went with the listener";
}

TEST_F(MeasureAtSPMTest, OlderListenerGoingAwayKeepsTheNewerOne)
{
    std::unique_ptr<MeasureAtSPM> plOld = MakeListener();
    std::unique_ptr<MeasureAtSPM> plNew = MakeListener();
    // The two listeners get different filters, so the filter of the value taken tells which of
    // them handled it.
    plOld->SetMeasuringConditions(TestCondition("D65", TenDeg, UVCutFilter));
    plNew->SetMeasuringConditions(amCondition);
    plOld.reset();
    ASSERT_TRUE(amBackend->TriggerMeasurement());
    plNew->DeliverPending();
    ASSERT_EQ(amTaken.size(), 1u);
    EXPECT_EQ(amTaken[0].GetPhysicalFilter(), PolFilter);
}

TEST_F(MeasureAtSPMTest, CallbackThatEndsTheListenerStopsTheDelivery)
{
    // Declared before it is filled, because the callback refers to the pointer and uses it only
    // once a measurement is delivered.
    std::unique_ptr<MeasureAtSPM> plListener;
    int alCalls = 0;
    plListener = std::make_unique<MeasureAtSPM>([&](const TPtMesswert&) { ++alCalls; plListener->SuspendMeasureAtSPM(); },
                                                amBackend);
    amBackend->TriggerMeasurement();
    amBackend->TriggerMeasurement();
    // Two measurements are waiting, but the callback suspends the listener during the first, so
    // the second must be dropped in the middle of the delivery.
    plListener->DeliverPending();
    EXPECT_EQ(alCalls, 1);
}
} // namespace
