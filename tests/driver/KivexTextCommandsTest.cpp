// Execute through libkivex.so against kivex-sim: keywords, replies and
// codes, file transfer, the screen, the certification profile, the scripts
// and the older "Instrument_" exports.

#include "driver/CInstrument.h"
#include "driver/DriverTexts.h"
#include "driver/KivexExports.h"
#include "driver/TextCommands.h"
#include "platform/base/NumberText.h"
#include "tests/driver/InProcessSession.h"
#include "tests/driver/KivexFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>

namespace
{
std::string Fixture(const std::string& rxName)
{
    return TestPaths::Fixture("driver/") + rxName;
}
} // namespace

// The tests look at a command from both ends: the reply, code and error text the host gets, and
// the commands the simulator logged. A line refused before anything is sent therefore shows up as
// an empty reply, a nonzero code and an empty log. The log is cumulative, so a test clears it
// before a step whose commands it compares exactly.
class KivexExecute : public KivexFixture
{
protected:
    // Copies the reply into a string at once, so a later call can't change what a test holds. The
    // copy stops at the first zero byte; a reply with binary data after its text has to be read
    // through the raw pointer, as the screen test does.
    std::string Execute(const char* pxLine) { return Fn<const char*(const char*)>("Execute")(pxLine); }
    int Code() { return Call("GetLastErrorCode"); }
    std::string Error() { return Text("GetLastErrorString"); }
    // Looks for the whole command, arguments included, anywhere in the log. A prefix does not
    // match, and neither order nor repetition is checked.
    bool Sent(const std::string& rxCommand)
    {
        const auto alCommands = Commands();
        return std::find(alCommands.begin(), alCommands.end(), rxCommand) != alCommands.end();
    }
    SimFiles& Files() { return amInstrument.Files(); }
};

TEST_F(KivexExecute, LinesRepliesAndCodes)
{
    LoadAndConnect();
    // "Library Clear Lib" below asks for "Standard Get Count" and needs a count back. The status
    // in the "Bogus" reply is what reaches the host as code 5.
    amEngine.SetReply("Standard", "Standard 0x00 200");
    amEngine.SetReply("Bogus", "Bogus 0x05");
    amEngine.Control("addsample M0 4");
    // An empty amSent states that the driver answers by itself and nothing reaches the instrument.
    // An empty amReply is not a failure as such: "getprogress" gives one with code 0, so reply and
    // code have to be read together.
    struct Case
    {
        const char* pmLine;
        std::string amReply;
        int amCode;
        std::vector<std::string> amSent;
    };
    // Keywords match in either case, and a line of blanks and a semicolon counts as empty. "0A0"
    // is refused because three hex digits make no whole bytes. Index 30 is the last of the 31
    // wavelengths: 400 + 30 * 10 = 700. "Tool Clear 7" and "Library Clear Lib" show one line
    // turning into several commands, whose order is part of the check.
    const std::vector<Case> alCases = {
        {"Param Get Firmware", "2.1.387", 0, {}},
        {"param get model", "Kivex", 0, {}},
        {"Param Get SerialNumber", "KV0042137", 0, {}},
        {"Param Get Language", "<00>", 0, {"Param Get Language"}},
        {"Instrument Get CalStandard", "QNRA", 0, {}},
        {"getprogress", "", 0, {}},
        {"Abort", "<00>", 0, {}},
        {"abort now", "", 20501, {}},
        {"start measure", "", 20503, {}},
        {"start", "", 20502, {}},
        {"", "", 20502, {}},
        {"   ;  ", "", 20502, {}},
        {"setlanguage", "", 20502, {}},
        {"getsignature", "", 20504, {}},
        {"getwavelengthvalue 30", "700", 0, {}},
        {"getangles", "3", 0, {}},
        {"Hello World", "<00>", 0, {"Hello World"}},
        {"Bogus command", "", 5, {"Bogus command"}},
        {"File Info", "FFS 65536", 0, {"File Info FFS"}},
        {"System Test Lamp", "PASS Lamp", 0, {"System Test Lamp"}},
        {"System Config Upgrade 0A0", "", 20503, {}},
        {"System Config Upgrade ZZ", "", 20503, {}},
        {"Tool Clear 7", "<00>", 0, {"Tool Set Edit 7", "Tool Set Type None", "Tool Store 7"}},
        {"Start Jobs", "<00>", 0, {}},
        {"getlibrary Lib /tmp/lib.qjf", "", 20504, {}},
        {"Sample Get CalStatus 1", "Calibrated", 0, {"Sample Get CalStatus 1"}},
        {"UserProfile List", " ", 0, {"UserProfile List"}},
        {"Library Clear Lib", "<00>", 0,
         {"Menu Get", "Menu Go Sync", "Library Select Lib", "Standard Get Count", "Library Clear Lib", "Menu CLose"}},
    };
    for (const Case& rlCase : alCases)
    {
        // Drops what the connect and the previous line sent, so that the comparison below covers
        // this line's commands alone.
        amEngine.ClearLog();
        EXPECT_EQ(Execute(rlCase.pmLine), rlCase.amReply) << rlCase.pmLine;
        EXPECT_EQ(Code(), rlCase.amCode) << rlCase.pmLine << ": " << Error();
        EXPECT_EQ(Commands(), rlCase.amSent) << rlCase.pmLine;
    }
    // A null line is treated like an empty one: an empty reply, not a null pointer, and the code
    // for missing arguments.
    EXPECT_EQ(Fn<const char*(const char*)>("Execute")(nullptr), std::string());
    EXPECT_EQ(Code(), 20502);
    EXPECT_EQ(Error(), "FAILED Execute: Missing Arguments");

    // Firmware from hex: an upgrade goes with its bytes, then the instrument restarts.
    EXPECT_EQ(Execute("System Config Upgrade 0A0B"), "<00>") << Error();
    // Four hex digits give two bytes, 0x0A and 0x0B.
    EXPECT_EQ(Files().UpgradeBytes(), 2u);
    // The restart may be counted after the reply has returned, so the test waits for it.
    EXPECT_TRUE(WaitFor([&] { return Files().ResetCount() == 1; }));
    // 19200 digits are an even number and would make 9600 whole bytes, so this refusal is not the
    // odd-length one from the table.
    EXPECT_EQ(Execute(("System Config Library " + std::string(2 * 9600, 'A')).c_str()), "");
    EXPECT_EQ(Code(), 20503);
}

// "status": data ready, a zero, calibrated, the stored configuration; the
// data-ready flag is read and cleared as by IsDataReady.
TEST_F(KivexExecute, StatusReadsAndClearsTheDataReadyFlag)
{
    ASSERT_TRUE(Load());
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    EXPECT_EQ(Execute("status"), "") << "not connected";
    ASSERT_EQ(Call("Connect"), 1) << Error();
    // The three leading digits are separate flags: 0 for no data, the fixed 0, and 1 for
    // calibrated. After Measure only the first changes, which turns 001 into 101.
    EXPECT_EQ(Execute("status"), "001C0.M0.T0.B2.N0");
    ASSERT_EQ(Call("Measure"), 1) << Error();
    amEngine.ClearLog();
    EXPECT_EQ(Execute("status"), "101C0.M0.T0.B2.N0");
    EXPECT_TRUE(Commands().empty()) << "status sends nothing";
    // The status call above has already taken the flag. Had it merely looked at it, this would
    // return 1.
    EXPECT_EQ(Call("IsDataReady"), 0);
    EXPECT_EQ(Execute("status"), "001C0.M0.T0.B2.N0");
    // IsDataReady clears it alike.
    ASSERT_EQ(Call("Measure"), 1);
    EXPECT_EQ(Call("IsDataReady"), 1);
    EXPECT_EQ(Execute("status"), "001C0.M0.T0.B2.N0");
}

// While disconnected a configuration is stored, and of the session's fields
// only the trigger follows it; the others wait for the next status refresh.
TEST_F(KivexExecute, AConfigurationWhileDisconnectedWaitsForTheRefresh)
{
    ASSERT_TRUE(Load());
    auto Set = Fn<int(const char*)>("SetConfiguration");
    ASSERT_EQ(Set("STOP_POLL"), 1);
    ASSERT_EQ(Set("N1.T1"), 1);
    // A configuration string changes just the fields it names: "N1.T1" sets N and T, while C0, M0
    // and B2 stay as they were.
    EXPECT_EQ(Text("GetConfiguration"), "C0.M0.T1.B2.N1");
    char alBuffer[300];
    EXPECT_STREQ(Fn<const char*(char*)>("Instrument_GetConfigString")(alBuffer), "M0") << "N waits";
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KivexExecute, RepliesWriteTheirNumbersAsUnderCWhateverTheHostsLocale)
{
    // The comma locale is taken before the library is loaded and is still in force when it formats
    // numbers. The assertion below keeps the test from passing merely because that locale was not
    // available.
    LocaleScope alHostLocale(CommaLocale::Name());
    ASSERT_TRUE(alHostLocale.Taken() && CommaLocale::InForce());
    LoadAndConnect();
    EXPECT_EQ(Execute("Param Get Firmware"), "2.1.387");
    ASSERT_EQ(Execute("measure"), "<00>") << Error();
    // The expected text has six decimals and a space after each value, the last one included. It
    // is built with NumberText because std::to_string would follow the comma locale and write the
    // same comma the test is meant to detect.
    std::string alValues;
    for (int i = 0; i < Kivex::WAVELENGTH_COUNT; ++i)
        alValues += NumberText::Decimals(amInstrument.Value(1, i), 6) + " ";
    EXPECT_EQ(Execute("getspectraldata 1"), alValues) << Error();
}

TEST_F(KivexExecute, EnableAuditrixAndConnectTakeUsb)
{
    LoadAndConnect();
    EXPECT_EQ(Execute("enableauditrix 1"), "<00>") << Error();
    EXPECT_TRUE(amInstrument.AuditrixEnabled());
    EXPECT_NE(DriverIni().find("Connection=USB"), std::string::npos) << DriverIni();
    // Puts another port into the settings first, so that finding USB afterwards shows that
    // "connect" wrote it. It does so even though its reply is empty.
    WriteDriverIni("[Options]\nConnection=COM7\n");
    EXPECT_EQ(Execute("connect"), "");
    EXPECT_NE(DriverIni().find("Connection=USB"), std::string::npos) << DriverIni();
}

TEST_F(KivexExecute, AResetClosesThePortUntilTheStatusThreadReopensIt)
{
    WriteDriverIni(DriverIni() + "[Options]\nBackupKey=TestKey8\n");
    // The backup is made before the loop because the "restore" line needs a file to read, and it
    // needs a file on the instrument to hold.
    Files().AddFile("JOBS", "JOB1", SimFiles::PatternBytes("JOB1", 100));
    LoadAndConnect();
    const std::string alBackup = amDir / "kivex.bak";
    ASSERT_EQ(Execute(("backup " + alBackup).c_str()), "<00>") << Error();
    const std::string clLines[] = {"System Reset", "System ResetToFactory", "restore " + alBackup,
                                   "System Config Upgrade 0102"};
    // The simulator's count runs on through the loop, and each line adds one restart: "restore",
    // the third line, waits for a count of 3.
    unsigned alResets = 0;
    for (const std::string& rlLine : clLines)
    {
        SCOPED_TRACE(rlLine);
        ASSERT_EQ(Execute(rlLine.c_str()), "<00>") << Error();
        // The port must already be closed when Execute returns, so this is checked without
        // waiting. The restart and the reopened port come later and are waited for. The command at
        // the end shows that the new connection carries traffic, not merely that it is reported
        // open.
        EXPECT_EQ(Call("IsConnected"), 0);
        EXPECT_TRUE(WaitFor([&] { return Files().ResetCount() == int(alResets + 1); }));
        ++alResets;
        ASSERT_TRUE(WaitFor([&] { return Call("IsConnected") == 1; }));
        EXPECT_EQ(Execute("Param Get Language"), "<00>") << Error();
    }
}

TEST_F(KivexExecute, FileListPagesAndTheirLimit)
{
    for (int i = 0; i < 20; ++i)
        Files().AddFile("JOBS", "J" + std::to_string(100 + i), "x");
    LoadAndConnect();
    std::string alExpected;
    // A list comes in pages of 16 names, each opened by a line break. With 20 files the breaks
    // stand before J100 and J116, and the second page holds four names. The first page is asked
    // for without a number, the second as page 1.
    for (int i = 0; i < 20; ++i)
        alExpected += (i % 16 == 0 ? "\r\n" : " ") + ("J" + std::to_string(100 + i));
    EXPECT_EQ(Execute("File List JOBS"), alExpected);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"File List JOBS", "File List JOBS 1"}));
    Files().AddArea("EMPTY");
    // An empty area gives a single space, which the host can tell from the empty reply of a
    // failure.
    EXPECT_EQ(Execute("File List EMPTY"), " ");

    // The simulator now has a further page whenever it is asked. The driver gives up after page
    // 1000 and returns no partial list.
    amEngine.Control("endlesslist");
    amEngine.ClearLog();
    EXPECT_EQ(Execute("File List JOBS"), "");
    EXPECT_EQ(Code(), 20506);
    EXPECT_EQ(Count("File List JOBS 1000"), 1);
    EXPECT_EQ(Count("File List JOBS 1001"), 0);
}

TEST_F(KivexExecute, FilePutChunksAndFileGetCounts)
{
    LoadAndConnect();
    const std::string alBig = SimFiles::PatternBytes("BIG", 16000), alSmall = SimFiles::PatternBytes("S", 100);
    TempDir::WriteFile(amDir / "big.bin", alBig);
    TempDir::WriteFile(amDir / "small.bin", alSmall);
    ASSERT_EQ(Execute(("File Set JOBS BIG " + (amDir / "big.bin")).c_str()), "<00>") << Error();
    ASSERT_EQ(Execute(("File Set JOBS SMALL " + (amDir / "small.bin")).c_str()), "<00>") << Error();
    // The number after the name falls to 0, which marks the last command, and "!" stands in the
    // first one only. The 16000 bytes take two commands with data, numbered 2 and 1, and a closing
    // 0 with nothing after the bar. The 100 bytes fit in one command, which is first and last at
    // once: "0 !".
    const std::vector<std::string> alSent = Commands();
    ASSERT_EQ(alSent.size(), 4u);
    EXPECT_EQ(alSent[0].rfind("File Put JOBS BIG 2 ! |\\x", 0), 0u) << alSent[0];
    EXPECT_EQ(alSent[1].rfind("File Put JOBS BIG 1 |\\x", 0), 0u) << alSent[1];
    EXPECT_EQ(alSent[2], "File Put JOBS BIG 0 |");
    EXPECT_EQ(alSent[3].rfind("File Put JOBS SMALL 0 ! |\\x", 0), 0u) << alSent[3];
    // The checks above look at how the commands begin, not at their data. This comparison shows
    // that the pieces were joined without loss.
    EXPECT_EQ(Files().Files()["JOBS"]["BIG"], alBig);
    EXPECT_EQ(Files().Files()["JOBS"]["SMALL"], alSmall);

    // And back into a folder that does not exist yet.
    const std::string alLocal = amDir / "got/deeper/big.bin";
    ASSERT_EQ(Execute(("File Get JOBS BIG " + alLocal).c_str()), "<00>") << Error();
    EXPECT_EQ(TempDir::ReadFile(alLocal), alBig);
    EXPECT_EQ(Execute(("File Get JOBS NONE " + alLocal).c_str()), "");
    // Without a local path the line lacks an argument and gets 20502. A bar in the file name below
    // is a bad argument, 20503, since the bar is what starts the data in "File Put".
    EXPECT_EQ(Execute("File Get JOBS BIG"), "");
    EXPECT_EQ(Code(), 20502);
    EXPECT_EQ(Execute(("File Set JOBS a|b " + (amDir / "small.bin")).c_str()), "");
    EXPECT_EQ(Code(), 20503);

    // A count that does not fall ends the transfer.
    amEngine.Control("stuckget");
    amEngine.ClearLog();
    EXPECT_EQ(Execute(("File Get JOBS BIG " + alLocal).c_str()), "");
    EXPECT_EQ(Code(), 20506);
    // Two requests are the least that can show the fault: the first reply sets the count, and the
    // second fails to lower it.
    EXPECT_EQ(Count("File Get JOBS BIG"), 2);
}

TEST_F(KivexExecute, ScreenBitmapHeaderPixelsAndRefusals)
{
    LoadAndConnect();
    // The raw pointer is kept because the reply is text followed by binary data. "320x240" and its
    // zero byte fill the first 8 bytes and the pixels follow. The copy below takes its length from
    // the constant, as a plain string copy would end after the header.
    const char* plReply = Fn<const char*(const char*)>("Execute")("screenbitmap");
    ASSERT_STREQ(plReply, "320x240");
    const std::string alImage(plReply, Kivex::SCREEN_REPLY_BYTES);
    // Pixel n is two bytes, low byte first, at 8 + 2n. The last one, 76799, lies at bytes 153606
    // and 153607, so the reply must be at least 153608 bytes long. The casts to unsigned char keep
    // bytes from 0x80 up from being sign-extended into the other half.
    const auto Pixel = [&](std::size_t n) {
        return uint16_t((unsigned char)alImage[8 + 2 * n] | (unsigned char)alImage[9 + 2 * n] << 8);
    };
    EXPECT_EQ(Pixel(0), Kivex::SwapRedBlue(SimInstrument::ScreenPixel(0, 0)));
    EXPECT_EQ(Pixel(320 * 240 - 1), Kivex::SwapRedBlue(SimInstrument::ScreenPixel(319, 239)));

    amInstrument.SetScreenChunkWithoutBar(2);
    EXPECT_EQ(Execute("screenbitmap"), "");
    EXPECT_EQ(Code(), 20506);
    EXPECT_EQ(Error(), "FAILED Screen Capture: Invalid Data");
    // Switches the faulty chunk off again, so that the sizes below are refused for their own sake.
    amInstrument.SetScreenChunkWithoutBar(-1);
    // 1000x50 has fewer pixels than 320x240 and is refused all the same, so fitting into the
    // buffer is not enough.
    for (auto [w, h] : {std::pair{1000, 50}, std::pair{400, 240}})
    {
        amInstrument.SetScreen(w, h);
        EXPECT_EQ(Execute("screenbitmap"), "") << w << "x" << h;
        EXPECT_EQ(Code(), 20506);
    }
}

TEST_F(KivexExecute, CertificationProfileInTwoPasses)
{
    LoadAndConnect();
    // The profile is given by its ".pro" name alone; the ".pr2" file is placed beside it under the
    // same base name.
    std::filesystem::copy_file(Fixture("cert.pro"), amDir / "cert.pro");
    std::filesystem::copy_file(Fixture("cert.pr2"), amDir / "cert.pr2");
    ASSERT_EQ(Execute(("storeprofile " + (amDir / "cert.pro")).c_str()), "<00>") << Error();
    std::vector<std::string> alExpected;
    std::ifstream alFile(Fixture("cert.commands"));
    for (std::string alLine; std::getline(alFile, alLine);)
        alExpected.push_back(alLine);
    std::vector<std::string> alSent = Commands();
    // Guards the iterator arithmetic in the next line. Only the start of the log is compared with
    // the fixture, so further commands may follow it.
    ASSERT_GE(alSent.size(), alExpected.size());
    EXPECT_EQ(std::vector<std::string>(alSent.begin(), alSent.begin() + long(alExpected.size())), alExpected);
    EXPECT_TRUE(Sent("Auditrix set enabled"));
    EXPECT_NE(DriverIni().find("N1"), std::string::npos);

    // Short files and lengths past the data send nothing.
    std::string alBytes = TempDir::ReadFile(Fixture("cert.pro"));
    TempDir::WriteFile(amDir / "short.pro", alBytes.substr(0, 1655));
    std::string alLong = alBytes;
    // The length is stored low byte first: 0x00 and then 0x10 make 0x1000.
    alLong[16] = char(0x00);
    alLong[17] = char(0x10); // L1 = 4096
    TempDir::WriteFile(amDir / "long.pro", alLong);
    // Creation dates that name no date, written where the fixture keeps its date.
    const std::pair<const char*, double> clDates[] = {
        {"nan.pro", std::nan("")},
        {"inf.pro", HUGE_VAL},
        {"minus-inf.pro", -HUGE_VAL},
        {"huge.pro", 1e300},
        {"year-10000.pro", 2958466.0},
    };
    // The first length is a 32-bit number at byte 16. Its block starts at byte 20 and the creation
    // date follows directly: with a length of 100 the date would be at byte 120. memcpy is used
    // because that place need not be aligned for a double.
    int32_t alFirstLength = 0;
    std::memcpy(&alFirstLength, alBytes.data() + 16, sizeof alFirstLength);
    for (const auto& [plName, alDays] : clDates)
    {
        std::string alDated = alBytes;
        std::memcpy(alDated.data() + 20 + alFirstLength, &alDays, sizeof alDays);
        TempDir::WriteFile(amDir / plName, alDated);
    }
    // No profile at all: version 0, created on day 0, every table zero.
    TempDir::WriteFile(amDir / "zeros.pro", std::string(alBytes.size(), '\0'));
    for (const char* plName : {"short.pro", "long.pro", "nan.pro", "inf.pro", "minus-inf.pro", "huge.pro",
                               "year-10000.pro", "zeros.pro"})
    {
        // Cleared for each file, so the empty log below shows that the file was refused before its
        // first command. A profile must not be sent in part.
        amEngine.ClearLog();
        EXPECT_EQ(Execute(("storeprofile " + (amDir / plName)).c_str()), "") << plName;
        EXPECT_EQ(Code(), 20503);
        EXPECT_EQ(Error(), "FAILED StoreProfile: Invaid Profile");
        EXPECT_TRUE(Commands().empty()) << plName;
    }
    EXPECT_EQ(Execute(("storeprofile " + (amDir / "none.pro")).c_str()), "");
    EXPECT_EQ(Error(), "FAILED StoreProfile: File path not found");
}

TEST_F(KivexExecute, AuditrixModeChecksTheSwitch)
{
    LoadAndConnect();
    struct Case
    {
        int amPosition;
        const char* pmCondition;
        std::vector<std::string> amSent;
    };
    // Position 0 belongs to M0 and position 1 to M1. When they agree, the query is all that is
    // sent; otherwise the spot menu is opened. M2 agrees with neither position. The reply is
    // "<00>" either way, so the difference shows in the commands alone.
    const std::vector<Case> alCases = {
        {0, "M0", {"Meas Get FilterPosition"}},
        {1, "M1", {"Meas Get FilterPosition"}},
        {0, "M1", {"Meas Get FilterPosition", "Menu Go SpotOpen"}},
        {1, "M0", {"Meas Get FilterPosition", "Menu Go SpotOpen"}},
        {0, "M2", {"Meas Get FilterPosition", "Menu Go SpotOpen"}},
        {1, "M2", {"Meas Get FilterPosition", "Menu Go SpotOpen"}},
    };
    for (const Case& rlCase : alCases)
    {
        Files().SetFilterPosition(rlCase.amPosition);
        amEngine.ClearLog();
        EXPECT_EQ(Execute((std::string("setauditrixmode ") + rlCase.pmCondition).c_str()), "<00>");
        EXPECT_EQ(Commands(), rlCase.amSent) << rlCase.amPosition << " " << rlCase.pmCondition;
    }
}

TEST_F(KivexExecute, TestScripts)
{
    WriteDriverIni(DriverIni() + "[Options]\nScriptPassword=9753\n");
    LoadAndConnect();
    const std::string alStatus = Execute("test status");
    // A report line is a line break, the command, "=" and the reply. The run time closes the
    // report, as in "\r\n120ms". Counting the equals signs below therefore counts the report's
    // lines.
    EXPECT_EQ(alStatus.rfind("\r\nParam Get Model=Kivex\r\nInstrument Get Name=", 0), 0u) << alStatus;
    EXPECT_TRUE(std::regex_search(alStatus, std::regex("\r\n[0-9]+ms$"))) << alStatus;
    EXPECT_NE(alStatus.find("\r\nParam Get Firmware=2.1.387\r\n"), std::string::npos);
    EXPECT_NE(alStatus.find("\r\nInstrument Get CalStandard=QNRA\r\n"), std::string::npos);
    EXPECT_EQ(std::count(alStatus.begin(), alStatus.end(), '='), 12);
    EXPECT_EQ(Commands().front(), "Menu Go Sync");
    EXPECT_EQ(Commands().back(), "Menu CLose");

    amEngine.ClearLog();
    Execute("test sample 3");
    EXPECT_TRUE(Sent("Sample Get Refl 3 M0"));
    EXPECT_TRUE(Sent("Sample Get Density 3 M0 CMYK+Spot"));
    amEngine.ClearLog();
    // Without a number the script uses sample 1, and the group's name matches in either case.
    Execute("test Sample");
    EXPECT_TRUE(Sent("Sample Get Refl 1 M0"));

    // Two failing lines.
    amEngine.SetHandler("Tool", [](const std::string& rxWord, const std::string& rxArgs, const std::string&) {
        return rxWord + (rxArgs.rfind("Set Name", 0) == 0 || rxArgs.rfind("Set Type", 0) == 0 ? " 0x21" : " 0x00");
    });
    const std::string alG7 = Execute("test g7");
    EXPECT_NE(alG7.find("\r\nTool Set Name G7=**** ERROR **** FAILED: Status Error 21"), std::string::npos) << alG7;
    EXPECT_TRUE(std::regex_search(alG7, std::regex("ms\r\nFAILURES = 2$"))) << alG7;

    amEngine.ClearLog();
    // The "Tool" handler is still in place, so the name is refused here too. The check is about
    // which name the script sends, not about how it is answered.
    Execute("test pso");
    EXPECT_TRUE(Sent("Tool Set Name PSO"));
    EXPECT_FALSE(Sent("Tool Set Name G7"));

    // The profile's password comes from the settings.
    amEngine.ClearLog();
    Execute("test setprofile");
    EXPECT_TRUE(Sent("UserProfile Set Password 9753"));
    EXPECT_EQ(Count("UserProfile Store"), 1);

    amEngine.ClearLog();
    // An unknown group is refused before the "Menu Go Sync" that opens a run, so the log stays
    // empty.
    EXPECT_EQ(Execute("test nosuch"), "");
    EXPECT_EQ(Code(), 20503);
    EXPECT_TRUE(Commands().empty());
}

// A measurement that is ready when a test run ends is not reported to the
// host: the run ends with "meas done?" and no measurement ready.
TEST_F(KivexExecute, ATestRunEndsWithNoMeasurementReady)
{
    LoadAndConnect();
    // The first measurement shows that one does get reported here. The second is left unread, so
    // it is still ready when the script starts, and the 0 at the end can only come from the run.
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    ASSERT_EQ(Call("IsDataReady"), 1);
    ASSERT_EQ(Call("Measure"), 1) << Text("GetLastErrorString");
    amEngine.ClearLog();
    EXPECT_FALSE(Execute("test status").empty()) << Text("GetLastErrorString");
    const std::vector<std::string> alSent = amEngine.CommandLog();
    ASSERT_GE(alSent.size(), 2u);
    EXPECT_EQ(alSent[alSent.size() - 2], "meas done?");
    EXPECT_EQ(Call("IsDataReady"), 0);
}

TEST_F(KivexExecute, TheAllGroupLeavesOutPso)
{
    LoadAndConnect();
    Execute("test all");
    EXPECT_TRUE(Sent("Tool Set Name G7"));
    EXPECT_TRUE(Sent("Tool Set Name JapanColor"));
    EXPECT_FALSE(Sent("Tool Set Name PSO"));
    EXPECT_TRUE(Sent("Sample Clear All"));
}

TEST_F(KivexExecute, LegacyInitializeConnectsSetsTheSpotModeAndChecksTheSwitch)
{
    ASSERT_TRUE(Load());
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    // There is no Connect before this: the legacy call makes the connection itself.
    ASSERT_EQ(Call("Instrument_Initialize"), 1) << Error();
    const std::vector<std::string> alSent = Commands();
    ASSERT_GE(alSent.size(), 2u);
    EXPECT_EQ(alSent[alSent.size() - 2], "Menu Go SpotOpen");
    EXPECT_EQ(alSent.back(), "Meas Get FilterPosition");
    EXPECT_EQ(Call("Instrument_IsReflectance"), 1);
    EXPECT_EQ(Call("Instrument_IsDataAvailable"), 0);

    // No instrument and the configuration dialog cancelled (headless).
    Call("Disconnect");
    WriteDriverIni("[Options]\nConnection=COM7\n[Ports]\nCOM7=" + (amDir / "nothing") + "\n");
    EXPECT_EQ(Call("Instrument_Initialize"), 0);
}

TEST_F(KivexExecute, LegacyExports)
{
    LoadAndConnect();
    ASSERT_EQ(Call("Measure"), 1);
    float alValues[40];
    // A marker value shows which elements the driver writes. The 31 values go to 6 through 36, so
    // a host's array needs at least 37 floats, and the elements before and after keep the -7.
    std::fill(std::begin(alValues), std::end(alValues), -7.0f);
    ASSERT_EQ(Fn<int(float*)>("Instrument_GetReflectances")(alValues), 31);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(alValues[i], -7.0f) << i;
    for (int i = 0; i < 31; ++i)
        EXPECT_FLOAT_EQ(alValues[6 + i], amInstrument.Value(0, i)) << i;
    EXPECT_EQ(alValues[37], -7.0f);

    // The switch in the M1 position, or in none of its two, while the condition is M0.
    for (int alPosition : {1, 2})
    {
        SCOPED_TRACE(alPosition);
        // Measured anew for each position because the refused read discards the data; otherwise
        // the second pass would fail for want of a measurement.
        ASSERT_EQ(Call("Measure"), 1);
        Files().SetFilterPosition(alPosition);
        EXPECT_EQ(Fn<int(float*)>("Instrument_GetReflectances")(alValues), 0);
        EXPECT_EQ(Call("Instrument_IsDataAvailable"), 0);
    }
    Files().SetFilterPosition(0);

    char alBuffer[300];
    EXPECT_STREQ(Fn<const char*(char*)>("Instrument_GetConfigString")(alBuffer), "M0");
    // The result is the length of the text without its zero byte: 9 characters of serial number, a
    // space and 4 for "(M0)" make 14.
    EXPECT_EQ(Fn<int(char*)>("Instrument_GetSerialNo")(alBuffer), 14);
    EXPECT_STREQ(alBuffer, "KV0042137 (M0)");
    EXPECT_STREQ(Fn<const char*(char*)>("Instrument_GetModel")(alBuffer), "Kivex");
    EXPECT_EQ(Call("Instrument_GetLoWavelength"), 400);
    EXPECT_EQ(Call("Instrument_GetHiWavelength"), 700);

    auto Send = Fn<int(const char*, char*, int)>("Instrument_Send");
    EXPECT_EQ(Send("Meas Get FilterPosition", alBuffer, 3000), 1);
    // The host gets the whole reply, status included. When the status is not 0, the result is 0
    // and the buffer is emptied, so no earlier reply is left in it.
    EXPECT_STREQ(alBuffer, "Meas 0x00 0");
    amEngine.SetReply("Bogus", "Bogus 0x05");
    EXPECT_EQ(Send("Bogus", alBuffer, 3000), 0);
    EXPECT_STREQ(alBuffer, "");
    // A long reply fills at most 256 bytes of the host's buffer.
    amEngine.SetReply("Long", "Long 0x00 " + std::string(400, 'x'));
    std::fill(std::begin(alBuffer), std::end(alBuffer), 'z');
    EXPECT_EQ(Send("Long", alBuffer, 3000), 1);
    EXPECT_EQ(std::strlen(alBuffer), 255u);
    EXPECT_EQ(alBuffer[256], 'z');
}

// The legacy exports in-process, with the scripted double for the
// configuration dialog and the boxes.
class KivexLegacyInProcess : public InProcess<KivexExecute>
{
protected:
    // The driver's boxes shown since the last call.
    std::vector<std::string> TakeBoxes()
    {
        std::vector<std::string> alBoxes;
        for (const std::string& rlCall : pmUi->amCalls)
            if (rlCall.rfind("box ", 0) == 0)
                alBoxes.push_back(rlCall);
        // Drops the other calls as well, "configure" among them, so a test that wants to see those
        // must do so before it calls this.
        pmUi->amCalls.clear();
        return alBoxes;
    }
};

// The condition chosen in the configuration dialog against the switch: the
// check's result and box, and the set the reflectances come from.
TEST_F(KivexLegacyInProcess, TheConditionChoosesTheSetAndTheSwitchMustMatchIt)
{
    struct Case
    {
        int amCondition;  // M0 to M3, as the dialog stores it
        int amPosition;   // of the switch: 1 is M1
        int amSimSet;     // the simulator's set the values come from; -1: refused
        int amText;       // the box's text; 0: none
    };
    // M1 needs the switch at 1, while M0, M2 and M3 need it at 0. Text 12 belongs to M1 with the
    // switch at 0, and text 15 to the others with it at 1. The simulator numbers its sets
    // differently from the conditions: M1 reads set 3, M2 set 1 and M3 set 2.
    const Case clCases[] = {
        {0, 0, 0, 0}, {0, 1, -1, 15}, {1, 1, 3, 0}, {1, 0, -1, 12},
        {2, 0, 1, 0}, {2, 1, -1, 15}, {3, 0, 2, 0}, {3, 1, -1, 15},
    };
    pmUi->amConfigAnswer = IDOK;
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE("M" + std::to_string(rlCase.amCondition) + ", switch " + std::to_string(rlCase.amPosition));
        // Stands in for the user's choice: it stores the condition while the dialog is open, so
        // the check that follows the dialog already sees the new one.
        pmUi->amOnConfigure = [&] {
            Kivex::ConfigFields alFields;
            alFields.amCondition = rlCase.amCondition;
            alFields.amBeeper = 2;
            Kivex::TheInstrument().StoreConfig(alFields);
        };
        Files().SetFilterPosition(rlCase.amPosition);
        // The simulated light follows the switch and not the chosen condition, as the two differ
        // in the refused cases.
        amInstrument.SetIllumination(rlCase.amPosition == 1 ? "M1" : "M0");
        const bool alPasses = rlCase.amSimSet >= 0;
        std::vector<std::string> alBox;
        if (!alPasses)
            alBox.push_back("box Kivex: " + Kivex::GetText(rlCase.amText));
        amEngine.ClearLog();
        pmUi->amCalls.clear();
        EXPECT_EQ(::Instrument_Configure(), alPasses ? 1 : 0);
        EXPECT_EQ(pmUi->amCalls.front(), "configure");
        EXPECT_EQ(TakeBoxes(), alBox);
        const std::vector<std::string> alSent = Commands();
        ASSERT_GE(alSent.size(), 2u);
        EXPECT_EQ(alSent[alSent.size() - 2], "Menu Go SpotOpen");
        EXPECT_EQ(alSent.back(), "Meas Get FilterPosition");
        char alConfig[300];
        // The chosen condition stays stored even when the switch check refuses it.
        EXPECT_STREQ(::Instrument_GetConfigString(alConfig), ("M" + std::to_string(rlCase.amCondition)).c_str());

        // A wrong switch does not stop the measurement itself. The refusal comes when the values
        // are read, and it shows the same box a second time.
        ASSERT_EQ(::Measure(), 1) << ::GetLastErrorString();
        float alValues[40] = {};
        EXPECT_EQ(::Instrument_GetReflectances(alValues), alPasses ? 31 : 0);
        EXPECT_EQ(TakeBoxes(), alBox);
        if (!alPasses)
        {
            EXPECT_EQ(::IsDataReady(), 0) << "a refused read clears the data";
            // Nothing was delivered in a refused case, and its set of -1 is no valid index for the
            // comparison below.
            continue;
        }
        for (int i = 0; i < 31; ++i)
            EXPECT_FLOAT_EQ(alValues[6 + i], amInstrument.Value(rlCase.amSimSet, i)) << i;
    }
}
