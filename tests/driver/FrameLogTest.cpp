// The log of frames a link delivered, on a clock the test moves.

#include "driver/FrameLog.h"
#include "platform/base/Clock.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace
{
class FrameLogTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::Install(pmClock); }
    void TearDown() override { Clock::Install({}); }
    void Pass(unsigned axMs) { pmClock->Sleep(axMs); }
    std::vector<bool> Repeats(const std::string& rxWord, uint64_t axFrom)
    {
        std::vector<bool> alRepeats;
        for (const CFrameLog::Frame& rlFrame : amLog.ReceivedAfterSend(rxWord, axFrom, 0, 3000))
            alRepeats.push_back(rlFrame.amRepeat);
        return alRepeats;
    }

    boost::shared_ptr<FakeClock> pmClock = boost::make_shared<FakeClock>();
    CFrameLog amLog;
};
} // namespace

// A frame repeats one that came up to the window before it, in any case of
// its word; one that came earlier, or a frame of another text, does not.
TEST_F(FrameLogTest, AFrameRepeatsAnEqualOneOfTheWindowBeforeIt)
{
    amLog.Received("Sample 0x00 4");
    Pass(3000);
    const uint64_t alFrom = amLog.Next();
    amLog.Sent("sample Get Aperture 1");
    amLog.Received("Sample 0x00 4");
    amLog.Received("Sample 0x00 6");
    amLog.Received("Other 0x00 4");
    Pass(3001);
    amLog.Received("Sample 0x00 6");
    EXPECT_EQ(Repeats("SAMPLE", alFrom), (std::vector<bool>{true, false, false}));
    // Before the send nothing counts; after axTo nothing either.
    EXPECT_TRUE(amLog.ReceivedAfterSend("Sample", amLog.Next(), 0, 3000).empty());
    EXPECT_EQ(amLog.FirstReplyAfterSend("Sample", alFrom), alFrom + 1);
}

// A word is quiet once the window has passed, strictly, since its last frame
// or send; a command's last reply predicts a repeat while it lies within.
TEST_F(FrameLogTest, QuietWordsAndPredictedRepeats)
{
    amLog.Sent("version");
    amLog.Received("VERSION 0x00 FW 2");
    EXPECT_EQ(amLog.MsUntilQuiet("version", 3000), 3001u);
    EXPECT_TRUE(amLog.PredictsRepeat("version", 3000));
    EXPECT_FALSE(amLog.PredictsRepeat("SerialNum Get Inst", 3000)) << "never sent";
    Pass(3000);
    EXPECT_EQ(amLog.MsUntilQuiet("VERSION", 3000), 1u);
    EXPECT_TRUE(amLog.PredictsRepeat("version", 3000));
    Pass(1);
    EXPECT_EQ(amLog.MsUntilQuiet("version", 3000), 0u);
    EXPECT_FALSE(amLog.PredictsRepeat("version", 3000));

    amLog.Unsettle("Meas Get M0");
    EXPECT_FALSE(amLog.IsSettled("MEAS done?"));
    EXPECT_TRUE(amLog.IsSettled("version"));
    amLog.SettleAll();
    EXPECT_TRUE(amLog.IsSettled("Meas"));
}
