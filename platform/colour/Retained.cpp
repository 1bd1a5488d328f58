/*
 * Holds a shared pointer to each object handed in, in a static list from which nothing is removed.
 */
#include "platform/colour/Retained.h"

#include <mutex>
#include <set>
#include <vector>

namespace pellucor::cmetry
{
void RetainForever(const boost::shared_ptr<const void>& rxObject)
{
    static std::mutex alMutex;
    static std::set<const void*> alKnown;
    static std::vector<boost::shared_ptr<const void>> alObjects;
    if (!rxObject)
        return;
    std::lock_guard<std::mutex> alLock(alMutex);
    // A second handle to the same object finds its address known and adds nothing.
    if (alKnown.insert(rxObject.get()).second)
        alObjects.push_back(rxObject);
}
} // namespace pellucor::cmetry
