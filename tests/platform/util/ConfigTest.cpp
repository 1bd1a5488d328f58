#include "platform/util/AppConfig.h"
#include "platform/base/AtomicFile.h"
#include "platform/util/UserConfig.h"

#include "TempDir.h"
#include "platform/base/LogFile.h"
#include "tests/support/OtherNodes.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct Setting
{
    const char* amGroup;
    const char* amKey;
    const char* amValue;
};

// Values that a plain "key=value" line would change or break.
const Setting cgSettings[] = {
    {"Last", "JobOpen", "true"},
    {"Recent Projects", "db-0", "17"},
    {"Settings", "DefaultPreset", "  two blanks each side  "},
    {"Settings", "Quoted", "\"in quotes\""},
    {"Settings", "Lines", "one\ntwo\r\nthree"},
    {"Settings", "Signs", "a=b; c # d [e]"},
    {"Settings", "Path", "C:\\temp\\new"},
    {"Settings", "Empty", ""},
    {"Display", "Zoom", "5.0"},
    {"Grün", "Schlüssel", "Wert äöü 😀"},
};

void WriteAll(Config& rxConfig)
{
    for (const Setting& rlSetting : cgSettings)
        ASSERT_TRUE(rxConfig.WriteKey(rlSetting.amGroup, rlSetting.amKey, rlSetting.amValue)) << rlSetting.amKey;
}

void ExpectAll(const Config& rxConfig)
{
    for (const Setting& rlSetting : cgSettings)
        EXPECT_EQ(rxConfig.ReadKey(rlSetting.amGroup, rlSetting.amKey, "missing"), String(rlSetting.amValue))
            << rlSetting.amKey;
}
} // namespace

TEST(Config, SettingsSurviveAReload)
{
    TempDir alDir;
    UserConfig::CreateUserConfig(alDir / "tintward.ini", "6.12");
    WriteAll(*UserConfig::Instance());
    ExpectAll(*UserConfig::Instance());
    EXPECT_EQ(UserConfig::Instance()->GetVersionText(), String("6.12"));

    UserConfig::CreateUserConfig(alDir / "tintward.ini", "6.12");
    ExpectAll(*UserConfig::Instance());
    EXPECT_EQ(UserConfig::Instance()->ReadKey("Settings", "Other", "dflt"), String("dflt"));
    EXPECT_EQ(UserConfig::Instance()->ReadKey("NoGroup", "Zoom", "dflt"), String("dflt"));
    // Each value is one line of the file.
    std::string alText = TempDir::ReadFile(alDir / "tintward.ini");
    EXPECT_EQ(std::count(alText.begin(), alText.end(), '\n'), 10 + 5 + 4); // keys, headers, blank lines between groups
}

TEST(Config, AWriteInterruptedBeforeTheRenameLeavesTheOldFile)
{
    TempDir alDir;
    const std::string alPath = alDir / "tintward.ini";
    {
        Config alConfig(alPath);
        WriteAll(alConfig);
    }
    const std::string alBefore = TempDir::ReadFile(alPath);

    std::string alTemporary;
    AtomicFile::SetBeforeRenameHook([&](const std::string& rxTemp) {
        alTemporary = rxTemp;
        return false;
    });
    {
        Config alConfig(alPath);
        EXPECT_FALSE(alConfig.WriteKey("Last", "JobOpen", "false"));
        EXPECT_FALSE(alConfig.DeleteGroup("Settings"));
    }
    AtomicFile::SetBeforeRenameHook({});

    // The half-done write left its temporary file beside the old one.
    ASSERT_FALSE(alTemporary.empty());
    EXPECT_TRUE(std::filesystem::exists(alTemporary));
    EXPECT_EQ(std::filesystem::path(alTemporary).parent_path(), alDir.Path());
    EXPECT_EQ(TempDir::ReadFile(alPath), alBefore);
    Config alReloaded(alPath);
    ExpectAll(alReloaded);

    // The next write goes through.
    EXPECT_TRUE(alReloaded.WriteKey("Last", "JobOpen", "false"));
    EXPECT_EQ(Config(alPath).ReadKey("Last", "JobOpen", ""), String("false"));
}

TEST(Config, HandWrittenFilesAreReadAsTheyStandAndKept)
{
    TempDir alDir;
    const std::string alPath = alDir / "app.ini";
    const std::string alText = "\xEF\xBB\xBF; comment before the groups\r\n"
                               "Top=level\r\n"
                               "[Settings]\r\n"
                               "  PrintHeader = 2  \r\n"
                               "# another comment\r\n"
                               "Title=\"  padded  \"\r\n"
                               "Raw=back\\slash\r\n"
                               "this line is no setting\r\n"
                               "PrintHeader=3\r\n"
                               "\r\n"
                               "[ AdvancedSettings ]\r\n"
                               "MaxTabMenuItems=12\r\n";
    TempDir::WriteFile(alPath, alText);
    AppConfig::CreateAppConfig(alPath, "6.12");
    AppConfig& rlConfig = *AppConfig::Instance();

    const Setting clExpected[] = {
        {"", "Top", "level"},
        {"settings", "printheader", "2"}, // case does not matter; the first of two wins
        {"Settings", "Title", "  padded  "},
        {"Settings", "Raw", "back\\slash"},
        {"AdvancedSettings", "MaxTabMenuItems", "12"},
    };
    for (const Setting& rlCase : clExpected)
        EXPECT_EQ(rlConfig.ReadKey(rlCase.amGroup, rlCase.amKey, "missing"), String(rlCase.amValue)) << rlCase.amKey;

    // A write changes its own line and keeps every other line as it was.
    ASSERT_TRUE(rlConfig.WriteKey("ADVANCEDSETTINGS", "MaxTabMenuItems", "20"));
    ASSERT_TRUE(rlConfig.WriteKey("Settings", "NumberOfDisplayColorInList", "1000"));
    std::string alExpected = alText.substr(3);
    for (std::string::size_type alPos; (alPos = alExpected.find("\r\n")) != std::string::npos;)
        alExpected.replace(alPos, 2, "\n");
    alExpected.replace(alExpected.find("PrintHeader=3\n"), 14, "PrintHeader=3\nNumberOfDisplayColorInList=1000\n");
    alExpected.replace(alExpected.find("=12"), 3, "=20");
    EXPECT_EQ(TempDir::ReadFile(alPath), alExpected);
    EXPECT_EQ(rlConfig.GetPathName(), String(alPath));
}

// A line ending in carriage returns of its own keeps them through a save:
// "[Fuzz]" followed by CRs is no group, before and after a key is written.
TEST(Config, ALineEndingInCarriageReturnsReadsAlikeAfterASave)
{
    TempDir alDir;
    const std::string alPath = alDir / "cr.ini";
    for (const char* pxText : {"[Fuzz]\r\r\r", "[Fuzz]\r\r\r\n", "Other=1\r\r\n[Fuzz]\r\r\nOther=2\r\r"})
    {
        SCOPED_TRACE(::testing::PrintToString(std::string(pxText)));
        TempDir::WriteFile(alPath, pxText);
        String alBefore;
        {
            Config alConfig(alPath);
            alBefore = alConfig.ReadKey(String("Fuzz"), String("Other"), String("none"));
            ASSERT_TRUE(alConfig.WriteKey(String("Fuzz"), String("Written"), String("1")));
        }
        for (int alSave = 0; alSave < 3; ++alSave)
        {
            Config alAgain(alPath);
            EXPECT_EQ(alAgain.ReadKey(String("Fuzz"), String("Other"), String("none")), alBefore) << alSave;
            EXPECT_EQ(alAgain.ReadKey(String("Fuzz"), String("Written"), String()), String("1")) << alSave;
            ASSERT_TRUE(alAgain.WriteKey(String("Fuzz"), String("Later"), String(std::to_string(alSave))));
        }
    }
}

TEST(Config, GroupsCanBeEmptiedOrDeleted)
{
    TempDir alDir;
    const std::string alPath = alDir / "user.ini";
    Config alConfig(alPath);
    WriteAll(alConfig);

    ASSERT_TRUE(alConfig.EmptyGroup("Display"));
    EXPECT_EQ(alConfig.ReadKey("Display", "Zoom", "none"), String("none"));
    ASSERT_TRUE(alConfig.DeleteGroup("Settings"));
    ASSERT_TRUE(alConfig.DeleteGroup("No such group"));
    ASSERT_TRUE(alConfig.WriteKey("Display", "1", "3"));

    Config alReloaded(alPath);
    EXPECT_EQ(alReloaded.ReadKey("Settings", "DefaultPreset", "none"), String("none"));
    EXPECT_EQ(alReloaded.ReadKey("Display", "1", "none"), String("3"));
    EXPECT_EQ(alReloaded.ReadKey("Last", "JobOpen", "none"), String("true"));
    std::string alText = TempDir::ReadFile(alPath);
    EXPECT_EQ(alText.find("[Settings]"), std::string::npos);
    EXPECT_EQ(alText.find("[Display]"), alText.rfind("[Display]"));
}

TEST(Config, NamesThatCannotBeStoredAreRefused)
{
    TempDir alDir;
    const std::string alPath = alDir / "user.ini";
    Config alConfig(alPath);
    ASSERT_TRUE(alConfig.WriteKey("Last", "JobOpen", "true"));
    const std::string alBefore = TempDir::ReadFile(alPath);

    const Setting clRefused[] = {
        {"Last", "a=b", "x"},       {"Last", "two\nlines", "x"}, {"Last", "", "x"},
        {"Last", "[Group]", "x"},   {"Last", ";comment", "x"},   {"Last", " padded", "x"},
        {"one\n[Evil]", "Key", "x"}, {"Last\r", "Key", "x"},
    };
    for (const Setting& rlCase : clRefused)
    {
        EXPECT_FALSE(alConfig.WriteKey(rlCase.amGroup, rlCase.amKey, rlCase.amValue)) << rlCase.amKey;
        EXPECT_EQ(alConfig.ReadKey(rlCase.amGroup, rlCase.amKey, "none"), String("none"));
    }
    EXPECT_EQ(TempDir::ReadFile(alPath), alBefore);
}

TEST(Config, TheCurrentGroupServesTheShortForms)
{
    Config alConfig; // in memory only
    alConfig.SetGroup("Settings");
    EXPECT_EQ(alConfig.ReadKey("NumberOfDisplayColorInList", "Unknown Entry"), String("Unknown Entry"));
    EXPECT_TRUE(alConfig.WriteKey("NumberOfDisplayColorInList", "1000"));
    EXPECT_EQ(alConfig.ReadKey("Settings", "NumberOfDisplayColorInList", ""), String("1000"));
    alConfig.SetGroup("Other");
    EXPECT_EQ(alConfig.ReadKey("NumberOfDisplayColorInList"), String(""));
}

TEST(Config, ABareFileNameGoesToTheUserSettingsFolder)
{
    TempDir alDir;
    ::setenv("XDG_CONFIG_HOME", alDir.Path().c_str(), 1);
    UserConfig* plConfig = UserConfig::CreateUserConfig("tintward.ini", "6.12");
    const std::string alFolder = alDir / "TintWard";
    EXPECT_EQ(plConfig->GetPathName(), String(alFolder + "/tintward.ini"));
    EXPECT_EQ(plConfig->GetConfigDirectoryPath(), String(alFolder));
    EXPECT_TRUE(std::filesystem::is_directory(alFolder));
    EXPECT_TRUE(plConfig->WriteKey("Last", "JobOpen", "true"));
    EXPECT_TRUE(std::filesystem::exists(alFolder + "/tintward.ini"));
}

// Settings where another node than a file stands are read as missing, said
// once in the log, and never written there; once nothing stands there they
// are written again.
TEST(Config, SettingsThatAreNoRegularFileServeTheDefaultsAndLeaveTheNode)
{
    for (OtherNodes::Kind alKind : OtherNodes::cgAll)
    {
        SCOPED_TRACE(OtherNodes::Name(alKind));
        TempDir alDir;
        const std::string alPath = alDir / "tintward.ini";
        ASSERT_TRUE(OtherNodes::Make(alPath, alKind));
        LogFile::Instance().ClearRecent();
        Config alConfig(alPath, "6.12");
        EXPECT_EQ(alConfig.ReadKey("Database", "Server", "default"), String("default"));
        EXPECT_FALSE(alConfig.WriteKey("Last", "JobOpen", "true"));
        EXPECT_FALSE(alConfig.WriteKey("Last", "JobOpen", "false"));
        EXPECT_EQ(alConfig.ReadKey("Last", "JobOpen", ""), String("false")) << "kept in memory";
        EXPECT_TRUE(OtherNodes::StillAsMade(alPath, alKind));
        const std::vector<std::string> alLines = LogFile::Instance().RecentLines();
        EXPECT_EQ(std::count_if(alLines.begin(), alLines.end(),
                                [](const std::string& rxLine) {
                                    return rxLine.find("not a regular file") != std::string::npos;
                                }),
                  1);

        std::filesystem::remove_all(alPath);
        EXPECT_TRUE(alConfig.WriteKey("Last", "JobOpen", "true"));
        EXPECT_EQ(TempDir::GroupLines(alPath, "Last"), std::vector<std::string>{"JobOpen=true"});
    }
}

// A file that turns into another node while the program runs is left so.
TEST(Config, AFileReplacedByAFifoIsNotWrittenOver)
{
    TempDir alDir;
    const std::string alPath = alDir / "user.ini";
    TempDir::WriteFile(alPath, "[Last]\nJobOpen=true\n");
    Config alConfig(alPath, "6.12");
    EXPECT_EQ(alConfig.ReadKey("Last", "JobOpen", ""), String("true"));
    std::filesystem::remove(alPath);
    ASSERT_TRUE(OtherNodes::Make(alPath, OtherNodes::FIFO));
    EXPECT_FALSE(alConfig.WriteKey("Last", "JobOpen", "false"));
    EXPECT_TRUE(OtherNodes::StillAsMade(alPath, OtherNodes::FIFO));
}

// A file that stands at the path but cannot be read says why, and is never
// written over; one that is read, or nothing there, has no fault.
TEST(Config, SettingsThatCannotBeReadTellWhyAndAreNeverWritten)
{
    const std::string clUtf16Text = std::string("[\0D\0a\0t\0a\0b\0a\0s\0e\0]\0\r\0\n\0", 24);
    const struct
    {
        const char* pmName;
        std::function<void(const std::string&)> amMake;
        const char* pmFault;
    } clCases[] = {
        {"nothing there", [](const std::string&) {}, ""},
        {"a readable file", [](const std::string& rxPath) { TempDir::WriteFile(rxPath, "[Database]\nServer=\n"); }, ""},
        {"a link to nothing",
         [](const std::string& rxPath) { std::filesystem::create_symlink("gone.ini", rxPath); },
         "it is a link to gone.ini, which does not exist"},
        {"a FIFO", [](const std::string& rxPath) { ASSERT_TRUE(OtherNodes::Make(rxPath, OtherNodes::FIFO)); },
         "not a regular file"},
        {"UTF-16 with its byte order mark",
         [&](const std::string& rxPath) { TempDir::WriteFile(rxPath, "\xFF\xFE" + clUtf16Text); },
         "it is not UTF-8 text"},
        {"UTF-16 without one", [&](const std::string& rxPath) { TempDir::WriteFile(rxPath, clUtf16Text); },
         "it is not UTF-8 text"},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        TempDir alDir;
        const std::string alPath = alDir / "tintward.ini";
        rlCase.amMake(alPath);
        std::error_code alError;
        const auto alBefore = std::filesystem::symlink_status(alPath, alError).type();
        const std::string alBytes = alBefore == std::filesystem::file_type::regular ? TempDir::ReadFile(alPath) : "";
        Config alConfig(alPath, "6.12");
        EXPECT_EQ(alConfig.GetReadFault(), rlCase.pmFault);
        const bool alWritten = alConfig.WriteKey("Last", "JobOpen", "true");
        EXPECT_EQ(alWritten, *rlCase.pmFault == '\0');
        if (!alWritten)
        {
            EXPECT_EQ(std::filesystem::symlink_status(alPath, alError).type(), alBefore);
            if (alBefore == std::filesystem::file_type::regular)
            {
                EXPECT_TRUE(TempDir::ReadFile(alPath) == alBytes);
            }
        }
    }
}
