/*
 * Runs the main window: it places the bars and the status line, composes the title, and takes part
 * in closing, activation and drag and drop. The constructor registers it as a view of the model,
 * and model changes then arrive in ModelChanged, which refreshes bars, display windows and title
 * in turn. Resize places the bars and then the status line, whose items are created by the first
 * layout, so texts set earlier are dropped. QueryDrop decides while dragging whether a drop is
 * possible, and Drop checks the rights again before it takes a colour or imports files.
 */
#include "app/AppWindow.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/base/LogFile.h"
#include "platform/base/AccessControl.h"
#include "platform/gui/Application.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrop.h"
#include "platform/objdb/PtDate.h"
#include "platform/users/AccessRights.h"
#include "platform/util/ui/TORVELApp.h"
#include "views/base/MyMDIWindow.h"
#include "platform/objdb/DBServer.h"
#include "platform/util/AppName.h"
#include "platform/util/UserConfig.h"
#include "ui/panel/MainBars.h"
#include "views/frame/DisplayWindowRebuild.h"

#include "domain/AppServices.h"
#include "dialogs/ModifyJobFilterWarning.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/CommunicationSettings.h"

#include <boost/make_shared.hpp>

namespace
{
// The width of the last status-bar layout, shared by all main windows.
long agLastLaidOutWidth = 0;

// The smallest output area: the panel's buttons and one row of the work area.
const Size cgMinOutputSize(1012, 145);

// Messages to the measurement server when the user closes the program.
constexpr unsigned short cgMeasuringAtInstrumentOff = 46;
const char* const cgClosingText = "1";

// On screen from left to right, with their share of twelfths of the width.
constexpr struct
{
    // The item number used by SetStatusText. It is independent of the position: item 4 stands
    // leftmost and item 2 fourth. The shares must add up to twelve, here 3 + 2 + 2 + 3 + 2.
    uint16_t amItem;
    long amTwelfths;
} cgStatusItems[] = {{4, 3}, {3, 2}, {5, 2}, {2, 3}, {1, 2}};
} // namespace

String GetApplicationTitle()
{
    const AppName& rlName = AppName::Instance();
    return String(rlName.GetTitel() + " " + rlName.GetVersionString());
}

AppWindow::AppWindow(TintWardenModel& rxModel, WinBits axStyle)
    : WorkWindow(nullptr, axStyle), AbstractView(rxModel), rmTWModel(rxModel), amStatusBar(this, 5)
{
    rxModel.RegisterView(*this, "AppWindow");
    SetMinOutputSizePixel(cgMinOutputSize);
    UpdateTitle();
    EnableDrop(true);
    amStatusBar.Show();
    // Made last, once the window is set up. Resize tests pmBars, because a size change during
    // construction would find it still null.
    pmBars = std::make_unique<MainBars>(*this, rxModel);
}

// Defined here because the header only declares MainBars, and deleting it through the unique_ptr
// needs the complete type.
AppWindow::~AppWindow() = default;

void AppWindow::ModelChanged(const std::string&)
{
    AutoLog alLog("AppWindow::ModelChanged", "View");
    pmBars->Refresh();
    RebuildDisplayWindows(amLastViewMode);
    UpdateTitle();
    // Without a job the texts would still describe the one closed before.
    if (!rmTWModel.GetCurrentJob())
        ClearStatusTexts();
}

// Builds title, database and job. With database "DB1", customer "Miller" and job "Box", the
// application title is followed by "  -  [DB1]:/Miller/Box". Without an open job the text ends at
// the bracket.
void AppWindow::UpdateTitle()
{
    String alTitle = GetApplicationTitle() + String("  -  [") + String(DBServer::GetShortDBIdString()) + String("]");
    if (const boost::shared_ptr<AuftragId> plJobId = rmTWModel.GetCurrentJobId())
    {
        // The job's own customer comes first, then the current one. If neither exists or the name
        // is empty, the slash is left out too, giving ":/Box".
        boost::shared_ptr<Kunde> plCustomer = plJobId->GetKunde();
        if (!plCustomer)
            plCustomer = AppServices::Get().GetCurrentCustomer();
        String alCustomer = plCustomer ? plCustomer->GetBezeichnung() : String();
        if (!alCustomer.IsEmpty())
            alCustomer += String("/");
        alTitle += String(":/") + alCustomer + plJobId->GetBezeichnung();
    }
    SetText(alTitle);
}

void AppWindow::Resize()
{
    AutoLog alLog("Resize", "View");
    WorkWindow::Resize();
    // A minimized window has no useful area to lay out.
    if (IsMinimized() || !pmBars)
        return;
    pmBars->Layout();
    LayoutStatusBar();
}

void AppWindow::LayoutStatusBar()
{
    const Size alSize = GetOutputSizePixel();
    const long alWidth = alSize.Width();
    amStatusBar.SetPosSizePixel(Point(-2, alSize.Height() - 21), Size(alWidth + 2, 20));
    // The bar is moved on every call, but the items are rebuilt only for a new width. The width is
    // shared by all main windows, so the item count is tested as well: a second window of equal
    // width still needs its first items.
    if (alWidth == agLastLaidOutWidth && amStatusBar.GetItemCount() > 0)
        return;
    agLastLaidOutWidth = alWidth;
    // One entry more than there are items, because the item numbers start at 1 and index the array
    // directly.
    String alTexts[StatusItemCount + 1];
    if (amStatusBar.GetItemCount() > 0)
    {
        // The texts belong to the items and must be read before these are removed. They are
        // written back after the new items are inserted.
        for (uint16_t alItem = 1; alItem <= StatusItemCount; ++alItem)
            alTexts[alItem] = amStatusBar.GetItemText(alItem);
        amStatusBar.HideItems();
        for (uint16_t alItem = 1; alItem <= StatusItemCount; ++alItem)
            amStatusBar.RemoveItem(alItem);
    }
    // Integer division: a width of 1012 gives 84, so three twelfths become 3 * 84 - 5 = 247 and
    // two become 163.
    const long alTwelfth = alWidth / 12;
    for (const auto& rlItem : cgStatusItems)
        amStatusBar.InsertItem(rlItem.amItem, rlItem.amTwelfths * alTwelfth - 5, 0, 5);
    for (uint16_t alItem = 1; alItem <= StatusItemCount; ++alItem)
        SetStatusText(alItem, alTexts[alItem]);
    amStatusBar.SetAlign(0);
    amStatusBar.ShowItems();
}

void AppWindow::SetStatusText(uint16_t axItem, const String& rxText)
{
    if (amStatusBar.GetItemCount() > 0)
        amStatusBar.SetItemText(axItem, rxText);
}

void AppWindow::ClearStatusTexts()
{
    for (uint16_t alItem = 1; alItem <= StatusItemCount; ++alItem)
        SetStatusText(alItem, String());
}

String AppWindow::GetStatusText(uint16_t axItem) const { return amStatusBar.GetItemText(axItem); }

// The order matters: a quick-compare job is settled first, since the user can still refuse and
// keep the window open with false. After that nothing stops the close.
bool AppWindow::Close()
{
    JobHandler& rlJobs = JobHandler::Instance();
    if (amEndedBySignal)
        rlJobs.CloseQuickCompareJobOnSignal();
    else if (rmTWModel.IsQuickCompareJob() && !rlJobs.CloseJobCommand())
        return false;
    // Written before CloseJob, so that it tells whether a job was open when the user left.
    UserConfig::Instance()->WriteKey(String("Last"), String("JobOpen"),
                                     String(rmTWModel.GetCurrentJobId() ? "true" : "false"));
    rlJobs.CloseJob();
    pmBars->ReleaseControlPanel();
    // Skipped when the owner announced the exit through SetClosingForExit, so the partner gets no
    // closing messages then.
    if (!amClosingForExit)
    {
        const CommunicationSettings& rlPartners = CommunicationSettings::GetCommunicationSettings();
        const SPMLib* plLib = SPMLib::Instance();
        if (plLib && plLib->GetMessenAmSPM())
            rlPartners.SendToOrvana(cgMeasuringAtInstrumentOff);
        rlPartners.SendTextToOrvana(cgClosingText);
    }
    Application::Quit();
    return true;
}

void AppWindow::Activate()
{
    JobHandler::Instance().EnableInstrumentMeasuring(true);
    WorkWindow::Activate();
}

void AppWindow::Deactivate()
{
    JobHandler::Instance().EnableInstrumentMeasuring(false);
    WorkWindow::Deactivate();
}

bool AppWindow::QueryDrop(DropEvent&)
{
    if (!AccessControl::UserHasAccessRight(AccessRights::TW_Samples_HueRelay()))
        return false;
    const uint32_t alCxf = Exchange::RegisterFormatName(String("CXF"));
    if (RegisterTopWindow::GetActiveTopWindow() != this)
        return false;
    // Refuses a drag that began in the active display window, which would otherwise drop its own
    // colour back into the job.
    if (const auto* plDisplay = dynamic_cast<MyMDIWindow*>(MDIApplication::GetActiveWindow());
        plDisplay && plDisplay->IsDragSource())
        return false;
    // One item with a usable format is enough; items that Drop cannot use are passed over there.
    for (uint16_t alItem = 0; alItem < DragServer::GetItemCount(); ++alItem)
        if (DragServer::HasFormat(alItem, FORMAT_STRING) || DragServer::HasFormat(alItem, FORMAT_FILE) ||
            DragServer::HasFormat(alItem, alCxf))
            return true;
    return false;
}

bool AppWindow::Drop(const DropEvent& rxEvent)
{
    if (!CommandRights::MayRun(GuardedCommand::HueRelay))
        return false;
    ToTop(0);
    // An open job is required for files too, not just for colours.
    const boost::shared_ptr<Auftrag> alJob = JobHandler::GetCurrentJob();
    if (!alJob)
        return false;
    ColorDrop alColour;
    alColour.SetFilter(alJob->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType());
    alColour.SetWrongFilterWarning(boost::make_shared<ModifyJobFilterWarning>());
    // A colour takes precedence over files. Once ColorDrop accepts the event the drop counts as
    // handled, even if the value is no spectrum and nothing is added to the job.
    if (alColour.Drop(rxEvent))
    {
        TPtMesswert alValue = alColour.GetMeasurementValue();
        if (alValue.IsSpectrum())
        {
            alValue.SetDate(PtDate());
            alValue.SetTime(PtTime());
            rmTWModel.AddMeasurement(alValue);
        }
        return true;
    }
    // True as soon as one item yields a path. Items without a file or with an empty path are
    // skipped, and the others are imported one after the other.
    bool alHanded = false;
    for (uint16_t alItem = 0; alItem < DragServer::GetItemCount(); ++alItem)
    {
        if (!DragServer::HasFormat(alItem, FORMAT_FILE))
            continue;
        const String alPath = DragServer::PasteFile(alItem);
        if (alPath.IsEmpty())
            continue;
        if (TORVELApp* plApp = TORVELApp::GetApp())
            plApp->ImportFile(alPath.ToStdString());
        alHanded = true;
    }
    return alHanded;
}
