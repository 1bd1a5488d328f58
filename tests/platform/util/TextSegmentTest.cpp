/*
 * Tests the loading of language files into Text and the lookup of their entries through
 * TextSegment by segment name and number. The fixture writes a default file and a German one into
 * a fresh folder; each test loads from there or overwrites them first. Loaded texts and the log
 * are shared by the whole process, so both are reset around the tests. Much of what the loader
 * decides shows only in the log, which Logged searches. One plain test reads the program's own
 * language file line by line, without the loader.
 */
#include "platform/util/TextSegment.h"

#include "platform/base/LogFile.h"

#include "TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

namespace
{
// Line ends are mixed on purpose: the first four lines end in CR LF, the others in LF alone. Job
// has no text 1, which the test of missing texts relies on.
const char* cgEnglish = "; test texts\r\n"
                        "[Job]\r\n"
                        "0=Job\r\n"
                        "3=Job name\r\n"
                        "[MyApp]\n"
                        "8=The job \"\n"
                        "9=\\n cannot be loaded.\\tTab, back\\\\slash, \\q stays\n"
                        "10= (2)\n"
                        "11=a=b\n";

// Translates text 3 of Job but not text 0, and adds a segment that the defaults lack, so
// replacing, falling back and adding can be told apart.
const char* cgGerman = "[Job]\n"
                       "3=Auftragsname\n"
                       "[Nur Deutsch]\n"
                       "0=Grün\n";

class TextSegmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Text::FreeResources();
        TempDir::WriteFile(amDir / "TW.LNG", cgEnglish);
        // The country code is part of the file name, padded to three digits: 49 is looked for in
        // TW049.LNG.
        TempDir::WriteFile(amDir / "TW049.LNG", cgGerman);
        // Without this, Logged could find a line left by an earlier test.
        LogFile::Instance().ClearRecent();
    }
    void TearDown() override { Text::FreeResources(); }

    static bool Logged(const std::string& rxPart)
    {
        auto alLines = LogFile::Instance().RecentLines();
        return std::any_of(alLines.begin(), alLines.end(),
                           [&](const std::string& rxLine) { return rxLine.find(rxPart) != std::string::npos; });
    }

    TempDir amDir;
};
} // namespace

TEST_F(TextSegmentTest, TextsAreReadWithTheirEscapes)
{
    ASSERT_TRUE(Text::LoadText(amDir / "TW.LNG", 0));
    EXPECT_EQ(TextSegment("Job")[3], String("Job name"));
    EXPECT_EQ(TextSegment("MyApp")[8], String("The job \""));
    // In the file these are a backslash and a letter. \n and \t become a line feed and a tab, a
    // double backslash becomes one, and the unknown \q keeps its backslash.
    EXPECT_EQ(TextSegment("MyApp")[9], String("\n cannot be loaded.\tTab, back\\slash, \\q stays"));
    EXPECT_EQ(TextSegment("MyApp")[10], String(" (2)"));
    // Only the first "=" separates the number from the text.
    EXPECT_EQ(TextSegment("MyApp")[11], String("a=b"));
    EXPECT_FALSE(Logged("Missing"));
}

TEST_F(TextSegmentTest, AMissingIndexOrSegmentGivesAnEmptyTextAndALogLine)
{
    ASSERT_TRUE(Text::LoadText(amDir / "TW.LNG", 0));
    struct Case
    {
        const char* amSegment;
        int amIndex;
        const char* amLog;
    };
    // Segment names are case-sensitive: "job" is reported as no such segment, while "Job" with a
    // wrong number is reported as a missing text only.
    const Case clCases[] = {
        {"Job", 1, "Missing text 1 of the segment \"Job\""},
        {"Job", -1, "Missing text -1 of the segment \"Job\""},
        {"job", 0, "Missing text 0 of the segment \"job\" (no such segment)"},
        {"Kunde", 4, "Missing text 4 of the segment \"Kunde\" (no such segment)"},
    };
    for (const Case& rlCase : clCases)
    {
        EXPECT_EQ(TextSegment(rlCase.amSegment)[rlCase.amIndex], String()) << rlCase.amLog;
        EXPECT_TRUE(Logged(rlCase.amLog)) << rlCase.amLog;
    }
}

TEST_F(TextSegmentTest, ACountryFileLaysItsTextsOverTheDefaults)
{
    ASSERT_TRUE(Text::LoadText(amDir / "TW.LNG", 49));
    EXPECT_EQ(TextSegment("Job")[3], String("Auftragsname"));
    // The German file has no text 0 for Job, so the default shows through; the overlay works per
    // text, not per segment.
    EXPECT_EQ(TextSegment("Job")[0], String("Job"));
    EXPECT_EQ(TextSegment("Nur Deutsch")[0], String("Grün"));

    // No file for that country: the defaults, and a note in the log.
    Text::FreeResources();
    // The name is given without its extension here, and the defaults are still found.
    ASSERT_TRUE(Text::LoadText(amDir / "TW", 33));
    EXPECT_EQ(TextSegment("Job")[3], String("Job name"));
    EXPECT_TRUE(Logged("TW033.LNG"));
}

TEST_F(TextSegmentTest, LoadsAddUpUntilTheResourcesAreFreed)
{
    TempDir::WriteFile(amDir / "spmstr.LNG", "[SPMLib]\n1=Calibrate\n");
    ASSERT_TRUE(Text::LoadText(amDir / "TW.LNG", 0));
    TextSegment alBefore("Job");
    ASSERT_TRUE(Text::LoadText(amDir / "spmstr", 0));
    // A file that does not exist fails by itself; the texts of the two earlier loads remain, as
    // the next lines check.
    EXPECT_FALSE(Text::LoadText(amDir / "Userpa", 0));
    EXPECT_EQ(TextSegment("Job")[3], String("Job name"));
    EXPECT_EQ(TextSegment("SPMLib")[1], String("Calibrate"));

    Text::FreeResources();
    EXPECT_EQ(TextSegment("Job")[3], String());
    // A segment taken before keeps its texts.
    EXPECT_EQ(alBefore[3], String("Job name"));
}

TEST_F(TextSegmentTest, BadLinesAreSkippedAndLogged)
{
    TempDir::WriteFile(amDir / "TW.LNG", "0=before any segment\n"
                                         "[Job]\n"
                                         "x=not a number\n"
                                         "-1=negative\n"
                                         "no equals sign\n"
                                         "[Broken\n"
                                         "2=kept\n");
    ASSERT_TRUE(Text::LoadText(amDir / "TW.LNG", 0));
    EXPECT_EQ(TextSegment("Job")[2], String("kept"));
    for (const char* plLine : {"line 1 skipped", "line 3 skipped", "line 4 skipped", "line 5 skipped",
                               "line 6 skipped"})
        EXPECT_TRUE(Logged(plLine)) << plLine;
}

TEST_F(TextSegmentTest, TheShippedLanguageFileLoads)
{
    ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
    EXPECT_FALSE(Logged("skipped"));
}

// The program's language file: a segment or a text number given twice
// would leave one of its users with the other's text.
TEST(ProgramLanguageFile, NamesEverySegmentAndEveryTextOnce)
{
    std::ifstream alFile(TestPaths::Source("resources/TW.LNG"));
    ASSERT_TRUE(alFile.is_open());
    std::set<std::string> alSegments;
    std::set<std::string> alKeys;
    std::string alSegment;
    for (std::string alLine; std::getline(alFile, alLine);)
    {
        if (!alLine.empty() && alLine.back() == '\r')
            alLine.pop_back();
        if (alLine.size() > 1 && alLine.front() == '[' && alLine.back() == ']')
        {
            alSegment = alLine;
            EXPECT_TRUE(alSegments.insert(alSegment).second) << alSegment << " twice";
            // Numbers need to be unique only within their segment, so the set starts afresh at
            // each header.
            alKeys.clear();
            continue;
        }
        const std::size_t alEquals = alLine.find('=');
        // The test for "=" has to come first: an empty line has none, so front() is not called on
        // it.
        if (alEquals == std::string::npos || alLine.front() == ';')
            continue;
        const std::string alKey = alLine.substr(0, alEquals);
        EXPECT_TRUE(alKeys.insert(alKey).second) << alSegment << " " << alKey << " twice";
    }
    // Keeps the test from passing on a file in which hardly any header was recognized.
    EXPECT_GT(alSegments.size(), 100u);
}

// A file of no texts is not read: the texts loaded before stay, and a
// translation of no texts leaves the defaults.
TEST_F(TextSegmentTest, AFileOfNoTextsIsNotReadAndSaysWhy)
{
    const struct
    {
        const char* pmName;
        // A std::string with an explicit length, since the binary and UTF-16 cases contain NUL
        // bytes at which a plain C string would end.
        std::string amBytes;
        const char* pmFault;
    } clCases[] = {
        {"empty", "", "it holds no texts"},
        {"lines that are no texts", "<html>\n[Job]\n<p>gone</p>\n", "it holds no texts"},
        {"binary", std::string("\x7F" "ELF\x02\x01\0\0[Job]\n0=x\n", 18), "it is not UTF-8 text"},
        {"UTF-16", std::string("\xFF\xFE[\0J\0o\0b\0]\0", 12), "it is not UTF-8 text"},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        Text::FreeResources();
        ASSERT_TRUE(Text::LoadText(amDir / "TW.LNG", 0));
        TempDir::WriteFile(amDir / "Bad.LNG", rlCase.amBytes);
        std::string alFault;
        EXPECT_FALSE(Text::LoadText(amDir / "Bad.LNG", 0, &alFault));
        EXPECT_EQ(alFault, rlCase.pmFault);
        EXPECT_EQ(TextSegment("Job")[3], String("Job name"));

        TempDir::WriteFile(amDir / "TW049.LNG", rlCase.amBytes);
        Text::FreeResources();
        // The broken file is now the translation, not the default, so the load as a whole still
        // succeeds.
        ASSERT_TRUE(Text::LoadText(amDir / "TW.LNG", 49, &alFault));
        EXPECT_EQ(alFault, "");
        EXPECT_EQ(TextSegment("Job")[3], String("Job name"));
        EXPECT_EQ(TextSegment("Job")[0], String("Job"));
    }
}
