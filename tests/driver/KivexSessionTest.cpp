/*
 * Runs the driver library through whole sessions against a simulated instrument on a
 * pseudo-terminal: connecting, measuring, polling, losing the link, unloading and exiting. The
 * tests call the exported functions by name and judge them by results, by the error code and text,
 * and by the commands the simulator logged. After Connect a status thread polls with "meas done?"
 * and shares the session lock and error state with host calls, so tests that compare exact logs
 * send STOP_POLL first. Where the thread itself is tested, they wait for logged commands before
 * they go on.
 */
#include "tests/driver/KivexFixture.h"
#include "driver/KivexColour.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>


TEST_F(KivexFixture, ConnectIdentifyCalibrateMeasureAndReadSpectra)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Text("GetSerialNum"), "KV0042137");
    EXPECT_EQ(Text("GetMeasAttributes"),
              "Mfg=Pellucor:Model=Kivex:Serial Number=KV0042137:Mode=Reflectance:Angles=M0 / M2 / M3:"
              "Calibration Status=Calibrated:Aperture=4mm:Measurement Trigger=Pressure:Auditrix=OFF");
    EXPECT_EQ(Call("GetCalStatus"), 0);
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    // Asking takes the news away: the first call reports the measurement and clears the flag, so
    // the second returns 0 although the spectra stay readable.
    EXPECT_EQ(Call("IsDataReady"), 1);
    EXPECT_EQ(Call("IsDataReady"), 0);

    ASSERT_EQ(Call("GetSpectralSetCount"), 3);
    auto SetName = Fn<const char*(int)>("GetSpectralSetName");
    EXPECT_STREQ(SetName(0), "M0");
    EXPECT_STREQ(SetName(2), "M3");
    EXPECT_EQ(Call("GetWavelengthCount"), 31);
    EXPECT_EQ(Fn<int(int)>("GetWavelengthValue")(30), 700);
    auto Value = Fn<float(int, int)>("GetSpectralData");
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 31; ++i)
            ASSERT_FLOAT_EQ(Value(s, i), amInstrument.Value(s, i)) << s << " " << i;

    // The log ends with the seven commands of Measure: the trigger, the filter, three sets, then
    // calibration status and Auditrix state again. IsDataReady and the spectrum getters leave no
    // entry, so they answer from what Measure stored. A changed order or an added query in the
    // driver fails here.
    std::vector<std::string> alExpected = {"version", "version", "meas done?",         "SerialNum Get Inst",
                                           "Instrument Get Aperture", "CalStatus Get", "Auditrix Get State",
                                           "SerialNum Get Inst", "CalStatus Get",   "MEAS",
                                           "Meas Get IllumFilter", "Meas Get M0",   "Meas Get M2",
                                           "Meas Get M3",   "CalStatus Get",      "Auditrix Get State"};
    EXPECT_EQ(amEngine.CommandLog(), alExpected);
    EXPECT_EQ(Call("Disconnect"), 1);
    EXPECT_EQ(Call("Disconnect"), 1);
}

// The simulator's default sample as the driver reads it: a colour in
// percent, every measurement a little different, as a hand-held instrument.
TEST_F(KivexFixture, TheDefaultSampleIsAMidToneInPercentThatVariesSlightlyFromOneMeasurementToTheNext)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    auto Spectral = Fn<float(int, int)>("GetSpectralData");
    constexpr int clD65TwoDegrees = 6;
    std::vector<KvLab> alLabs;
    for (int m = 0; m < 2; ++m)
    {
        ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
        const int alSets = Call("GetSpectralSetCount");
        ASSERT_EQ(alSets, 3);
        for (int s = 0; s < alSets; ++s)
        {
            std::array<float, KV_SPECTRUM_POINTS> alSet;
            for (int i = 0; i < KV_SPECTRUM_POINTS; ++i)
                alSet[size_t(i)] = Spectral(s, i);
            const float alLargest = *std::max_element(alSet.begin(), alSet.end());
            EXPECT_GT(alLargest, 5.0f) << "set " << s << ": percent, not fractions";
            EXPECT_LE(alLargest, 100.0f) << "set " << s;
            KvLab alLab;
            ASSERT_TRUE(KvColour::SpectrumToLab(alSet.data(), alLab, clD65TwoDegrees, false));
            EXPECT_GT(alLab.L, 30.0f) << "a mid-tone";
            EXPECT_LT(alLab.L, 70.0f) << "a mid-tone";
            // Just the M0 colour of each round is kept, so the list ends with two entries, one per
            // measurement, and the comparison below is between like sets.
            if (s == 0)
                alLabs.push_back(alLab);
        }
    }
    // Zero would mean that the simulator repeats the same spectrum; one or more would be too much
    // for repeated readings of one sample.
    const double alDifference = KvColour::DeltaEab(alLabs[0], alLabs[1]);
    EXPECT_GT(alDifference, 0.0);
    EXPECT_LT(alDifference, 1.0);
}

TEST_F(KivexFixture, SetDataReplacesTheSetEachTimeItIsSentAndWithoutValuesGivesTheMeasurementBack)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    // Puts a space before each value, so the result can be joined straight to the set's name:
    // "setdata M0" becomes "setdata M0 10.5 10.5" and so on, one value for each spectrum point.
    const auto Repeated = [](const char* pxValue) {
        std::string alWords;
        for (int i = 0; i < KV_SPECTRUM_POINTS; ++i)
            alWords += std::string(" ") + pxValue;
        return alWords;
    };
    EXPECT_EQ(amEngine.Control("setdata M0" + Repeated("10.5")), "ok");
    // The lower-case name means the same set. Had these values been appended to the first ones,
    // the driver would still read 10.5, because it takes the first 31 values of a reply.
    EXPECT_EQ(amEngine.Control("setdata m0" + Repeated("20.25")), "ok");
    auto Spectral = Fn<float(int, int)>("GetSpectralData");
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    for (int i = 0; i < KV_SPECTRUM_POINTS; ++i)
    {
        EXPECT_FLOAT_EQ(Spectral(0, i), 20.25f) << i;
        EXPECT_FLOAT_EQ(Spectral(1, i), amInstrument.Value(1, i)) << "M2 keeps the measurement, " << i;
    }

    // A name without values removes the override, so the next measurement shows the instrument's
    // own spectrum again.
    EXPECT_EQ(amEngine.Control("setdata M0"), "ok");
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    EXPECT_FLOAT_EQ(Spectral(0, 7), amInstrument.Value(0, 7));
}

TEST_F(KivexFixture, M1ModeReadsOneSetAndMeasuresThroughBusyReplies)
{
    // With M1 the driver reads one set instead of three. That set is number 0 for the driver but
    // spectrum 3 in the simulator, as the last comparison of values shows.
    amInstrument.SetIllumination("M1");
    // The estimate sets how long each "done?" reply may take: generous, as on
    // a loaded machine; the replies come at once.
    amEngine.SetBusy("MEAS", 20, 3000, 2);
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    amEngine.ClearLog();
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    // The 2 given to SetBusy makes two "done?" replies say busy, and the third reports the end,
    // hence three queries before the first read.
    EXPECT_EQ(amEngine.CommandLog(),
              (std::vector<std::string>{"MEAS", "MEAS done?", "MEAS done?", "MEAS done?", "Meas Get IllumFilter",
                                        "Meas Get M1", "CalStatus Get", "Auditrix Get State"}));
    EXPECT_EQ(Call("GetSpectralSetCount"), 1);
    EXPECT_STREQ(Fn<const char*(int)>("GetSpectralSetName")(0), "M1");
    // A set beyond the count reads the last one.
    EXPECT_FLOAT_EQ(Fn<float(int, int)>("GetSpectralData")(5, 3), amInstrument.Value(3, 3));
    EXPECT_NE(Text("GetMeasAttributes").find(":Angles=M1:"), std::string::npos);
}

TEST_F(KivexFixture, ADriverUnderAnotherNameKeepsTheAttributeTextEmpty)
{
    // The same library is loaded from a file with another name. The attribute text depends on that
    // name, while connecting and the serial number do not.
    ASSERT_TRUE(Load("libother.so")) << ::dlerror();
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Text("GetMeasAttributes"), "");
    EXPECT_EQ(Text("GetSerialNum"), "KV0042137");
}

TEST_F(KivexFixture, APressIsFetchedAtTheNextPollAfterTheHostsLock)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    // Three polls prove that the status thread is running before the lock is taken; otherwise a
    // missing fetch could simply mean a thread that had not started.
    ASSERT_TRUE(WaitFor([&] { return Count("meas done?") >= 3; }));

    // A host call holds the session lock while the instrument is pressed; the
    // reply comes long after the look below, also on a loaded machine.
    amEngine.AddFault({SimEngine::Fault::SLOW, 3000, "Param"});
    // The call blocks until the delayed reply comes, so it needs a thread of its own. Its limit of
    // 10000 ms is well above the delay of 3000 ms, so it ends with a reply and not with a timeout.
    std::thread alHost([&] { Fn<const char*(const char*, int)>("SendCommand")("Param Get Model", 10000); });
    // Once the command is in the log, the host call holds the lock, so the press below surely
    // falls into the locked time.
    ASSERT_TRUE(WaitFor([&] { return Count("Param Get Model") == 1; }));
    amInstrument.Press();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The press is still unfetched, because a poll needs the lock that the host call holds.
    EXPECT_EQ(Call("IsDataReady"), 0);
    int alPollsWhileLocked = Count("meas done?");
    alHost.join();
    // M3 is the last of the three sets, so its request marks the end of the fetch. The flag is
    // waited for separately, since it is set after the reply has been read.
    EXPECT_TRUE(WaitFor([&] { return Count("Meas Get M3") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return Call("IsDataReady") == 1; }));
    EXPECT_LE(alPollsWhileLocked, Count("meas done?"));
    EXPECT_FLOAT_EQ(Fn<float(int, int)>("GetSpectralData")(1, 10), amInstrument.Value(1, 10));
    EXPECT_EQ(Call("IsDataReady"), 0);
}

TEST_F(KivexFixture, StopPollStopsThePollsButNotTheThread)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    auto Set = Fn<int(const char*)>("SetConfiguration");
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    ASSERT_TRUE(WaitFor([&] { return Count("meas done?") >= 2; }));
    ASSERT_EQ(Set("STOP_POLL"), 1);
    int alPolls = Count("meas done?");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // At most the poll already past its check goes on.
    EXPECT_LE(Count("meas done?"), alPolls + 1);
    // Counted again because a late poll may have raised the number during the wait. With the old
    // number, that poll alone could pass for a restart.
    alPolls = Count("meas done?");
    EXPECT_EQ(Call("IsConnected"), 1);
    ASSERT_EQ(Set("START_POLL"), 1);
    EXPECT_TRUE(WaitFor([&] { return Count("meas done?") > alPolls; }));
}

TEST_F(KivexFixture, ACutDuringMeasureDisconnectsUntilTheNextConnect)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    amEngine.AddFault({SimEngine::Fault::CUT, 0, "MEAS"});
    EXPECT_EQ(Call("Measure"), 0);
    // The code and the text carry the same number: 20485 is 5005 in hexadecimal, which is how the
    // text prints it.
    EXPECT_EQ(Call("GetLastErrorCode"), 20485) << Text("GetLastErrorString");
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED Measure: Status 5005");
    EXPECT_EQ(Call("IsConnected"), 0);
    EXPECT_EQ(Call("IsDataReady"), 0);
    // No status thread reopens the port behind the host's back.
    amEngine.ClearLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_TRUE(amEngine.CommandLog().empty());
    EXPECT_EQ(Call("IsConnected"), 0);

    // After a cut the simulator needs a new terminal. Connecting before the count reaches 1 could
    // fail merely because there is no port to open yet.
    ASSERT_TRUE(WaitFor([&] { return amPty.CutCount() == 1; }));
    EXPECT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Call("Disconnect"), 1);
    // Disconnecting a session that is already closed counts as success, so a host need not know
    // whether the link was lost.
    EXPECT_EQ(Call("Disconnect"), 1);
}

// A failure after the port is open ends Connect with 0 and leaves the
// session disconnected; the next Connect starts afresh.
TEST_F(KivexFixture, AFailureInTheMiddleOfConnectingFailsConnect)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    // One way for Connect to fail: the command that the fault strikes, the kind of fault, and the
    // status value to reply with, which is 0 for a cut.
    struct Case
    {
        const char* pmCommand;
        SimEngine::Fault amFault;
        unsigned amValue;
    };
    // The cases follow the order in which Connect sends these commands, so each one fails a step
    // later than the one before.
    const Case clCases[] = {
        {"version", SimEngine::Fault::STATUS, 5}, // the probe after the open
        {"meas done?", SimEngine::Fault::CUT, 0},
        {"SerialNum Get Inst", SimEngine::Fault::CUT, 0},
        {"Instrument Get Aperture", SimEngine::Fault::CUT, 0},
        {"CalStatus Get", SimEngine::Fault::CUT, 0},
        {"Auditrix Get State", SimEngine::Fault::CUT, 0},
    };
    // The simulator's cut count runs on through the loop, so the expected number has to be a
    // running total. The status fault adds nothing to it, and its wait is over at once.
    unsigned alCuts = 0;
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmCommand);
        // A fault strikes once and is then used up, which is why the second Connect in the same
        // round succeeds without any clearing.
        amEngine.AddFault({rlCase.amFault, rlCase.amValue, rlCase.pmCommand});
        amEngine.ClearLog();
        EXPECT_EQ(Call("Connect"), 0);
        EXPECT_NE(Call("GetLastErrorCode"), 0);
        EXPECT_EQ(Call("IsConnected"), 0);
        // A normal Connect sends "version" twice, so for that case a count of 1 shows that Connect
        // stopped at the failing command instead of going on.
        EXPECT_EQ(Count(rlCase.pmCommand), 1);
        // The simulator's new terminal is up.
        alCuts += rlCase.amFault == SimEngine::Fault::CUT;
        ASSERT_TRUE(WaitFor([&] { return amPty.CutCount() == alCuts; }));
        ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
        EXPECT_EQ(Text("GetSerialNum"), "KV0042137");
        EXPECT_EQ(Call("Disconnect"), 1);
    }
}

TEST_F(KivexFixture, UnloadingDisconnectsAndJoinsTheStatusThread)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    ASSERT_TRUE(WaitFor([&] { return Count("meas done?") >= 2; }));
    // Unloading has to end the status thread first; a thread still running would go on in code
    // that is no longer mapped.
    ASSERT_EQ(::dlclose(pmLibrary), 0);
    // The handle is no longer valid and must not be closed or used for a lookup again.
    pmLibrary = nullptr;
    // Counted after dlclose has returned. Unlike after STOP_POLL, no extra poll is allowed here,
    // because the thread has been joined.
    int alPolls = Count("meas done?");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Count("meas done?"), alPolls);
}

TEST_F(KivexFixture, AHostThatExitsWithoutUnloadingEndsCleanly)
{
    // exit() destroys the library's objects before its destructor list runs.
    ASSERT_TRUE(Load()) << ::dlerror();
    // Load has put a copy of the library here. The helper program loads it in a process of its
    // own, since the exit itself is what is tested.
    std::string alCopy = amDir / "driver/libkivex.so";
    for (const char* plMode : {"idle", "connect"})
    {
        // Error output is joined to normal output, so a message printed during the exit makes the
        // text non-empty and fails the test.
        std::string alCommand =
            std::string(TestPaths::Of("kivex-exiting-host")) + " " + alCopy + " " + plMode + " 2>&1";
        FILE* plPipe = ::popen(alCommand.c_str(), "r");
        ASSERT_NE(plPipe, nullptr);
        std::string alOutput;
        char alLine[256];
        // A line longer than the buffer arrives in pieces, which are simply joined. Reading to the
        // end before pclose also keeps the child from blocking on a full pipe.
        while (std::fgets(alLine, sizeof alLine, plPipe))
            alOutput += alLine;
        int alStatus = ::pclose(plPipe);
        // A crash of the helper appears either as a signal or as a non-zero status from the shell
        // that ran it; both fail this check.
        EXPECT_TRUE(WIFEXITED(alStatus) && WEXITSTATUS(alStatus) == 0) << plMode << ": " << alOutput;
        EXPECT_EQ(alOutput, "") << plMode;
    }
}

TEST_F(KivexFixture, OnlyTheseExportsAreVisible)
{
    FILE* plPipe = ::popen(("nm -D --defined-only " + std::string(TestPaths::Of("kivex"))).c_str(), "r");
    ASSERT_NE(plPipe, nullptr);
    std::vector<std::string> alNames;
    char alLine[512];
    while (std::fgets(alLine, sizeof alLine, plPipe))
    {
        std::string alText(alLine);
        // When the text is only a newline, the search gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased.
        alText.erase(alText.find_last_not_of("\n") + 1);
        // The name follows the last space: a line such as "0000000000001a20 T Connect" gives
        // "Connect".
        alNames.push_back(alText.substr(alText.rfind(' ') + 1));
    }
    ::pclose(plPipe);
    std::sort(alNames.begin(), alNames.end());
    std::vector<std::string> alExpected = {
        "AbortCalibration", "BlackCal", "Calibrate", "CalibrateStep", "Configure", "Connect", "Disconnect",
        "GetAngleValue", "GetAngles", "GetAvailableSettings", "GetCalMode", "GetCalProgress", "GetCalStatus",
        "GetCalSteps", "GetCalibrationStandard", "GetConfiguration", "GetLastErrorCode", "GetLastErrorString",
        "GetMeasAttributes", "GetOption", "GetSerialNum", "GetSettingOptions", "GetSpectralData",
        "GetSpectralSetCount", "GetSpectralSetName", "GetWavelengthCount", "GetWavelengthValue",
        "GetWavelengths", "IsConnected", "IsDataReady", "Measure", "SendCommand", "SetConfiguration",
        "SetLanguage", "SetNormalMode", "SetOfflineMode", "SetOption", "WhiteCal", "ClearSamples",
        "GetSampleCount", "SetCurrentSample", "GetSampleData", "GetSampleTagCount", "GetSampleTag",
        "GetSampleReference", "GetSampleDateTime", "GetSampleGroup", "GetSampleAttributes",
        "GetMaxReferences", "ClearReferences", "GetStoredReferences", "SetCurrentReference", "GetRefName",
        "GetRefID", "GetRefValue", "GetRefToleranceCount", "SetCurrentTolerance", "GetTolType", "GetTolAngle",
        "GetTolPrimaryIllumObs", "GetTolSecondaryIllumObs", "GetTolValue", "GetMaxJobs", "ClearJobs", "AddJob",
        "TransmitJobs", "Execute", "EnableSkin", "Instrument_Calibrate", "Instrument_Configure", "Instrument_GetConfigString",
        "Instrument_GetHiWavelength", "Instrument_GetLoWavelength", "Instrument_GetModel",
        "Instrument_GetReflectances", "Instrument_GetSerialNo", "Instrument_Initialize", "Instrument_IsDataAvailable",
        "Instrument_IsReflectance", "Instrument_Measure", "Instrument_Send", "Instrument_SetConfiguration",
        "Instrument_SetLanguage"};
    // Both lists are sorted, so the one above may stay grouped by subject. Comparing whole vectors
    // makes a missing, an extra and a repeated name fail alike. A new export has to be added to
    // the list as well.
    std::sort(alExpected.begin(), alExpected.end());
    EXPECT_EQ(alNames, alExpected);
}

TEST_F(KivexFixture, PollsFetchOnlyFinishedMeasurementsWithData)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");

    // The instrument is still averaging: nothing is fetched.
    amInstrument.SetAverage(2);
    amInstrument.Press();
    // Once the average has been asked for, a poll has seen the press. The pause after it gives a
    // wrong fetch time to show up in the log.
    ASSERT_TRUE(WaitFor([&] { return Count("Meas Get Average") == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(Count("Meas Get IllumFilter"), 0);
    EXPECT_EQ(Call("IsDataReady"), 0);

    // No data for a set: a measurement without values.
    amInstrument.SetAverage(0);
    // Takes over the MEAS replies and plays one finished measurement without data. An average of
    // "0 0" lets the driver go on to read, and the requests not named here, such as the one for
    // M0, get 0xB1, the status for no data.
    amEngine.SetHandler("MEAS", [](const std::string& rxWord, const std::string& rxArgs, const std::string&) {
        // Static, so that it lasts from one call to the next. std::exchange returns the old value:
        // the first "done?" gets 0x00, later ones get 0x07, and the measurement is announced only
        // once.
        static bool agReported = false;
        if (rxArgs == "done?")
            return std::string(std::exchange(agReported, true) ? "MEAS 0x07" : "MEAS 0x00");
        if (rxArgs == "Get IllumFilter")
            return rxWord + " 0x00 M0";
        if (rxArgs == "Get Average")
            return rxWord + " 0x00 0 0";
        return rxWord + " 0xB1";
    });
    ASSERT_TRUE(WaitFor([&] { return Count("Meas Get M0") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return Call("IsDataReady") == 1; }));
    EXPECT_EQ(Call("GetLastErrorCode"), 0);
    // The missing data at M0 ends the reading, so the next set is not asked for.
    EXPECT_EQ(Count("Meas Get M2"), 0);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(Fn<float(int, int)>("GetSpectralData")(0, i), 0.0f) << i;

    // A poll told that the instrument needs calibration clears the flag.
    amEngine.SetReply("MEAS", "MEAS 0x83");
    ASSERT_TRUE(WaitFor([&] { return Text("GetMeasAttributes").find("=Not Calibrated") != std::string::npos; }));
}

TEST_F(KivexFixture, AnAbsentBluetoothDeviceFailsConnectWithoutAStatusThread)
{
    // The name is not a COM port, so the driver looks for a paired device. It must be written
    // before Connect, which reads the setting.
    WriteDriverIni("[Options]\nConnection=Kivex 0042\n");
    ASSERT_TRUE(Load()) << ::dlerror();
    EXPECT_EQ(Call("Connect"), 0);
    // 20480 where the system has Bluetooth sockets, else the socket's own error.
    int alCode = Call("GetLastErrorCode");
    EXPECT_TRUE(alCode == 20480 || alCode == 10047) << alCode << " " << Text("GetLastErrorString");
    EXPECT_EQ(Call("IsConnected"), 0);
    // A status thread would have polled within this time, so the empty log shows that a failed
    // Connect does not leave one running.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(amEngine.CommandLog().empty());
    EXPECT_EQ(Call("Disconnect"), 1);
}

TEST_F(KivexFixture, ASerialPortIsHeldAgainstEveryOtherOpener)
{
    LoadAndConnect();
    const std::string alCopy = amDir / "driver/libkivex.so";
    // Another host process, root or not, cannot connect meanwhile.
    const auto SecondProcessConnects = [&] {
        // The helper's exit status tells whether it could connect, so its output is thrown away.
        // The shell runs it as a separate process, which does not share the driver's open port.
        const int alStatus = std::system((std::string(TestPaths::Of("kivex-exiting-host")) + " " + alCopy +
                                          " connect >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(alStatus)) << alStatus;
        return WEXITSTATUS(alStatus) == 0;
    };
    EXPECT_FALSE(SecondProcessConnects());
    // Nor can a second copy of the driver in this process.
    std::filesystem::create_directories(amDir / "second");
    // A copy is needed because dlopen of the same file would return the library already loaded,
    // with its state. The copied file gets its own globals and so its own session.
    std::filesystem::copy_file(alCopy, amDir / "second/libkivex.so");
    void* plSecond = ::dlopen((amDir / "second/libkivex.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plSecond, nullptr) << ::dlerror();
    // Looks up a function in the second library. The cast fits functions that take no arguments
    // and return int; the error text has another type and is fetched by itself.
    const auto Second = [&](const char* pxName) { return reinterpret_cast<int (*)()>(::dlsym(plSecond, pxName)); };
    const auto SecondError = reinterpret_cast<const char* (*)()>(::dlsym(plSecond, "GetLastErrorString"));
    EXPECT_EQ(Second("Connect")(), 0);
    EXPECT_EQ(Second("GetLastErrorCode")(), 20737);
    EXPECT_STREQ(SecondError(), "FAILED to Open Serial Port");
    EXPECT_EQ(Second("IsConnected")(), 0);
    // The holder goes on undisturbed.
    EXPECT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    // One MEAS is the holder's own; the openers that were turned away added none.
    EXPECT_EQ(Count("MEAS"), 1);

    // Anybody's lock on the device keeps the driver out too.
    ASSERT_EQ(Call("Disconnect"), 1);
    const int alFd = ::open((amDir / "tty").c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(alFd, 0);
    // A flock lock belongs to the open file, not to the process, so it stands against the driver's
    // own opening of the device even within this process.
    ASSERT_EQ(::flock(alFd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Call("Connect"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20737);
    ::close(alFd);
    // Closing the descriptor released the lock, so the second copy can now connect, and it keeps
    // others out just as the first one did.
    EXPECT_EQ(Second("Connect")(), 1) << SecondError();
    EXPECT_FALSE(SecondProcessConnects());
    EXPECT_EQ(Second("Disconnect")(), 1);
    EXPECT_TRUE(SecondProcessConnects());
    EXPECT_EQ(::dlclose(plSecond), 0);
}

// "meas done?" answers with its status alone: neither a host's nor the status
// thread's leaves a code or a text, so a host reads the failure before it.
TEST_F(KivexFixture, MeasDoneLeavesTheErrorStateAsTheFailureBeforeLeftIt)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    auto Send = Fn<const char*(const char*, int)>("SendCommand");
    struct Case
    {
        const char* pmReply;
        bool amByHost; // else the status thread's poll
    };
    // A status of 0x00 is tried only from the host: in a poll it would report a finished
    // measurement and start a fetch, which is more than a bare status.
    const Case clCases[] = {{"MEAS 0x00", true}, {"MEAS 0x07", true}, {"MEAS 0x83", true},
                            {"MEAS 0x07", false}, {"MEAS 0x83", false}};
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(std::string(rlCase.pmReply) + (rlCase.amByHost ? " to the host" : " to a poll"));
        amEngine.SetReply("MEAS", "MEAS 0x07");
        amEngine.AddFault({SimEngine::Fault::STATUS, 0x21, "Param"});
        ASSERT_EQ(std::string(Send("Param Get Model", 3000)), "");
        // The starting point of each round: the code 0x21 has to be in place before the reply
        // under test is given, or the checks below would prove nothing.
        ASSERT_EQ(Call("GetLastErrorCode"), 0x21);
        amEngine.SetReply("MEAS", rlCase.pmReply);
        if (rlCase.amByHost)
            Send("meas done?", 3000);
        else
        {
            const int alPolls = Count("meas done?");
            // Both polls counted here come after the new reply was set. When the second one is
            // logged, the status thread is done with the first; a single logged poll might still
            // be in progress.
            ASSERT_TRUE(WaitFor([&] { return Count("meas done?") >= alPolls + 2; }));
        }
        EXPECT_EQ(Call("GetLastErrorCode"), 0x21);
        EXPECT_EQ(Text("GetLastErrorString"), "FAILED: Status Error 21");
    }
}
