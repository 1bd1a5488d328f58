/*
 * Builds the job menu from the user's rights and passes its commands to the JobHandler. The
 * constructor settles which items exist; ActivateHdl then enables or disables them each time the
 * menu opens, and DeactivateHdl undoes most of that when it closes. A selection in the menu or its
 * open-job popup goes through SelectHdl to the JobHandler, while ExecuteCommand maps an item's id
 * to the handler call that does the work.
 */
#include "ui/menu/AuftragMenu.h"

#include "model/CommandRights.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/Application.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/WorkWindow.h"
#include "platform/gui/Printer.h"
#include "platform/users/AccessRights.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/StringHelpers.h"
#include "ui/menu/DisabledFunctions.h"
#include "ui/menu/MenuCommand.h"
#include "ui/menu/RepeatJob.h"
#include "domain/Editors.h"
#include "platform/objdb/objectId.h"
#include "views/frame/MyMDIWindowList.h"


namespace
{
// The cast yields null when there is no printer object or it is of another type; both count as not
// printing.
bool PrinterIsPrinting()
{
    const Printer* plPrinter = dynamic_cast<const Printer*>(MyPrinter::Instance());
    return plPrinter && plPrinter->IsPrinting();
}

// The jobs chosen in the job card index, repeated.
void RepeatChosenJobs()
{
    // The right is tested here as well as in the constructor, because ExecuteCommand is public and
    // can be given the id without the menu item.
    if (!CommandRights::MayRun(GuardedCommand::RepeatJob))
        return;
    std::vector<boost::shared_ptr<objectId>> alChosen;
    if (Editors::Get().SelectJobsToRepeat(Application::GetAppWindow(), JobHandler::Instance().GetMeasuringCondition(),
                                          alChosen))
        RepeatJobs(alChosen);
}

// Entry 8 is a pattern: "X %APPLICATION%" with the application name "Y" becomes "X Y".
String CxFJobText()
{
    String alText = TextSegment(String("CommunicationSettings"))[8];
    StringHelpers::Replace(alText, String("%APPLICATION%"), TextSegment(String("THVApplications"))[0]);
    return alText;
}
} // namespace

// An item whose right is missing is left out rather than greyed. Rights are read once, here, so a
// menu already built does not follow a later change of them.
AuftragMenu::AuftragMenu()
{
    const bool alNew = AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_New());
    const TextSegment alOptions(String("JobOptions"));
    if (alNew)
    {
        InsertItem(NewJob, amTexts[0]);
        ChangeAccelKey(NewJob, KeyCode(KEYFUNC_NEW));
    }
    InsertItem(OpenJob, amTexts[1]);
    ChangePopupMenu(OpenJob, &amOpenJobMenu);
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_RepeatJob()))
        InsertItem(RepeatJob, amTexts[2]);
    if (alNew)
        InsertItem(NewJobFromCxF, CxFJobText());
    InsertItem(CloseJob, amTexts[3]);
    InsertSeparator();
    InsertItem(QuickCompare, alOptions[4]);
    if (alNew)
        InsertItem(StoreQuickCompare, alOptions[5]);
    InsertSeparator();
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Modify()))
    {
        InsertItem(EditJob, amTexts[4]);
        ChangeAccelKey(EditJob, KeyCode(KEY_F1 + 3, 0));
        InsertSeparator();
    }
    InsertItem(Samples, amTexts[5]);
    ChangePopupMenu(Samples, &amSampleMenu);
    InsertSeparator();
    InsertItem(ViewMode, amTexts[6]);
    ChangePopupMenu(ViewMode, &amAnzeigeModusMenu);
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Displays()))
        InsertItem(Activation, amTexts[7]);
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Print()))
    {
        InsertSeparator();
        InsertItem(Print, amTexts[8]);
        ChangePopupMenu(Print, &amDruckenMenu);
    }
    amOpenJobMenu.ChangeAccelKey(JobHandler::OpenJobItem, KeyCode(KEYFUNC_OPEN));
    // Must come after the inserts, since it sets the state of items that have to exist.
    UpdateQuickCompareItems();

    // The menu and its open-job popup share SelectHdl; the menu pointer it receives tells the
    // JobHandler which of them was used.
    PushSelectHdl(Link(this, &AuftragMenu::SelectHdl));
    amOpenJobMenu.PushSelectHdl(Link(this, &AuftragMenu::SelectHdl));
    amOpenJobMenu.PushActivateHdl(Link(this, &AuftragMenu::OpenMenuActivateHdl));
    PushActivateHdl(Link(this, &AuftragMenu::ActivateHdl));
    PushDeactivateHdl(Link(this, &AuftragMenu::DeactivateHdl));
    DisabledFunctions::Write("ModifyJob", DisabledFunctions::ReadModifyJob());
}

// Members are destroyed before the base class, so without this the base would still point to
// popups that are gone.
AuftragMenu::~AuftragMenu()
{
    // The popups held by value go before the menu that names them.
    for (uint16_t alId : {OpenJob, Samples, ViewMode, Print})
        ChangePopupMenu(alId, nullptr);
}

// Samples, ViewMode and Print have no case, as they open popups; such an id does nothing. Both
// new-job commands make the same call, with true for the CxF one.
long AuftragMenu::ExecuteCommand(uint16_t axId)
{
    RunMenuCommand("AuftragMenu::ExecuteCommand", [axId] {
        JobHandler& rlHandler = JobHandler::Instance();
        switch (axId)
        {
        case OpenJob: rlHandler.SelectAndOpenJob(); break;
        case RepeatJob: RepeatChosenJobs(); break;
        case CloseJob: rlHandler.CloseJob(); break;
        case EditJob: rlHandler.EditJob(5); break;
        case Activation: rlHandler.ShowSeriesDisplayActivation(); break;
        case QuickCompare: rlHandler.StartQuickCompareSetupWizard(); break;
        case StoreQuickCompare: rlHandler.StartQuickCompareStoreWizard(); break;
        case NewJob: rlHandler.CreateNewJob(false); break;
        case NewJobFromCxF: rlHandler.CreateNewJob(true); break;
        default: break;
        }
    });
    return 0;
}

// ActivateHdl does not refresh these two items, so this has to be called again whenever the
// current job starts or stops being a QuickCompare job.
void AuftragMenu::UpdateQuickCompareItems()
{
    const bool alQuickCompare = JobHandler::Instance().GetModel().IsQuickCompareJob();
    EnableItem(StoreQuickCompare, alQuickCompare);
    CheckItem(QuickCompare, alQuickCompare);
}

long AuftragMenu::SelectHdl(void* pxMenu)
{
    JobHandler::Instance().AuftragMenuHdl(static_cast<Menu*>(pxMenu));
    return 0;
}

// The popup is handed to BuildJobMenu at each opening, not filled once in the constructor.
long AuftragMenu::OpenMenuActivateHdl(void* pxMenu)
{
    JobHandler::Instance().BuildJobMenu(static_cast<Menu*>(pxMenu));
    return 0;
}

long AuftragMenu::ActivateHdl(void* pxMenu)
{
    // Activation of any other menu is ignored, so the states are set for this menu alone.
    if (static_cast<Menu*>(pxMenu) != this)
        return 0;
    const bool alJobOpen = bool(JobHandler::GetCurrentJob());
    for (uint16_t alId : {CloseJob, Samples, ViewMode, Activation})
        EnableItem(alId, alJobOpen);
    // Printing depends on an open window, not on an open job, and is held back while a print is
    // running.
    EnableItem(Print, !GetWindowList().GetWindows().empty() && !PrinterIsPrinting());
    // Editing needs both an open job and a ModifyJob value of 0; any other value keeps the item
    // disabled.
    EnableItem(EditJob, DisabledFunctions::ReadModifyJob() == 0 && alJobOpen);
    amSampleMenu.EnableItem(SampleMenu::FromHueRelay, alJobOpen);
    return 0;
}

// The states hold just while the menu is open: with no job, CloseJob is greyed at opening and
// enabled again at closing. An enabled item is therefore no sign that a job is open.
long AuftragMenu::DeactivateHdl(void* pxMenu)
{
    if (static_cast<Menu*>(pxMenu) != this)
        return 0;
    for (uint16_t alId : {CloseJob, Samples, ViewMode, Activation, Print})
        EnableItem(alId, true);
    // EditJob is not simply enabled like the others: a ModifyJob value other than 0 keeps it
    // disabled after closing too.
    EnableItem(EditJob, DisabledFunctions::ReadModifyJob() == 0);
    return 0;
}
