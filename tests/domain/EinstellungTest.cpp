/*
 * Checks how a settings object holds its list of open display IDs, its check factor and its
 * filter, and what copies and text records carry over. IDs are collected raw; asking for their
 * number sorts the list and drops duplicates and IDs that are not valid, while OpenDisplayIds and
 * the lookups show the list as it stands at that moment. So the order of calls inside a test
 * matters: the same read gives different IDs before and after the count. The record tests write
 * lines with RecordLines and feed lines to read() through RecordFile. The last tests take the
 * filter alone: its start values, its member description and its copies.
 */
#include "TextRecord.h"
#include "tests/domain/OpenDisplayIds.h"

#include "domain/Einstellung.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Adds the IDs in the given order without asking for their number, so the list comes back
// unvalidated, with duplicates and invalid IDs still in it. Tests that need the cleaned list must
// trigger validation themselves.
Einstellung WithDisplays(const std::vector<short>& rxIDs)
{
    Einstellung alSettings;
    for (short alID : rxIDs)
        alSettings.AddOpenDisplay(alID);
    // Keep this a plain return of the local. Copy construction validates the list, so an extra
    // copy here would hand cleaned IDs to tests that expect raw ones.
    return alSettings;
}

// A filter of every kind of field, for the record tests.
FilterData DateRangeFilter()
{
    FilterData alFilter;
    alFilter.FilterMode = F_Date;
    // The four counts differ from each other and from the zero of a new filter, so a swapped or
    // skipped field shows up in a comparison.
    alFilter.LastN = 7;
    alFilter.FromNr = 2;
    alFilter.ToNr = 9;
    alFilter.PlusMinus = 3;
    alFilter.FilterDate = PtDate(2021, 11, 2);
    alFilter.FromDate = PtDate(2013, 7, 1);
    alFilter.FromTime = PtTime(8, 5, 9);
    alFilter.ToDate = PtDate(2013, 7, 15);
    alFilter.ToTime = PtTime(17, 0, 0);
    return alFilter;
}

// Compares the ten data fields one by one, so a failure names the field that differs. The database
// identity is left out on purpose of the copy tests, which check it separately. A field added to
// FilterData has to be added here too.
void ExpectSameFilter(const FilterData& rxActual, const FilterData& rxExpected)
{
    EXPECT_EQ(rxActual.FilterMode, rxExpected.FilterMode);
    EXPECT_EQ(rxActual.LastN, rxExpected.LastN);
    EXPECT_EQ(rxActual.FromNr, rxExpected.FromNr);
    EXPECT_EQ(rxActual.ToNr, rxExpected.ToNr);
    EXPECT_EQ(rxActual.PlusMinus, rxExpected.PlusMinus);
    EXPECT_EQ(rxActual.FilterDate, rxExpected.FilterDate);
    EXPECT_EQ(rxActual.FromDate, rxExpected.FromDate);
    EXPECT_EQ(rxActual.ToDate, rxExpected.ToDate);
    EXPECT_EQ(rxActual.FromTime, rxExpected.FromTime);
    EXPECT_EQ(rxActual.ToTime, rxExpected.ToTime);
}
} // namespace

// Each case pairs the IDs added with those left after validation. In the first, 39, 3, 2, 3, 11
// loses the 2 and the second 3 and is sorted to 3, 11, 39. In the third only 0 and 31 survive,
// with 0 kept once.
TEST(EinstellungDisplays, ValidationKeepsEachValidIDOnceAscending)
{
    struct Case
    {
        std::vector<short> amAdded;
        std::vector<int> amValidated;
    };
    const Case cgCases[] = {
        {{39, 3, 2, 3, 11}, {3, 11, 39}},
        {{10}, {}},
        {{0, -1, 40, 1000, 31, 0, 2, 14, 28}, {0, 31}},
        {{27, 26, 25, 24, 20, 19, 18, 17, 16}, {16, 17, 18, 19, 20, 24, 25, 26, 27}},
        {{}, {}},
    };
    for (const Case& rlCase : cgCases)
    {
        Einstellung alSettings = WithDisplays(rlCase.amAdded);
        // The count has to come first: it triggers the validation whose result the next line
        // reads.
        EXPECT_EQ(alSettings.GetNrOfOpenDisplays(), int(rlCase.amValidated.size()));
        EXPECT_EQ(OpenDisplayIds(alSettings), rlCase.amValidated);
    }
}

// Lookups by position and by ID do not validate. Before the count the invalid 2 is still found at
// position 0; a position outside the list or an ID not in it gives -1.
TEST(EinstellungDisplays, LookupsSeeTheListAsItStands)
{
    Einstellung alSettings = WithDisplays({2, 39, 3});
    EXPECT_EQ(alSettings.GetOpenDisplay(0), 2);
    EXPECT_EQ(alSettings.FindOpenDisplay(2), 0);
    EXPECT_EQ(alSettings.FindOpenDisplay(5), -1);
    EXPECT_EQ(alSettings.GetOpenDisplay(3), -1);
    EXPECT_EQ(alSettings.GetOpenDisplay(-1), -1);

    // The count turns 2, 39, 3 into 3, 39. Position 2 now lies past the end, and 39 is at position
    // 1.
    EXPECT_EQ(alSettings.GetNrOfOpenDisplays(), 2);
    EXPECT_EQ(alSettings.GetOpenDisplay(2), -1);
    EXPECT_EQ(alSettings.FindOpenDisplay(39), 1);
}

// A validated list does not stay marked as such: adding 2 and 1 to 3, 39 makes the next count
// validate again, which drops the 2 and sorts the 1 to the front.
TEST(EinstellungDisplays, AnAdditionAfterValidationIsValidatedAgain)
{
    Einstellung alSettings = WithDisplays({39, 3});
    EXPECT_EQ(alSettings.GetNrOfOpenDisplays(), 2);
    alSettings.AddOpenDisplay(2);
    alSettings.AddOpenDisplay(1);
    EXPECT_EQ(alSettings.GetNrOfOpenDisplays(), 3);
    EXPECT_EQ(OpenDisplayIds(alSettings), (std::vector<int>{1, 3, 39}));

    alSettings.ClearOpenDisplays();
    alSettings.AddOpenDisplay(10);
    EXPECT_EQ(alSettings.GetNrOfOpenDisplays(), 0);
}

// Copy construction validates the source as well as giving the copy a clean list, so the source
// changes from 39, 3, 2, 3 to 3, 39 without a count being asked for. The copy starts with database
// ID 0, for the settings and for the filter inside them.
TEST(EinstellungCopies, CopyConstructionCleansTheSourceAndTakesNoDatabaseIdentity)
{
    Einstellung alSource = WithDisplays({39, 3, 2, 3});
    alSource.SetCheckFactor(0.85f);
    alSource.SetFilterData(DateRangeFilter());
    alSource.SetDbId("JobSettings", 5);
    alSource.GetFilterData().SetDbId("FilterData", 6);

    Einstellung alCopy(alSource);
    EXPECT_EQ(OpenDisplayIds(alSource), (std::vector<int>{3, 39}));
    EXPECT_EQ(OpenDisplayIds(alCopy), (std::vector<int>{3, 39}));
    EXPECT_EQ(alCopy.GetCheckFactor(), 0.85f);
    ExpectSameFilter(alCopy.GetFilterData(), DateRangeFilter());
    EXPECT_EQ(alCopy.GetDbId("JobSettings"), 0);
    EXPECT_EQ(alCopy.GetFilterData().GetDbId("FilterData"), 0);
}

// Unlike copy construction, assignment hands the raw list on and leaves the source alone. Counting
// in the target then reduces 2, 39, 39 to the single 39 there, while the source still holds all
// three.
TEST(EinstellungCopies, AssignmentTakesTheListAsItStands)
{
    Einstellung alSource = WithDisplays({2, 39, 39});
    alSource.SetCheckFactor(2.0f);
    Einstellung alTarget = WithDisplays({1});
    alTarget = alSource;
    EXPECT_EQ(OpenDisplayIds(alTarget), (std::vector<int>{2, 39, 39}));
    EXPECT_EQ(alTarget.GetNrOfOpenDisplays(), 1);
    EXPECT_EQ(alTarget.GetCheckFactor(), 2.0f);
    EXPECT_EQ(OpenDisplayIds(alSource), (std::vector<int>{2, 39, 39}));
}

TEST(EinstellungCopies, CopyThisToLetsTheTargetValidateTheListItReceives)
{
    Einstellung alTarget = WithDisplays({3});
    // Puts the target into the validated state first. The count after the copy shows that a
    // received list is validated afresh: 40, 11, 2 becomes 11.
    ASSERT_EQ(alTarget.GetNrOfOpenDisplays(), 1);
    Einstellung alSource = WithDisplays({40, 11, 2});
    alSource.SetCheckFactor(0.5f);
    alSource.SetFilterData(DateRangeFilter());

    alSource.CopyThisTo(alTarget);
    EXPECT_EQ(OpenDisplayIds(alSource), (std::vector<int>{40, 11, 2}));
    EXPECT_EQ(alTarget.GetNrOfOpenDisplays(), 1);
    EXPECT_EQ(OpenDisplayIds(alTarget), (std::vector<int>{11}));
    EXPECT_EQ(alTarget.GetCheckFactor(), 0.5f);
    ExpectSameFilter(alTarget.GetFilterData(), DateRangeFilter());
}

// Writing uses the validated list 3, 11, 39 and exchanges 10 and 11 only in the text, so the 10 in
// the line stands for the object's 11; the 10 that was added is dropped before. The line holds
// just IDs: its leading 3 is an ID, not a count. "Pos" starts with the filter mode, and "With"
// ends in three zeros because the filter day has no time field.
TEST(EinstellungRecord, WritesTheValidatedListWithTenAndElevenExchanged)
{
    Einstellung alSettings = WithDisplays({39, 11, 2, 3, 10});
    alSettings.SetCheckFactor(0.85f);
    alSettings.SetFilterData(DateRangeFilter());
    EXPECT_EQ(RecordLines(alSettings), (std::vector<std::string>{
                                           "AnzId\t3\t10\t39",
                                           "Ckeck\t0.85",
                                           "Filter",
                                           "Pos\t5\t7\t2\t9\t3",
                                           "With\t2021\t11\t2\t0\t0\t0",
                                           "From\t2013\t7\t1\t8\t5\t9",
                                           "To\t2013\t7\t15\t17\t0\t0",
                                       }));
}

TEST(EinstellungRecord, AWrittenRecordReadsBackEqual)
{
    Einstellung alSettings = WithDisplays({39, 11, 3, 0});
    alSettings.SetCheckFactor(1.25f);
    alSettings.SetFilterData(DateRangeFilter());
    RecordFile alFile(RecordLines(alSettings));

    // Starts with another ID to show that reading replaces the list instead of adding to it. The
    // 11 comes back as 11 because it is exchanged once on writing and once on reading.
    Einstellung alRead = WithDisplays({16});
    ASSERT_TRUE(alRead.read(*alFile));
    EXPECT_EQ(OpenDisplayIds(alRead), (std::vector<int>{0, 3, 11, 39}));
    EXPECT_EQ(alRead.GetCheckFactor(), 1.25f);
    ExpectSameFilter(alRead.GetFilterData(), DateRangeFilter());
}

// Values above 2147483647 do not fit a signed 32-bit number, so both directions have to treat the
// counts as unsigned.
TEST(EinstellungRecord, TheFiltersCountsReadBackOverTheWholeUnsignedRange)
{
    FilterData alFilter = DateRangeFilter();
    alFilter.LastN = 4294967295u;
    alFilter.FromNr = 2147483648u;
    alFilter.ToNr = 3000000000u;
    alFilter.PlusMinus = 2147483647u;
    Einstellung alSettings;
    alSettings.SetFilterData(alFilter);
    const std::vector<std::string> alLines = RecordLines(alSettings);
    // With an empty display list the record still has its ID line, so "Pos" is the fourth line,
    // index 3.
    EXPECT_EQ(alLines.at(3), "Pos\t5\t4294967295\t2147483648\t3000000000\t2147483647");

    RecordFile alFile(alLines);
    Einstellung alRead;
    ASSERT_TRUE(alRead.read(*alFile));
    ExpectSameFilter(alRead.GetFilterData(), alFilter);
}

TEST(EinstellungRecord, SettingsAndFilterReadBackInVersionTwoAndThree)
{
    for (int alVersion : {2, 3})
    {
        SCOPED_TRACE(alVersion);
        Einstellung alSettings = WithDisplays({39, 11, 3});
        alSettings.SetCheckFactor(0.85f);
        alSettings.SetFilterData(DateRangeFilter());
        // The same version goes to the writer and to the reader of the lines.
        RecordFile alFile(RecordLines(alSettings, alVersion), alVersion);
        Einstellung alRead;
        ASSERT_TRUE(alRead.read(*alFile));
        EXPECT_EQ(OpenDisplayIds(alRead), (std::vector<int>{3, 11, 39}));
        EXPECT_EQ(alRead.GetCheckFactor(), 0.85f);
        ExpectSameFilter(alRead.GetFilterData(), DateRangeFilter());

        FilterData alFilter = DateRangeFilter();
        RecordFile alFilterFile(RecordLines(alFilter, alVersion), alVersion);
        FilterData alFilterRead;
        ASSERT_TRUE(alFilterRead.read(*alFilterFile));
        ExpectSameFilter(alFilterRead, DateRangeFilter());
    }
}

// The read list is 11, 10, 12, 2: exchanged, but neither sorted nor checked. Only the count drops
// 10 and 2 and leaves 11, 12.
TEST(EinstellungRecord, ReadingExchangesTenAndElevenAndValidatesLater)
{
    RecordFile alFile({"AnzId\t10\t11\t12\t2", "Ckeck\t1", "Filter", "Pos\t0\t0\t0\t0\t0",
                       "With\t2000\t1\t1\t0\t0\t0", "From\t2000\t1\t1\t0\t0\t0", "To\t2000\t1\t1\t0\t0\t0"});
    Einstellung alSettings;
    ASSERT_TRUE(alSettings.read(*alFile));
    EXPECT_EQ(OpenDisplayIds(alSettings), (std::vector<int>{11, 10, 12, 2}));
    EXPECT_EQ(alSettings.GetNrOfOpenDisplays(), 2);
    EXPECT_EQ(OpenDisplayIds(alSettings), (std::vector<int>{11, 12}));
}

// A failed read leaves the display list, even its unsorted order, and the whole filter as they
// were. The check factor is taken as soon as its line has been read, so a failure further down
// still leaves the new 0.5, while a missing or unreadable factor leaves 2.0.
TEST(EinstellungRecord, AFailedReadKeepsTheListAndTakesTheFactorOnlyOnceRead)
{
    const std::vector<std::string> cgFilterLines = {"Filter", "Pos\t1\t5\t1\t9\t2", "With\t2000\t1\t1\t0\t0\t0",
                                                    "From\t2000\t1\t1\t0\t0\t0", "To\t2000\t1\t1\t0\t0\t0"};
    struct Case
    {
        const char* pmWhat;
        std::vector<std::string> amLines;
        float amFactorAfter;
    };
    // The last two cases cut the "Pos" line short but supply complete date lines after it, so the
    // failure comes from the missing positions and not from the end of the text.
    std::vector<Case> alCases = {
        {"no check factor", {"AnzId\t3"}, 2.0f},
        {"check factor not a number", {"AnzId\t3", "Ckeck\tabc"}, 2.0f},
        {"four positions", {"AnzId\t3", "Ckeck\t0.5", "Filter", "Pos\t1\t5\t1\t9"}, 0.5f},
        {"no end of the range", {"AnzId\t3", "Ckeck\t0.5", "Filter", "Pos\t1\t5\t1\t9\t2",
                                 "With\t2000\t1\t1\t0\t0\t0", "From\t2000\t1\t1\t0\t0\t0"},
         0.5f},
        {"no filter at all", {"AnzId\t3", "Ckeck\t0.5", "Pos\t1\t5\t1\t9\t2"}, 0.5f},
        {"one position, then the dates", {"AnzId\t3", "Ckeck\t0.5", "Filter", "Pos\t1", cgFilterLines[2],
                                          cgFilterLines[3], cgFilterLines[4]},
         0.5f},
        {"four positions, then the dates", {"AnzId\t3", "Ckeck\t0.5", "Filter", "Pos\t1\t5\t1\t9",
                                            cgFilterLines[2], cgFilterLines[3], cgFilterLines[4]},
         0.5f},
    };
    for (const Case& rlCase : alCases)
    {
        Einstellung alSettings = WithDisplays({39, 16});
        alSettings.SetCheckFactor(2.0f);
        alSettings.SetFilterData(DateRangeFilter());
        RecordFile alFile(rlCase.amLines);
        EXPECT_FALSE(alSettings.read(*alFile)) << rlCase.pmWhat;
        EXPECT_EQ(OpenDisplayIds(alSettings), (std::vector<int>{39, 16})) << rlCase.pmWhat;
        EXPECT_EQ(alSettings.GetCheckFactor(), rlCase.amFactorAfter) << rlCase.pmWhat;
        ExpectSameFilter(alSettings.GetFilterData(), DateRangeFilter());
    }
}

TEST(FilterDataFields, NewFiltersCountFromZero)
{
    FilterData alFilter;
    EXPECT_EQ(alFilter.FilterMode, F_All);
    EXPECT_EQ(alFilter.LastN, 0u);
    EXPECT_EQ(alFilter.FromNr, 0u);
    EXPECT_EQ(alFilter.ToNr, 0u);
    EXPECT_EQ(alFilter.PlusMinus, 0u);
}

// The description counts only the filter's own members. Its order differs from the text record:
// mode, the three dates, the two times, then the four counts. Indexes run from 0 to 9, and both
// neighbours are refused.
TEST(FilterDataFields, DescribesItsTenMembersWithoutTheBase)
{
    FilterData alFilter;
    EXPECT_EQ(alFilter.GetNrOfMemberVars(), 10);
    const int cgKinds[10] = {9, 10, 10, 10, 11, 11, 6, 6, 6, 6};
    const void* const cgMembers[10] = {&alFilter.FilterMode, &alFilter.FilterDate, &alFilter.FromDate,
                                       &alFilter.ToDate,     &alFilter.FromTime,   &alFilter.ToTime,
                                       &alFilter.LastN,      &alFilter.FromNr,     &alFilter.ToNr,
                                       &alFilter.PlusMinus};
    for (int i = 0; i < 10; ++i)
    {
        MemberVarSTRUCT alMember;
        ASSERT_TRUE(alFilter.GetStructure(i, alMember)) << i;
        EXPECT_EQ(alMember.amKind, cgKinds[i]) << i;
        // The offset counts bytes from the start of the FilterData object, so adding it must land
        // exactly on the member.
        EXPECT_EQ(reinterpret_cast<const char*>(&alFilter) + alMember.amOffset, cgMembers[i]) << i;
        if (i == 0)
        {
            EXPECT_EQ(alMember.amValue, 4);
        }
    }
    MemberVarSTRUCT alMember;
    EXPECT_FALSE(alFilter.GetStructure(10, alMember));
    EXPECT_FALSE(alFilter.GetStructure(-1, alMember));
}

// A newly constructed copy has database ID 0, while a target of assignment keeps its own 3. In
// neither case does the source's 8 pass over.
TEST(FilterDataFields, CopiesTakeTheFieldsButNoDatabaseIdentity)
{
    FilterData alSource = DateRangeFilter();
    alSource.SetDbId("FilterData", 8);
    FilterData alCopy(alSource);
    ExpectSameFilter(alCopy, alSource);
    EXPECT_EQ(alCopy.GetDbId("FilterData"), 0);

    FilterData alTarget;
    alTarget.SetDbId("FilterData", 3);
    alTarget = alSource;
    ExpectSameFilter(alTarget, alSource);
    EXPECT_EQ(alTarget.GetDbId("FilterData"), 3);

    FilterData alCopied;
    alSource.CopyThisTo(alCopied);
    ExpectSameFilter(alCopied, alSource);
    EXPECT_EQ(alCopied.GetDbId("FilterData"), 0);
}
