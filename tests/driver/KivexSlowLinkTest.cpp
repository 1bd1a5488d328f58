// The driver through dlopen on a link that delays every reply, or delivers
// a copy of it late, as a Bluetooth link or a stalled instrument does.

#include "tests/driver/KivexFixture.h"

class KivexSlowLink : public KivexFixture
{
protected:
    std::string SendCommand(const std::string& rxCommand)
    {
        return Fn<const char*(const char*, int)>("SendCommand")(rxCommand.c_str(), 3000);
    }
};

TEST_F(KivexSlowLink, BusyMeasuresPassWhenEveryReplyIs40msLate)
{
    LoadAndConnect();
    ASSERT_EQ(amEngine.Control("latency 40"), "ok");
    amInstrument.Press(); // spectra are in the instrument
    // The estimates move in steps of 7 ms, so that again and again the last
    // poll before the estimate comes less than a round trip before it.
    for (int i = 0; i < 30; ++i)
    {
        SCOPED_TRACE(i);
        amEngine.SetBusy("MEAS", 20, 150 + 7 * i, 2);
        ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
        EXPECT_FLOAT_EQ(Fn<float(int, int)>("GetSpectralData")(1, 30), amInstrument.Value(1, 30));
    }
    EXPECT_EQ(Count("MEAS done?"), 90);
    EXPECT_EQ(Call("IsConnected"), 1);
}

TEST_F(KivexSlowLink, NoCommandAnswersWithAnothersReplyWhenACopyComes12msLate)
{
    LoadAndConnect();
    // Each reply 10 ms late and a copy 12 ms after it: the copy reaches the
    // driver while it waits for the next command's reply.
    ASSERT_EQ(amEngine.Control("latency 10"), "ok");
    ASSERT_EQ(amEngine.Control("fault repeatlate 12"), "ok");
    struct Case
    {
        const char* pmCommand;
        const char* pmReply;
    };
    const Case agCases[] = {
        {"version", "VERSION 0x00 Pellucor Kivex FW 2.14.387"},
        {"SerialNum Get Inst", "SerialNum 0x00 KV0042137"},
        {"Auditrix Get State", "Auditrix 0x00 DISABLED"},
        {"Instrument Get Aperture", "Instrument 0x00 4"},
        {"CalStatus", "CalStatus 0x00 OK"},
    };
    // A host stalled past the window behind a reply may meet a copy there
    // that it cannot tell from the reply: that exchange fails in step and
    // is sent again. No command answers with another's reply.
    auto alAnswer = [&](const Case& rxCase) {
        for (int alTry = 0; alTry < 3; ++alTry)
        {
            const std::string alGot = SendCommand(rxCase.pmCommand);
            if (!alGot.empty())
                return alGot == rxCase.pmReply ? testing::AssertionSuccess() : testing::AssertionFailure() << alGot;
            EXPECT_EQ(Call("GetLastErrorCode"), 20487) << Text("GetLastErrorString");
            EXPECT_EQ(Call("IsConnected"), 1);
        }
        return testing::AssertionFailure() << "no answer: " << Text("GetLastErrorString");
    };
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(alAnswer(agCases[i % std::size(agCases)])) << i;
    ASSERT_EQ(amEngine.Control("fault repeatlate 0"), "ok");
    ASSERT_EQ(amEngine.Control("latency 0"), "ok");
    EXPECT_TRUE(alAnswer(agCases[0]));
}
