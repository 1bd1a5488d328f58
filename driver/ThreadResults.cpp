/*
 * Keeps each thread's latest texts and date values in memory that outlasts the call, so the
 * returned pointers stay usable. Both functions write into the block that Registry::Mine finds
 * through a pthread key, or makes on a thread's first call. The set amBlocks owns the blocks until
 * their thread ends or the registry is destroyed.
 */
#include "driver/ThreadResults.h"

#include <map>
#include <mutex>
#include <pthread.h>
#include <set>

namespace KivexGuards
{
namespace
{
struct ThreadBlock
{
    // Adding a slot does not move a map's other entries, so earlier pointers stay good.
    std::map<const void*, std::string> amTexts;
    std::array<int, 6> amDateTime{};
};

// Every thread's block. At namespace scope, so that it is made at load and
// outlives the exit handler that waits for the exports still running.
class Registry
{
public:
    Registry() { amKeyMade = ::pthread_key_create(&amKey, &Registry::ThreadEnded) == 0; }
    ~Registry()
    {
        // With the key gone first, threads ending later no longer call ThreadEnded.
        if (amKeyMade)
            ::pthread_key_delete(amKey);
        std::lock_guard alLock(amMutex);
        for (ThreadBlock* plBlock : amBlocks)
            delete plBlock;
        amBlocks.clear();
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    ThreadBlock& Mine();

private:
    static void ThreadEnded(void* pxBlock);

    pthread_key_t amKey{};
    bool amKeyMade = false;
    std::mutex amMutex;
    std::set<ThreadBlock*> amBlocks;
    // A thread whose key could not be made shares this one.
    ThreadBlock amShared;
};

Registry agRegistry;

ThreadBlock& Registry::Mine()
{
    if (!amKeyMade)
        return amShared;
    if (void* plBlock = ::pthread_getspecific(amKey))
        return *static_cast<ThreadBlock*>(plBlock);
    auto* plBlock = new ThreadBlock;
    {
        std::lock_guard alLock(amMutex);
        amBlocks.insert(plBlock);
    }
    if (::pthread_setspecific(amKey, plBlock) != 0)
    {
        std::lock_guard alLock(amMutex);
        // Without the key's value the block could not be found again.
        amBlocks.erase(plBlock);
        delete plBlock;
        return amShared;
    }
    return *plBlock;
}

void Registry::ThreadEnded(void* pxBlock)
{
    auto* plBlock = static_cast<ThreadBlock*>(pxBlock);
    std::lock_guard alLock(agRegistry.amMutex);
    // Deletes only what was still in the set, so no block is freed twice.
    if (agRegistry.amBlocks.erase(plBlock))
        delete plBlock;
}
} // namespace

const char* KeepThreadText(const void* pxSlot, std::string axText)
{
    std::string& rlText = agRegistry.Mine().amTexts[pxSlot];
    rlText = std::move(axText);
    return rlText.c_str();
}

int* KeepThreadDateTime(const std::array<int, 6>& rxValues)
{
    std::array<int, 6>& rlValues = agRegistry.Mine().amDateTime;
    rlValues = rxValues;
    return rlValues.data();
}
} // namespace KivexGuards
