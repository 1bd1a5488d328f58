// The basic settings read from and written to the user configuration.

#include "domain/GrundEinstellung.h"
#include "tests/domain/OpenDisplayIds.h"

#include "domain/AppServices.h"
#include "platform/base/LogFile.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/util/TempDir.h"
#include "tests/support/CommaLocale.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The IDs expected whenever the configuration yields no display at all, in the order in which they
// are loaded.
const std::vector<int> cgDefaultDisplays = {0, 1, 3, 4, 5, 7, 8, 11, 16, 17, 18, 25, 26, 27, 31, 39};

// Gives each test its own directory with one INI file. A test may call UseSettings again to start
// over with another text; File() names the same file each time, so GroupLines reads what the last
// save left there.
class GrundEinstellungConfig : public ::testing::Test
{
protected:
    // Opens the user settings on an INI file with this text.
    void UseSettings(const std::string& rxIni)
    {
        // The text is written before the settings are opened, so they open on this content.
        TempDir::WriteFile(File(), rxIni);
        UserConfig::CreateUserConfig(File(), "test");
    }
    std::string File() const { return amDir / "user.ini"; }

    // The lines of one group, in file order.
    std::vector<std::string> GroupLines(const std::string& rxGroup) const { return TempDir::GroupLines(File(), rxGroup); }

    TempDir amDir;
};
} // namespace

TEST_F(GrundEinstellungConfig, EmptySettingsGiveTheDefaults)
{
    // With no keys at all, the values come from the defaults used while loading. Dates read as
    // year, month, day in one number and times as hour, minute, second: 133000 is 13:30:00.
    UseSettings("");
    GrundEinstellung alBasic;
    alBasic.LoadFromConfig();
    const Einstellung& rlSettings = alBasic.GetEinstellung();
    EXPECT_EQ(OpenDisplayIds(rlSettings), cgDefaultDisplays);
    // A missing check factor reads as 1.0, not the constructor's 1.5.
    EXPECT_FLOAT_EQ(rlSettings.GetCheckFactor(), 1.0f);
    const FilterData& rlFilter = rlSettings.GetFilterData();
    EXPECT_EQ(rlFilter.FilterMode, F_All);
    EXPECT_EQ(rlFilter.FilterDate, PtDate());
    EXPECT_EQ(rlFilter.FromDate.GetDate(), 19700306u);
    EXPECT_EQ(rlFilter.ToDate.GetDate(), 20350306u);
    EXPECT_EQ(rlFilter.FromTime.GetTime(), 133000u);
    EXPECT_EQ(rlFilter.ToTime.GetTime(), 120000u);
    EXPECT_EQ(rlFilter.LastN, 100u);
    EXPECT_EQ(rlFilter.FromNr, 1u);
    EXPECT_EQ(rlFilter.ToNr, 1000u);
    EXPECT_EQ(rlFilter.PlusMinus, 5u);
}

// Keys are read from 1 upwards until one is missing or holds -1. In the first case key 3 is
// missing, so 4=39 is never reached. When the list ends before its first ID, as with 1=-1, the
// defaults are used.
TEST_F(GrundEinstellungConfig, DisplayListEndsAtTheFirstGapOrMinusOne)
{
    struct Case
    {
        const char* pmIni;
        std::vector<int> amExpected;
    };
    const Case cgCases[] = {
        {"[Display]\n1=16\n2=11\n4=39\n", {16, 11}},
        {"[Display]\n1=-1\n2=11\n", cgDefaultDisplays},
        {"[Display]\n1=7\n2=-1\n3=5\n", {7}},
        // An id the program does not know is kept as it stands.
        {"[Display]\n1=99\n", {99}},
    };
    for (const Case& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmIni);
        UseSettings(rlCase.pmIni);
        GrundEinstellung alBasic;
        alBasic.LoadFromConfig();
        EXPECT_EQ(OpenDisplayIds(alBasic.GetEinstellung()), rlCase.amExpected);
    }
}

// Dates and times are checked as a whole, numbers are converted as far as they go. Month 13, "abc"
// and 24:60:00 keep the defaults, while 20240229 passes as a real leap day. "7x" gives 7, -3 wraps
// round to 4294967293, and an empty ToNr gives 0 rather than the default 1000.
TEST_F(GrundEinstellungConfig, ReadsTheStoredFilterAndTurnsJunkAsTheConversionsDo)
{
    UseSettings("[Settings]\nCheckFaktor=2.25\n[Filter]\nModus=5\nDate=20240229\nFromDate=20251340\n"
                "ToDate=abc\nFromTime=235959\nToTime=246000\nLastN=7x\nFromNr=-3\nToNr=\nPlusMinus=12\n");
    GrundEinstellung alBasic;
    alBasic.LoadFromConfig();
    EXPECT_FLOAT_EQ(alBasic.GetEinstellung().GetCheckFactor(), 2.25f);
    const FilterData& rlFilter = alBasic.GetEinstellung().GetFilterData();
    EXPECT_EQ(rlFilter.FilterMode, F_Date);
    EXPECT_EQ(rlFilter.FilterDate.GetDate(), 20240229u);
    // An impossible date or time keeps the default.
    EXPECT_EQ(rlFilter.FromDate.GetDate(), 19700306u);
    EXPECT_EQ(rlFilter.ToDate.GetDate(), 20350306u);
    EXPECT_EQ(rlFilter.FromTime.GetTime(), 235959u);
    EXPECT_EQ(rlFilter.ToTime.GetTime(), 120000u);
    EXPECT_EQ(rlFilter.LastN, 7u);
    EXPECT_EQ(rlFilter.FromNr, uint32_t(-3));
    EXPECT_EQ(rlFilter.ToNr, 0u);
    EXPECT_EQ(rlFilter.PlusMinus, 12u);
}

// Saving removes the old keys 1 to 5, also those beyond the new length, since a leftover 4=4 would
// be read as part of the list. Other keys such as Zoom stay, and the new numbers follow them. The
// IDs are written in the order added, 16, 11, 39, without sorting.
TEST_F(GrundEinstellungConfig, SavingReplacesOnlyTheNumberedDisplayKeys)
{
    UseSettings("[Display]\n1=1\n2=2\nZoom=7.5\n3=3\n4=4\n5=5\n[Settings]\nSmallScreen=1\n");
    GrundEinstellung alBasic;
    Einstellung& rlSettings = alBasic.GetEinstellung();
    rlSettings.ClearOpenDisplays();
    for (short alID : {16, 11, 39})
        rlSettings.AddOpenDisplay(alID);
    rlSettings.SetCheckFactor(1.456f);
    alBasic.SaveToConfig();

    EXPECT_EQ(GroupLines("Display"), (std::vector<std::string>{"Zoom=7.5", "1=16", "2=11", "3=39"}));
    // The factor is saved with two decimals: 1.456 becomes 1.46.
    EXPECT_EQ(GroupLines("Settings"), (std::vector<std::string>{"SmallScreen=1", "CheckFaktor=1.46"}));
    const std::vector<std::string> alFilter = GroupLines("Filter");
    ASSERT_EQ(alFilter.size(), 10u);
    EXPECT_EQ(alFilter[0], "Modus=0");
    // Taken from the object rather than written out, because a new filter's dates depend on the
    // current day.
    EXPECT_EQ(alFilter[2], "FromDate=" + std::to_string(rlSettings.GetFilterData().FromDate.GetDate()));
    EXPECT_EQ(alFilter[9], "PlusMinus=5");
}

TEST_F(GrundEinstellungConfig, WhatIsSavedReadsBack)
{
    UseSettings("");
    GrundEinstellung alSaved;
    Einstellung& rlSettings = alSaved.GetEinstellung();
    rlSettings.ClearOpenDisplays();
    rlSettings.AddOpenDisplay(26);
    rlSettings.SetCheckFactor(2.675f);
    FilterData alFilter;
    alFilter.FilterMode = F_FromDateTimeToDateTime;
    alFilter.FromDate = PtDate(2001, 2, 3);
    alFilter.FromTime = PtTime(4, 5, 6);
    alFilter.LastN = 42;
    rlSettings.SetFilterData(alFilter);
    alSaved.SaveToConfig();

    GrundEinstellung alLoaded;
    alLoaded.LoadFromConfig();
    const Einstellung& rlLoaded = alLoaded.GetEinstellung();
    EXPECT_EQ(OpenDisplayIds(rlLoaded), std::vector<int>{26});
    // The float nearest to 2.675 is slightly smaller, about 2.67499995, and would print as 2.67
    // with plain two-place formatting. The saved value has to be 2.68 all the same, so a change to
    // the formatting shows here.
    EXPECT_FLOAT_EQ(rlLoaded.GetCheckFactor(), 2.68f);
    EXPECT_EQ(rlLoaded.GetFilterData().FilterMode, F_FromDateTimeToDateTime);
    EXPECT_EQ(rlLoaded.GetFilterData().FromDate, PtDate(2001, 2, 3));
    EXPECT_EQ(rlLoaded.GetFilterData().FromTime, PtTime(4, 5, 6));
    EXPECT_EQ(rlLoaded.GetFilterData().LastN, 42u);
}

TEST_F(GrundEinstellungConfig, UnsignedFilterValuesOfTheWholeRangeHoldOverTwoStarts)
{
    UseSettings("[Filter]\nLastN=4294967295\nFromNr=-3\nToNr=2147483648\nPlusMinus=3000000000\n");
    // The second round loads what the first one saved, as UseSettings is not called again.
    for (int alStart = 1; alStart <= 2; ++alStart)
    {
        SCOPED_TRACE(alStart);
        GrundEinstellung alBasic;
        alBasic.LoadFromConfig();
        const FilterData& rlFilter = alBasic.GetEinstellung().GetFilterData();
        EXPECT_EQ(rlFilter.LastN, 4294967295u);
        EXPECT_EQ(rlFilter.FromNr, 4294967293u);
        EXPECT_EQ(rlFilter.ToNr, 2147483648u);
        EXPECT_EQ(rlFilter.PlusMinus, 3000000000u);
        alBasic.SaveToConfig();
    }
    const std::vector<std::string> alFilter = GroupLines("Filter");
    // The loaded values alone would not show a signed save, since -3 also reads back as
    // 4294967293. Only the text in the file tells the two apart.
    EXPECT_NE(std::find(alFilter.begin(), alFilter.end(), "FromNr=4294967293"), alFilter.end());
}

// An empty list cannot be kept over a restart: saving it leaves no numbered key, and a missing key
// 1 means the defaults.
TEST_F(GrundEinstellungConfig, AnEmptyListSavedStartsWithTheDefaultsAgain)
{
    UseSettings("[Display]\n1=5\n");
    GrundEinstellung alSaved;
    alSaved.GetEinstellung().ClearOpenDisplays();
    alSaved.SaveToConfig();
    EXPECT_TRUE(GroupLines("Display").empty());
    GrundEinstellung alLoaded;
    alLoaded.LoadFromConfig();
    EXPECT_EQ(OpenDisplayIds(alLoaded.GetEinstellung()), cgDefaultDisplays);
}

// The lambda runs once per locale and returns the file's text plus a mark telling whether the
// factor was read back. Comparing the pair thus covers writing and reading together.
TEST_F(GrundEinstellungConfig, TheSettingsFileHasTheSameBytesUnderACommaLocale)
{
    const auto alFiles = WrittenUnderCAndComma([&] {
        UseSettings("");
        GrundEinstellung alBasic;
        alBasic.GetEinstellung().SetCheckFactor(1.5f);
        // Every date and time fixed: their defaults are now.
        FilterData alFilter;
        alFilter.FilterDate = alFilter.FromDate = alFilter.ToDate = PtDate(2026, 12, 16);
        alFilter.FromTime = alFilter.ToTime = PtTime(8, 0, 0);
        alBasic.GetEinstellung().SetFilterData(alFilter);
        alBasic.SaveToConfig();
        GrundEinstellung alLoaded;
        alLoaded.LoadFromConfig();
        return TempDir::ReadFile(File()) + (alLoaded.GetEinstellung().GetCheckFactor() == 1.5f ? "read back" : "lost");
    });
    EXPECT_EQ(alFiles.first, alFiles.second);
    EXPECT_EQ(GroupLines("Settings"), std::vector<std::string>{"CheckFaktor=1.50"});
    // Equal results are not enough, since both runs could end in "lost".
    EXPECT_TRUE(alFiles.first.ends_with("read back"));
}

// Conversion stops at the first character that does not fit, so "1,50" gives 1.0 and "abc" gives
// 0. The value is used in either case; the log line with the original text is what marks it as
// doubtful.
TEST_F(GrundEinstellungConfig, AFactorThatIsNoNumberIsReadAsItsLeadingNumberAndLogged)
{
    const struct
    {
        const char* amText;
        float amFactor;
        bool amLogged;
    } alCases[] = {{"1.50", 1.5f, false}, {"1,50", 1.0f, true}, {"0.8x", 0.8f, true}, {"abc", 0.0f, true}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amText);
        UseSettings(std::string("[Settings]\nCheckFaktor=") + rlCase.amText + "\n");
        // Clears the lines of the previous case, so a match can only come from this load.
        LogFile::Instance().ClearRecent();
        GrundEinstellung alBasic;
        alBasic.LoadFromConfig();
        EXPECT_FLOAT_EQ(alBasic.GetEinstellung().GetCheckFactor(), rlCase.amFactor);
        const std::vector<std::string> alLines = LogFile::Instance().RecentLines();
        const bool alLogged = std::any_of(alLines.begin(), alLines.end(), [&](const std::string& rxLine) {
            return rxLine.find("Settings/CheckFaktor \"" + std::string(rlCase.amText) + "\" is no number") !=
                   std::string::npos;
        });
        EXPECT_EQ(alLogged, rlCase.amLogged);
    }
}

// The limits 0.5 and 2.00 themselves are accepted. Outside them a new job gets 1.0 and a log line,
// while the basic settings keep the loaded value: 2.01 stays 2.01 there.
TEST_F(GrundEinstellungConfig, ANewJobTakesTheCheckFactorOnlyWithinWhatReadersTake)
{
    // Serves the basic settings that NewJobEinstellung works from. The pointer leads to a member,
    // so it is valid only as long as this object lives.
    struct Basics : AppServices
    {
        GrundEinstellung* GetGrundEinstellung() override { return &amBasics; }
        GrundEinstellung amBasics;
    };
    struct Case
    {
        const char* pmText;
        float amLoaded;
        float amNewJob;
    };
    const Case clCases[] = {{"0.5", 0.5f, 0.5f}, {"2.00", 2.0f, 2.0f},     {"0.49", 0.49f, 1.0f},
                            {"2.01", 2.01f, 1.0f}, {"-7", -7.0f, 1.0f}, {"no number", 0.0f, 1.0f}};
    auto plServices = boost::make_shared<Basics>();
    AppServices::Install(plServices);
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmText);
        UseSettings(std::string("[Settings]\nCheckFaktor=") + rlCase.pmText + "\n");
        plServices->amBasics.LoadFromConfig();
        EXPECT_FLOAT_EQ(plServices->amBasics.GetEinstellung().GetCheckFactor(), rlCase.amLoaded) << "loaded as it is";
        // Drops what loading has logged, so the search below sees only what NewJobEinstellung
        // writes.
        LogFile::Instance().ClearRecent();
        EXPECT_FLOAT_EQ(NewJobEinstellung().GetCheckFactor(), rlCase.amNewJob);
        const std::vector<std::string> alLines = LogFile::Instance().RecentLines();
        const bool alLogged = std::any_of(alLines.begin(), alLines.end(), [](const std::string& rxLine) {
            return rxLine.find("the new job takes 1.0") != std::string::npos;
        });
        // A line is expected exactly when the factor was replaced, that is when the two expected
        // values of the case differ.
        EXPECT_EQ(alLogged, rlCase.amNewJob != rlCase.amLoaded);
        EXPECT_FLOAT_EQ(plServices->amBasics.GetEinstellung().GetCheckFactor(), rlCase.amLoaded) << "left as it is";
    }
    // Takes the services out again, so that later tests do not find this test's settings.
    AppServices::Install({});
}
