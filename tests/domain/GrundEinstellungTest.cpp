/*
 * Checks the basic settings without a configuration: the values a new object starts with, its
 * member description and copying through CopyThisTo. The settings are reached through
 * GetEinstellung, which gives access to the object held inside, so changes made through it take
 * effect directly.
 */
#include "domain/GrundEinstellung.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GrundEinstellung, StartsWithTheProgramDefaults)
{
    GrundEinstellung alBasic;
    const Einstellung& rlSettings = alBasic.GetEinstellung();
    const std::vector<int> cgDefaults = {0, 1, 3, 4, 5, 7, 8, 11, 16, 17, 18, 25, 26, 27, 31, 39};
    // Must hold before the loop, which reads as many positions as the expected list has.
    ASSERT_EQ(rlSettings.GetNrOfOpenDisplays(), int(cgDefaults.size()));
    for (std::size_t i = 0; i < cgDefaults.size(); ++i)
        EXPECT_EQ(rlSettings.GetOpenDisplay(int(i)), cgDefaults[i]);
    EXPECT_EQ(rlSettings.GetCheckFactor(), 1.5f);
    const FilterData& rlFilter = rlSettings.GetFilterData();
    EXPECT_EQ(rlFilter.FilterMode, F_All);
    EXPECT_EQ(rlFilter.LastN, 100u);
    EXPECT_EQ(rlFilter.FromNr, 1u);
    EXPECT_EQ(rlFilter.ToNr, 1000u);
    EXPECT_EQ(rlFilter.PlusMinus, 5u);
    EXPECT_EQ(rlFilter.FilterDate, PtDate());
}

TEST(GrundEinstellung, DescribesItsSettingsAfterTheBase)
{
    GrundEinstellung alBasic;
    // Asks the base for its member count instead of fixing a number. The settings follow directly
    // at that index, and the next index is already past the end.
    const short alBase = objectId().GetNrOfMemberVars();
    EXPECT_EQ(alBasic.GetNrOfMemberVars(), alBase + 1);
    MemberVarSTRUCT alMember;
    ASSERT_TRUE(alBasic.GetStructure(alBase, alMember));
    EXPECT_EQ(alMember.amKind, 15);
    EXPECT_EQ(alMember.amValue, 103);
    EXPECT_EQ(reinterpret_cast<const char*>(&alBasic) + alMember.amOffset,
              reinterpret_cast<const char*>(&alBasic.GetEinstellung()));
    EXPECT_FALSE(alBasic.GetStructure(alBase + 1, alMember));
}

TEST(GrundEinstellung, CopyThisToCopiesTheSettings)
{
    GrundEinstellung alSource;
    alSource.GetEinstellung().ClearOpenDisplays();
    alSource.GetEinstellung().AddOpenDisplay(19);
    alSource.GetEinstellung().SetCheckFactor(0.75f);
    alSource.GetEinstellung().GetFilterData().LastN = 12;

    // The target starts with the sixteen default displays, so a count of 1 shows that the list was
    // replaced and not extended.
    GrundEinstellung alTarget;
    alSource.CopyThisTo(alTarget);
    EXPECT_EQ(alTarget.GetEinstellung().GetNrOfOpenDisplays(), 1);
    EXPECT_EQ(alTarget.GetEinstellung().GetOpenDisplay(0), 19);
    EXPECT_EQ(alTarget.GetEinstellung().GetCheckFactor(), 0.75f);
    EXPECT_EQ(alTarget.GetEinstellung().GetFilterData().LastN, 12u);
}
