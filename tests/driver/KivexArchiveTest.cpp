// Zip archives, the backup scramble and the certification profile's
// helpers, without an instrument.

#include "driver/CUnzipper.h"
#include "driver/CZipper.h"
#include "driver/CertificationProfile.h"
#include "driver/InstrumentBackup.h"
#include "driver/InstrumentFiles.h"
#include "platform/winapi/TempFolder.h"
#include "tests/platform/util/TempDir.h"

#include "tests/driver/ShellOutput.h"
#include "tests/driver/ZipWriter.h"
#include "driver/DriverLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kivex;

namespace
{
// Writes two lowercase digits per byte, so 32 bytes give the 64 characters the scramble test
// compares.
std::string Hex(const unsigned char* pxBytes, std::size_t axLength)
{
    std::string alText;
    // Two digits and the terminator need three of the four bytes. The bytes must stay unsigned
    // char: a negative plain char would widen to an int that prints as eight digits.
    char alByte[4];
    for (std::size_t i = 0; i < axLength; ++i)
    {
        std::snprintf(alByte, sizeof alByte, "%02x", pxBytes[i]);
        alText += alByte;
    }
    return alText;
}
} // namespace

TEST(KivexZip, EntriesFoldersAndTimesAsZipinfoReadsThem)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "data.bin", std::string(5000, 'x'));
    const std::time_t alTime = 1700000000; // 14 Nov 2023
    ASSERT_TRUE(SetLastWriteTime(alDir / "data.bin", alTime));
    {
        CZipper alZip;
        ASSERT_TRUE(alZip.OpenZip(alDir / "a.zip"));
        // The leading backslash is dropped and the folder gets an entry of its own, so two added
        // files make the three names listed below.
        EXPECT_TRUE(alZip.AddFileToZip(alDir / "data.bin", "\\sub\\data.bin"));
        EXPECT_TRUE(alZip.AddFileToZip(alDir / "data.bin", "data.bin"));
        // A drive letter adds nothing.
        EXPECT_FALSE(alZip.AddFileToZip(alDir / "data.bin", "C:\\data.bin"));
        // Folder entries and the refused name are not counted: 2 files of 5000 bytes are 10000,
        // though the archive holds 3 entries.
        EXPECT_EQ(alZip.GetStatistics().amFiles, 2);
        EXPECT_EQ(alZip.GetStatistics().amBytes, 10000);
        ASSERT_TRUE(alZip.CloseZip());
    }
    EXPECT_EQ(ShellOutput("zipinfo -1 " + (alDir / "a.zip") + " 2>/dev/null"), "sub\nsub\\data.bin\ndata.bin\n");

    CUnzipper alUnzip(alDir / "a.zip");
    ASSERT_EQ(alUnzip.GetFileCount(), 3);
    ZipEntryInfo alInfo;
    ASSERT_TRUE(alUnzip.GetFileInfo(0, alInfo));
    EXPECT_TRUE(alInfo.amIsFolder);
    ASSERT_TRUE(alUnzip.GetFileInfo(1, alInfo));
    EXPECT_EQ(alInfo.amName, "sub\\data.bin");
    EXPECT_FALSE(alInfo.amIsFolder);
    // Into folders that do not exist yet, with the entry's time.
    const std::string alTarget = alDir / "new/deeper/out.bin";
    // No index is passed, so this extracts the entry the unzipper stands on after the GetFileInfo
    // calls. Both file entries have the same bytes and time, so the checks below hold for either.
    ASSERT_TRUE(alUnzip.UnzipFile(alTarget));
    // The times before anything reads the file: a read sets the last access.
    std::time_t alWritten = 0;
    ASSERT_TRUE(GetLastWriteTime(alTarget, alWritten));
    EXPECT_NEAR(double(alWritten), double(alTime), 2.0); // DOS times count two seconds
    // The last access stays the extraction's own.
    struct stat alStat{};
    ASSERT_EQ(::stat(alTarget.c_str(), &alStat), 0);
    // The entry's time is from 2023 and the extraction happens now, so a last access more than a
    // day later was not copied from the entry.
    EXPECT_GT(alStat.st_atime, alTime + 86400);
    EXPECT_EQ(TempDir::ReadFile(alTarget), std::string(5000, 'x'));
}

TEST(KivexZip, AppendingToNoFileCreatesOneAndExtensionsAreSkipped)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "x", "1");
    {
        // With the third argument true the zipper appends; b.zip does not exist yet. There is no
        // CloseZip here: the end of the scope has to finish the archive before CUnzipper opens it.
        CZipper alZip(alDir / "b.zip", {}, true);
        EXPECT_TRUE(alZip.AddFileToZip(alDir / "x", "one.bin"));
        EXPECT_TRUE(alZip.AddFileToZip(alDir / "x", "two.TXT"));
        EXPECT_TRUE(alZip.AddFileToZip(alDir / "x", "three.txt"));
    }
    CUnzipper alUnzip(alDir / "b.zip");
    ZipEntryInfo alInfo;
    // The extension is given without its dot and compared without regard to case, so one.bin is
    // passed over and two.TXT is the first match.
    ASSERT_TRUE(alUnzip.GotoFirstFile("txt"));
    ASSERT_TRUE(alUnzip.GetFileInfo(alInfo));
    EXPECT_EQ(alInfo.amName, "two.TXT");
    ASSERT_TRUE(alUnzip.GotoNextFile("txt"));
    ASSERT_TRUE(alUnzip.GetFileInfo(alInfo));
    EXPECT_EQ(alInfo.amName, "three.txt");
    EXPECT_FALSE(alUnzip.GotoNextFile("txt"));
    // Names are matched without regard to case as well, and the search reaches the first entry
    // even though the walk above has run past the last match.
    EXPECT_TRUE(alUnzip.GotoFile(std::string("ONE.BIN")));
}

TEST(KivexZip, UnzipAllRefusesNamesLeavingTheFolder)
{
    // The first name leaves the folder at once. The second goes one level down and two up, so a
    // check of the beginning alone would let it through.
    for (const char* plName : {"..\\evil.bin", "ok\\..\\..\\evil.bin"})
    {
        TempDir alDir;
        TempDir::WriteFile(alDir / "x", "1");
        {
            CZipper alZip(alDir / "c.zip");
            // CZipper takes such names as they are; the refusal under test is that of UnzipAll.
            ASSERT_TRUE(alZip.AddFileToZip(alDir / "x", plName));
        }
        CUnzipper alUnzip(alDir / "c.zip");
        EXPECT_FALSE(alUnzip.UnzipAll(alDir / "out")) << plName;
        // From "out" both names lead to evil.bin directly in the test's folder, so this is where
        // an escaped file would appear.
        EXPECT_FALSE(std::filesystem::exists(alDir.Path() / "evil.bin")) << plName;
    }
    EXPECT_TRUE(IsSafeEntryName("JOBS\\JOB1"));
    EXPECT_FALSE(IsSafeEntryName("/etc/passwd"));
}

TEST(KivexScramble, RoundTripAndRc4)
{
    // RFC 6229, 40-bit key 0x0102030405, keystream offsets 0 and 16: its
    // schedule never exchanges an entry with itself.
    unsigned char alBytes[32] = {};
    // Scrambling zero bytes leaves the bare keystream in the buffer, which can then be compared
    // with the published one.
    ScrambleBuffer(std::string("\x01\x02\x03\x04\x05", 5), alBytes, 32);
    EXPECT_EQ(Hex(alBytes, 32), "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919");
    // The bytes are combined with the keystream by exclusive or, and each call starts again from
    // the key, so a second call with the same key undoes the first.
    ScrambleBuffer(std::string("\x01\x02\x03\x04\x05", 5), alBytes, 32);
    EXPECT_EQ(Hex(alBytes, 32), std::string(64, '0'));

    // Key 0x0202030405 exchanges S[39] with itself in its schedule; plain RC4
    // (openssl enc -rc4-40 -K 0202030405 on 32 zero bytes) gives
    // 2a2ba5cd54f5a10e696d4f70eb9e8124e71c65be7499b78a3b3511c18e94e463.
    unsigned char alOther[32] = {};
    ScrambleBuffer(std::string("\x02\x02\x03\x04\x05", 5), alOther, 32);
    // The scramble has to differ from plain RC4 for such keys. Putting a library's RC4 in its
    // place would pass the first key and fail here.
    EXPECT_NE(Hex(alOther, 32), "2a2ba5cd54f5a10e696d4f70eb9e8124e71c65be7499b78a3b3511c18e94e463");
    ScrambleBuffer(std::string("\x02\x02\x03\x04\x05", 5), alOther, 32);
    EXPECT_EQ(Hex(alOther, 32), std::string(64, '0'));

    std::string alText = "PK and some backup bytes";
    // Works in place on the string's own bytes; the "PK" that begins a zip must no longer show.
    ScrambleBuffer("KV0042137Kivex2.14key", reinterpret_cast<unsigned char*>(alText.data()), alText.size());
    EXPECT_NE(alText.substr(0, 2), "PK");
}

TEST(KivexProfile, CreationTimeAndSecondPassFile)
{
    // 14 December 2026 06:30:05 as an OLE automation date (Python:
    // (datetime(2026,12,14,6,30,5) - datetime(1899,12,30)) / timedelta(days=1)).
    EXPECT_EQ(OleDateText(46370.270891203705), "12 14 26 06 30 05");
    // Day 0 is 30 December 1899. The text puts the month first and keeps two digits of the year,
    // so 1900 shows as 00.
    EXPECT_EQ(OleDateText(2.0), "01 01 00 00 00 00"); // 1 January 1900
    // 31 December 9999, the last day an OLE date names; a time that rounds
    // to the next second stays on its last second.
    EXPECT_EQ(OleDateText(2958465.0), "12 31 99 00 00 00");
    // The fraction is 86399.9991 seconds. Rounded, that would be 86400 and fall on a day past the
    // last one, so it stays at 23:59:59.
    EXPECT_EQ(OleDateText(2958465.99999999), "12 31 99 23 59 59");
    // Besides values that are no number of days at all, the list has the first day past each end
    // of the range; all give the text of zeros.
    for (double alNoDate : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 2958466.0, -657435.0})
        EXPECT_EQ(OleDateText(alNoDate), "00 00 00 00 00 00") << alNoDate;
    TempDir alDir;
    TempDir::WriteFile(alDir / "a.pro", "x");
    // The answer depends on the disk: as long as no a.pr2 lies beside it, a.pro itself is
    // returned.
    EXPECT_EQ(SecondPassPath(alDir / "a.pro"), alDir / "a.pro");
    TempDir::WriteFile(alDir / "a.pr2", "x");
    EXPECT_EQ(SecondPassPath(alDir / "a.pro"), alDir / "a.pr2");
    // a.pr2 exists by now, yet a path ending in .bin comes back unchanged.
    EXPECT_EQ(SecondPassPath(alDir / "a.bin"), alDir / "a.bin");
}

TEST(KivexFiles, NamesThatMayGoIntoACommand)
{
    struct Case
    {
        std::string amName;
        bool amValid;
    };
    // One dot inside a name is allowed, two in a row are not. Blanks, bars, backslashes, control
    // characters and bytes beyond ASCII are refused, as are an empty name and one of 256 letters.
    const std::vector<Case> alCases = {{"JOB1", true},      {"A-b_c.9", true}, {"", false},
                                       {"two words", false}, {"a|b", false},    {"..", false},
                                       {"a..b", false},      {"a\\b", false},   {"tab\t", false},
                                       {"\xC3\xA9", false},  {std::string(256, 'a'), false}};
    for (const Case& rlCase : alCases)
        EXPECT_EQ(IsValidInstrumentName(rlCase.amName), rlCase.amValid) << rlCase.amName;
}

TEST(KivexTempFolder, PrivateAndGoneAfterwards)
{
    // Copied out of the inner scope because the folder object is gone when the path is checked at
    // the end.
    std::string alPath;
    {
        TempFolder alTemp("kivex-test");
        ASSERT_TRUE(alTemp.IsValid());
        alPath = alTemp.Path();
        struct stat alStat{};
        ASSERT_EQ(::stat(alPath.c_str(), &alStat), 0);
        // The mask strips the file type bits; what remains must give access to the owner alone.
        EXPECT_EQ(alStat.st_mode & 0777, 0700u);
        // The result is an open descriptor that the caller has to close, or a negative number on
        // failure.
        const int alFd = CreateExclusiveFile(alTemp.File("a"));
        ASSERT_GE(alFd, 0);
        ::close(alFd);
        // Exclusively: a second creation fails, a replacing one does not.
        EXPECT_LT(CreateExclusiveFile(alTemp.File("a")), 0);
        const int alAgain = CreateExclusiveFile(alTemp.File("a"), true);
        EXPECT_GE(alAgain, 0);
        ::close(alAgain);
    }
    // The file "a" was still inside at the end of the scope, so the folder is removed together
    // with its contents.
    EXPECT_FALSE(std::filesystem::exists(alPath));
}

TEST(KivexZip, NamesAndCommentsAreReadWithinTheirLimitsOnly)
{
    TempDir alDir;
    // 250 letters, a backslash and 8 more make 259 bytes, the longest name accepted here; 254 is
    // the longest comment.
    const std::string alName259 = std::string(250, 'n') + "\\abcdefgh", alComment254(254, 'c');
    ASSERT_EQ(alName259.size(), 259u);
    ASSERT_TRUE(WriteZip(alDir / "a.zip", {{alName259, "x", 0, alComment254},
                                           {alName259 + "9", "x"},
                                           {"short", "x", 0, alComment254 + "c"},
                                           {std::string(4465, 'L'), "x"}}));
    CUnzipper alUnzip(alDir / "a.zip");
    // Entries that GetFileInfo refuses still count, so a loop up to this number has to check each
    // answer.
    ASSERT_EQ(alUnzip.GetFileCount(), 4);
    ZipEntryInfo alInfo;
    ASSERT_TRUE(alUnzip.GetFileInfo(0, alInfo));
    EXPECT_EQ(alInfo.amName, alName259);
    EXPECT_EQ(alInfo.amComment, alComment254);
    EXPECT_EQ(alInfo.amUncompressedSize, 1u);
    EXPECT_FALSE(alUnzip.GetFileInfo(1, alInfo)) << "a name of 260 bytes";
    EXPECT_FALSE(alUnzip.GetFileInfo(2, alInfo)) << "a comment of 255 bytes";
    EXPECT_FALSE(alUnzip.GetFileInfo(3, alInfo)) << "a name of 4465 bytes";
    // An entry it cannot describe is not extracted either.
    ASSERT_TRUE(alUnzip.GotoFile(1));
    // Moving to the entry works; the refusal comes from UnzipFile, before any file is made.
    EXPECT_FALSE(alUnzip.UnzipFile(alDir / "out.bin"));
    EXPECT_FALSE(std::filesystem::exists(alDir / "out.bin"));
}

TEST(KivexZip, ExtractionsStayWithinTheirLimitsAndEndAtTheStop)
{
    TempDir alDir;
    // The third value gives a size instead of the bytes: "large" unpacks to 8 MiB.
    ASSERT_TRUE(WriteZip(alDir / "a.zip", {{"small", "12345"}, {"large", {}, 8u << 20}}));
    CUnzipper alUnzip(alDir / "a.zip");
    // A limit of 1 MiB lies between the two entries. The refusal of "large" must leave the
    // unzipper able to extract "small".
    alUnzip.SetExtractLimits(1u << 20);
    ASSERT_TRUE(alUnzip.GotoFile(std::string("large")));
    EXPECT_FALSE(alUnzip.UnzipFile(alDir / "large"));
    EXPECT_FALSE(std::filesystem::exists(alDir / "large"));
    ASSERT_TRUE(alUnzip.GotoFile(std::string("small")));
    EXPECT_TRUE(alUnzip.UnzipFile(alDir / "small"));
    EXPECT_EQ(TempDir::ReadFile(alDir / "small"), "12345");

    // A stop asked in the middle: the entry is not whole and no file stays.
    int alAsked = 0;
    // The size limit is lifted so that only the stop can end the extraction. It answers true from
    // the 101st question on, and 8 MiB must take more questions than that.
    alUnzip.SetExtractLimits(UINT64_MAX, [&] { return ++alAsked > 100; });
    ASSERT_TRUE(alUnzip.GotoFile(std::string("large")));
    EXPECT_FALSE(alUnzip.UnzipFile(alDir / "large"));
    EXPECT_FALSE(std::filesystem::exists(alDir / "large"));
    // The 101st question gets the first true; one further question is tolerated, hence 102.
    EXPECT_LE(alAsked, 102);
    // Setting the limits without a stop drops the earlier one. Were it kept, alAsked is already
    // above 100 and the next question would end the extraction.
    alUnzip.SetExtractLimits(UINT64_MAX);
    ASSERT_TRUE(alUnzip.GotoFile(std::string("large")));
    EXPECT_TRUE(alUnzip.UnzipFile(alDir / "large"));
    EXPECT_EQ(std::filesystem::file_size(alDir / "large"), 8u << 20);

    // The explicit length keeps the NUL and what follows it in the string.
    EXPECT_FALSE(IsSafeEntryName(std::string("..\0x", 4)));
    // Read only up to the NUL this would be the harmless "ok"; the check has to look at all 8
    // bytes.
    EXPECT_FALSE(IsSafeEntryName(std::string("ok\0/../x", 8)));
}

TEST(KivexZip, TheRestoreChecksTheDirectoryAndEndsItsUnpackingAtTheStop)
{
    TempDir alDir;
    ASSERT_TRUE(WriteZip(alDir / "a.zip", {{"JOBS", {}, 0, {}, true}, {"JOBS\\A", "abc"}, {"LIBS\\B", {}, 4u << 20}}));
    CUnzipper alUnzip(alDir / "a.zip");
    std::vector<RestoreEntry> alEntries;
    // Fills the list from the archive's directory, one element per entry, with the name split at
    // the backslash into area and name.
    ASSERT_TRUE(CheckRestoreDirectory(alUnzip, alEntries));
    ASSERT_EQ(alEntries.size(), 3u);
    EXPECT_TRUE(alEntries[0].amFolder);
    EXPECT_EQ(alEntries[2].amArea, "LIBS");
    EXPECT_EQ(alEntries[2].amName, "B");
    EXPECT_EQ(alEntries[2].amBytes, 4u << 20);

    // Stopped in the second file: false, the stop's own error kept.
    Kivex::SetDriverError(0, "");
    int alAsked = 0;
    EXPECT_FALSE(UnpackRestoreEntries(alUnzip, alDir.Path(), alEntries, [&] { return ++alAsked > 10; }));
    // Still 0: the unpacking reports no error of its own for a stop, so it cannot cover one the
    // caller has set.
    EXPECT_EQ(Kivex::DriverErrorCode(), 0);
    // The number is the entry's position plus one, folders included, so entry 2 belongs to
    // restore-3.tmp.
    EXPECT_FALSE(std::filesystem::exists(alDir / "restore-3.tmp"));
    // Unpacking writes amFile into the elements, so the second run starts from a freshly read
    // list.
    alEntries.clear();
    ASSERT_TRUE(CheckRestoreDirectory(alUnzip, alEntries));
    EXPECT_TRUE(UnpackRestoreEntries(alUnzip, alDir.Path(), alEntries, [] { return false; }));
    EXPECT_EQ(TempDir::ReadFile(alDir / "restore-2.tmp"), "abc");
    EXPECT_EQ(std::filesystem::file_size(alDir / "restore-3.tmp"), 4u << 20);
    EXPECT_EQ(alEntries[2].amFile, alDir / "restore-3.tmp");
}
