#pragma once
// The tab bar's rules that need no window: how many tabs the menu lists,
// how many fit, where the row scrolls to, and the caption search.

#include "ui/tabs/TabControlModel.h"

#include "platform/base/String.h"

#include <cstdint>
#include <vector>

namespace TabRules
{
constexpr long TabWidth = 195;

// "AdvancedSettings"/"MaxTabMenuItems" as an unsigned 16-bit number: a text
// holding no number reads 0, "-1" reads 65535.
uint16_t ParseMaxTabMenuItems(const String& rxValue);
// Flags of AddTab for the tab at axIndex: 1 the button only, 3 button and menu item.
int TabFlags(size_t axIndex, uint16_t axMaxMenuItems);

// The tabs that fit whole left of the navigation bar.
long VisibleCount(long axParentWidth, long axNavigationWidth);

struct ScrollState
{
    uint32_t amFirstVisible = 0;
    int32_t amVisibleCount = 0;
    uint32_t amTabCount = 0;
};
// First visible after selecting the tab at axIndex (-1 counts as 0).
uint32_t ScrollToSelected(const ScrollState& rxState, int32_t axIndex);
// First visible after a layout: free space on the right is used.
uint32_t ScrollToFill(const ScrollState& rxState);

// The entries whose caption holds the query, case ignored (an empty query
// finds every entry).
TabControlModel::TabEntries Search(const TabControlModel::TabEntries& rxEntries, const String& rxQuery);
} // namespace TabRules
