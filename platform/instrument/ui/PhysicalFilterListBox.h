#pragma once
// A drop-down list of physical filters, shown by their display names. Each
// entry stands for one filter type; without a selection the list answers
// ValueFilterTypeDummy.

#include "platform/base/StoredEnums.h"
#include "platform/gui/ListBox.h"

#include <vector>

class PhysicalFilterListBox : public ListBox
{
public:
    explicit PhysicalFilterListBox(Window* pxParent, WinBits axStyle = WB_DROPDOWN);
    ~PhysicalFilterListBox() override;

    // Offers every filter a value can be measured with, from NoFilter to ND0Filter.
    void SetAllFiltersAvailable();
    void SetAvailableFilters(const std::vector<ValueFilterType>& rxFilters);
    // Selects the filter's entry; a filter not offered clears the selection.
    // With axNotify the select handler runs as after a choice of the user.
    void SetSelectedFilter(ValueFilterType axFilter, bool axNotify);
    ValueFilterType GetSelectedFilter() const;
    const std::vector<ValueFilterType>& GetAvailableFilters() const { return amFilters; }

private:
    std::vector<ValueFilterType> amFilters;
};
