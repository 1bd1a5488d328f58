/*
 * Gives table names small process-wide numbers and turns the numbers back into names. Number looks
 * through a short per-thread list first and takes the registry's mutex only on a miss; Name reads
 * an atomic pointer without locking. Names are never removed, so a number or a returned reference
 * stays good for the life of the process.
 */
#include "platform/objdb/TableNames.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace
{
struct Registry
{
    std::mutex amMutex;
    std::unordered_map<std::string, uint8_t> amNumbers;
    // Written once each, under the mutex; read without it.
    std::array<std::atomic<const std::string*>, 256> amNames{};
};

// Never destroyed: objects may outlive any static destructor.
Registry& TheRegistry()
{
    static Registry* const cgRegistry = new Registry;
    return *cgRegistry;
}
} // namespace

uint8_t TableNames::Number(const std::string& rxName)
{
    // The tables a thread asked for last: an object has ids in one or two.
    thread_local std::array<uint8_t, 4> tlRecent{};
    // 0 marks an unused slot and must be skipped, since Name(0) is the empty text and would match
    // an empty rxName.
    for (uint8_t alRecent : tlRecent)
        if (alRecent != 0 && Name(alRecent) == rxName)
            return alRecent;
    Registry& rlRegistry = TheRegistry();
    uint8_t alNumber = 0;
    {
        std::lock_guard<std::mutex> alLock(rlRegistry.amMutex);
        auto alFound = rlRegistry.amNumbers.find(rxName);
        if (alFound != rlRegistry.amNumbers.end())
            alNumber = alFound->second;
        else
        {
            // Numbers start at 1: the first name gets 1, the 255th gets 255, and the next would be
            // 256, which no longer fits uint8_t, so it throws before anything is added.
            const std::size_t alNext = rlRegistry.amNumbers.size() + 1;
            if (alNext >= rlRegistry.amNames.size())
                throw std::length_error("Too many table names");
            alNumber = uint8_t(alNext);
            auto alAdded = rlRegistry.amNumbers.emplace(rxName, alNumber).first;
            // Pointers to the map's keys survive rehashing. The release store pairs with the
            // acquire load in Name, so a reader that sees the pointer also sees the finished
            // string.
            rlRegistry.amNames[alNumber].store(&alAdded->first, std::memory_order_release);
        }
    }
    // Shifts the list back by one, {1,2,3,4} to {4,1,2,3}; the oldest entry, now in front, is then
    // overwritten.
    std::rotate(tlRecent.rbegin(), tlRecent.rbegin() + 1, tlRecent.rend());
    tlRecent[0] = alNumber;
    return alNumber;
}

const std::string& TableNames::Name(uint8_t axNumber)
{
    static const std::string cgNone;
    const std::string* plName = TheRegistry().amNames[axNumber].load(std::memory_order_acquire);
    return plName ? *plName : cgNone;
}
