#pragma once
// One shared, immutable copy of each distinct value, kept for the life of
// the process: objects holding equal values (by Equal, which must tell
// apart all that a holder may see) hold the same pointer. For
// values of which a process sees few (conditions, instruments, owners), so
// that thousands of objects do not each carry a copy.

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_set>

template <typename T, typename Hash, typename Equal = std::equal_to<T>> class Interned
{
public:
    static const T* Of(const T& rxValue)
    {
        // The values a thread asked for last: loads ask for the same few again and again.
        thread_local std::array<const T*, 4> tlRecent{};
        thread_local std::size_t tlNext = 0;
        for (const T* plRecent : tlRecent)
            if (plRecent && Equal()(*plRecent, rxValue))
                return plRecent;
        const T* plShared = Find(rxValue);
        tlRecent[tlNext] = plShared;
        tlNext = (tlNext + 1) % tlRecent.size();
        return plShared;
    }

private:
    static const T* Find(const T& rxValue)
    {
        // Never destroyed: objects may outlive any static destructor.
        static auto* const cgMutex = new std::mutex;
        static auto* const cgValues = new std::unordered_set<T, Hash, Equal>;
        std::lock_guard<std::mutex> alLock(*cgMutex);
        // Elements of an unordered set never move.
        return &*cgValues->insert(rxValue).first;
    }
};
