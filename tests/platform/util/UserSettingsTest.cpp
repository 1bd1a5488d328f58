/*
 * Tests the free functions that read and write single user settings, which are kept as
 * comma-separated numbers in an INI file. They work on the current UserConfig instance, so SetUp
 * makes a new one on a file in a folder of its own. ReadAll gathers the settings into one vector,
 * and Stored shows the raw text behind them.
 */
#include "platform/util/UserSettingAccessors.h"

#include "platform/util/UserConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class UserSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        amFolder = fs::temp_directory_path() / ("tw-settings-" + std::to_string(::getpid()));
        fs::create_directories(amFolder);
        amFile = (amFolder / "tintward.ini").string();
        UserConfig::CreateUserConfig(amFile, "6.12");
    }
    void TearDown() override { fs::remove_all(amFolder); }

    // ToSPM (2), StdOptions (3), JobOptions, ArrangeWin Job and Serie, as read.
    static std::vector<int> ReadAll()
    {
        // Starts with 9, a value no test expects, so an output that a read function leaves
        // untouched shows up.
        unsigned char alSpm[2] = {9, 9}, alStd[3] = {9, 9, 9}, alJob = 9;
        ReadToSPMSettings(alSpm[0], alSpm[1]);
        ReadStdOptions(alStd[0], alStd[1], alStd[2]);
        ReadJobOptions(alJob);
        return {alSpm[0], alSpm[1], alStd[0], alStd[1], alStd[2], alJob, ReadArrangeWin(), ReadArrangeWinSerie()};
    }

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
    EXPECT_EQ(ReadAll(), (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(Stored("DIZ", "ToSPM"), "<none>") << "reading writes no default";
}

TEST_F(UserSettingsTest, WrittenTextsAndTheirReadBackAfterAReload)
{
    WriteToSPMSettings(0, 1);
    WriteStdOptions(1, 0, 0);
    unsigned char alJob = 7;
    WriteJobOptions(&alJob);
    // A null pointer writes nothing: the 7 stored just before is still there below.
    WriteJobOptions(nullptr);
    WriteArrangeWin(0);
    WriteArrangeWinSerie(0);
    EXPECT_EQ(Stored("DIZ", "ToSPM"), "0,1");
    EXPECT_EQ(Stored("Settings", "StdOptions"), "1,0,0");
    EXPECT_EQ(Stored("Settings", "JobOptions"), "7");
    EXPECT_EQ(Stored("ArrangeWin", "Job"), "0");
    EXPECT_EQ(Stored("ArrangeWin", "Serie"), "0");

    // A new instance on the same file, so the values read next come from the disk and not from the
    // old object.
    UserConfig::CreateUserConfig(amFile, "6.12");
    EXPECT_EQ(ReadAll(), (std::vector<int>{0, 1, 1, 0, 0, 7, 0, 0}));
}

TEST_F(UserSettingsTest, ShortOrOddValuesReadAsNumbersWithMissingTokensZero)
{
    UserConfig::Instance()->WriteKey("Settings", "StdOptions", "1");
    UserConfig::Instance()->WriteKey("DIZ", "ToSPM", " 1, x");
    UserConfig::Instance()->WriteKey("ArrangeWin", "Job", "3,1");
    // StdOptions "1" reads as 1,0,0: the missing third number is 0, not its default 1. In " 1, x"
    // the blank is ignored and x counts as 0; of "3,1" only the 3 is used. Settings without a key
    // keep their defaults.
    EXPECT_EQ(ReadAll(), (std::vector<int>{1, 0, 1, 0, 0, 0, 3, 1}));
}
