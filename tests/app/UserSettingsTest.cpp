/*
 * Checks how small user settings are kept as comma-separated numbers in an ini file: what a
 * missing key yields, which text a write leaves, and how odd text is read. SetUp makes a fresh
 * file in a folder named after the process the current UserConfig. The accessors and the tests'
 * direct reads and writes both go through that shared instance, so each sees what the other
 * stored.
 */
#include "app/UserSettingAccessors.h"

#include "platform/util/UserConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class UserSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        amFolder = fs::temp_directory_path() / ("tw-settings-" + std::to_string(::getpid()));
        fs::create_directories(amFolder);
        amFile = (amFolder / "tintward.ini").string();
        UserConfig::CreateUserConfig(amFile, "6.12");
    }
    void TearDown() override { fs::remove_all(amFolder); }

    static std::string Stored(const char* pxGroup, const char* pxKey)
    {
        return UserConfig::Instance()->ReadKey(pxGroup, pxKey, "<none>").ToStdString();
    }

    fs::path amFolder;
    std::string amFile;
};
} // namespace

TEST_F(UserSettingsTest, DefaultsWithoutKeys)
{
    // None of the expected values is 9, so an output left unset would show.
    unsigned char a = 9, b = 9, c = 9;
    ReadToSPMSettings(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    ReadStdOptions(a, b, c);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    ReadJobOptions(a);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(ReadArrangeWin(), 1);
    EXPECT_EQ(ReadArrangeWinSerie(), 1);
    EXPECT_EQ(Stored("DIZ", "ToSPM"), "<none>") << "reading writes no default";
}

TEST_F(UserSettingsTest, WrittenTextsAndTheirReadBackAfterAReload)
{
    WriteToSPMSettings(0, 1);
    WriteStdOptions(1, 0, 0);
    unsigned char alJob = 7;
    WriteJobOptions(&alJob);
    // A null pointer writes nothing; the key still holds 7 below.
    WriteJobOptions(nullptr);
    WriteArrangeWin(0);
    WriteArrangeWinSerie(0);
    EXPECT_EQ(Stored("DIZ", "ToSPM"), "0,1");
    EXPECT_EQ(Stored("Settings", "StdOptions"), "1,0,0");
    EXPECT_EQ(Stored("Settings", "JobOptions"), "7");
    EXPECT_EQ(Stored("ArrangeWin", "Job"), "0");
    EXPECT_EQ(Stored("ArrangeWin", "Serie"), "0");

    // Opening the same file again makes the values come from disk.
    UserConfig::CreateUserConfig(amFile, "6.12");
    unsigned char a = 9, b = 9, c = 9;
    ReadToSPMSettings(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ReadStdOptions(a, b, c);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    ReadJobOptions(a);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(ReadArrangeWin(), 0);
    EXPECT_EQ(ReadArrangeWinSerie(), 0);
}

TEST_F(UserSettingsTest, ShortOrOddValuesReadAsNumbersWithMissingTokensZero)
{
    // A missing token reads as 0 even where the default differs: c is 1 without the key, but 0
    // here.
    UserConfig::Instance()->WriteKey("Settings", "StdOptions", "1");
    // The leading space is skipped and "x" reads as 0.
    UserConfig::Instance()->WriteKey("DIZ", "ToSPM", " 1, x");
    UserConfig::Instance()->WriteKey("ArrangeWin", "Job", "3,1");
    unsigned char a = 9, b = 9, c = 9;
    ReadStdOptions(a, b, c);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    ReadToSPMSettings(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(ReadArrangeWin(), 3);
}
