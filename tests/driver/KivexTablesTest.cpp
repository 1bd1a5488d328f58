/*
 * Checks the driver from inside the process, through its functions and exports linked straight
 * into the test. The text helpers are run over tables of input and expected output, with the input
 * added to a failed check's message so that the row can be found. The folder tests set environment
 * variables and files in a temporary directory first, since the paths are worked out from them.
 * The lock test then has a second thread hold the one shared instrument while the main thread
 * calls the exports.
 */
#include "driver/CInstrument.h"
#include "driver/KivexExports.h"
#include "driver/MainApp.h"
#include "platform/base/Clock.h"
#include "tests/platform/mfc/FastClock.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

using namespace Kivex;

TEST(KivexReplyTest, StatusAndReplyData)
{
    struct Case
    {
        const char* pmReply;
        int amStatus;
        const char* pmData;
    };
    // The status is the hex number after the first word, so 0x83 gives 131; a reply with no such
    // number gives -1, which keeps it apart from status 0. The data is what follows the status,
    // with inner spaces kept, as the two in "a b  c".
    const Case agCases[] = {
        {"WORD 0x00 42", 0, "42"},
        {"MEAS 0x83", 131, ""},
        {"WORD", -1, ""},
        {"", -1, ""},
        {"Meas 0x00 a b  c", 0, "a b  c"},
        {"CalWhite 0x8C", 140, ""},
    };
    for (const Case& rlCase : agCases)
    {
        EXPECT_EQ(ParseStatus(rlCase.pmReply), rlCase.amStatus) << rlCase.pmReply;
        EXPECT_EQ(GetReplyData(rlCase.pmReply), rlCase.pmData) << rlCase.pmReply;
    }
    // Five bits per colour: 0x801F has the low five bits set and the top bit. The low five move to
    // bits 10 to 14, giving 0x7C00, and the top bit is dropped. Green, 0x03E0, stays in the
    // middle.
    EXPECT_EQ(SwapRedBlue(0x801F), 0x7C00);
    EXPECT_EQ(SwapRedBlue(0x03E0), 0x03E0);
}

TEST(KivexConfigTest, NormalizeMergesTheGivenItemsOverTheStoredOnes)
{
    struct Case
    {
        const char* pmGiven;
        const char* pmStored;
        const char* pmResult;
    };
    // The result names all five items in the fixed order C, M, T, B, N, whatever the order given.
    // An item not given keeps its stored value and an unknown letter is passed over. A value out
    // of range becomes 0, not the stored one: "B-1" over B2 gives B0, and a T too large for an int
    // gives T0 over T2.
    const Case agCases[] = {
        {"B1", "C0.M2.T1.B2.N0", "C0.M2.T1.B1.N0"},
        {"M7", "C0.M0.T0.B2.N0", "C0.M0.T0.B2.N0"},
        {"X5.M1", "C0.M0.T0.B2.N0", "C0.M1.T0.B2.N0"},
        {"N1.C1", "C0.M3.T3.B0.N0", "C1.M3.T3.B0.N1"},
        {"B-1", "C0.M0.T0.B2.N0", "C0.M0.T0.B0.N0"},
        {"", "", "C0.M0.T0.B0.N0"},
        {"T9999999999999", "C0.M0.T2.B2.N0", "C0.M0.T0.B2.N0"},
    };
    for (const Case& rlCase : agCases)
        EXPECT_EQ(NormalizeConfig(rlCase.pmGiven, rlCase.pmStored), rlCase.pmResult) << rlCase.pmGiven;
}

TEST(KivexFoldersTest, DataFolderInLinuxForm)
{
    TempDir alDir;
    std::string alIni = alDir / "Durovazu.ini";
    struct Case
    {
        const char* pmIni; // nullptr: no settings file
        const char* pmFolder;
    };
    // A relative Path is joined to the data home, and the result ends in exactly one slash. A
    // blank Path, or an empty Available even with a good Path, falls back to the Pellucor folder.
    const Case agCases[] = {
        {nullptr, "/home/u/.local/share/Pellucor/"},
        {"[Drivers]\nAvailable=1\n[Data]\nPath=/srv/data\n", "/srv/data/"},
        {"[Drivers]\nAvailable=1\n[Data]\nPath=/srv/data/\n", "/srv/data/"},
        {"[Drivers]\nAvailable=1\n[Data]\nPath=Drivers/Data\n", "/home/u/.local/share/Drivers/Data/"},
        {"[Drivers]\nAvailable=1\n[Data]\nPath=   \n", "/home/u/.local/share/Pellucor/"},
        {"[Drivers]\nAvailable=\n[Data]\nPath=/srv/data\n", "/home/u/.local/share/Pellucor/"},
    };
    ::unsetenv("CommonProgramFiles");
    for (const Case& rlCase : agCases)
    {
        // Removed before each row, so that a row without a settings file can't read that of the
        // row before.
        std::filesystem::remove(alIni);
        if (rlCase.pmIni)
            TempDir::WriteFile(alIni, rlCase.pmIni);
        EXPECT_EQ(DataFolderFor("/opt/kivex", alIni, "/home/u/.local/share"), rlCase.pmFolder)
            << (rlCase.pmIni ? rlCase.pmIni : "none");
    }
    // Installed in the shared drivers folder: a folder per user beside the driver.
    std::filesystem::remove(alIni);
    ::setenv("CommonProgramFiles", "/opt/shared", 1);
    ::setenv("USERNAME", "anna", 1);
    // The folder name matches without regard to case, PELLUCOR for Pellucor, and keeps its own
    // spelling in the result.
    EXPECT_EQ(DataFolderFor("/opt/shared/PELLUCOR", alIni, "/c"), "/opt/shared/PELLUCOR/anna/");
    ::unsetenv("USERNAME");
    ::setenv("USER", "bert", 1);
    // With USERNAME unset, USER names the folder.
    EXPECT_EQ(DataFolderFor("/opt/shared/Pellucor", alIni, "/c"), "/opt/shared/Pellucor/bert/");
    EXPECT_EQ(DataFolderFor("/opt/other", alIni, "/c"), "/c/Pellucor/");
    ::unsetenv("CommonProgramFiles");
}

TEST(KivexFoldersTest, StartUpMakesAPrivateDataFolderAndNamesItsFiles)
{
    TempDir alDir;
    std::filesystem::create_directories(alDir / "drv");
    ::setenv("XDG_DATA_HOME", (alDir / "xdg").c_str(), 1);
    std::filesystem::create_directories(alDir / "xdg");
    // XDG_DATA_HOME has to be set by now. The library itself need not exist: only its path is used
    // here, to place the settings file beside it.
    InitInstance(alDir / "drv/libkivex.so.1");
    DriverPaths alPaths = GetDriverPaths();
    EXPECT_EQ(alPaths.amDriverFolder, alDir / "drv");
    EXPECT_EQ(alPaths.amSettingsFile, alDir / "drv/Durovazu.ini");
    EXPECT_EQ(alPaths.amDataFolder, alDir / "xdg/Pellucor/");
    EXPECT_EQ(alPaths.amLogPath, alDir / "xdg/Pellucor/durovazu.log");
    EXPECT_EQ(alPaths.amDriverIniPath, alDir / "xdg/Pellucor/Kivex.ini");
    struct stat alStat{};
    ASSERT_EQ(::stat((alDir / "xdg/Pellucor").c_str(), &alStat), 0);
    // The mask leaves out the file type bits of st_mode. 0700 gives access to the owner alone.
    EXPECT_EQ(alStat.st_mode & 0777, 0700u);
    EXPECT_TRUE(TheInstrument().ModelCheckPassed());
}

TEST(KivexFoldersTest, ModuleNamesAndLanguages)
{
    // The "lib" prefix and everything from the extension on are cut, version number included, and
    // case is kept. A bare "lib" stays whole, as cutting it would leave no name.
    for (auto [plPath, plName] : {std::pair{"/x/libkivex.so", "kivex"}, {"/x/libkivex.so.1", "kivex"},
                                  {"Kivex.dll", "Kivex"}, {"/x/libother.so", "other"}, {"lib", "lib"}})
        EXPECT_EQ(ModuleBaseName(plPath), plName) << plPath;

    struct Case
    {
        const char* pmAll;
        const char* pmMessages;
        const char* pmLang;
        uint16_t amId;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG, and an empty variable counts as not
    // set. The region matters for Chinese, 0x0404 against 0x0804; "C" or nothing at all gives US
    // English, 0x0409.
    for (const Case& rlCase : {Case{"", "", "de_DE.UTF-8", 0x0407}, Case{"fr_FR", "", "de_DE", 0x040C},
                               Case{"", "ja_JP.UTF-8", "de_DE", 0x0411}, Case{"", "", "zh_TW.UTF-8", 0x0404},
                               Case{"", "", "zh_CN", 0x0804}, Case{"", "", "C", 0x0409}, Case{"", "", "", 0x0409}})
    {
        ::setenv("LC_ALL", rlCase.pmAll, 1);
        ::setenv("LC_MESSAGES", rlCase.pmMessages, 1);
        ::setenv("LANG", rlCase.pmLang, 1);
        EXPECT_EQ(LanguageFromEnvironment(), rlCase.amId) << rlCase.pmLang;
    }
}

TEST(KivexEscapeTest, NamesOutsidePrintableAscii)
{
    EXPECT_EQ(EscapeWideText(u"A \u00E9"), "A\\u0020\\u00E9");
    // A lone E9 is not valid UTF-8, so the bytes are read as Windows-1252; the valid pair C3 A9
    // below gives the same character.
    EXPECT_EQ(EscapeText("A \xE9"), "A\\u0020\\u00E9");       // Windows-1252
    EXPECT_EQ(EscapeText("A \xC3\xA9"), "A\\u0020\\u00E9");   // UTF-8
    EXPECT_EQ(EscapeText("\x80"), "\\u20AC");
    EXPECT_EQ(UnescapeText("A\\u0020\\u00E9"), u"A \u00E9");
    // An escape takes up four characters even when they aren't all hex digits: 41 gives "A", "x"
    // ends the number, "y" is swallowed with it and "z" remains.
    EXPECT_EQ(UnescapeText("\\u41xyz"), u"Az");
    // Hex digits of either case; one byte that is none, even the last, reads as far as it goes.
    EXPECT_EQ(UnescapeText("\\uAbCd\\ufEfF\\u0009"), u"\uABCD\uFEFF\u0009");
    EXPECT_EQ(UnescapeText("\\u004g!"), u"\u0004!");
    // A "\\" without "u" stands for itself.
    EXPECT_EQ(UnescapeText("a\\b\\\\u0041\\"), u"a\\b\\A\\");
    // An escape cut short by the end of the text.
    EXPECT_EQ(UnescapeText("a\\u12"), u"a\u0012");
    // No digits at all still yield one character, of value 0. It is appended as a char16_t because
    // a literal would end at it.
    EXPECT_EQ(UnescapeText("x\\u"), std::u16string(u"x") + char16_t(0));
    char16_t alOut[4] = {};
    // The limit and the returned count are in characters written, not read: the escape counts as
    // one, so "aB" fills the two places and "cd" is left.
    EXPECT_EQ(UnescapeInto("a\\u0042cd", alOut, 2), 2u);
    EXPECT_EQ(std::u16string(alOut, 2), u"aB");
    // The question mark is replaced as well as the character outside ASCII.
    EXPECT_EQ(UnescapeToPlainText("a?\\u00E9b"), "a__b");
}


TEST(KivexLockTest, ALockHeldElsewhereFailsTheLockedExports)
{
    TempDir alDir;
    ::setenv("XDG_DATA_HOME", alDir.Path().c_str(), 1);
    InitInstance(alDir / "libkivex.so");
    FastClockGuard alClock;
    std::mutex alMutex;
    std::condition_variable alChanged;
    bool alHeld = false, alRelease = false;
    std::thread alHolder([&] {
        TheInstrument().Lock(0);
        std::unique_lock alLock(alMutex);
        // Set only once the instrument is locked, so the main thread's calls can't run before the
        // lock is held.
        alHeld = true;
        alChanged.notify_all();
        // The wait lets go of alMutex, which the main thread needs to see alHeld and to set
        // alRelease.
        alChanged.wait(alLock, [&] { return alRelease; });
        TheInstrument().Unlock();
    });
    {
        std::unique_lock alLock(alMutex);
        alChanged.wait(alLock, [&] { return alHeld; });
    }
    auto alStart = std::chrono::steady_clock::now();
    // The checks up to the join are all EXPECT: an ASSERT would leave the test with the thread
    // still joinable, and its destructor would end the process.
    EXPECT_EQ(Measure(), 0);
    EXPECT_EQ(GetLastErrorCode(), 20497);
    EXPECT_STREQ(GetLastErrorString(), "FAILED LockPort");
    EXPECT_EQ(GetCalStatus(), -1);
    EXPECT_STREQ(GetSerialNum(), "");
    EXPECT_STREQ(SendCommand("version", 3000), "");
    EXPECT_EQ(Connect(), 0);
    EXPECT_EQ(GetSpectralData(0, 0), 0.0f); // reads even so
    EXPECT_EQ(Disconnect(), 1);             // takes no lock
    EXPECT_LT(std::chrono::steady_clock::now() - alStart, std::chrono::seconds(3));
    {
        // Changed under the mutex, so that the change can't fall between the holder's test of the
        // flag and its sleep, where the wake-up would be lost.
        std::lock_guard alLock(alMutex);
        alRelease = true;
    }
    alChanged.notify_all();
    alHolder.join();
}
