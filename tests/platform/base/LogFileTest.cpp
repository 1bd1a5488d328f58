#include "platform/base/LogFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace
{
struct Collector : LogInterface
{
    std::vector<std::string> amLines;
    void Log(const std::string& rxText, const std::string& rxCategory) override
    {
        amLines.push_back(rxCategory + "|" + rxText);
    }
};
} // namespace

TEST(LogFile, ListenersSeeEveryLineUntilRemoved)
{
    auto alCollector = boost::shared_ptr<Collector>(new Collector);
    LogFile::Instance().AddLogListener(alCollector);
    {
        AutoLog alScope("Connect Database", "Startup");
        AutoLog::Log("step");
    }
    LogFile::Instance().RemoveListeners();
    LogFile::Instance().Write("after");
    EXPECT_EQ(alCollector->amLines,
              (std::vector<std::string>{"Startup|Enter Connect Database", "|step", "Startup|Leave Connect Database"}));
}

TEST(LogFile, WritesLinesToItsFile)
{
    auto alPath = std::filesystem::temp_directory_path() / ("twlog-" + std::to_string(::getpid()) + ".log");
    ASSERT_TRUE(LogFile::Instance().SetFile(alPath.string()));
    LogFile::Instance().Write("Shutdown", "");
    LogFile::Instance().Flush();
    LogFile::Instance().SetFile("");
    std::ifstream alIn(alPath);
    std::string alLine;
    std::getline(alIn, alLine);
    EXPECT_NE(alLine.find(" Shutdown"), std::string::npos);
    std::filesystem::remove(alPath);
}

TEST(LogFile, SwitchesAreOffUntilSet)
{
    EXPECT_FALSE(LogFile::Instance().IsSwitchOn("UILog"));
    LogFile::Instance().SetSwitch("UILog", true);
    EXPECT_TRUE(LogFile::Instance().IsSwitchOn("UILog"));
}
