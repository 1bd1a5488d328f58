/*
 * Exercises the driver's settings, calibration, spectral replies, raw commands and debug log
 * through its exported functions. Settings live in an ini file that the tests write and read back,
 * and while connected a change is also sent to the instrument, so both the file text and the
 * command log are compared. A fixture loads the library and stops polling before each test body,
 * which leaves connecting to the test, because several cases need a session that is not open.
 * Replies are altered in the simulator to reach the error paths.
 */
#include "tests/driver/KivexFixture.h"

#include <QImage>

#include <sys/stat.h>

namespace
{
class KivexConnected : public KivexFixture
{
protected:
    // Polling is stopped before any connection, so no status thread command gets into the compared
    // logs and no poll changes the calibration state between two checks.
    void SetUp() override
    {
        KivexFixture::SetUp();
        ASSERT_TRUE(Load()) << ::dlerror();
        ASSERT_EQ(Set("STOP_POLL"), 1);
    }
    // Clears the log after connecting, so that it holds just what the test itself causes. It may
    // be called while connected, and that must succeed too. A failed ASSERT here leaves this
    // helper, not the test that called it.
    void ConnectNow()
    {
        ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
        amEngine.ClearLog();
    }
    int Set(const char* pxText) { return Fn<int(const char*)>("SetConfiguration")(pxText); }
    int SetOption(const char* pxName, const char* pxValue)
    {
        return Fn<int(const char*, const char*)>("SetOption")(pxName, pxValue);
    }
    std::string Option(const char* pxName) { return Fn<const char*(const char*)>("GetOption")(pxName); }
    std::string Send(const char* pxCommand) { return Fn<const char*(const char*, int)>("SendCommand")(pxCommand, 0); }
};
} // namespace

TEST_F(KivexConnected, ConfigurationMergesAreStoredAndSentWhileConnected)
{
    struct Case
    {
        const char* pmStored;
        const char* pmGiven;
        const char* pmResult;
    };
    // The given text is merged item by item into the stored one. B1 changes B2 and keeps the rest;
    // M7 is out of range and is dropped; the unknown X5 is skipped, yet M1 after it counts; T
    // without a number becomes T0. A stored text that cannot be read counts as zeros throughout,
    // which is not the default with B2 that a file without the key gives.
    const Case agCases[] = {
        {"C0.M2.T1.B2.N0", "B1", "C0.M2.T1.B1.N0"},
        {"C0.M0.T0.B2.N0", "M7", "C0.M0.T0.B2.N0"},
        {"C0.M0.T0.B2.N0", "X5.M1", "C0.M1.T0.B2.N0"},
        {"C1.M3.T2.B0.N1", "T", "C1.M3.T0.B0.N1"},
        {"garbage", "", "C0.M0.T0.B0.N0"},
    };
    for (const Case& rlCase : agCases)
    {
        // The file is written anew for each case, so no case starts from the merged result of the
        // one before.
        WriteDriverIni("[Options]\nConnection=COM7\nConfig=" + std::string(rlCase.pmStored) + "\n[Ports]\nCOM7=" +
                       (amDir / "tty") + "\n");
        EXPECT_EQ(Set(rlCase.pmGiven), 1) << rlCase.pmGiven;
        EXPECT_EQ(Text("GetConfiguration"), rlCase.pmResult) << rlCase.pmGiven;
    }

    WriteDriverIni("[Options]\nConnection=COM7\nConfig=C0.M2.T1.B2.N0\n[Ports]\nCOM7=" + (amDir / "tty") + "\n");
    ConnectNow();
    EXPECT_EQ(Set("B1"), 1);
    std::vector<std::string> alSent = Commands();
    ASSERT_GE(alSent.size(), 2u);
    EXPECT_EQ(alSent[0], "Param Set VolumeLevel 1");
    // B1 did not mention this item. It comes from N0 in the stored text: the merged setting is
    // sent, not just the part that was given.
    EXPECT_EQ(alSent[1], "Auditrix set disabled");
    EXPECT_EQ(amInstrument.VolumeLevel(), 1);
    EXPECT_EQ(Text("GetConfiguration"), "C0.M2.T1.B1.N0");
    EXPECT_NE(DriverIni().find("COM7="), std::string::npos); // the rest of the file stays

    // A failing instrument item ends the walk but the text is stored.
    amEngine.SetReply("Param", "Param 0x20");
    EXPECT_EQ(Set("B0.N1"), 0);
    EXPECT_EQ(Text("GetConfiguration"), "C0.M2.T1.B0.N0"); // the refresh saw Auditrix still off
    // The volume command failed first, so the command for N1 was not sent and the instrument stays
    // as it was.
    EXPECT_FALSE(amInstrument.AuditrixEnabled());
}

TEST_F(KivexConnected, OptionsTakeWholeChoicesOnly)
{
    EXPECT_STREQ(Fn<const char*()>("GetAvailableSettings")(), "Connection_Method;Reading_Mode;Auditrix;Measurement_Area");
    // Names and choices match without regard to case, but the value reads back in the driver's own
    // spelling, "Software".
    EXPECT_EQ(SetOption("reading_mode", "SOFTWARE"), 1);
    EXPECT_EQ(Text("GetConfiguration"), "C0.M0.T1.B2.N0");
    EXPECT_EQ(Option("Reading_Mode"), "Software");
    // The start of a choice is not enough. A wrong value gives 20496, while an unknown or null
    // setting name gives 20495.
    EXPECT_EQ(SetOption("reading_mode", "soft"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20496);
    EXPECT_EQ(SetOption("Auditrix", "on"), 1);
    EXPECT_EQ(Option("auditrix"), "ON");

    EXPECT_EQ(SetOption("Colour", "x"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20495);
    EXPECT_EQ(Option("Colour"), "");
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED GetOption: Invalid Setting");
    EXPECT_STREQ(Fn<const char*(const char*)>("GetSettingOptions")("Reading_Mode"), "Pressure;Software");
    EXPECT_STREQ(Fn<const char*(const char*)>("GetSettingOptions")(nullptr), "");
    EXPECT_EQ(SetOption(nullptr, nullptr), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20495);

    ConnectNow();
    EXPECT_EQ(Option("Measurement_Area"), "4mm");
    // The present aperture is accepted in any case of letters, but the unit belongs to the choice,
    // so a bare "4" is refused.
    EXPECT_EQ(SetOption("Measurement_Area", "4MM"), 1);
    EXPECT_EQ(SetOption("Measurement_Area", "4"), 0);
}

TEST_F(KivexConnected, ReadingTheConnectionKeepsAStoredComPort)
{
    // Kept to show that asking for the option does not write to the file when a COM port is
    // stored.
    const std::string alIni = DriverIni();
    EXPECT_EQ(Option("Connection_Method"), "COM7");
    EXPECT_EQ(DriverIni(), alIni);
    ConnectNow();
    // A device that is no longer paired is still given up for USB.
    WriteDriverIni("[Options]\nConnection=Kivex 09\n");
    // Here the read itself has a side effect: the driver stores USB in place of the missing
    // device, as the file shows afterwards.
    EXPECT_EQ(Option("Connection_Method"), "USB");
    EXPECT_EQ(DriverIni(), "[Options]\nConnection=USB\n");
}

TEST_F(KivexConnected, ApertureAndIdentityReplies)
{
    struct Case
    {
        const char* pmReply;
        const char* pmAperture;
    };
    // The unit is added where the reply lacks it, not doubled where it is there, and a reply of
    // UNKNOWN passes unchanged. The session is opened anew for each case, since Connect is what
    // queries the aperture.
    for (const Case& rlCase : {Case{"4", "4mm"}, Case{"4mm", "4mm"}, Case{"UNKNOWN", "UNKNOWN"}})
    {
        amInstrument.SetAperture(rlCase.pmReply);
        ConnectNow();
        EXPECT_EQ(Option("Measurement_Area"), rlCase.pmAperture);
    }
    // Over-long identity replies are cut, never overrun.
    amInstrument.SetSerial(std::string(300, 'S'));
    amInstrument.SetVersion("VERSION 0x00 Pellucor " + std::string(400, 'K') + " FW 2.1.3");
    ConnectNow();
    // Of the 300 characters sent, 103 are kept.
    EXPECT_EQ(Text("GetSerialNum"), std::string(103, 'S'));
    EXPECT_EQ(Call("Disconnect"), 1);
    EXPECT_EQ(Option("Measurement_Area"), "UNKNOWN");
}

TEST_F(KivexConnected, CalibrationResults)
{
    EXPECT_EQ(Call("GetCalStatus"), -1); // not connected
    EXPECT_EQ(Call("Calibrate"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20492);
    ConnectNow();

    amInstrument.SetCalStatus("CalStatus 0x00 EXPIRED");
    EXPECT_EQ(Call("GetCalStatus"), 1);
    amInstrument.SetCalStatus("CalStatus 0x83");
    EXPECT_EQ(Call("GetCalStatus"), 1);
    EXPECT_EQ(Call("Measure"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20489);
    EXPECT_NE(Text("GetMeasAttributes").find("Calibration Status=Not Calibrated"), std::string::npos);

    // The instrument's status becomes the error code as it is: 0x8C is 140, which has a text of
    // its own. A status without one, such as 0x42 further down, is printed in hexadecimal.
    amInstrument.SetCalWhiteStatus(0x8C);
    EXPECT_EQ(Call("Calibrate"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 140);
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED Calibration: Incorrect or dirty White Calibration Standard.");
    auto Step = Fn<int(const char*)>("CalibrateStep");
    EXPECT_EQ(Step("Auto"), 0);
    // Calibrate keeps the instrument's code, but the step asks for the state again after failing,
    // and that query replaces it.
    EXPECT_NE(Call("GetLastErrorCode"), 140); // the refresh's own code
    amInstrument.SetCalWhiteStatus(0x42);
    EXPECT_EQ(Call("Calibrate"), 0);
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED Calibration: Code 42");

    amEngine.ClearLog();
    EXPECT_EQ(Step("Manual"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20494);
    EXPECT_EQ(Step(nullptr), 0);
    // A step name that is wrong or null is refused before anything goes to the instrument.
    EXPECT_TRUE(amEngine.CommandLog().empty());

    // A reply without a status: its own text for the step only.
    const auto alCalWhite = amEngine.GetHandler("CalWhite");
    amEngine.SetReply("CalWhite", "CalWhite");
    EXPECT_EQ(Call("Calibrate"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), -1);
    // A reply without a status counts as -1, which printed as an unsigned 32-bit number is
    // FFFFFFFF.
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED Calibration: Code FFFFFFFF");
    EXPECT_EQ(Step("Auto"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), -1);
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED Calibration: Communications Error.");
    amEngine.SetHandler("CalWhite", alCalWhite);

    amInstrument.SetCalWhiteStatus(0);
    EXPECT_EQ(Step("auto"), 1);
    // The simulated status was still 0x83 from above; a successful white calibration is what
    // brings it back to 0.
    EXPECT_EQ(Call("GetCalStatus"), 0);
    EXPECT_NE(Text("GetMeasAttributes").find("Calibration Status=Calibrated"), std::string::npos);
    EXPECT_STREQ(Fn<const char*()>("GetCalSteps")(), "Auto");
    EXPECT_STREQ(Fn<const char*()>("GetCalibrationStandard")(), "QNRA");

    // Disconnected, the status is asked for all the same: the transport's
    // error replaces an earlier one.
    EXPECT_EQ(Call("Disconnect"), 1);
    EXPECT_EQ(Step("Manual"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20494);
    EXPECT_EQ(Call("GetCalStatus"), -1);
    EXPECT_EQ(Call("GetLastErrorCode"), 20481);
    EXPECT_EQ(Text("GetLastErrorString"), "Send: NOT Connected");
}

TEST_F(KivexConnected, SpectralRepliesThatFail)
{
    ConnectNow();
    struct Case
    {
        const char* pmM2Words; // empty: no data at all
        int amCode;
        const char* pmText;
    };
    std::string alThirty;
    for (int i = 0; i < 30; ++i)
        alThirty += " 0.5";
    // A spectrum needs 31 values. Thirty give "Last WL=30", and two numbers followed by "x" give
    // 2, since reading stops at the first word that is not a number. The + 1 skips the leading
    // space, as the handler adds its own. The pointer reaches into alThirty, which must therefore
    // stay unchanged while the cases are used.
    const Case agCases[] = {
        {alThirty.c_str() + 1, 20498, "FAILED GetMeasData: Insufficient spectral data - Angle=M2, Last WL=30"},
        {"0.1 0.2 x", 20498, "FAILED GetMeasData: Insufficient spectral data - Angle=M2, Last WL=2"},
    };
    for (const Case& rlCase : agCases)
    {
        std::string alM2 = *rlCase.pmM2Words ? std::string(" 0x00 ") + rlCase.pmM2Words : " 0xB1";
        // The texts are captured by copy, because the handler stays in the simulator after the
        // loop round that made it has ended.
        amEngine.SetHandler("MEAS", [alM2, alThirty](const std::string& rxWord, const std::string& rxArgs,
                                                      const std::string&) {
            // Has to come before the test for "Get M" below, which would match M2 as well and give
            // it a full spectrum.
            if (rxArgs == "Get M2")
                return rxWord + alM2;
            if (rxArgs == "Get IllumFilter")
                return rxWord + " 0x00 M0";
            // Thirty values and one more make 31, so the other sets are complete and the failure
            // can come from M2 alone.
            if (rxArgs.rfind("Get M", 0) == 0)
                return rxWord + " 0x00" + alThirty + " 0.5";
            return std::string("MEAS 0x00");
        });
        EXPECT_EQ(Call("Measure"), 0) << rlCase.pmText;
        EXPECT_EQ(Call("GetLastErrorCode"), rlCase.amCode) << rlCase.pmText;
        EXPECT_EQ(Text("GetLastErrorString"), rlCase.pmText);
        EXPECT_EQ(Call("IsDataReady"), 0);
        EXPECT_EQ(Call("IsConnected"), 1);
    }

    // No data for a set (177): a measurement without values, the values of
    // the sets read before it cleared too.
    ASSERT_EQ(amEngine.Control("fault status 177 Meas Get M2"), "ok");
    // 177 is 0xB1. Unlike a short spectrum, missing data is no failure: Measure returns 1 and
    // leaves no error code.
    EXPECT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Call("GetLastErrorCode"), 0);
    EXPECT_EQ(Call("IsConnected"), 1);
    EXPECT_EQ(CountStarting("Meas Get M3"), 0);
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 31; ++i)
            EXPECT_EQ(Fn<float(int, int)>("GetSpectralData")(s, i), 0.0f) << s << " " << i;

    EXPECT_EQ(Fn<float(int, int)>("GetSpectralData")(0, -1), 0.0f);
    // A set number beyond the count reads the last set, but a negative one gives 0, as does an
    // index outside the wavelengths.
    EXPECT_EQ(Fn<float(int, int)>("GetSpectralData")(-3, 99), 0.0f);
    EXPECT_EQ(Fn<int(int)>("GetWavelengthValue")(-1), 0);
    EXPECT_EQ(Fn<int(int)>("GetWavelengthValue")(31), 0);
    EXPECT_STREQ(Fn<const char*(int)>("GetSpectralSetName")(-1), "");
    EXPECT_STREQ(Fn<const char*(int)>("GetAngleValue")(3), "");
}

TEST_F(KivexConnected, ExtraValuesAfterTheThirtyFirstAreIgnored)
{
    ConnectNow();
    amInstrument.Press(); // spectra are in the instrument
    std::string alWords;
    // Each value tells its own place: index 30 holds 30.25. If the driver kept the last 31 of the
    // 35 values, 34.25 would appear there instead.
    for (int i = 0; i < 35; ++i)
        alWords += std::to_string(i) + ".25 ";
    amInstrument.SetSetData("M0", alWords);
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    EXPECT_FLOAT_EQ(Fn<float(int, int)>("GetSpectralData")(0, 30), 30.25f);
}

TEST_F(KivexConnected, RawCommandsAndTheScreen)
{
    EXPECT_EQ(Send("version"), ""); // not connected
    ConnectNow();
    EXPECT_EQ(Send("SerialNum Get Inst"), "SerialNum 0x00 KV0042137");
    amEngine.SetReply("File", "File 0x00 12|binary");
    // The text result ends with the bar; the data behind it is not passed on to the host.
    EXPECT_EQ(Send("File Get x"), "File 0x00 12|");
    EXPECT_EQ(Send(nullptr), "");

    amInstrument.SetScreen(40, 30, 600);
    std::string alPath = Send("screen png");
    ASSERT_FALSE(alPath.empty()) << Text("GetLastErrorString");
    QImage alImage(QString::fromStdString(alPath));
    // The image is turned a quarter to the left, so 40 by 30 becomes 30 by 40. The pixel sent at
    // (0, 0) ends up at (0, 39), the lower left corner.
    ASSERT_EQ(alImage.width(), 30);
    ASSERT_EQ(alImage.height(), 40);
    // Widens five bits to eight by repeating the upper ones at the bottom, so the ends of the
    // range are kept: 0 gives 0, 16 gives 132 and 31 gives 255.
    auto Expand = [](unsigned v) { return int((v << 3) | (v >> 2)); };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            uint16_t alSent = SimInstrument::ScreenPixel(x, y); // blue in bits 10-14
            QRgb alSeen = alImage.pixel(y, 40 - 1 - x);
            ASSERT_EQ(qRed(alSeen), Expand(alSent & 31)) << x << "," << y;
            ASSERT_EQ(qGreen(alSeen), Expand((alSent >> 5) & 31));
            ASSERT_EQ(qBlue(alSeen), Expand((alSent >> 10) & 31));
        }
    struct stat alStat{};
    // The picture shows the instrument's screen, so its directory must be open to the owner only.
    ASSERT_EQ(::stat(std::filesystem::path(alPath).parent_path().c_str(), &alStat), 0);
    EXPECT_EQ(alStat.st_mode & 0777, 0700u);

    // The length is passed explicitly, 2400 bytes for 40 by 30 pixels of two bytes, because pixel
    // data may hold zero bytes, at which a plain C string would end.
    std::string alBitmap(Fn<const char*(const char*, int)>("SendCommand")("screen bitmap", 0), 40 * 30 * 2);
    // Pixel (1, 1) is number 1 * 40 + 1 = 41 and starts at byte 82, low byte first. The casts to
    // unsigned char keep bytes above 127 from being widened with their sign.
    uint16_t alFirst = uint16_t((unsigned char)alBitmap[2 * 41] | (unsigned char)alBitmap[2 * 41 + 1] << 8);
    uint16_t alSent = SimInstrument::ScreenPixel(1, 1);
    // Against what was sent, the lowest and the highest five bits have changed places, while the
    // green bits, 0x3E0, stay where they were. The bitmap is not turned as the PNG is.
    EXPECT_EQ(alFirst, uint16_t((alSent & 31) << 10 | (alSent & 0x3E0) | (alSent >> 10 & 31)));

    amInstrument.SetScreenChunkWithoutBar(1);
    EXPECT_EQ(Send("screen png"), "");
    EXPECT_EQ(Call("GetLastErrorCode"), 20506);
    amInstrument.SetScreenChunkWithoutBar(-1);
    // The fault is switched off before this case, so the size alone causes the failure. Neither
    // failure may cost the connection, as the last check shows.
    amInstrument.SetScreen(400, 240); // 192000 bytes: more than the buffer
    EXPECT_EQ(Send("screen bitmap"), "");
    EXPECT_EQ(Call("GetLastErrorCode"), 20506);
    EXPECT_EQ(Call("IsConnected"), 1);
}

TEST_F(KivexConnected, GarbageSettingsGiveDefaultsAndStayUntouched)
{
    std::string alGarbage = "\x01\x02 not an ini file\n[[[\n";
    WriteDriverIni(alGarbage);
    EXPECT_EQ(Text("GetConfiguration"), "C0.M0.T0.B2.N0");
    // The setting cannot be stored in such a file: that is a failure.
    EXPECT_EQ(Set("B1"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20500);
    EXPECT_EQ(SetOption("Connection_Method", "USB"), 1);
    // Compared byte for byte: a file the driver cannot make sense of must survive a refused write.
    EXPECT_EQ(DriverIni(), alGarbage);
    EXPECT_EQ(Call("Configure"), 0); // the headless dialog is not shown
    EXPECT_EQ(Call("GetLastErrorCode"), 20508);
}

TEST_F(KivexConnected, EveryLineEndingReadsAndWritesAlike)
{
    const std::string alPort = amDir / "tty";
    for (const char* plBreak : {"\n", "\r\n", "\r", "\r\r\n"})
    {
        const std::string alBreak = plBreak;
        // Names the line break in words, since the raw control characters would be unreadable in a
        // failure message.
        SCOPED_TRACE(alBreak.size() == 1 ? (alBreak == "\n" ? "LF" : "CR") : alBreak.size() == 2 ? "CR LF" : "CR CR LF");
        WriteDriverIni("[Options]" + alBreak + "Connection=COM7" + alBreak + "Config=C0.M2.T1.B2.N0" + alBreak +
                       "[Ports]" + alBreak + "COM7=" + alPort + alBreak + "COM8=/dev/null" + alBreak);
        EXPECT_EQ(Text("GetConfiguration"), "C0.M2.T1.B2.N0");
        ConnectNow();
        // A key written reads back; the others read as before.
        EXPECT_EQ(Set("B1"), 1) << Text("GetLastErrorString");
        EXPECT_EQ(Text("GetConfiguration"), "C0.M2.T1.B1.N0");
        EXPECT_EQ(Call("Disconnect"), 1);
        // The second connection needs the COM7 entry under Ports, so it shows that the path was
        // not damaged when the file was rewritten.
        ConnectNow();
        EXPECT_EQ(Call("Disconnect"), 1);
        const std::string alIni = DriverIni();
        EXPECT_NE(alIni.find("COM8=/dev/null"), std::string::npos) << alIni;
        // With three of the four breaks the original text has a carriage return right after COM7,
        // so finding none shows that the rewritten file has dropped it.
        EXPECT_EQ(alIni.find("COM7\r"), std::string::npos) << alIni;
    }
}

TEST_F(KivexFixture, RepliesWithoutStatusAndTheDebugLog)
{
    std::filesystem::create_directories(amDir / "driver");
    TempDir::WriteFile(amDir / "driver/Durovazu.ini", "[Options]\nDebug=1\n");
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    auto Send = Fn<const char*(const char*, int)>("SendCommand");

    amEngine.SetReply("Param", "Param");
    EXPECT_STREQ(Send("Param Get Model", 100), "");
    EXPECT_EQ(Call("GetLastErrorCode"), -1);
    EXPECT_EQ(Text("GetLastErrorString"), "FAILED: Status Error FFFFFFFF");
    EXPECT_EQ(Call("IsConnected"), 1); // a status failure keeps the link

    amEngine.SetReply("File", "File 0x00");
    // Only the part up to the bar may reach the log. The 8000 data bytes behind it are one
    // repeated letter, so a short search is enough to find any that slipped through.
    std::string alPut = "File Put name|" + std::string(8000, 'D');
    EXPECT_STREQ(Send(alPut.c_str(), 5000), "File 0x00");
    std::string alLog = TempDir::ReadFile(amDir / "xdg/Pellucor/durovazu.log");
    EXPECT_NE(alLog.find("SEND:File Put name| - RECV:File 0x00"), std::string::npos) << alLog;
    EXPECT_EQ(alLog.find("DDDD"), std::string::npos);
}
