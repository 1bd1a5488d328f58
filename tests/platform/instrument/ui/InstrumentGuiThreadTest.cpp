/*
 * Checks that a measurement triggered on another thread reaches its listener on the thread that
 * runs the event loop, and not before that loop runs.
 */
#include "../../gui/GuiTest.h"
#include "../MeasurementFixture.h"

#include "platform/instrument/MeasureAtSPM.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/instrument/ui/InstrumentGuiThread.h"

#include <thread>

namespace
{
class InstrumentGuiThread : public GuiTest
{
protected:
    // The poster is static and would outlast the test, so an empty one is put in its place.
    ~InstrumentGuiThread() override { MeasureAtSPM::SetGuiThreadPoster(MeasureAtSPM::GuiThreadPoster()); }
};

TEST_F(InstrumentGuiThread, MeasurementAtTheInstrumentArrivesThroughTheEventLoop)
{
    InstallInstrumentGuiThread();
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    std::vector<std::thread::id> alThreads;
    MeasureAtSPM alListener([&](const TPtMesswert& rxValue)
                            {
                                EXPECT_TRUE(rxValue.IsSpectrum());
                                alThreads.push_back(std::this_thread::get_id());
                            },
                            plBackend);
    std::thread alInstrument([&] { plBackend->TriggerMeasurement(); });
    alInstrument.join();
    // The triggering thread has already ended, so an empty list proves that the measurement was
    // queued and not delivered directly.
    EXPECT_TRUE(alThreads.empty());
    Process();
    ASSERT_EQ(alThreads.size(), 1u);
    EXPECT_EQ(alThreads[0], std::this_thread::get_id());
}
} // namespace
