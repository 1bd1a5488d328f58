/*
 * Stores only positions and hashes; the identifiers stay with the caller, whose function supplies
 * them when Find compares. Insert and Reserve grow the table before it gets too full, which leaves
 * the free slots that end every probe.
 */
#include "platform/cxf/CxfIdIndex.h"

#include <functional>
#include <stdexcept>

namespace
{
// Slots kept at most three quarters full.
std::size_t SlotsFor(std::size_t axCount)
{
    // Stays a power of two, as Mask needs: 12 identifiers fit 16 slots, 13 take 32.
    std::size_t alSlots = 16;
    while (alSlots / 4 * 3 < axCount)
        alSlots *= 2;
    return alSlots;
}
} // namespace

std::uint32_t CxfIdIndex::HashOf(std::string_view axId)
{
    const std::size_t alHash = std::hash<std::string_view>()(axId);
    return std::uint32_t(alHash ^ (alHash >> 32));
}

void CxfIdIndex::Insert(std::size_t axPosition, std::string_view axId)
{
    // The position plus one must fit 32 bits without wrapping to 0, the mark of a free slot.
    if (axPosition >= UINT32_MAX)
        throw std::length_error("CxfIdIndex: too many identifiers");
    if (SlotsFor(amCount + 1) > amSlots.size())
        Grow(SlotsFor(amCount + 1));
    Place(Slot{std::uint32_t(axPosition + 1), HashOf(axId)});
    ++amCount;
}

void CxfIdIndex::Reserve(std::size_t axCount)
{
    if (SlotsFor(axCount) > amSlots.size())
        Grow(SlotsFor(axCount));
}

void CxfIdIndex::Clear()
{
    amSlots.clear();
    amCount = 0;
}

void CxfIdIndex::Place(Slot axSlot)
{
    std::size_t s = axSlot.amHash & Mask();
    while (amSlots[s].amPosition != 0)
        s = (s + 1) & Mask();
    amSlots[s] = axSlot;
}

void CxfIdIndex::Grow(std::size_t axSlots)
{
    std::vector<Slot> alOld(axSlots);
    alOld.swap(amSlots);
    // Slots depend on the table's size, so each entry is placed anew by its kept hash.
    for (const Slot& rlSlot : alOld)
        if (rlSlot.amPosition != 0)
            Place(rlSlot);
}
