/*
 * Checks the log through the calls a program makes: what listeners receive, what reaches the file,
 * and what becomes of lines whose path is no regular file. The tests share the one
 * LogFile::Instance(), so a test that sets a file or a listener detaches it again with SetFile("")
 * or RemoveListeners(). File names carry the process id, which keeps test processes running side
 * by side out of each other's files.
 */
#include "platform/base/LogFile.h"
#include "tests/support/OtherNodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Stores category and text joined by a bar, so one vector comparison covers order, category and
// text. A line without a category starts with the bar.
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
        // The scope logs its Leave line when the block closes, so the braces make that happen
        // while the listener is still registered.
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
    // An empty category leaves no brackets: the text follows the time directly.
    EXPECT_TRUE(std::regex_match(alLine, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} Shutdown")))
        << alLine;
    std::filesystem::remove(alPath);
}

TEST(LogFile, SwitchesAreOffUntilSet)
{
    // Holds only while nothing earlier in the process has turned this switch on, as the instance
    // is shared.
    EXPECT_FALSE(LogFile::Instance().IsSwitchOn("UILog"));
    LogFile::Instance().SetSwitch("UILog", true);
    EXPECT_TRUE(LogFile::Instance().IsSwitchOn("UILog"));
}

// Each entry is in the file as soon as it is written, and a second writer
// appending to the same file (another instance) lands after it, not inside it.
TEST(LogFile, EveryEntryIsInTheFileAtOnceAndWholeBeforeTheNext)
{
    auto alPath = std::filesystem::temp_directory_path() / ("twlog-now-" + std::to_string(::getpid()) + ".log");
    // Lines left in a file of the same name would upset the count of six below.
    std::filesystem::remove(alPath);
    ASSERT_TRUE(LogFile::Instance().SetFile(alPath.string()));
    const auto Lines = [&] {
        std::ifstream alIn(alPath);
        std::vector<std::string> alLines;
        for (std::string alLine; std::getline(alIn, alLine);)
            alLines.push_back(alLine);
        return alLines;
    };
    for (int i = 0; i < 3; ++i)
    {
        LogFile::Instance().Write("first " + std::to_string(i), "Order");
        // The temporary stream closes at the end of the statement, so its line is in the file
        // before the next Write.
        std::ofstream(alPath, std::ios::app) << "other " << i << '\n';
    }
    // Read before the log lets go of the file, so closing it cannot be what brought the lines
    // there.
    const std::vector<std::string> alLines = Lines();
    LogFile::Instance().SetFile("");
    ASSERT_EQ(alLines.size(), 6u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(alLines[size_t(2 * i)].find("[Order] first " + std::to_string(i)), std::string::npos) << i;
        EXPECT_EQ(alLines[size_t(2 * i + 1)], "other " + std::to_string(i));
    }
    std::filesystem::remove(alPath);
}

// A log path where another node stands drops its lines at once: the node
// stays as it was and nothing waits on it.
TEST(LogFile, ALogThatIsNoRegularFileDropsItsLines)
{
    const auto alFolder = std::filesystem::temp_directory_path() / ("twlog-nodes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(alFolder);
    for (OtherNodes::Kind alKind : OtherNodes::cgAll)
    {
        SCOPED_TRACE(OtherNodes::Name(alKind));
        const auto alPath = alFolder / (std::to_string(int(alKind)) + ".log");
        ASSERT_TRUE(OtherNodes::Make(alPath, alKind));
        // Starts the count afresh, so that the two lines expected below come from this round
        // alone.
        LogFile::Instance().ClearRecent();
        EXPECT_FALSE(LogFile::Instance().SetFile(alPath.string()));
        LogFile::Instance().Write("dropped", "Order");
        const std::vector<std::string> alRecent = LogFile::Instance().RecentLines();
        ASSERT_EQ(alRecent.size(), 2u);
        EXPECT_NE(alRecent.front().find("its lines are dropped"), std::string::npos) << alRecent.front();
        EXPECT_TRUE(OtherNodes::StillAsMade(alPath, alKind));
    }
    // A link even to a regular file is not followed.
    const auto alFile = alFolder / "real.log", alLink = alFolder / "link.log";
    std::ofstream(alFile) << "";
    std::filesystem::create_symlink(alFile, alLink);
    EXPECT_FALSE(LogFile::Instance().SetFile(alLink.string()));
    LogFile::Instance().Write("dropped");
    // The target was created empty, so a line written through the link would show here.
    EXPECT_TRUE(std::filesystem::is_empty(alFile));
    LogFile::Instance().SetFile("");
    std::filesystem::remove_all(alFolder);
}
