#include "platform/base/WaitHandler.h"

#include "platform/base/InstalledSlot.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
std::recursive_mutex agWaitMutex;
// The handlers alive, innermost last, with their flags.
std::vector<std::pair<const WaitHandler*, bool>> agHandlers;
InstalledSlot<WaitDisplay> agDisplay;

bool Waiting()
{
    return !agHandlers.empty() && agHandlers.back().second;
}

// Runs a change of the handlers and tells the display when the cursor changed.
template <typename Change> void ChangeHandlers(Change axChange)
{
    std::lock_guard alLock(agWaitMutex);
    bool alBefore = Waiting();
    axChange();
    bool alAfter = Waiting();
    if (alBefore == alAfter)
        return;
    if (auto plDisplay = agDisplay.Installed())
        plDisplay->ShowWait(alAfter);
}
} // namespace

WaitHandler::WaitHandler(bool axWait) : amWait(axWait)
{
    ChangeHandlers([this] { agHandlers.emplace_back(this, amWait); });
}

WaitHandler::~WaitHandler()
{
    // Shared handlers may be released in any order.
    ChangeHandlers([this] {
        agHandlers.erase(std::remove_if(agHandlers.begin(), agHandlers.end(),
                                        [this](const auto& rxEntry) { return rxEntry.first == this; }),
                         agHandlers.end());
    });
}

bool WaitHandler::IsWaiting()
{
    std::lock_guard alLock(agWaitMutex);
    return Waiting();
}

void WaitHandler::InstallDisplay(const boost::shared_ptr<WaitDisplay>& rxDisplay)
{
    agDisplay.Install(rxDisplay);
}
