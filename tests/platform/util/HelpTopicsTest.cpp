#include "platform/util/HelpPages.h"
#include "platform/util/HelpTopicFiles.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const std::string cgHelpFolder = TestPaths::Source("resources/help");

// The pages of the measuring-device setup dialog, beside the program-wide set.
const char* const cgDevicePages[] = {
    "General_settings.html", "HueRelay_General.html", "Performing_a_white_calibration_of_the_spectrophotometer.html",
    "Setting_up_a_new_database.html", "Setting_up_a_shared_database_in_a_network.html",
    "Setting_up_and_managing_databases.html", "Entering_reference_colors_using_the_keyboard.html"};
} // namespace

TEST(HelpTopics, EveryPageNameHasItsEnglishPage)
{
    std::set<std::string> alNames(HelpTopicFiles::GetAll().begin(), HelpTopicFiles::GetAll().end());
    EXPECT_EQ(alNames.size(), 36u);
    alNames.insert(std::begin(cgDevicePages), std::end(cgDevicePages));
    for (const auto& rlName : alNames)
    {
        std::string alFile = FindHelpPageFile(cgHelpFolder, 1, rlName);
        ASSERT_FALSE(alFile.empty()) << rlName;
        std::ifstream alPage(alFile);
        std::string alText((std::istreambuf_iterator<char>(alPage)), std::istreambuf_iterator<char>());
        EXPECT_NE(alText.find("<h1>"), std::string::npos) << rlName;
    }
    // The contents page, opened by the help id -1, links every page.
    {
        std::ifstream alPage(cgHelpFolder + "/1/index.html");
        const std::string alText((std::istreambuf_iterator<char>(alPage)), std::istreambuf_iterator<char>());
        for (std::string alName : alNames)
        {
            for (size_t alBlank; (alBlank = alName.find(' ')) != std::string::npos;)
                alName.replace(alBlank, 1, "%20");
            EXPECT_NE(alText.find("href=\"" + alName + "\""), std::string::npos) << alName;
        }
    }
    alNames.insert("index.html");
    // No page of ours is left without a name that opens it.
    size_t alFiles = 0;
    for (const auto& rlEntry : fs::directory_iterator(cgHelpFolder + "/1"))
    {
        ++alFiles;
        EXPECT_EQ(alNames.count(rlEntry.path().filename().string()), 1u) << rlEntry.path();
    }
    EXPECT_EQ(alFiles, alNames.size());
}

TEST(HelpTopics, OnlyColorLibrariesKeepsItsBlank)
{
    for (const auto& rlName : HelpTopicFiles::GetAll())
    {
        EXPECT_EQ(rlName.substr(rlName.size() - 5), ".html");
        EXPECT_EQ(rlName.find(' ') != std::string::npos, rlName == "Color libraries.html") << rlName;
    }
    EXPECT_EQ(HelpTopicFiles::Color_libraries, "Color libraries.html");
    EXPECT_EQ(HelpTopicFiles::Opening_a_job, "Opening_a_job.html");
}

TEST(HelpTopics, PageOfTheLanguageElseEnglishElseNone)
{
    fs::path alFolder = fs::temp_directory_path() / ("tw-help-" + std::to_string(::getpid()));
    fs::create_directories(alFolder / "1");
    fs::create_directories(alFolder / "49");
    std::ofstream(alFolder / "1" / "Measure.html") << "en";
    std::ofstream(alFolder / "1" / "Setup.html") << "en";
    std::ofstream(alFolder / "49" / "Measure.html") << "de";
    fs::create_directories(alFolder / "49" / "Folder.html");

    const std::string alRoot = alFolder.string();
    EXPECT_EQ(FindHelpPageFile(alRoot, 49, "Measure.html"), (alFolder / "49" / "Measure.html").string());
    EXPECT_EQ(FindHelpPageFile(alRoot, 49, "Setup.html"), (alFolder / "1" / "Setup.html").string());
    EXPECT_EQ(FindHelpPageFile(alRoot, 33, "Measure.html"), (alFolder / "1" / "Measure.html").string());
    EXPECT_EQ(FindHelpPageFile(alRoot, 49, "Missing.html"), "");
    EXPECT_EQ(FindHelpPageFile(alRoot, 49, "Folder.html"), "");
    for (const char* plName : {"", ".", "..", "../1/Measure.html", "1/Measure.html", "..\\1\\Measure.html"})
        EXPECT_EQ(FindHelpPageFile(alRoot, 49, plName), "") << plName;
    fs::remove_all(alFolder);
}

namespace
{
std::string PageText(const std::string& rxName)
{
    std::ifstream alPage(cgHelpFolder + "/1/" + rxName);
    return std::string((std::istreambuf_iterator<char>(alPage)), std::istreambuf_iterator<char>());
}

// The words of the page without its markup.
size_t WordCount(const std::string& rxHtml)
{
    size_t alWords = 0;
    bool alInTag = false, alInWord = false;
    for (char alChar : rxHtml)
    {
        if (alChar == '<')
            alInTag = true;
        const bool alLetter = !alInTag && !std::isspace(static_cast<unsigned char>(alChar));
        alWords += alLetter && !alInWord;
        alInWord = alLetter;
        if (alChar == '>')
            alInTag = false;
    }
    return alWords;
}
} // namespace

TEST(HelpTopics, EveryPageExplainsItsWindowWithItsFieldsAndAWorkedStep)
{
    std::set<std::string> alNames(HelpTopicFiles::GetAll().begin(), HelpTopicFiles::GetAll().end());
    alNames.insert(std::begin(cgDevicePages), std::end(cgDevicePages));
    for (const std::string& rlName : alNames)
    {
        SCOPED_TRACE(rlName);
        const std::string alText = PageText(rlName);
        EXPECT_GE(WordCount(alText), 70u) << "more than a sentence or two";
        EXPECT_NE(alText.find("<h2>Fields and buttons</h2>"), std::string::npos);
        EXPECT_NE(alText.find("<h2>Step by step</h2>"), std::string::npos);
        EXPECT_NE(alText.find("<ol>"), std::string::npos);
    }
}

TEST(HelpTopics, JobModeShowsTheKindsOnTheTabsAndSeriesModeTheSeries)
{
    const std::string alText = PageText("Switching_between_job_display_and_series_display.html");
    EXPECT_NE(alText.find("<b>Job mode</b> compares the series of the job: the tab bar lists the display kinds"),
              std::string::npos);
    EXPECT_NE(alText.find("<b>Series mode</b> looks at one series from every side: the tab bar lists the series"),
              std::string::npos);
    EXPECT_EQ(alText.find("In the job display every window shows one kind of display for the current series"),
              std::string::npos);
}

TEST(HelpTopics, BackupFilesAreNamedAsTheProgramWritesThem)
{
    const std::regex alOldName(R"(\.twb\b)");
    for (const auto& rlEntry : fs::recursive_directory_iterator(cgHelpFolder))
    {
        if (!rlEntry.is_regular_file())
            continue;
        std::ifstream alPage(rlEntry.path());
        const std::string alText((std::istreambuf_iterator<char>(alPage)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(std::regex_search(alText, alOldName)) << rlEntry.path() << ": a backup is a .twbx file";
    }
}
