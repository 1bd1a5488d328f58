/*
 * Collects deletion callbacks and runs them newest first.
 */
#include "platform/util/THSingleton.h"

#include <vector>

namespace
{
std::vector<boost::function<void()>>& Deleters()
{
    static std::vector<boost::function<void()>> agDeleters;
    return agDeleters;
}
} // namespace

void THSingleton::Register(const boost::function<void()>& rxDelete)
{
    Deleters().push_back(rxDelete);
}

void THSingleton::DeleteAllSingleton()
{
    std::vector<boost::function<void()>> alDeleters;
    // The list is emptied before the calls, so a deleter may register another without disturbing
    // the loop; that one waits for the next call.
    alDeleters.swap(Deleters());
    for (auto alIt = alDeleters.rbegin(); alIt != alDeleters.rend(); ++alIt)
        (*alIt)();
}
