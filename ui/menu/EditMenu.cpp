/*
 * Offers copy commands for whichever display window is active. Item ids 1 to 3 become copy modes 0
 * to 2 by subtracting one. Opening the menu refreshes the enabled states, and a pick looks the
 * window up again, so the copy goes to the window active at that moment.
 */
#include "ui/menu/EditMenu.h"

#include "platform/gui/Application.h"
#include "platform/gui/MDIWindow.h"
#include "platform/gui/KeyCode.h"
#include "platform/util/TextSegment.h"
#include "views/base/MyMDIWindow.h"

namespace
{
constexpr uint16_t cgFirst = 1, cgLast = 3;

// Null both when no window is active and when the active one is not a MyMDIWindow; callers must
// test it.
MyMDIWindow* ActiveDisplayWindow() { return dynamic_cast<MyMDIWindow*>(MDIApplication::GetActiveWindow()); }
} // namespace

EditMenu::EditMenu()
{
    const TextSegment alTexts(String("MenuBar"));
    // Ids 1 to 3 take texts 2 to 4.
    for (uint16_t alId = cgFirst; alId <= cgLast; ++alId)
        InsertItem(alId, alTexts[alId + 1]);
    ChangeAccelKey(cgLast, KeyCode(KEYFUNC_COPY));
    PushSelectHdl(Link(this, &EditMenu::SelectHdl));
    PushActivateHdl(Link(this, &EditMenu::ActivateHdl));
}

EditMenu::~EditMenu() = default;

long EditMenu::ActivateHdl(void*)
{
    MyMDIWindow* plWindow = ActiveDisplayWindow();
    for (uint16_t alId = cgFirst; alId <= cgLast; ++alId)
        EnableItem(alId, plWindow && plWindow->CanCopy(alId - 1));
    return 0;
}

long EditMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    MyMDIWindow* plWindow = ActiveDisplayWindow();
    if (!plMenu || !plWindow)
        return 0;
    const uint16_t alId = plMenu->GetCurItemId();
    if (alId < cgFirst || alId > cgLast)
        return 0;
    try
    {
        plWindow->Copy(alId - 1, 0);
    }
    catch (...)
    {
        // A copy that fails leaves the clipboard as the window left it.
    }
    return 0;
}
