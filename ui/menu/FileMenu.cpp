/*
 * Builds the file menu and its backup popup, then routes picks to the job handler, the frame
 * services, the application object or a printer dialog. Rights and availability are asked in the
 * constructors, so the set of items stays fixed for the life of the menu and a change shows only
 * in a newly built one. The backup popup is a member of the file menu, which hooks it in by
 * pointer and unhooks it on destruction.
 */
#include "ui/menu/FileMenu.h"

#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/gui/Application.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/Printer.h"
#include "platform/gui/PrinterSetupDialog.h"
#include "platform/util/HelpTopicFiles.h"
#include "platform/util/MyPrinter.h"
#include "platform/gui/WorkWindow.h"
#include "platform/gui/Window.h"
#include "platform/users/AccessRights.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/ui/TORVELApp.h"

namespace
{
bool Granted(const AccessRight& rxRight) { return AccessControl::UserHasAccessRight(rxRight); }

// The text carries a placeholder, which is replaced by the application name before the item is
// inserted.
String FormulationText()
{
    String alText = TextSegment(String("CommunicationSettings"))[10];
    StringHelpers::Replace(alText, String("%APPLICATION%"), TextSegment(String("THVApplications"))[0]);
    return alText;
}
void RunPrinterSetup()
{
    // Asked at the time of the pick, as the item's presence only tells which rights held when the
    // menu was built.
    if (!CommandRights::MayRun(GuardedCommand::PrinterSetup))
        return;
    PrinterSetupDialog alDialog(RegisterTopWindow::GetActiveTopWindow(), 4);
    alDialog.ChangeHelpId(0, String(HelpTopicFiles::Printer_setup));
    alDialog.ChangePrinter(dynamic_cast<Printer*>(MyPrinter::Instance()));
    alDialog.Execute();
}
} // namespace

DBBackupMenu::DBBackupMenu()
{
    // The two rights are independent: with import alone, Restore is the only item.
    if (Granted(AccessRights::TW_Database_Export()))
        InsertItem(Backup, amTexts[0]);
    if (Granted(AccessRights::TW_Database_Import()))
        InsertItem(Restore, amTexts[1]);
    PushSelectHdl(Link(this, &DBBackupMenu::SelectHdl));
}

DBBackupMenu::~DBBackupMenu() = default;

long DBBackupMenu::SelectHdl(void* pxMenu)
{
    TORVELApp* plApp = TORVELApp::GetApp();
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    // Both pointers are needed: the menu names the command and the application object carries it
    // out.
    if (!plApp || !plMenu)
        return 0;
    switch (plMenu->GetCurItemId())
    {
    case Restore: plApp->RestoreDatabase(); break;
    case Backup: plApp->BackupDatabase(); break;
    default: break;
    }
    return 0;
}

FileMenu::FileMenu()
{
    const bool alPrinter = Granted(AccessRights::TW_Settings_PrinterSetup());
    if (alPrinter)
    {
        InsertItem(PrinterSetup, amTexts[1]);
        InsertSeparator();
    }
    const bool alBackup = Granted(AccessRights::TW_Database()) || Granted(AccessRights::TW_Database_Export())
                          || Granted(AccessRights::TW_Database_Import());
    if (alBackup)
    {
        InsertItem(BackupPopup, amTexts[2]);
        // The item keeps a plain pointer to the member, so ownership stays with this object.
        ChangePopupMenu(BackupPopup, &amBackupMenu);
    }
    const bool alUsers = AccessControl::Get().IsActive();
    if (alUsers)
        InsertItem(ChangeUser, TextSegment(String("UserAdministration"))[0]);
    // One separator closes the backup and user group. With neither item present it is left out, as
    // it would otherwise directly follow the printer setup's separator or open the menu.
    if (alUsers || alBackup)
        InsertSeparator();
    if (JobHandler::Instance().IsFormulationAvailable())
    {
        InsertItem(Formulation, FormulationText());
        InsertSeparator();
    }
    InsertItem(Exit, amTexts[0]);
    ChangeAccelKey(Exit, KeyCode(KEYFUNC_QUIT));
    PushSelectHdl(Link(this, &FileMenu::SelectHdl));
    PushActivateHdl(Link(this, &FileMenu::ActivateHdl));
}

FileMenu::~FileMenu()
{
    // The base class destructor runs after amBackupMenu is destroyed, so the pointer is taken out
    // here while both menus still exist.
    ChangePopupMenu(BackupPopup, nullptr);
}

long FileMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu)
        return 0;
    switch (plMenu->GetCurItemId())
    {
    case Exit:
        if (WorkWindow* plMain = Application::GetAppWindow())
            plMain->Close();
        break;
    case PrinterSetup:
        RunPrinterSetup();
        break;
    case Formulation:
        JobHandler::Instance().StartFormulation();
        break;
    // The order of the condition matters: the user change is tried only once the job has closed. A
    // job that stays open ends the command here without the box.
    case ChangeUser:
        // The login replaces this menu's bar: nothing of it is touched after.
        // A login that failed or was cancelled leaves nobody logged in, and says so.
        if (JobHandler::Instance().CloseJob() && !FrameServices::Get().ChangeUser())
            InfoBox(RegisterTopWindow::GetActiveTopWindow(), TextSegment(String("UserAdministration"))[1]).Execute();
        break;
    default: break;
    }
    return 0;
}

// The items depend on nothing that changes between openings, so there is no state to refresh.
long FileMenu::ActivateHdl(void*) { return 0; }
