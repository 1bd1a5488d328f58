// Job and library files read into a CJob.
#include "driver/CJob.h"

#include "platform/base/String.h"
#include "tests/platform/util/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

using namespace Kivex;
using namespace std::string_literals;

namespace
{
// These cases hand job and library text to CJob::Read, from a path set with SetPath or straight
// from a stream, and compare its result, 1 for accepted and 0 for rejected, with what the job then
// holds. Short texts run through the JobFileCases table, which pairs a text with its result and a
// check on the job. Longer ones build their text in the test, so that a limit such as 32000
// standards or 1023 characters a line is met exactly and then passed by one. Where a check indexes
// into a list, an assertion on the size or item type usually comes first.
std::string Fixture(const std::string& rxName)
{
    return TestPaths::Fixture("driver/") + rxName;
}

// The count is of copies, not characters: Repeat("50,", 31) gives 31 numbers and ends in a comma.
// A count of zero or less gives an empty text.
std::string Repeat(const std::string& rxText, int axCount)
{
    std::string x;
    for (int i = 0; i < axCount; ++i)
        x += rxText;
    return x;
}

} // namespace

TEST(JobFile, ReadsALibraryFixture)
{
    CJob alJob;
    // The expected values below are those of this fixture, so a change to it has to be matched
    // here.
    alJob.SetPath(Fixture("three-standards.qjf"));
    ASSERT_EQ(alJob.Read(), 1) << alJob.ReadError();
    EXPECT_FALSE(alJob.IsJobTemplate());
    EXPECT_EQ(alJob.GetTitle(), u"Three standards");
    EXPECT_EQ(alJob.GetBaseName(), u"three-standards");
    ASSERT_EQ(alJob.GetStandardCount(), 3);
    const DurovazuReference& rlStd = alJob.GetStandards().Standards()[0];
    EXPECT_EQ(rlStd.Identifier(), "S-1");
    EXPECT_EQ(rlStd.Name(), u"Red One");
    EXPECT_EQ(rlStd.CalStandard(), "QNRA");
    ASSERT_EQ(rlStd.Tolerances().size(), 2u);
    EXPECT_EQ(rlStd.Tolerances()[0].Type(), "DLAB");
    // High limits fill the first three places and low ones the last three; ToleranceLineParts
    // shows the same layout coming from a line that gives only 1,2,3.
    EXPECT_EQ(rlStd.Tolerances()[0].amLimits, (std::array<float, 6>{1, 2, 3, -1, -2, -3}));
    EXPECT_EQ(rlStd.Tolerances()[1].Type(), "DSI");
    EXPECT_EQ(rlStd.Tolerances()[1].IllumObs(), "D65/10");
    EXPECT_EQ(rlStd.Tolerances()[1].Filter(), "M2");
    // For this type the pair sits in places 0 and 1, high then low, not in 0 and 3 as for DLAB.
    EXPECT_EQ(rlStd.Tolerances()[1].amLimits[0], 0.5f);
    EXPECT_EQ(rlStd.Tolerances()[1].amLimits[1], -0.5f);
    ASSERT_EQ(rlStd.Sets().size(), 1u);
    EXPECT_EQ(rlStd.SetName(rlStd.Sets()[0]), "M0");
    // Index 30 is the last of the 31 values of a set.
    EXPECT_EQ(rlStd.SetValues(rlStd.Sets()[0])[30], 31.0f);
    ASSERT_EQ(rlStd.ColourSpaces().size(), 1u);
    EXPECT_EQ(rlStd.ColourSpaces()[0].amIllumObs, "D50/2");
    EXPECT_EQ(rlStd.ColourSpaces()[0].amFilter, "M1");
    EXPECT_EQ(rlStd.ColourSpaces()[0].amValues[3], 0.0f);
    EXPECT_EQ(rlStd.NoteType(), "NOTE");
    EXPECT_EQ(rlStd.Note(), "hello\\u0020world");

    CItemTags& rlTags = alJob.GetTags();
    // Name 0 is kept for the job id, with ":JBI:" before it, so the tags of the text start at
    // index 1.
    EXPECT_EQ(rlTags.amNames[0], ":JBI:LIB7");
    EXPECT_EQ(rlTags.amNames[1], "Batch");
    EXPECT_EQ(rlTags.FindTag("shift"), 2);
    // Identifiers are compared with their case: "S-1" was read above, yet "s-1" gives -1, the
    // answer for no match.
    EXPECT_EQ(alJob.GetStandards().FindStandard("s-1"), -1);
    ASSERT_EQ(alJob.GetItemCount(), 4);
    ASSERT_EQ(alJob.GetItemType(3), SECTION_MEASUREMENT);
    // GetItem's result is cast without a check at run time, so the assertion on the item type has
    // to stay ahead of it.
    const auto& rlMeas = *static_cast<CItemMeas*>(alJob.GetItem(3));
    EXPECT_EQ(rlMeas.GetComment(), u"Step one");
    // The numbers are indexes into the tag names; 0 fills the slots without a tag, since name 0
    // belongs to the job id.
    EXPECT_EQ(rlMeas.amTagSlots, (std::array<int, 6>{3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(rlMeas.amStandard, 2);
    EXPECT_EQ(rlMeas.amAllStds, 0); // TRUE is not "true"
}

// Reading a text; the check sees the job after Read.
struct JobCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* pmName;
    // A function rather than a string, so that the text is built when its case runs.
    std::function<std::string()> amText;
    int amResult;
    // Left empty with nullptr for the texts that Read rejects, where only the result counts.
    std::function<void(CJob&)> amCheck;
    bool amMended = false; // differs from the reading it replaces
};

// Named by its name, not dumped byte by byte (padding included).
void PrintTo(const JobCase& rxCase, std::ostream* pxOut)
{
    *pxOut << rxCase.pmName;
}

// Holds no state; it ties the suite's name to JobCase as its parameter type, and each case reads
// into a new CJob.
class JobFileCases : public ::testing::TestWithParam<JobCase>
{
};

TEST_P(JobFileCases, Read)
{
    const JobCase& rxCase = GetParam();
    std::istringstream alStream(rxCase.amText());
    CJob alJob;
    EXPECT_EQ(alJob.Read(alStream), rxCase.amResult) << alJob.ReadError();
    // Calling an empty std::function would throw, hence the test before it.
    if (rxCase.amCheck)
        rxCase.amCheck(alJob);
}

namespace
{
// A small section that reads well on its own. Put after a bad line, it shows that Read gives 0 for
// the whole text instead of going on to the next section; put after bytes that are passed over, it
// shows that reading does go on.
const std::string clStd = "[Standards]\nstd_id0=A\nrefl0=M0," + Repeat("50,", 31) + "\n\n";

} // namespace

// Expected results follow two patterns: too many entries, or a field that is too long, are cut or
// skipped and Read still gives 1, while an overlong line or a standard's key ahead of any std_id
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, JobFileCases,
    ::testing::Values(
        JobCase{"OnlyTheTemplateLine", [] { return std::string("[JobTemplate]\n"); }, 1,
                [](CJob& j) {
                    EXPECT_TRUE(j.IsJobTemplate());
                    EXPECT_EQ(j.GetStandardCount(), 0);
                }},
        JobCase{"HeaderNameInCapitalsKeyCaseCounts",
                [] { return std::string("[HEADER]\nComment=x\nversion=7\n\n"); }, 1,
                [](CJob& j) {
                    // The section name matches in any case, but header keys do not: "version" is
                    // taken and "Comment" is ignored, which leaves the title empty.
                    EXPECT_EQ(j.GetHeader().amVersion, 7);
                    EXPECT_TRUE(j.GetTitle().empty());
                }},
        JobCase{"SectionNameWithATrailingBlankIsNone",
                [] { return std::string("[Header] \nversion=7\n\n"); }, 1,
                [](CJob& j) { EXPECT_EQ(j.GetHeader().amVersion, 100); }},
        JobCase{"BackButtonTrueOnlyInSmallLetters",
                [] { return std::string("[Header]\nbackbutton=True\nduallamp=true\n\n"); }, 1,
                [](CJob& j) {
                    EXPECT_EQ(j.GetHeader().amBackButton, 0);
                    EXPECT_EQ(j.GetHeader().amDualLamp, 1);
                }},
        JobCase{"TitleOf63AndCommentOf80",
                [] { return "[Header]\ncomment=" + Repeat("a", 80) + "\n\n"; }, 1,
                [](CJob& j) {
                    // Both come from the one comment of 80 characters: the title is its first 63,
                    // while the header keeps it whole.
                    EXPECT_EQ(j.GetTitle().size(), 63u);
                    EXPECT_EQ(j.GetHeader().GetComment().size(), 80u);
                }},
        JobCase{"EscapedBlankInAComment", [] { return std::string("[Header]\ncomment=a\\u0020b\n"); }, 1,
                [](CJob& j) { EXPECT_EQ(j.GetTitle(), u"a b"); }},
        JobCase{"Tag0SetsTagName1", [] { return std::string("[Header]\njobid=J1\n\n[Tag]\ntag0=X\n\n"); }, 1,
                [](CJob& j) {
                    // The key's number is one below its index: tag0 lands in name 1, because name
                    // 0 holds the job id.
                    EXPECT_EQ(j.GetTags().amNames[0], ":JBI:J1");
                    EXPECT_EQ(j.GetTags().amNames[1], "X");
                }},
        JobCase{"TagNumberOutOfRangeIsSkipped", [] { return std::string("[Tag]\ntag500=X\ntag-1=Y\n\n"); }, 1,
                [](CJob& j) { EXPECT_EQ(j.GetTags().CountTags(), 0); }, true},
        JobCase{"TheEleventhToleranceIsPassedOver",
                [] {
                    // Eleven lines, std0tol0 to std0tol10, against a limit of ten; the last is
                    // dropped without making Read fail.
                    std::string x = "[Standards]\nstd_id0=A\n";
                    for (int i = 0; i < 11; ++i)
                        x += "std0tol" + std::to_string(i) + "=DE00,D65/10,M0," + std::to_string(i) + "\n";
                    return x;
                },
                1, [](CJob& j) { EXPECT_EQ(j.GetStandards().Standards()[0].Tolerances().size(), 10u); }},
        JobCase{"TwentyOneSetsAndNineColourSpacesAreCut",
                [] {
                    // One set more than the limit of 20 and one colour space more than the limit
                    // of 8. Each set has 30 numbers and a trailing comma, one short of the 31
                    // places, so the empty last part must read as 0.
                    std::string x = "[Standards]\nstd_id0=A\n";
                    for (int i = 0; i < 21; ++i)
                        x += "refl" + std::to_string(i) + "=M" + std::to_string(i) + "," + Repeat("1,", 30) + "\n";
                    for (int i = 0; i < 9; ++i)
                        x += "colorspace" + std::to_string(i) + "=LAB,D65/10,M0,1,2,3,4\n";
                    return x;
                },
                1,
                [](CJob& j) {
                    const auto& s = j.GetStandards().Standards()[0];
                    EXPECT_EQ(s.Sets().size(), 20u);
                    EXPECT_EQ(s.SetValues(s.Sets()[0])[29], 1.0f);
                    EXPECT_EQ(s.SetValues(s.Sets()[0])[30], 0.0f); // 30 numbers: the last one 0
                    EXPECT_EQ(s.ColourSpaces().size(), 8u);
                },
                true},
        JobCase{"ANameBeforeTheFirstStandardRejects",
                [] { return std::string("[Standards]\nstd0=Name\nstd_id0=A\n\n"); }, 0, nullptr},
        JobCase{"TwoSectionsWithoutAnEmptyLineBothRead",
                [] { return std::string("[Header]\nversion=5\n[Tag]\ntag0=X\n"); }, 1,
                [](CJob& j) {
                    // A heading ends the section before it even without an empty line, so neither
                    // section may lose its key.
                    EXPECT_EQ(j.GetHeader().amVersion, 5);
                    EXPECT_EQ(j.GetTags().amNames[1], "X");
                },
                true},
        JobCase{"ALineOf1000CharactersBetweenSectionsRejects",
                [] { return "[Header]\nversion=5\n\n" + Repeat("x", 1000) + "\n" + clStd; }, 0, nullptr, true},
        JobCase{"AKeyLineOf1100CharactersRejects",
                [] { return "[Tag]\ntag0=" + Repeat("y", 1100) + "\n\n" + clStd; }, 0, nullptr, true},
        JobCase{"BinaryBytesArePassedOver",
                [] { return std::string("\x01\x02\xff\xfe\n\x00\x7f\n", 8) + clStd; }, 1,
                [](CJob& j) { EXPECT_EQ(j.GetStandardCount(), 1); }},
        JobCase{"CrLfLineEnds", [] { return std::string("[Header]\r\nversion=9\r\n\r\n"); }, 1,
                [](CJob& j) { EXPECT_EQ(j.GetHeader().amVersion, 9); }},
        JobCase{"LongFieldsAreCut",
                [] { return "[Standards]\nstd_id0=" + Repeat("i", 80) + "\nstd0=" + Repeat("n", 90) + "\n\n"; },
                1,
                [](CJob& j) {
                    // An identifier keeps 43 characters of the 80 and a name 60 of the 90.
                    EXPECT_EQ(j.GetStandards().Standards()[0].Identifier().size(), 43u);
                    EXPECT_EQ(j.GetStandards().Standards()[0].Name().size(), 60u);
                }},
        JobCase{"NamesKeepEveryUnit",
                [] {
                    return "[Standards]\nstd_id0=a\nstd0=\\u00e9\\u20ac\\ud83dx\nstd_id1=b\nstd1="
                           + Repeat("\\u20ac", 70) + "\n\n";
                },
                1,
                [](CJob& j) {
                    EXPECT_EQ(j.GetStandards().Standards()[0].Name(), u"\u00e9\u20ac\xd83dx");
                    EXPECT_EQ(j.GetStandards().Standards()[1].Name(), std::u16string(60, u'\u20ac'));
                }},
        JobCase{"FullJobPassesOverFurtherSections",
                [] { return Repeat("[Prompt]\nprompt1=p\n\n", 498); }, 1,
                [](CJob& j) {
                    // MeasurementKeys finds its measurement at index 3. With the same three items
                    // ahead here, 497 prompts fill the job to 500 and the 498th is passed over,
                    // while Read still gives 1.
                    EXPECT_EQ(j.GetItemCount(), 500);
                    EXPECT_EQ(j.GetItemType(499), SECTION_PROMPT);
                }}),
    [](const ::testing::TestParamInfo<JobCase>& rxInfo) { return std::string(rxInfo.param.pmName); });

TEST(JobFile, MeasurementKeys)
{
    // Seven tags take names 1 to 7, which leaves 8 as the first free one. The tag list holds one
    // unknown name among the seven known ones, to show both the skipping and the cut at the last
    // slot.
    std::istringstream alStream("[Standards]\nstd_id0=A\nstd_id1=B\n\n[Tag]\ntag0=t1\ntag1=t2\ntag2=t3\ntag3=t4\n"
                                "tag4=t5\ntag5=t6\ntag6=t7\n\n[Measurement]\nComment=New\\u0020Tag\n"
                                "tags=t1,nope,t2,t3,t4,t5,t6,t7\nall stds=1\nskippable=TRUE\nstds=B,x\n"
                                "image=C:\\img\\a.png\n\n");
    CJob alJob;
    ASSERT_EQ(alJob.Read(alStream), 1);
    ASSERT_EQ(alJob.GetItemType(3), SECTION_MEASUREMENT);
    const auto& rlMeas = *static_cast<CItemMeas*>(alJob.GetItem(3));
    // Comment with a capital C counts here; the written value becomes a new tag name,
    // in the first free slot (without a job id the count of names would overwrite t7: mended).
    EXPECT_EQ(rlMeas.GetComment(), u"New Tag");
    // The tag keeps the comment as it was written, escape included, although GetComment returns it
    // unescaped; a search for "New Tag" with a plain blank is a different text.
    EXPECT_EQ(alJob.GetTags().FindTag("New\\u0020Tag"), 8);
    EXPECT_EQ(alJob.GetTags().amNames[7], "t7");
    EXPECT_EQ(rlMeas.amTagSlots[0], 8);
    // Seven names found: slots 1 to 5 only, the missing one leaves no gap.
    EXPECT_EQ(rlMeas.amTagSlots, (std::array<int, 6>{8, 1, 2, 3, 4, 5}));
    // "1" counts as set here, whereas TRUE in capitals leaves the skippable flag at 0.
    EXPECT_EQ(rlMeas.amAllStds, 1);
    EXPECT_EQ(rlMeas.amSkippable, 0);
    // The list is "B,x": B is the second standard and x names none.
    EXPECT_EQ(rlMeas.amStandard, 2);
    // The backslashes are doubled only for C++; the path is stored as it stands in the text, and
    // the file name is what follows its last separator.
    EXPECT_EQ(rlMeas.amImagePath, "C:\\img\\a.png");
    EXPECT_EQ(rlMeas.amImageFile, "a.png");
}

TEST(JobFile, AnImagesFileNameFollowsTheLastSeparatorOfEitherKind)
{
    // The mixed paths matter most: in "C:\img/sub\b.png" the last separator is a backslash and an
    // earlier one a slash, so a search for slashes alone would give "sub\b.png".
    struct Case
    {
        const char* amValue;
        const char* amFile;
    } clCases[] = {
        {"pics/a.png", "a.png"},
        {"C:\\img/sub\\b.png", "b.png"},
        {"/srv/img\\c.png", "c.png"},
        {"d.png", "d.png"},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amValue);
        std::istringstream alStream(std::string("[Measurement]\nimage=") + rlCase.amValue + "\n\n");
        CJob alJob;
        ASSERT_EQ(alJob.Read(alStream), 1);
        // Counted from the end, so the test does not depend on how many items stand ahead of the
        // measurement.
        const int alLast = alJob.GetItemCount() - 1;
        ASSERT_EQ(alJob.GetItemType(alLast), SECTION_MEASUREMENT);
        const auto& rlMeas = *static_cast<CItemMeas*>(alJob.GetItem(alLast));
        EXPECT_EQ(rlMeas.amImagePath, rlCase.amValue);
        EXPECT_EQ(rlMeas.amImageFile, rlCase.amFile);
    }
}

TEST(JobFile, PathsAndMissingFiles)
{
    CJob alJob;
    alJob.SetPath("/data/jobs/a.b.qjf");
    // Only the last extension is taken off: "a.b.qjf" gives "a.b".
    EXPECT_EQ(alJob.GetBaseName(), u"a.b");
    alJob.SetPath("C:\\jobs\\noext");
    // Without a dot the base name is empty, not "noext".
    EXPECT_TRUE(alJob.GetBaseName().empty());
    alJob.SetPath(std::string(300, 'p'));
    // A path of 300 characters is cut to 259 without an error.
    EXPECT_EQ(alJob.GetPath().size(), 259u);

    TempDir alDir;
    alJob.SetPath(alDir.Path().string());
    EXPECT_EQ(alJob.Read(), 0); // a folder
    alJob.SetPath(alDir.Path().string() + "/missing.qjf");
    EXPECT_EQ(alJob.Read(), 0);
    TempDir::WriteFile(alDir.Path().string() + "/empty.qjf", "");
    alJob.SetPath(alDir.Path().string() + "/empty.qjf");
    // An empty file is a valid job with no standards, unlike a folder or a missing file, which
    // give 0.
    EXPECT_EQ(alJob.Read(), 1);
    EXPECT_EQ(alJob.GetStandardCount(), 0);
}

TEST(JobFile, At32000StandardsTheNextOneRejects)
{
    std::string alText = "[Standards]\n";
    // The longest line, "std_id=31999" with its line end, has 13 characters, so 16 for each leaves
    // room and the text does not have to grow in the loop.
    alText.reserve(32001 * 16);
    for (int i = 0; i < 32000; ++i)
        alText += "std_id=" + std::to_string(i) + "\n";
    {
        std::istringstream alStream(alText + "\n");
        CJob alJob;
        EXPECT_EQ(alJob.Read(alStream), 1);
        EXPECT_EQ(alJob.GetStandardCount(), 32000);
    }
    // One standard over the limit rejects the whole text, unlike a surplus tolerance or set, which
    // is just dropped.
    std::istringstream alStream(alText + "std_id=last\n\n");
    CJob alJob;
    EXPECT_EQ(alJob.Read(alStream), 0);
}

// Reflectance and tolerance numbers: short decimals take a quick path that
// must round exactly as the general parse; anything else goes the general way.
TEST(JobFile, NumbersReadAsTheGeneralParse)
{
    struct Case
    {
        const char* pmText;
        float amValue;
    };
    // Parsing stops at the first character that does not fit: "2.5x" gives 2.5 and "1.2.3" gives
    // 1.2. Text with no number gives 0, and so does "1e999", which is too large for a float and
    // must not become infinity. A leading plus or blank is accepted, and "-0" keeps its sign.
    const Case agCases[] = {
        {"0.8", 0.8f},           {"-0.5", -0.5f},     {"1234567", 1234567.0f}, {"12345678", 12345678.0f},
        {"0.1234567", 0.1234567f}, {"99.99999", 99.99999f}, {"007", 7.0f},     {"1.", 1.0f},
        {".5", 0.5f},            {"+3", 3.0f},        {" 4", 4.0f},            {"1e3", 1000.0f},
        {"2.5x", 2.5f},          {"1.2.3", 1.2f},     {"abc", 0.0f},           {"-", 0.0f},
        {"1e999", 0.0f},         {"-.25", -0.25f},    {"3.14159265", 3.14159265f}, {"-0", -0.0f},
    };
    std::string alText = "[Standards]\n";
    // Each text is read twice, as a reflectance and as a tolerance limit. All standards share the
    // identifier S, and the count checked below shows that equal identifiers are not merged.
    for (std::size_t i = 0; i < std::size(agCases); ++i)
        alText += "std_id" + std::to_string(i) + "=S\nstd" + std::to_string(i) + "tol0=DE00,D65/10,M0,"
                  + agCases[i].pmText + "\nrefl0=M0," + agCases[i].pmText + "\n";
    std::istringstream alStream(alText + "\n");
    CJob alJob;
    ASSERT_EQ(alJob.Read(alStream), 1);
    ASSERT_EQ(alJob.GetStandardCount(), int(std::size(agCases)));
    for (std::size_t i = 0; i < std::size(agCases); ++i)
    {
        SCOPED_TRACE(agCases[i].pmText);
        const DurovazuReference& rlStd = alJob.GetStandards().Standards()[i];
        ASSERT_EQ(rlStd.Sets().size(), 1u);
        EXPECT_EQ(rlStd.SetValues(rlStd.Sets()[0])[0], agCases[i].amValue);
        // 0.0f == -0.0f is true, so the comparison above cannot tell whether "-0" kept its sign.
        EXPECT_EQ(std::signbit(rlStd.SetValues(rlStd.Sets()[0])[0]), std::signbit(agCases[i].amValue));
        ASSERT_EQ(rlStd.Tolerances().size(), 1u);
        EXPECT_EQ(rlStd.Tolerances()[0].amLimits[0], agCases[i].amValue);
    }
}

// Texts kept for the whole library: names unescaped and cut, every standard's
// views right after a second [Standards] section and over many read blocks.
TEST(JobFile, StandardTextsOverSectionsAndBlocks)
{
    std::string alText = "[Standards]\nstd_id=first\nstd=A\\u0020B\\u12zz\\u00e9\ncalstd=WHITE\nnote0=N,a b\n";
    alText += "std=" + Repeat("\\u0041", 70) + "\n"; // a second name replaces the first: 60 of 70
    alText += "\n[Header]\nversion=3\n\n[Standards]\n";
    for (int i = 0; i < 3000; ++i) // about 300 kB: lines cross the 64 kB blocks
        alText += "std_id=G" + std::to_string(i) + "\nstd=N\\u0020" + std::to_string(i) + "\nrefl0=M0," + Repeat("12.5,", 31)
                  + "\r\n";
    // The key and "=" take 7 characters, and 1016 more make 1023, the longest line accepted here;
    // alTooLong below has 1024 and is rejected. The name after it must be read although the text
    // ends without a line end.
    alText += "std_id=" + Repeat("k", 1016) + "\nstd=last"; // a key line of 1023 characters; no line end
    std::istringstream alStream(alText);
    CJob alJob;
    ASSERT_EQ(alJob.Read(alStream), 1) << alJob.ReadError();
    const auto alStds = alJob.GetStandards().Standards();
    // One standard from the first section, 3000 from the loop and the last one: a second
    // [Standards] section adds to the list and does not replace it.
    ASSERT_EQ(alStds.size(), 3002u);
    EXPECT_EQ(alStds[0].Identifier(), "first");
    EXPECT_EQ(alStds[0].Name(), std::u16string(60, u'A'));
    EXPECT_EQ(alStds[0].CalStandard(), "WHITE");
    EXPECT_EQ(alStds[0].NoteType(), "N");
    // The note was written with a plain blank and comes back with it escaped, the reverse of a
    // name, where the escape becomes a blank.
    EXPECT_EQ(alStds[0].Note(), "a\\u0020b");
    EXPECT_TRUE(alStds[0].Sets().empty());
    for (int i : {0, 1234, 2999})
    {
        // Standard "first" takes index 0, so G0 is found at 1 and G2999 at 3000.
        const DurovazuReference& rlStd = alStds[std::size_t(i + 1)];
        EXPECT_EQ(rlStd.Identifier(), "G" + std::to_string(i));
        EXPECT_EQ(rlStd.Name(), u"N " + Utf8ToUtf16(std::to_string(i)));
        ASSERT_EQ(rlStd.Sets().size(), 1u);
        EXPECT_EQ(rlStd.SetValues(rlStd.Sets()[0])[30], 12.5f);
    }
    // A line within the length limit is accepted, and the identifier of 1016 characters is then
    // cut to 43.
    EXPECT_EQ(alStds.back().Identifier().size(), 43u);
    EXPECT_EQ(alStds.back().Name(), u"last");

    // The s suffix keeps the length of the literal; made from a plain char pointer, the string
    // would end at the NUL inside the key and lose the rest.
    std::istringstream alOdd("[Standards]\nstd_id=a\nstd=A\\u0020B\\u12zz\\u00e9\ncomment\0x=c\n\n"s);
    CJob alOddJob;
    ASSERT_EQ(alOddJob.Read(alOdd), 1);
    // "\u" with no four hex digits still takes six bytes; a key ends at a NUL byte.
    EXPECT_EQ(alOddJob.GetStandards().Standards()[0].Name(), u"A B\u0012\u00e9");
    EXPECT_EQ(alOddJob.GetStandards().GetComment(), u"c");

    std::istringstream alTooLong("[Standards]\nstd_id=" + Repeat("k", 1017) + "\n\n");
    CJob alTooLongJob;
    EXPECT_EQ(alTooLongJob.Read(alTooLong), 0);
    EXPECT_EQ(alTooLongJob.ReadError(), "line too long");
}

// A tolerance line: three texts, then numbers up to the first empty part;
// three numbers of a difference type mirror into the low limits.
TEST(JobFile, ToleranceLineParts)
{
    struct Case
    {
        const char* pmValue;
        const char* pmType;
        const char* pmIllumObs;
        const char* pmFilter;
        std::array<float, 6> amLimits;
    };
    // Type letters are raised to capitals, and "D50/2x" is read as "D50/2". An empty type or
    // illuminant part ends the line there, so "DSI,,M2,0.5" loses its filter and number too, while
    // an unknown one such as "B" is only left blank. "1,,2,3" stops at the gap: with a single
    // number DLAB has nothing to mirror, so the low limits stay 0. Numbers after the sixth are
    // dropped.
    const Case agCases[] = {
        {"de00,D65/10,M0,1,1,1,0.8", "DE00", "D65/10", "M0", {1, 1, 1, 0.8f, 0, 0}},
        {"DLAB,D50/2x,M1,1,2,3", "DLAB", "D50/2", "M1", {1, 2, 3, -1, -2, -3}},
        {"DLAB,D50/2,M1,1,2,3,", "DLAB", "D50/2", "M1", {1, 2, 3, -1, -2, -3}},
        {"DLAB,D50/2,M1,1,,2,3", "DLAB", "D50/2", "M1", {1, 0, 0, 0, 0, 0}},
        {"DLAB,D50/2,M1,,1,2,3", "DLAB", "D50/2", "M1", {0, 0, 0, 0, 0, 0}},
        {"DSI,,M2,0.5", "DSI", "", "", {0, 0, 0, 0, 0, 0}},
        {"DSI,D65/10,M2,0.5", "DSI", "D65/10", "M2", {0.5f, -0.5f, 0, 0, 0, 0}},
        {"DSI,D65/10,M2", "DSI", "D65/10", "M2", {0, -0.0f, 0, 0, 0, 0}},
        {"A,B,C,1,2,3,4,5,6,7", "A", "", "C", {1, 2, 3, 4, 5, 6}},
        {"DE00,D65/10,M0, 2,+3,1e1,x", "DE00", "D65/10", "M0", {2, 3, 10, 0, 0, 0}},
        {",D65/10,M0,1", "", "", "", {0, 0, 0, 0, 0, 0}},
        {"de2000,D65/10,M0,1,2,3,4,,5", "DE2000", "D65/10", "M0", {1, 2, 3, 4, 0, 0}},
        {"DE00,D65/10,M0,1.5,2,,,", "DE00", "D65/10", "M0", {1.5f, 2, 0, 0, 0, 0}},
    };
    // Each case twice, the second time in turn with the others and after a
    // line with the same texts: texts kept once for all lines that share them
    // read as those of a line of their own.
    const std::size_t nCases = std::size(agCases);
    std::string alText = "[Standards]\n";
    for (std::size_t i = 0; i < 3 * nCases; ++i)
        alText += "std_id=S\nstdtol=" + std::string(agCases[i < nCases ? i : (i - nCases) / 2].pmValue) + "\n";
    std::istringstream alStream(alText + "\n");
    CJob alJob;
    ASSERT_EQ(alJob.Read(alStream), 1);
    ASSERT_EQ(alJob.GetStandardCount(), int(3 * nCases));
    for (std::size_t i = 0; i < 3 * nCases; ++i)
    {
        // Must pick the case by the same formula that built the text, or the lines are checked
        // against the wrong entry.
        const Case& rlCase = agCases[i < nCases ? i : (i - nCases) / 2];
        SCOPED_TRACE(rlCase.pmValue);
        const auto alTolerances = alJob.GetStandards().Standards()[i].Tolerances();
        ASSERT_EQ(alTolerances.size(), 1u);
        EXPECT_EQ(alTolerances[0].Type(), rlCase.pmType);
        EXPECT_EQ(alTolerances[0].IllumObs(), rlCase.pmIllumObs);
        EXPECT_EQ(alTolerances[0].Filter(), rlCase.pmFilter);
        // The arrays compare by value, so the -0.0f that mirroring a zero gives is equal to 0.
        EXPECT_EQ(alTolerances[0].amLimits, rlCase.amLimits);
    }
}

// Keys of the standards ignore the case of their letters only.
TEST(JobFile, StandardKeysIgnoreCase)
{
    // The byte 0x7f is "_" (0x5f) with the bit 0x20 set, the bit that turns capital letters into
    // small ones. Setting that bit on every byte would make "std\x7fid2" look like std_id2 and
    // start a new standard.
    std::istringstream alStream("[Standards]\nSTD_ID0=A\nSTD0=Upper\nRefl0=M0,5\nCALSTD0=WHITE\nStd0tol0=DE00,D65/10,M0,2\n"
                                "std-id1=B\nstd\x7fid2=C\n\n");
    CJob alJob;
    ASSERT_EQ(alJob.Read(alStream), 1);
    // Neither odd key starts a standard; as name keys they replace "Upper" first with B and then
    // with C.
    ASSERT_EQ(alJob.GetStandardCount(), 1);
    const DurovazuReference& rlStd = alJob.GetStandards().Standards()[0];
    EXPECT_EQ(rlStd.Identifier(), "A");
    EXPECT_EQ(rlStd.Name(), u"C"); // "std-id1" and "std\x7fid2" are name keys
    ASSERT_EQ(rlStd.Sets().size(), 1u);
    EXPECT_EQ(rlStd.SetValues(rlStd.Sets()[0])[0], 5.0f);
    EXPECT_EQ(rlStd.CalStandard(), "WHITE");
    ASSERT_EQ(rlStd.Tolerances().size(), 1u);
    EXPECT_EQ(rlStd.Tolerances()[0].amLimits[0], 2.0f);
}
