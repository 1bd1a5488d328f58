#include "platform/base/RegisterTopWindow.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::mutex agTopMutex;
std::vector<const RegisterTopWindow*> agTopWindows;
} // namespace

RegisterTopWindow::RegisterTopWindow(Window* pxWindow) : pmWindow(pxWindow)
{
    std::lock_guard alLock(agTopMutex);
    agTopWindows.push_back(this);
}

RegisterTopWindow::~RegisterTopWindow()
{
    // Registrations may end in any order: a window closed under a dialog leaves the dialog on top.
    std::lock_guard alLock(agTopMutex);
    agTopWindows.erase(std::remove(agTopWindows.begin(), agTopWindows.end(), this), agTopWindows.end());
}

Window* RegisterTopWindow::GetActiveTopWindow()
{
    std::lock_guard alLock(agTopMutex);
    return agTopWindows.empty() ? nullptr : agTopWindows.back()->pmWindow;
}
