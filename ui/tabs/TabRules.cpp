/*
 * Computes the tab bar's numbers from plain values, without touching a window. The two scroll
 * functions return a new first visible tab and leave the state passed in unchanged.
 */
#include "ui/tabs/TabRules.h"

#include "platform/base/NumberText.h"

namespace TabRules
{
uint16_t ParseMaxTabMenuItems(const String& rxValue)
{
    return uint16_t(NumberText::ToInt(rxValue.ToStdString()).value_or(0));
}

int TabFlags(size_t axIndex, uint16_t axMaxMenuItems)
{
    // A limit of 0 means no limit. With a limit of 3, tabs 0 to 2 get 3 and tab 3 onwards gets 1.
    return axMaxMenuItems != 0 && axIndex >= axMaxMenuItems ? 1 : 3;
}

long VisibleCount(long axParentWidth, long axNavigationWidth)
{
    // Widths 1000 and 212 leave 780, room for 4 tabs; one pixel less gives 3.
    return (axParentWidth - axNavigationWidth - 8) / TabWidth;
}

uint32_t ScrollToSelected(const ScrollState& rxState, int32_t axIndex)
{
    const uint32_t alPos = axIndex < 0 ? 0 : uint32_t(axIndex);
    uint32_t alFirst = rxState.amFirstVisible;
    // Steps back until one tab shows left of the selected one: first 5 and position 3 give 2.
    // Position 0 ends at 0.
    if (alPos <= alFirst)
    {
        while (alFirst > 0)
        {
            --alFirst;
            if (alPos > alFirst)
                break;
        }
    }
    const auto lRightOfView = [&] { return alPos > alFirst + uint32_t(rxState.amVisibleCount) - 1; };
    if (lRightOfView())
        while (alFirst < rxState.amTabCount && lRightOfView())
            ++alFirst;
    return alFirst;
}

uint32_t ScrollToFill(const ScrollState& rxState)
{
    uint32_t alFirst = rxState.amFirstVisible;
    const uint32_t alVisible = uint32_t(rxState.amVisibleCount);
    // With 10 tabs, 4 visible and first 8, it stops at 6.
    while (rxState.amTabCount - alFirst < alVisible && alFirst > 0)
        --alFirst;
    return alFirst;
}

TabControlModel::TabEntries Search(const TabControlModel::TabEntries& rxEntries, const String& rxQuery)
{
    String alQuery(rxQuery);
    alQuery.ToLower();
    TabControlModel::TabEntries alHits;
    for (const auto& rlEntry : rxEntries)
    {
        String alCaption(rlEntry.GetText());
        if (alQuery.IsEmpty() || alCaption.ToLower().Search(alQuery) != String::NOTFOUND)
            alHits.push_back(rlEntry);
    }
    return alHits;
}
} // namespace TabRules
