// The list of physical filters: what it offers, its selection by filter and
// its answer without one.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/colour/PhysicalConditions.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/ui/PhysicalFilterListBox.h"

namespace
{
using PhysicalFilterListBoxTest = UiTest;
} // namespace

TEST_F(PhysicalFilterListBoxTest, SelectsByFilterAndAnswersTheDummyWithoutOne)
{
    WorkWindow alHost(nullptr);
    PhysicalFilterListBox alList(&alHost);
    EXPECT_TRUE(alList.IsDropDown());
    int alSelects = 0;
    // Counts the handler's calls, to tell a silent selection from one that reports itself.
    alList.SetSelectHdl(Link([&alSelects](void*) { return long(++alSelects); }));
    alList.SetAllFiltersAvailable();
    // Both ends of the filter range belong to the list, hence the + 1.
    ASSERT_EQ(alList.GetEntryCount(), ND0Filter - NoFilter + 1) << "every filter but hand input";
    EXPECT_EQ(alList.GetEntry(1).ToStdString(), ActualFilterClass(PolFilter).GetShownName().ToStdString());
    EXPECT_EQ(alList.GetSelectedFilter(), ValueFilterTypeDummy) << "nothing selected yet";

    // The second argument decides whether the select handler runs: false leaves the count at 0,
    // true below raises it to 1.
    alList.SetSelectedFilter(D8tFilter, false);
    EXPECT_EQ(alList.GetSelectedFilter(), D8tFilter);
    EXPECT_EQ(alSelects, 0);
    alList.SetSelectedFilter(NoFilter, true);
    EXPECT_EQ(alList.GetSelectedFilter(), NoFilter) << "NoFilter is a filter, not the dummy";
    EXPECT_EQ(alSelects, 1);

    // HandIn is the one filter left out of the offer. Selecting it drops NoFilter, which was
    // selected until now, instead of keeping it.
    alList.SetSelectedFilter(HandIn, false);
    EXPECT_EQ(alList.GetSelectedFilter(), ValueFilterTypeDummy) << "a filter not offered clears the selection";

    alList.SetSelectedFilter(UVCutFilter, false);
    alList.SetAvailableFilters({PolFilter, UVCutFilter});
    EXPECT_EQ(alList.GetSelectedFilter(), UVCutFilter) << "a new offer keeps the selection it holds";
    // UVCutFilter is selected but no longer offered, so the list falls back to the dummy and does
    // not move on to PolFilter.
    alList.SetAvailableFilters({PolFilter});
    EXPECT_EQ(alList.GetSelectedFilter(), ValueFilterTypeDummy);
}
