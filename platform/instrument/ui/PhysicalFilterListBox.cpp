/*
 * Keeps the offered filters in amFilters in the order of the list entries, so that positions and
 * filter types can be translated both ways. A new set of filters replaces entries and vector
 * together and tries to keep the selection.
 */
#include "platform/instrument/ui/PhysicalFilterListBox.h"

#include "platform/colour/PhysicalConditions.h"

#include <algorithm>

PhysicalFilterListBox::PhysicalFilterListBox(Window* pxParent, WinBits axStyle) : ListBox(pxParent, axStyle) {}

PhysicalFilterListBox::~PhysicalFilterListBox() = default;

void PhysicalFilterListBox::SetAllFiltersAvailable()
{
    std::vector<ValueFilterType> alFilters;
    // Counts through the numeric values of the enum, so each number from NoFilter to ND0Filter
    // becomes an entry.
    for (int32_t alKind = NoFilter; alKind <= ND0Filter; ++alKind)
        alFilters.push_back(ValueFilterType(alKind));
    SetAvailableFilters(alFilters);
}

void PhysicalFilterListBox::SetAvailableFilters(const std::vector<ValueFilterType>& rxFilters)
{
    // Read before Clear and before amFilters changes, since the selected position has a meaning
    // only with the old filters.
    const ValueFilterType alSelected = GetSelectedFilter();
    Clear();
    amFilters = rxFilters;
    for (ValueFilterType alFilter : amFilters)
        InsertEntry(ActualFilterClass(alFilter).GetShownName());
    // Passing false keeps the select handler from running, as the user has chosen nothing.
    SetSelectedFilter(alSelected, false);
}

void PhysicalFilterListBox::SetSelectedFilter(ValueFilterType axFilter, bool axNotify)
{
    const auto alFound = std::find(amFilters.begin(), amFilters.end(), axFilter);
    if (alFound == amFilters.end())
        SetNoSelection();
    else
        SelectEntryPos(uint16_t(alFound - amFilters.begin()));
    if (axNotify)
        Select();
}

ValueFilterType PhysicalFilterListBox::GetSelectedFilter() const
{
    const uint16_t alPos = GetSelectEntryPos();
    return alPos < amFilters.size() ? amFilters[alPos] : ValueFilterTypeDummy;
}
