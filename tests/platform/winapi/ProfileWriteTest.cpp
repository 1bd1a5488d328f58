/*
 * Writes profile entries into real files in temporary folders, compares the text left on disk and
 * reads values back, so that writer and reader are held to the same idea of a line, a section and
 * a key. Refused writes must leave the file as it was. The image tests at the end check the pixel
 * order of a turned picture and that a new file is only made where nothing exists yet.
 */
#include "platform/winapi/ProfileString.h"
#include "platform/winapi/Rgb555Image.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <utility>

#include <sys/stat.h>

TEST(ProfileWriteTest, KeysAreReplacedOrAddedAndTheRestIsKept)
{
    struct Case
    {
        const char* pmBefore;
        const char* pmSection;
        const char* pmKey;
        const char* pmAfter;
    };
    // The key and section match without regard to case and the file's own spelling stays. A new
    // key goes to the end of its section, before the next header, and a missing section goes to
    // the end of the file. Line ends come out as \n.
    const Case agCases[] = {
        {"", "Options", "Config", "[Options]\nConfig=v\n"},
        {"; note\n[Options]\nconfig=old\nOther=1\n", "OPTIONS", "Config", "; note\n[Options]\nconfig=v\nOther=1\n"},
        {"[Options]\nA=1\n[Ports]\nCOM1=/dev/x\n", "Options", "Config", "[Options]\nA=1\nConfig=v\n[Ports]\nCOM1=/dev/x\n"},
        {"[Ports]\r\nCOM1=/dev/x\r\n", "Options", "Config", "[Ports]\nCOM1=/dev/x\n[Options]\nConfig=v\n"},
    };
    for (const Case& rlCase : agCases)
    {
        TempDir alDir;
        std::string alPath = alDir / "Kivex.ini";
        // A case with empty text makes no file, so the writer has to create it.
        if (*rlCase.pmBefore)
            TempDir::WriteFile(alPath, rlCase.pmBefore);
        ASSERT_TRUE(WritePrivateProfileString(rlCase.pmSection, rlCase.pmKey, "v", alPath)) << rlCase.pmBefore;
        EXPECT_EQ(TempDir::ReadFile(alPath), rlCase.pmAfter) << rlCase.pmBefore;
        EXPECT_EQ(GetPrivateProfileString(rlCase.pmSection, rlCase.pmKey, "", alPath), "v");
    }
}

TEST(ProfileWriteTest, ReaderAndWriterSplitLinesAlike)
{
    // \r\r\n counts as one break, not two, otherwise blank lines would appear in the result.
    for (const char* plBreak : {"\n", "\r\n", "\r", "\r\r\n"})
    {
        const std::string alBreak = plBreak;
        TempDir alDir;
        std::string alPath = alDir / "Kivex.ini";
        TempDir::WriteFile(alPath, "[Options]" + alBreak + "Connection=COM7" + alBreak + "[Ports]" + alBreak +
                                       "COM7 = /dev/ttyUSB0 " + alBreak + alBreak + "; note" + alBreak);
        EXPECT_EQ(GetPrivateProfileString("Options", "Connection", "", alPath), "COM7");
        EXPECT_EQ(GetPrivateProfileString("Ports", "COM7", "", alPath), "/dev/ttyUSB0");
        ASSERT_TRUE(WritePrivateProfileString("Options", "Config", "C0", alPath));
        // The reader trims the space after ttyUSB0, but the writer leaves that untouched line as
        // it stood.
        EXPECT_EQ(TempDir::ReadFile(alPath),
                  "[Options]\nConnection=COM7\nConfig=C0\n[Ports]\nCOM7 = /dev/ttyUSB0 \n\n; note\n");
    }
    // Names that would not read back, and text that would read as a byte-order mark.
    TempDir alDir;
    std::string alPath = alDir / "Kivex.ini";
    TempDir::WriteFile(alPath, "\xEF\xBB\xBF\xEF\xBB\xBF" "a=1\n");
    // A lone \r ends a line, so a section name holding one would break its header in two.
    for (auto [plSection, plKey] : {std::pair{"Options", " Config"}, std::pair{"Options", ";Config"},
                                    std::pair{"Options", ""}, std::pair{"Options\r", "Config"},
                                    std::pair{" Options", "Config"}})
        EXPECT_FALSE(WritePrivateProfileString(plSection, plKey, "v", alPath)) << plSection << "/" << plKey;
    ASSERT_TRUE(WritePrivateProfileString("B", "k", "v", alPath));
    EXPECT_EQ(TempDir::ReadFile(alPath), "\xEF\xBB\xBF\xEF\xBB\xBF" "a=1\n[B]\nk=v\n");
}

TEST(ProfileWriteTest, GarbageAndUnreadableFilesAreNeverOverwritten)
{
    TempDir alDir;
    std::string alPath = alDir / "Kivex.ini";
    TempDir::WriteFile(alPath, "binary \x01 junk without structure\n");
    EXPECT_FALSE(WritePrivateProfileString("Options", "Config", "v", alPath));
    EXPECT_EQ(TempDir::ReadFile(alPath), "binary \x01 junk without structure\n");

    // A value or key that would add lines is refused.
    TempDir::WriteFile(alPath, "[Options]\n");
    // Written as it is, this value would start a section of its own on the second line.
    EXPECT_FALSE(WritePrivateProfileString("Options", "Config", "a\n[Evil]", alPath));
    // In a line A=B=v nothing would tell where the key ends.
    EXPECT_FALSE(WritePrivateProfileString("Options", "A=B", "v", alPath));
    EXPECT_EQ(TempDir::ReadFile(alPath), "[Options]\n");

    // Root reads and writes whatever the mode bits say, so mode 0 proves nothing there.
    if (::geteuid() != 0)
    {
        ::chmod(alPath.c_str(), 0);
        EXPECT_FALSE(WritePrivateProfileString("Options", "Config", "v", alPath));
    }
}

TEST(ProfileWriteTest, IntegersReadWithTheirDefaults)
{
    TempDir alDir;
    std::string alPath = alDir / "Durovazu.ini";
    TempDir::WriteFile(alPath, "[Options]\nDebug=1\nProfile=x\nCap=-7 bytes\n");
    EXPECT_EQ(GetPrivateProfileInt("Options", "Debug", 0, alPath), 1);
    EXPECT_EQ(GetPrivateProfileInt("Options", "Profile", 5, alPath), 5);
    // The number at the start counts and the text after it is ignored; a value without digits,
    // like x, gives the default.
    EXPECT_EQ(GetPrivateProfileInt("Options", "Cap", 0, alPath), -7);
    EXPECT_EQ(GetPrivateProfileInt("Options", "Missing", 3, alPath), 3);
}

TEST(Rgb555ImageTest, TurningBy270BringsTheTopRightCornerToTheTopLeft)
{
    Rgb555Image alImage{3, 2, {1, 2, 3, 4, 5, 6}}; // rows 1 2 3 / 4 5 6
    Rgb555Image alTurned = alImage.Rotated270();
    EXPECT_EQ(alTurned.amWidth, 2);
    EXPECT_EQ(alTurned.amHeight, 3);
    // The right column 3 6 becomes the top row, then 2 5, then 1 4.
    EXPECT_EQ(alTurned.amPixels, (std::vector<uint16_t>{3, 6, 2, 5, 1, 4}));
    EXPECT_TRUE(EncodePng(Rgb555Image{}).empty());
}

TEST(Rgb555ImageTest, NewFilesNeverReplaceOrFollowExistingOnes)
{
    TempDir alDir;
    std::string alPath = alDir / "zev.png";
    ASSERT_TRUE(WriteNewFile(alPath, "abc"));
    struct stat alStat{};
    ASSERT_EQ(::stat(alPath.c_str(), &alStat), 0);
    EXPECT_EQ(alStat.st_mode & 0777, 0600u);
    EXPECT_FALSE(WriteNewFile(alPath, "xyz"));
    EXPECT_EQ(TempDir::ReadFile(alPath), "abc");
    // The link points to a name that does not exist, so a plain create would follow it and make
    // the target.
    ASSERT_EQ(::symlink((alDir / "target").c_str(), (alDir / "link").c_str()), 0);
    EXPECT_FALSE(WriteNewFile(alDir / "link", "xyz"));
    EXPECT_FALSE(std::filesystem::exists(alDir / "target"));
}
