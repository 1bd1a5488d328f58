// How long one Measure waits for a busy instrument, in-process against
// kivex-sim on a clock a thousand times faster than real time.

#include "driver/KivexExports.h"
#include "tests/driver/InProcessSession.h"
#include "tests/driver/KivexFixture.h"
#include "tests/platform/mfc/FastClock.h"

#include <cctype>

namespace
{
class KivexBusyMeasure : public KivexFixture
{
protected:
    void SetUp() override
    {
        KivexFixture::SetUp();
        ASSERT_TRUE(amSession.Start(DriverIniPath(), amDir / "debug.log")) << ::GetLastErrorString();
    }
    void TearDown() override
    {
        amSession.Stop();
        KivexFixture::TearDown();
    }
    // Measures, expecting the busy wait to end the measurement; the clock's
    // time it took.
    uint64_t FailingMeasure()
    {
        const uint64_t alStart = Clock::Get().NowMs();
        EXPECT_EQ(::Measure(), 0);
        const uint64_t alTaken = Clock::Get().NowMs() - alStart;
        EXPECT_EQ(::GetLastErrorCode(), 20485) << ::GetLastErrorString();
        EXPECT_EQ(::Connect(), 1) << ::GetLastErrorString();
        return alTaken;
    }

    InProcessSession amSession;
};

std::string Upper(std::string axText)
{
    for (char& c : axText)
        c = char(std::toupper((unsigned char)c));
    return axText;
}

// Scheduling on a loaded machine, in clock milliseconds.
constexpr uint64_t SLACK_MS = 30000;
} // namespace

TEST_F(KivexBusyMeasure, OneMeasureWaitsAtMostItsFirstEstimateAndAMinute)
{
    FastClockGuard alClock;
    {
        // "MEAS" is busy for 55 s of its 0.5 s estimate, then the first read
        // of the measurement is busy for good with an estimate of its own.
        const SimEngine::Handler alBefore = amEngine.GetHandler("MEAS");
        uint64_t alMeasStart = 0;
        int alPhase = 0;
        amEngine.SetHandler("MEAS", [&](const std::string& rxWord, const std::string& rxArgs,
                                        const std::string& rxPayload) -> std::string {
            const uint64_t alNow = Clock::Get().NowMs();
            const std::string alArgs = Upper(rxArgs);
            if (alArgs.empty())
            {
                alPhase = 1;
                alMeasStart = alNow;
                return "MEAS 0x05 0 500";
            }
            if (alArgs == "DONE?" && alPhase == 1)
            {
                if (alNow - alMeasStart < 55000)
                    return "MEAS 0x05";
                alPhase = 2;
                return alBefore(rxWord, "", rxPayload);
            }
            if (alArgs == "GET ILLUMFILTER")
            {
                alPhase = 3;
                return "Meas 0x05 0 20000";
            }
            if (alArgs == "DONE?" && alPhase == 3)
                return "Meas 0x05";
            return alBefore(rxWord, rxArgs, rxPayload);
        });
        const uint64_t alTaken = FailingMeasure();
        EXPECT_EQ(alPhase, 3);
        EXPECT_GE(alTaken, 500u + 60000u);
        EXPECT_LT(alTaken, 500u + 60000u + SLACK_MS);
        amEngine.SetHandler("MEAS", alBefore);
    }
    // Busy for good: the estimate and a minute; an absurd estimate counts as five minutes.
    for (int alEstimate : {500, 2000000000})
    {
        SCOPED_TRACE(alEstimate);
        amEngine.SetBusy("MEAS", 0, alEstimate, 1000000000);
        const uint64_t alBound = uint64_t(std::min(alEstimate, 300000)) + 60000;
        const uint64_t alTaken = FailingMeasure();
        EXPECT_GE(alTaken, alBound);
        EXPECT_LT(alTaken, alBound + SLACK_MS);
    }
    // An instrument busy for less than that is waited for.
    amEngine.SetBusy("MEAS", 0, 500, 0);
    EXPECT_EQ(::Measure(), 1) << ::GetLastErrorString();
}
