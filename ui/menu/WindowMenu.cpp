/*
 * Builds the window menu and carries out its commands on the display windows and the current
 * arrangement. ActivateHdl refreshes the presets popup and greys the commands that need an open
 * job, DeactivateHdl enables the arrangement items again, and SelectHdl runs the chosen one.
 */
#include "ui/menu/WindowMenu.h"

#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/gui/Application.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/WorkWindow.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/frame/WindowArrangement.h"

namespace
{
TintWardenModel& Model() { return JobHandler::Instance().GetModel(); }

// Clearing the list releases every display window.
void ReleaseAllDisplayWindows() { GetWindowList().Windows().clear(); }
} // namespace

WindowMenu::WindowMenu()
{
    InsertItem(Presets, TextSegment(String("Presets"))[0]);
    ChangePopupMenu(Presets, &amPresets);
    InsertItem(SavePreset, TextSegment(String("Presets"))[7]);
    InsertSeparator();
    InsertItem(Cascade, amTexts[0]);
    ChangeAccelKey(Cascade, KeyCode(KEY_F1 + 4, KEY_SHIFT));
    InsertItem(Tile, amTexts[1]);
    InsertItem(Horizontal, amTexts[2]);
    ChangeAccelKey(Horizontal, KeyCode(KEY_F1 + 3, KEY_SHIFT));
    InsertItem(Vertical, amTexts[3]);
    InsertItem(ReleaseAll, amTexts[5]);
    PushSelectHdl(Link(this, &WindowMenu::SelectHdl));
    PushActivateHdl(Link(this, &WindowMenu::ActivateHdl));
    PushDeactivateHdl(Link(this, &WindowMenu::DeactivateHdl));
}

WindowMenu::~WindowMenu()
{
    // The popup is a member and is destroyed before the base menu, so it is detached while both
    // still exist; otherwise the base would be left with a pointer to a dead popup.
    ChangePopupMenu(Presets, nullptr);
}

long WindowMenu::ActivateHdl(void* pxMenu)
{
    // An activation that names another menu, such as a popup below this one, must not change these
    // items.
    if (static_cast<Menu*>(pxMenu) != this)
        return 0;
    EnableItem(Presets);
    const bool alJobOpen = bool(JobHandler::GetCurrentJob());
    for (uint16_t alId : {SavePreset, Cascade, Tile, Horizontal, Vertical, ReleaseAll})
        EnableItem(alId, alJobOpen);
    // Refilled at each opening so that the names and the check mark match the presets as they now
    // are.
    amPresets.Fill();
    return 0;
}

long WindowMenu::DeactivateHdl(void* pxMenu)
{
    if (static_cast<Menu*>(pxMenu) != this)
        return 0;
    // SavePreset is not in this list and keeps the state the last opening gave it.
    for (uint16_t alId : {Cascade, Tile, Horizontal, Vertical, ReleaseAll})
        EnableItem(alId, true);
    return 0;
}

long WindowMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu)
        return 0;
    switch (plMenu->GetCurItemId())
    {
    case Cascade: ArrangeCascade(); break;
    case Tile: ArrangeTile(); break;
    case Horizontal: ArrangeHorizontal(); break;
    case Vertical: ArrangeVertical(); break;
    case ReleaseAll: ReleaseAllDisplayWindows(); break;
    case SavePreset: Model().SaveArrangementAsPreset(); break;
    default: break;
    }
    return 0;
}
