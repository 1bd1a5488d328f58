// The driver through dlopen on a link that delays every reply, or delivers
// a copy of it late, as a Bluetooth link or a stalled instrument does.

#include "driver/CInstrument.h"
#include "tests/driver/KivexFixture.h"

class KivexSlowLink : public KivexFixture
{
protected:
    std::string SendCommand(const std::string& rxCommand)
    {
        return Fn<const char*(const char*, int)>("SendCommand")(rxCommand.c_str(), 3000);
    }

    // Two stored samples: 1 holds the sets M0, M2 and M3 and the aperture
    // 4, 2 M1 and 6; 20 jobs, two pages of the list.
    void AddSamplesAndJobs()
    {
        amEngine.Control("addsample M0 4");
        amEngine.Control("addsample M1 6");
        for (int i = 0; i < 20; ++i)
            amInstrument.Files().AddFile("JOBS", "J" + std::to_string(100 + i), "x");
    }
    testing::AssertionResult SampleIs(int axNumber)
    {
        auto Value = Fn<float(int, int)>("GetSampleData");
        const std::vector<int> alSets = axNumber == 1 ? std::vector<int>{0, 1, 2} : std::vector<int>{3};
        for (std::size_t s = 0; s < alSets.size(); ++s)
            for (int i = 0; i < 31; ++i)
                if (Value(int(s), i) != SimStore::StoredValue(axNumber, alSets[s], i))
                    return testing::AssertionFailure()
                           << "set " << s << ", wavelength " << i << ": " << Value(int(s), i);
        if (Value(int(alSets.size()), 0) != -1.0f)
            return testing::AssertionFailure() << "a set too many";
        const std::string alAttributes = Text("GetSampleAttributes");
        const std::string alEnd = axNumber == 1 ? "Angles=M0 / M2 / M3:Calibration Status=Calibrated:Aperture=4"
                                                : "Angles=M1:Calibration Status=Calibrated:Aperture=6";
        if (!alAttributes.ends_with(alEnd))
            return testing::AssertionFailure() << alAttributes;
        return testing::AssertionSuccess();
    }
    static std::string Jobs()
    {
        std::string alJobs;
        for (int i = 0; i < 20; ++i)
            alJobs += (i % 16 == 0 ? "\r\n" : " ") + ("J" + std::to_string(100 + i));
        return alJobs;
    }
    // The screen as "screen bitmap" gives it; false on failure, whose code
    // tells, as a pixel may be 0.
    bool Screen(int axWidth, int axHeight)
    {
        const char* plBytes = Fn<const char*(const char*, int)>("SendCommand")("screen bitmap", 3000);
        if (Call("GetLastErrorCode") != 0)
            return false;
        amScreen.assign(plBytes, std::size_t(axWidth * axHeight * 2));
        return true;
    }
    testing::AssertionResult ScreenIs(int axWidth, int axHeight) const
    {
        for (int y = 0; y < axHeight; ++y)
            for (int x = 0; x < axWidth; ++x)
            {
                const std::size_t n = 2 * std::size_t(y * axWidth + x);
                const uint16_t alPixel = uint16_t((unsigned char)amScreen[n] | (unsigned char)amScreen[n + 1] << 8);
                if (alPixel != Kivex::SwapRedBlue(SimInstrument::ScreenPixel(x, y)))
                    return testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        return testing::AssertionSuccess();
    }
    static testing::AssertionResult TextIs(const std::string& rxGot, const std::string& rxExpected)
    {
        return rxGot == rxExpected ? testing::AssertionSuccess() : testing::AssertionFailure() << rxGot;
    }

    std::string amScreen;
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

// Each reply 0 to 25 ms late and a copy of it 12 ms after it. How the copies
// meet the window behind each reply depends on the host's load: an exchange
// may fail, and says so, but a fetch that passes brings the file and a
// measurement that passes each set's own values. Without the copies both pass.
TEST_F(KivexSlowLink, FileGetAndMeasureTakeTheirOwnRepliesWhenCopiesCome12msLate)
{
    const std::string alBytes = SimFiles::PatternBytes("BIG", 4 * 3000 + 500);
    amInstrument.Files().AddFile("JOBS", "BIG", alBytes);
    LoadAndConnect();
    auto Execute = Fn<const char*(const char*)>("Execute");
    auto Spectral = Fn<float(int, int)>("GetSpectralData");
    // A failure is told: a code and a text, and the session goes on.
    auto Failed = [&](const std::string& rxWhat) {
        EXPECT_NE(Call("GetLastErrorCode"), 0) << rxWhat;
        EXPECT_FALSE(Text("GetLastErrorString").empty()) << rxWhat;
        if (!Call("IsConnected"))
        {
            ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
        }
    };
    auto FetchAndMeasure = [&](const std::string& rxLocal, bool axMustPass) {
        if (std::string(Execute(("File Get JOBS BIG " + rxLocal).c_str())) == "<00>")
        {
            EXPECT_EQ(TempDir::ReadFile(rxLocal), alBytes) << rxLocal;
        }
        else if (axMustPass)
        {
            ADD_FAILURE() << "File Get: " << Text("GetLastErrorString");
        }
        else
            Failed("File Get " + rxLocal);
        if (Call("Measure") != 1)
        {
            if (axMustPass)
            {
                ADD_FAILURE() << "Measure: " << Text("GetLastErrorString");
            }
            else
                Failed("Measure " + rxLocal);
            return;
        }
        const int alSets = Call("GetSpectralSetCount");
        ASSERT_GE(alSets, 2);
        for (int alSet = 0; alSet < alSets; ++alSet)
            for (int alIndex = 0; alIndex < 31; ++alIndex)
                ASSERT_FLOAT_EQ(Spectral(alSet, alIndex), amInstrument.Value(alSet, alIndex))
                    << rxLocal << ": set " << alSet << ", wavelength " << alIndex;
    };
    ASSERT_EQ(amEngine.Control("fault repeatlate 12"), "ok");
    for (int alLatency : {0, 3, 7, 12, 13, 19, 25})
    {
        ASSERT_EQ(amEngine.Control("latency " + std::to_string(alLatency)), "ok");
        for (int alRound = 0; alRound < 2; ++alRound)
            FetchAndMeasure(amDir / ("got" + std::to_string(alLatency) + "-" + std::to_string(alRound)), false);
    }
    ASSERT_EQ(amEngine.Control("fault repeatlate 0"), "ok");
    ASSERT_EQ(amEngine.Control("latency 0"), "ok");
    FetchAndMeasure(amDir / "got-clean", true);
    EXPECT_EQ(Call("IsConnected"), 1);
}

// The replies of the sets share the word "Meas" and name no set. A copy of
// one set's reply that comes while the next set is asked for, with that
// set's own reply far behind it, does not stand in for the next set: a read
// of another word proves when the set's own reply has come. Sets whose
// values are the same are read as they are.
TEST_F(KivexSlowLink, ASetsReplyComingAgainLateIsNotTakenForTheNextSet)
{
    LoadAndConnect();
    auto Spectral = Fn<float(int, int)>("GetSpectralData");
    auto SetsMatch = [&]() -> testing::AssertionResult {
        const int alSets = Call("GetSpectralSetCount");
        if (alSets < 3)
            return testing::AssertionFailure() << alSets << " sets";
        for (int alSet = 0; alSet < alSets; ++alSet)
            for (int alIndex = 0; alIndex < 31; ++alIndex)
                if (Spectral(alSet, alIndex) != amInstrument.Value(alSet, alIndex))
                    return testing::AssertionFailure() << "set " << alSet << ", wavelength " << alIndex << ": "
                                                       << Spectral(alSet, alIndex) << " for "
                                                       << amInstrument.Value(alSet, alIndex);
        return testing::AssertionSuccess();
    };
    // The last set: the copy of M2's reply comes at once, M3's own one 400 ms
    // later, after the measurement. A host stalled past the window sees M3's
    // reply behind the copy and fails the exchange in step; then the next
    // measurement has no copy.
    amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::STALE, 400, "Meas Get M3"));
    if (Call("Measure") == 1)
    {
        EXPECT_EQ(Fn<const char*(int)>("GetSpectralSetName")(2), std::string("M3"));
        EXPECT_TRUE(SetsMatch());
    }
    else
    {
        EXPECT_EQ(Call("GetLastErrorCode"), 20487) << Text("GetLastErrorString");
        ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
        EXPECT_TRUE(SetsMatch());
    }

    std::string alWords;
    for (int i = 0; i < 31; ++i)
        alWords += std::to_string(i) + ".5 ";
    amInstrument.SetSetData("M0", alWords);
    amInstrument.SetSetData("M2", alWords);
    amEngine.ClearLog();
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    for (int alIndex = 0; alIndex < 31; ++alIndex)
    {
        EXPECT_FLOAT_EQ(Spectral(0, alIndex), float(alIndex) + 0.5f);
        EXPECT_FLOAT_EQ(Spectral(1, alIndex), float(alIndex) + 0.5f);
        EXPECT_FLOAT_EQ(Spectral(2, alIndex), amInstrument.Value(2, alIndex));
    }
    EXPECT_EQ(Call("IsConnected"), 1);
}

// The other reads of several replies that share their first word and do not
// say what they answer: a stored sample's filter, sets and aperture, a file
// list's pages and the screen's chunks. A copy of the reply before comes in
// place of one reply, its own one 400 ms later: the read waits for its own
// reply behind a read of another word and takes its values, or, on a host
// stalled past the window behind the copy,
// fails in step at that exchange. It never passes with the values of the
// reply before, nor acts on them.
TEST_F(KivexSlowLink, AReplyComingAgainLateIsNotTakenForTheNextOfARead)
{
    AddSamplesAndJobs();
    amInstrument.Files().AddFile("LIBS", "L1", "x");
    LoadAndConnect();
    auto Select = Fn<int(int)>("SetCurrentSample");
    auto Execute = Fn<const char*(const char*)>("Execute");
    const std::string alJobs = Jobs();
    const auto ListIs = TextIs;
    std::string alList;
    const auto List = [&](const char* pxArea) {
        alList = Execute((std::string("File List ") + pxArea).c_str());
        return !alList.empty();
    };
    // 320 x 240 pixels in 20 chunks.
    const auto Screen = [&] { return this->Screen(320, 240); };
    const auto ScreenIs = [&] { return this->ScreenIs(320, 240); };

    int alCount = -1;
    const auto CountIs = [&](int axCount) {
        return alCount == axCount ? testing::AssertionSuccess() : testing::AssertionFailure() << alCount;
    };

    struct Case
    {
        const char* pmName;
        const char* pmFaulted; // answered first with the reply before
        std::function<bool()> pmRead;
        std::function<testing::AssertionResult()> pmRight;
    };
    const Case clCases[] = {
        {"the last set, after the set before", "Sample Get Refl 1 M3", [&] { return Select(1) == 1; },
         [&] { return SampleIs(1); }},
        {"the aperture, after the last set", "Sample Get Aperture 1", [&] { return Select(1) == 1; },
         [&] { return SampleIs(1); }},
        {"the count, after the first sample's aperture", "Sample Get Count",
         [&] { return Select(1) == 1 && (alCount = Call("GetSampleCount")) >= 0; }, [&] { return CountIs(2); }},
        {"the count, after the second sample's aperture", "Sample Get Count",
         [&] { return Select(2) == 1 && (alCount = Call("GetSampleCount")) >= 0; }, [&] { return CountIs(2); }},
        {"the filter, after the count", "Sample Get IllumFilter 2",
         [&] { return Call("GetSampleCount") == 2 && Select(2) == 1; }, [&] { return SampleIs(2); }},
        {"the second page, after the first", "File List JOBS 1", [&] { return List("JOBS"); },
         [&] { return ListIs(alList, alJobs); }},
        {"the first page, after another area's", "File List JOBS",
         [&] { return List("LIBS") && ListIs(alList, "\r\nL1") && List("JOBS"); },
         [&] { return ListIs(alList, alJobs); }},
        {"the last chunk, after the chunk before", "screen capture 19", Screen, ScreenIs},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // A reply of another word: what a case before left on the link is thrown away.
        ASSERT_FALSE(SendCommand("version").empty()) << Text("GetLastErrorString");
        amEngine.ClearLog();
        amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::STALE, 400, rlCase.pmFaulted));
        if (rlCase.pmRead())
        {
            EXPECT_TRUE(rlCase.pmRight());
            continue;
        }
        EXPECT_EQ(Call("GetLastErrorCode"), 20487) << Text("GetLastErrorString");
        const std::vector<std::string> alSent = Commands();
        ASSERT_FALSE(alSent.empty());
        EXPECT_EQ(alSent.back(), rlCase.pmFaulted);
        EXPECT_TRUE(rlCase.pmRead()) << Text("GetLastErrorString");
        EXPECT_TRUE(rlCase.pmRight());
    }
    EXPECT_EQ(Call("IsConnected"), 1);
}

// Whatever the delay of a copy, up to the command's timeout, and however many
// copies come, a read gives its own values or fails with a code; a few tries
// bring them. Replies that really are equal read as they are: the screen's
// strips repeat every 32 rows, each equal to the one two before it.
TEST_F(KivexSlowLink, EveryReadTakesItsOwnRepliesWhateverTheDelayAndCountOfTheCopies)
{
    AddSamplesAndJobs();
    amInstrument.SetScreen(32, 96, 1024);
    LoadAndConnect();
    auto Select = Fn<int(int)>("SetCurrentSample");
    auto Execute = Fn<const char*(const char*)>("Execute");
    std::string alList;
    struct Read
    {
        const char* pmName;
        std::function<bool()> pmRun;
        std::function<testing::AssertionResult()> pmRight;
    };
    const Read clReads[] = {
        {"sample 1", [&] { return Select(1) == 1; }, [&] { return SampleIs(1); }},
        {"sample 2", [&] { return Select(2) == 1; }, [&] { return SampleIs(2); }},
        {"the screen", [&] { return Screen(32, 96); }, [&] { return ScreenIs(32, 96); }},
        {"the job list",
         [&] {
             alList = Execute("File List JOBS");
             return !alList.empty();
         },
         [&] { return TextIs(alList, Jobs()); }},
    };
    struct Case
    {
        unsigned amLatency, amCopyAfter; // ms
        const char* pmStale;             // answered first with the reply before, its own 400 ms later
        // Copies far behind their replies, of the tries before too, may fail
        // every try of a read in turn: with a code.
        bool amMayFail = false;
    };
    const Case clCases[] = {
        {0, 0, nullptr},           {55, 26, nullptr},        {60, 30, nullptr},
        {100, 40, nullptr},        {60, 30, "File List JOBS 1"}, {0, 0, "screen capture 3"},
        {30, 250, nullptr, true},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(std::to_string(rlCase.amLatency) + " ms late, a copy " + std::to_string(rlCase.amCopyAfter) +
                     " ms after" + (rlCase.pmStale ? std::string(", ") + rlCase.pmStale + " stale" : ""));
        ASSERT_EQ(amEngine.Control("latency " + std::to_string(rlCase.amLatency)), "ok");
        ASSERT_EQ(amEngine.Control("fault repeatlate " + std::to_string(rlCase.amCopyAfter)), "ok");
        for (const Read& rlRead : clReads)
        {
            SCOPED_TRACE(rlRead.pmName);
            if (rlCase.pmStale)
                amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::STALE, 400, rlCase.pmStale));
            bool alRead = false;
            for (int alTry = 0; alTry < 5 && !alRead; ++alTry)
            {
                alRead = rlRead.pmRun();
                if (alRead)
                    EXPECT_TRUE(rlRead.pmRight());
                else
                    EXPECT_NE(Call("GetLastErrorCode"), 0) << "a failure says so";
                ASSERT_EQ(Call("IsConnected"), 1) << Text("GetLastErrorString");
            }
            EXPECT_TRUE(alRead || rlCase.amMayFail) << Text("GetLastErrorString");
        }
    }
    ASSERT_EQ(amEngine.Control("fault repeatlate 0"), "ok");
    ASSERT_EQ(amEngine.Control("latency 0"), "ok");
}
