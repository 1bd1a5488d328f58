/*
 * Fills the list from the illuminant repository and translates between entries and illuminants.
 * The names are read once, and the entries are inserted in the same order, so an entry's position
 * is also its index in amNames.
 */
#include "platform/instrument/ui/IlluminantListBox.h"

#include "platform/colour/IlluminantRepository.h"

#include <algorithm>

using pellucor::cmetry::IIlluminant;
using pellucor::cmetry::IlluminantRepository;

IlluminantListBox::IlluminantListBox(Window* pxParent, WinBits axStyle)
    : ListBox(pxParent, axStyle), amNames(IlluminantRepository::GetNames())
{
    for (const std::string& rlName : amNames)
        InsertEntry(String(IlluminantRepository::Get(rlName)->GetDisplayString()));
}

void IlluminantListBox::SetSelection(const boost::shared_ptr<IIlluminant>& rxIlluminant)
{
    if (!rxIlluminant)
        return;
    // The comparison uses the repository name, not the display text, which serves the user alone.
    const auto alAt = std::find(amNames.begin(), amNames.end(), rxIlluminant->GetName());
    if (alAt != amNames.end())
        SelectEntryPos(uint16_t(alAt - amNames.begin()));
}

boost::shared_ptr<IIlluminant> IlluminantListBox::GetSelection() const
{
    if (GetSelectEntryCount() == 0)
        return {};
    // The position is checked against amNames before it is used as an index.
    const uint16_t alPos = GetSelectEntryPos();
    return alPos < amNames.size() ? IlluminantRepository::Get(amNames[alPos]) : boost::shared_ptr<IIlluminant>();
}
