#include "ui/menu/SettingsMenu.h"

#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/gui/KeyCode.h"
#include "platform/users/AccessRights.h"
#include "platform/gui/Application.h"
#include "platform/gui/WorkWindow.h"
#include "platform/objui/CommunicationSettingsDialogController.h"
#include "ui/menu/DisabledFunctions.h"
#include "ui/settings/ModalDialogEinstellungAnzeige.h"
#include "ui/settings/ModalDialogEinstellungCheck.h"
#include "ui/settings/ProgrammEinstellungen.h"

#include <algorithm>
#include <array>

namespace
{
// Items whose dialogs come later.
constexpr std::array<uint16_t, 1> cgPending{SettingsMenu::Device};

struct Item
{
    uint16_t amId;
    const TextSegment& rmTexts;
    int amText;
    AccessRight amRight;
    const char* pmKey;
    uint16_t amAccel;
};
} // namespace

bool SettingsMenu::IsAvailable(uint16_t axId)
{
    return std::find(cgPending.begin(), cgPending.end(), axId) == cgPending.end();
}

SettingsMenu::SettingsMenu()
{
    const Item alFirst[] = {
        {Device, amSharedTexts, 0, AccessRights::TW_Settings_General(), "GeneralSET", KEY_F1 + 8},
        {Program, amSharedTexts, 1, AccessRights::TW_Settings_Program(), "ProgramSET", KEY_F1 + 9},
        {Server, amSharedTexts, 2, AccessRights::TW_Settings_SPM(), "SPMSET", KEY_F1 + 10},
    };
    const Item alLast[] = {
        {Displays, amTexts, 0, AccessRights::TW_Settings_Displays(), "DisplaysSET", 0},
        {CheckArea, amTexts, 1, AccessRights::TW_Settings_CheckArea(), "CheckAreaSET", 0},
    };
    auto alInsert = [this](const Item& rxItem) {
        if (!AccessControl::UserHasAccessRight(rxItem.amRight))
            return;
        InsertItem(rxItem.amId, rxItem.rmTexts[rxItem.amText]);
        EnableItem(rxItem.amId, DisabledFunctions::IsOffered(rxItem.pmKey) && IsAvailable(rxItem.amId));
        if (rxItem.amAccel)
            ChangeAccelKey(rxItem.amId, KeyCode(rxItem.amAccel, 0));
    };
    for (const Item& rlItem : alFirst)
        alInsert(rlItem);
    InsertItem(Communication, TextSegment(String("CommunicationSettings"))[0]);
    EnableItem(Communication, IsAvailable(Communication));
    InsertSeparator();
    for (const Item& rlItem : alLast)
        alInsert(rlItem);
    PushSelectHdl(Link(this, &SettingsMenu::SelectHdl));
}

SettingsMenu::~SettingsMenu() = default;

long SettingsMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu)
        return 0;
    switch (plMenu->GetCurItemId())
    {
    case Server: JobHandler::Instance().ShowOrvana(); break;
    case Displays:
    {
        ModalDialogEinstellungAnzeige alDialog(Application::GetAppWindow());
        alDialog.Execute();
        break;
    }
    case Program:
    {
        ProgrammEinstellungen alDialog(Application::GetAppWindow());
        alDialog.Execute();
        break;
    }
    case CheckArea:
    {
        ModalDialogEinstellungCheck alDialog(Application::GetAppWindow());
        alDialog.Execute();
        break;
    }
    case Communication:
        CommunicationSettingsDialogController(Application::GetAppWindow()).DisplaySettings();
        break;
    default: break;
    }
    return 0;
}
