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

// Each reply 0 to 25 ms late and a copy of it 12 ms after it: the copies of
// one chunk or one set never stand in for the next, so every fetch brings
// the file and every measurement each set's own values.
TEST_F(KivexSlowLink, FileGetAndMeasureTakeTheirOwnRepliesWhenCopiesCome12msLate)
{
    const std::string alBytes = SimFiles::PatternBytes("BIG", 4 * 3000 + 500);
    amInstrument.Files().AddFile("JOBS", "BIG", alBytes);
    LoadAndConnect();
    auto Execute = Fn<const char*(const char*)>("Execute");
    auto Spectral = Fn<float(int, int)>("GetSpectralData");
    // A host stalled so long that a copy comes later than the window behind
    // its reply sees the exchange fail in step, and tries again.
    auto Passes = [&](const std::function<bool()>& rxTry) {
        for (int alTry = 0; alTry < 3; ++alTry)
        {
            if (rxTry())
                return testing::AssertionSuccess();
            EXPECT_EQ(Call("GetLastErrorCode"), 20487) << Text("GetLastErrorString");
            EXPECT_EQ(Call("IsConnected"), 1);
        }
        return testing::AssertionFailure() << Text("GetLastErrorString");
    };
    ASSERT_EQ(amEngine.Control("fault repeatlate 12"), "ok");
    for (int alLatency : {0, 3, 7, 12, 13, 19, 25})
    {
        SCOPED_TRACE(alLatency);
        ASSERT_EQ(amEngine.Control("latency " + std::to_string(alLatency)), "ok");
        for (int alRound = 0; alRound < 2; ++alRound)
        {
            const std::string alLocal = amDir / ("got" + std::to_string(alLatency) + "-" + std::to_string(alRound));
            EXPECT_TRUE(Passes([&] { return std::string(Execute(("File Get JOBS BIG " + alLocal).c_str())) == "<00>"; }));
            EXPECT_EQ(TempDir::ReadFile(alLocal), alBytes);
            ASSERT_TRUE(Passes([&] { return Call("Measure") == 1; }));
            const int alSets = Call("GetSpectralSetCount");
            ASSERT_GE(alSets, 2);
            for (int alSet = 0; alSet < alSets; ++alSet)
                for (int alIndex = 0; alIndex < 31; ++alIndex)
                    ASSERT_FLOAT_EQ(Spectral(alSet, alIndex), amInstrument.Value(alSet, alIndex))
                        << "set " << alSet << ", wavelength " << alIndex;
        }
    }
    ASSERT_EQ(amEngine.Control("fault repeatlate 0"), "ok");
    EXPECT_EQ(Call("IsConnected"), 1);
}
