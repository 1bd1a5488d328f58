#pragma once
// Positions of identifiers in a list the caller keeps, by open addressing
// over one flat table: a look-up touches a slot or two and the identifier at
// the position found, so a document of many thousands of identifiers stays
// close in memory while it is read.

#include <cstdint>
#include <string_view>
#include <vector>

class CxfIdIndex
{
public:
    static constexpr std::size_t npos = std::size_t(-1);

    // The position of axId, npos when it is not indexed; keyOf(position)
    // answers the identifier at a position (something a string_view takes).
    template <class KeyOf>
    std::size_t Find(std::string_view axId, const KeyOf& rxKeyOf) const
    {
        if (amSlots.empty())
            return npos;
        const std::uint32_t alHash = HashOf(axId);
        for (std::size_t s = alHash & Mask();; s = (s + 1) & Mask())
        {
            const Slot& rlSlot = amSlots[s];
            if (rlSlot.amPosition == 0)
                return npos;
            if (rlSlot.amHash == alHash && std::string_view(rxKeyOf(rlSlot.amPosition - 1)) == axId)
                return rlSlot.amPosition - 1;
        }
    }

    // Indexes axPosition under axId, which the caller has found missing.
    void Insert(std::size_t axPosition, std::string_view axId);
    // Room for axCount identifiers without growing the table.
    void Reserve(std::size_t axCount);
    void Clear();
    std::size_t Size() const { return amCount; }

private:
    // amPosition 0 marks a free slot, else it is the position plus one.
    struct Slot
    {
        std::uint32_t amPosition = 0;
        std::uint32_t amHash = 0;
    };

    static std::uint32_t HashOf(std::string_view axId);
    std::size_t Mask() const { return amSlots.size() - 1; }
    void Place(Slot axSlot);
    void Grow(std::size_t axSlots);

    std::vector<Slot> amSlots;
    std::size_t amCount = 0;
};
