// The tab bar's menu limit, visible count, scrolling and caption search.

#include "ui/tabs/TabRules.h"

#include <gtest/gtest.h>

namespace
{
using TabEntry = TabControlModel::TabEntry;

TEST(TabRulesTest, MenuLimitReadsTheSettingAsAnUnsigned16BitNumber)
{
    // Text that is no number gives 0, which stands for an unlimited menu. Values out of range wrap
    // at 65536: -1 becomes 65535, and 65536 becomes 0 and so also means no limit.
    const struct
    {
        const char* pmText;
        uint16_t amLimit;
    } clCases[] = {{"0", 0}, {"", 0}, {"two", 0}, {"2", 2}, {"-1", 65535}, {"65536", 0}};
    for (const auto& rlCase : clCases)
        EXPECT_EQ(TabRules::ParseMaxTabMenuItems(String(rlCase.pmText)), rlCase.amLimit) << rlCase.pmText;
}

TEST(TabRulesTest, OnlyTheFirstTabsOfALimitedMenuGetAMenuItem)
{
    // 3 marks a tab that also gets a menu item, 1 a tab on the bar alone. With limit 2 the indices
    // 0 and 1 give 3, the indices 2 to 4 give 1.
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(TabRules::TabFlags(i, 0), 3);
        EXPECT_EQ(TabRules::TabFlags(i, 2), i < 2 ? 3 : 1);
        EXPECT_EQ(TabRules::TabFlags(i, 65535), 3);
    }
}

TEST(TabRulesTest, VisibleCountLeavesRoomForTheNavigationBar)
{
    // 1000 - 76 - 8 leaves 916 pixels, room for 4 whole tabs of 195.
    EXPECT_EQ(TabRules::VisibleCount(1000, 76), 4);
    // 999 - 602 - 8 leaves 389 pixels, one short of two tabs, so only one counts.
    EXPECT_EQ(TabRules::VisibleCount(1000 - 1, 1000 - 8 - 195 * 2), 1);
}

TEST(TabRulesTest, SelectingScrollsTheTabIntoView)
{
    // A tab right of the view becomes the last one shown: index 7 with 4 visible starts at 7 - 4 +
    // 1 = 4.
    const struct
    {
        uint32_t amFirst;
        int32_t amVisible;
        uint32_t amCount;
        int32_t amIndex;
        uint32_t amExpected;
    } clCases[] = {
        {3, 4, 10, 3, 2},  // leftmost in view: its left neighbour comes in
        {5, 4, 10, 0, 0},  // the first tab: back to the start
        {5, 4, 10, -1, 0}, // no tab: back to the start
        {0, 4, 10, 2, 0},  // in view: unchanged
        {0, 4, 10, 7, 4},  // right of view: becomes the last in view
        {0, 0, 10, 7, 0},  // nothing fits: no scrolling right
    };
    for (const auto& rlCase : clCases)
        EXPECT_EQ(TabRules::ScrollToSelected({rlCase.amFirst, rlCase.amVisible, rlCase.amCount}, rlCase.amIndex),
                  rlCase.amExpected)
            << rlCase.amFirst << " " << rlCase.amIndex;
}

TEST(TabRulesTest, WideningScrollsBackToUseTheFreeSpace)
{
    // The last useful start is 10 - 4 = 6: 6 stays, 8 moves back to it, and when more fits than
    // there are tabs the start is 0.
    EXPECT_EQ(TabRules::ScrollToFill({6, 4, 10}), 6u);
    EXPECT_EQ(TabRules::ScrollToFill({8, 4, 10}), 6u);
    EXPECT_EQ(TabRules::ScrollToFill({3, 12, 10}), 0u);
}

TEST(TabRulesTest, SearchIgnoresCaseAlsoBeyondAscii)
{
    // The second caption begins with a capital A umlaut in UTF-8; the query further down uses the
    // small one.
    const TabControlModel::TabEntries alEntries = {TabEntry(0, Bitmap(), "Lab trend"),
                                                   TabEntry(1, Bitmap(), "\xC3\x84nderung"),
                                                   TabEntry(2, Bitmap(), "Table")};
    const auto lIds = [&](const char* pxQuery) {
        std::vector<int32_t> alIds;
        for (const auto& rlHit : TabRules::Search(alEntries, String(pxQuery)))
            alIds.push_back(rlHit.GetId());
        return alIds;
    };
    EXPECT_EQ(lIds("LAB"), (std::vector<int32_t>{0}));
    EXPECT_EQ(lIds("\xC3\xA4"), (std::vector<int32_t>{1}));
    // A hit may lie anywhere in the caption, and the hits keep the order of the entries.
    EXPECT_EQ(lIds("ab"), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(lIds(""), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(lIds("xyz").empty());
}
} // namespace
