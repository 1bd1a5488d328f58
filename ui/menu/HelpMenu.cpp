/*
 * Builds the help menu and runs its commands. A pick passes through SelectHdl to ExecuteCommand,
 * which takes a bare id and so can also be called without a menu. The check for Ctrl and Alt goes
 * through one replaceable function shared by all instances.
 */
#include "ui/menu/HelpMenu.h"

#include "model/FrameServices.h"
#include "platform/base/LogFile.h"
#include "platform/gui/Application.h"
#include "platform/gui/Help.h"
#include "platform/gui/KeyCode.h"
#include "platform/util/OSInfo.h"
#include "platform/util/WebBrowser.h"

namespace
{
HelpMenu::ModifierQuery& CtrlAltQuery()
{
    // Created on first use, so a query can be set before any menu exists.
    static HelpMenu::ModifierQuery agQuery;
    return agQuery;
}
} // namespace

void HelpMenu::SetCtrlAltQuery(const ModifierQuery& rxQuery) { CtrlAltQuery() = rxQuery; }

HelpMenu::HelpMenu()
{
    if (!OSInfo::IsTerminalServer())
        InsertItem(HomePage, WebBrowser::GetDefaultURL());
    InsertItem(Contents, amTexts[0]);
    ChangeAccelKey(Contents, KeyCode(KEY_F1, 0));
    InsertItem(About, amTexts[1]);
    // Counts on consecutive function key codes: KEY_F1 + 11 is F12.
    ChangeAccelKey(About, KeyCode(KEY_F1 + 11, 0));
    PushSelectHdl(Link(this, &HelpMenu::SelectHdl));
}

HelpMenu::~HelpMenu() = default;

void HelpMenu::ExecuteCommand(uint16_t axId)
{
    switch (axId)
    {
    case Contents:
        // Without a help object the request is only logged, and the user sees nothing.
        if (Help* plHelp = Application::GetHelp())
            plHelp->Start(0xFFFFFFFFu, String());
        else
            LogFile::Instance().Write("Help contents: no help is installed", "Help");
        break;
    case About:
    {
        const ModifierQuery& rlQuery = CtrlAltQuery();
        // An empty std::function tests false, which selects the keyboard; calling it would throw.
        FrameServices::Get().ShowAboutBox(rlQuery ? rlQuery() : Application::IsCtrlAltDown());
        break;
    }
    // The opener takes http and https addresses only.
    case HomePage: WebBrowser::OpenURL(WebBrowser::GetURL(1)); break;
    default: break;
    }
}

long HelpMenu::SelectHdl(void* pxMenu)
{
    if (Menu* plMenu = static_cast<Menu*>(pxMenu))
        ExecuteCommand(plMenu->GetCurItemId());
    return 0;
}
