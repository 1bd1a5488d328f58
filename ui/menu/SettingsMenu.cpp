/*
 * Builds the settings menu and runs the command chosen from it. The constructor turns two tables
 * into items, dropping those the user has no right to and greying those their configuration key
 * does not offer, then registers SelectHdl. SelectHdl maps the chosen id to a dialog or job
 * command; device, display, program and check-area settings first ask CommandRights. Device setup
 * goes through RunDeviceSetup, which compares the measuring mode before and after its dialog,
 * informs the measurement server of a change, and afterwards either closes the main window or
 * updates the window list.
 */
#include "ui/menu/SettingsMenu.h"

#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SpmSet.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/UserConfig.h"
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
#include "ui/settings/TORVELSetup.h"
#include "views/frame/MyMDIWindowList.h"


namespace
{
// Messages to the measurement server: measuring at the instrument now on, off.
constexpr int cgMeasuringAtInstrumentOn = 45;
constexpr int cgMeasuringAtInstrumentOff = 46;

// A missing instrument library counts as not measuring at the instrument, so callers need no null
// check.
bool MeasuresAtInstrument()
{
    const SPMLib* plLib = SPMLib::Instance();
    return plLib && plLib->GetMessenAmSPM();
}

// One row of the tables below: the menu id, where its text stands, the right that makes it
// visible, the key that enables it and an accelerator, where 0 means none. The text segment is
// held by reference, so a row must not outlive the menu.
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
    // A missing right leaves the item out, while a switched-off key still shows it greyed. Both
    // are looked up here, during construction, and this class does not look them up again when the
    // menu opens.
    auto alInsert = [this](const Item& rxItem) {
        if (!AccessControl::UserHasAccessRight(rxItem.amRight))
            return;
        InsertItem(rxItem.amId, rxItem.rmTexts[rxItem.amText]);
        EnableItem(rxItem.amId, DisabledFunctions::IsOffered(rxItem.pmKey));
        if (rxItem.amAccel)
            ChangeAccelKey(rxItem.amId, KeyCode(rxItem.amAccel, 0));
    };
    for (const Item& rlItem : alFirst)
        alInsert(rlItem);
    // Communication is inserted directly rather than from a table, so it depends on neither a
    // right nor a configuration key.
    InsertItem(Communication, TextSegment(String("CommunicationSettings"))[0]);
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
    case Device:
        // The right is asked again at the moment of the command, since the menu may have been
        // built some time before.
        if (CommandRights::MayRun(GuardedCommand::DeviceSetup))
            RunDeviceSetup();
        break;
    case Server: JobHandler::Instance().ShowOrvana(); break;
    case Displays:
    {
        if (!CommandRights::MayRun(GuardedCommand::DisplaySettings))
            break;
        ModalDialogEinstellungAnzeige alDialog(Application::GetAppWindow());
        alDialog.Execute();
        break;
    }
    case Program:
    {
        if (!CommandRights::MayRun(GuardedCommand::ProgramSettings))
            break;
        ProgrammEinstellungen alDialog(Application::GetAppWindow());
        alDialog.Execute();
        break;
    }
    case CheckArea:
    {
        if (!CommandRights::MayRun(GuardedCommand::CheckAreaSettings))
            break;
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

void SettingsMenu::RunDeviceSetup()
{
    // Read before the dialog opens, because accepting it can change the mode and the old value is
    // needed for the comparison below.
    const bool alWasOn = MeasuresAtInstrument();
    bool alRestart = false;
    {
        TORVELSetup alDialog(Application::GetAppWindow(), true);
        if (alDialog.Execute())
        {
            const bool alNowOn = MeasuresAtInstrument();
            // The server hears of a real change, and then just when a server name is set. Off
            // before and on after sends 45, on before and off after sends 46, and an unchanged
            // mode sends nothing.
            if (alNowOn != alWasOn && !CommunicationSettings::GetCommunicationSettings().GetOrvanaName().empty())
                FrameServices::Get().SendPartnerMessage(alNowOn ? cgMeasuringAtInstrumentOn
                                                                : cgMeasuringAtInstrumentOff);
            // Done after each accepted dialog, whether or not the measuring mode changed, so that
            // the job handler works with the condition now configured.
            JobHandler::Instance().SetMeasuringCondition(SpmSet(UserConfig::Instance(), 0).GetData());
        }
        // Copied out because the dialog is destroyed at the end of this block, and read after a
        // cancel too.
        alRestart = alDialog.amRestartRequested;
    }
    // The dialog is gone before its parent closes.
    WorkWindow* plMain = Application::GetAppWindow();
    // Without a restart the window list is updated, also when the dialog was cancelled.
    if (alRestart && plMain)
        plMain->Close();
    else
        GetWindowList().UpdateAll();
}
