#include "app/AppFolders.h"
#include "app/ArgumentList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
fs::path TempFolder(const char* pxName)
{
    const fs::path alPath = fs::temp_directory_path() / (std::string("tw-startup-") + pxName + "-" + std::to_string(getpid()));
    fs::remove_all(alPath);
    return alPath;
}

std::string ReadAll(const fs::path& rxPath)
{
    std::ifstream alFile(rxPath);
    std::stringstream alText;
    alText << alFile.rdbuf();
    return alText.str();
}
// The program offscreen on that data folder.
pid_t StartProgram(const fs::path& rxDataDir)
{
    const pid_t alChild = fork();
    if (alChild == 0)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(TW_PROGRAM, TW_PROGRAM, "--data-dir", rxDataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return alChild;
}
} // namespace

TEST(ArgumentList, QuotedWordsAreJoinedAndAnUnclosedQuoteIsDropped)
{
    using Words = std::vector<std::string>;
    const struct
    {
        Words amWords;
        Words amArguments;
    } cgCases[] = {
        {{}, {}},
        {{"-S"}, {"-S"}},
        {{"-X", "\"two", "words\""}, {"-X", "two words"}},
        {{"\"one\""}, {"one"}},
        {{"\""}, {""}},
        {{"", "-S"}, {"", "-S"}},
        {{"-LNG", "70000", "\"open", "end"}, {"-LNG", "70000"}},
        {{"\"a", "", "b\"", "c"}, {"a  b", "c"}},
    };
    for (const auto& rlCase : cgCases)
    {
        Words alExpected{"/usr/bin/tintward"};
        alExpected.insert(alExpected.end(), rlCase.amArguments.begin(), rlCase.amArguments.end());
        EXPECT_EQ(BuildArgumentList("/usr/bin/tintward", rlCase.amWords), alExpected) << rlCase.amWords.size();
    }
}

TEST(AppFolders, DataDirIsTakenOutAndSplitIntoConfigAndData)
{
    const fs::path alBase = TempFolder("folders");
    std::vector<std::string> alArguments = {"-S", "--data-dir", alBase.string(), "-LNG", "1"};
    std::string alError;
    const AppFolders alFolders = ResolveAppFolders(alArguments, "/opt/tw/bin/tintward", alError);
    EXPECT_TRUE(alError.empty()) << alError;
    EXPECT_EQ(alArguments, (std::vector<std::string>{"-S", "-LNG", "1"}));
    EXPECT_EQ(alFolders.amSettings, (alBase / "config").string());
    EXPECT_EQ(alFolders.amData, (alBase / "data").string());
    EXPECT_EQ(alFolders.amResources, "/opt/tw/share/tintward");
    EXPECT_EQ(fs::status(alFolders.amData).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove_all(alBase);
}

TEST(AppFolders, AMissingOrUnusableDataDirIsAnError)
{
    std::vector<std::string> alMissing = {"--data-dir"};
    std::string alError;
    ResolveAppFolders(alMissing, "tintward", alError);
    EXPECT_FALSE(alError.empty());

    const fs::path alFile = TempFolder("file");
    std::ofstream(alFile.string()) << "x";
    std::vector<std::string> alOnFile = {"--data-dir", alFile.string()};
    alError.clear();
    ResolveAppFolders(alOnFile, "tintward", alError);
    EXPECT_NE(alError.find("cannot be created"), std::string::npos) << alError;
    fs::remove(alFile);
}

// The program itself, offscreen: it starts on its own folders, and SIGTERM
// ends it as a user's quit does.
TEST(Program, StartsOnADataDirAndEndsCleanlyOnSigterm)
{
    const fs::path alBase = TempFolder("program");
    const pid_t alChild = StartProgram(alBase);
    ASSERT_GE(alChild, 0);
    const fs::path alLog = alBase / "data" / "tintward.log";
    for (int alI = 0; alI < 200 && ReadAll(alLog).find("opened by") == std::string::npos; ++alI)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(alChild, SIGTERM);
    int alStatus = 0;
    waitpid(alChild, &alStatus, 0);
    ASSERT_TRUE(WIFEXITED(alStatus));
    EXPECT_EQ(WEXITSTATUS(alStatus), 0);

    const std::string alLogText = ReadAll(alLog);
    size_t alPos = 0;
    for (const char* plLabel : {"[Startup] Setup configuration", "[Startup] Setup language", "[Startup] Connect database",
                                "[Startup] Shutdown", "[Startup] Save", "[Startup] CleanUp"})
    {
        alPos = alLogText.find(plLabel, alPos);
        EXPECT_NE(alPos, std::string::npos) << plLabel;
    }
    EXPECT_NE(ReadAll(alBase / "config" / "user.ini").find("JobOpen=false"), std::string::npos);
    EXPECT_TRUE(fs::exists(alBase / "config" / "tintward.ini"));
    EXPECT_TRUE(fs::exists(alBase / "data" / "twsqlite.db"));
    fs::remove_all(alBase);
}

TEST(Program, AnUnusableDataDirEndsAfterCleanUpWithoutAWindow)
{
    const fs::path alFile = TempFolder("blocked");
    std::ofstream(alFile.string()) << "x";
    const pid_t alChild = StartProgram(alFile);
    ASSERT_GE(alChild, 0);
    int alStatus = 0;
    waitpid(alChild, &alStatus, 0);
    ASSERT_TRUE(WIFEXITED(alStatus));
    EXPECT_EQ(WEXITSTATUS(alStatus), 0) << "logged, no crash";
    fs::remove(alFile);
}
