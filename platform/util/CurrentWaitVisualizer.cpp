/*
 * Keeps a stack of living progress displays, guarded together with a disable count by one
 * recursive mutex. A constructor pushes its display and a destructor removes it wherever it
 * stands, while progress calls go to the last entry. Disabling suspends every living display, not
 * just the current one.
 */
#include "platform/util/CurrentWaitVisualizer.h"

#include "platform/util/WaitVisualizer.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::recursive_mutex agMutex;
std::vector<boost::shared_ptr<WaitVisualizer>> agAlive; // innermost last
int agDisabled = 0;
} // namespace

CurrentWaitVisualizer::CurrentWaitVisualizer(const String& rxTitle, const String& rxText, bool axAbortButton)
    : pmVisualizer(boost::shared_ptr<WaitVisualizer>(new WaitVisualizer(nullptr, rxTitle, rxText, axAbortButton, false)))
{
    std::lock_guard alLock(agMutex);
    // Catches up on the disables already in force, so that later Enable calls balance: after two
    // Disable calls a new display is suspended twice and needs both Enable calls.
    for (int i = 0; i < agDisabled; ++i)
        pmVisualizer->Suspend();
    pmVisualizer->Show();
    agAlive.push_back(pmVisualizer);
}

CurrentWaitVisualizer::~CurrentWaitVisualizer()
{
    std::lock_guard alLock(agMutex);
    agAlive.erase(std::remove(agAlive.begin(), agAlive.end(), pmVisualizer), agAlive.end());
}

boost::shared_ptr<ProgressListener> CurrentWaitVisualizer::Get()
{
    std::lock_guard alLock(agMutex);
    if (agAlive.empty())
        return {};
    return agAlive.back();
}

void CurrentWaitVisualizer::Display(double axFraction)
{
    std::lock_guard alLock(agMutex);
    if (!agAlive.empty())
        agAlive.back()->DisplayProgress(axFraction);
}

void CurrentWaitVisualizer::Disable()
{
    std::lock_guard alLock(agMutex);
    ++agDisabled;
    for (auto& rlVisualizer : agAlive)
        rlVisualizer->Suspend();
}

void CurrentWaitVisualizer::Enable()
{
    std::lock_guard alLock(agMutex);
    if (agDisabled == 0)
        return;
    --agDisabled;
    for (auto& rlVisualizer : agAlive)
        rlVisualizer->Resume();
}
