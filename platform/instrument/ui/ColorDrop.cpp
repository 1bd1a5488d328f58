/*
 * Looks through the DragServer's items for the first one whose data ColorDrag can read, then lets
 * FilterFits decide on that value alone: if it is refused, the drop ends with false and later
 * items are not tried.
 */
#include "platform/instrument/ui/ColorDrop.h"

#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrag.h"

bool ColorDrop::Drop(const DropEvent&)
{
    const uint32_t alFormat = ColorDrag::GetFormat();
    for (uint16_t alItem = 0; alItem < DragServer::GetItemCount(); ++alItem)
    {
        TPtMesswert alValue;
        if (!DragServer::HasFormat(alItem, alFormat) || !ColorDrag::FromData(DragServer::PasteData(alItem, alFormat), alValue))
            continue;
        if (!FilterFits(alValue))
            return false;
        amValue = alValue;
        return true;
    }
    return false;
}

bool ColorDrop::FilterFits(const TPtMesswert& rxValue) const
{
    const ValueFilterType alDropped = rxValue.GetPhysicalFilter();
    if (amFilter == ValueFilterTypeDummy || alDropped == amFilter)
        return true;
    // Without a warning object there is nobody to ask, so a mismatch counts as a refusal.
    if (!pmWarning)
        return false;
    return pmWarning->QueryWrongFilter(ActualFilterClass(alDropped), ActualFilterClass(amFilter));
}
