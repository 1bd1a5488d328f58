/*
 * Supplies the window for a display kind and a series. FindOrCreateDisplayWindow searches the list
 * it is given and turns to CreateDisplayWindow when nothing matches. Both look for the window's
 * record among those of the current mode by kind and series position. Neither enters a new window
 * in the list; that is left to the caller.
 */
#include "views/frame/DisplayWindowFactory.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "model/ViewSetting.h"
#include "platform/base/Assertion.h"
#include "platform/gui/Application.h"
#include "platform/util/TextSegment.h"
#include "views/base/MakeDisplayWindow.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

#include <algorithm>

namespace
{
constexpr int LastDisplayKind = 39;

// Null entries are skipped, the first of several matching records wins, and no match gives an
// empty pointer.
boost::shared_ptr<OpenWindow> FirstRecordOf(const TintWardenModel::WindowList& rxRecords, int axDisplay, int axSeriePos)
{
    for (const boost::shared_ptr<OpenWindow>& rlRecord : rxRecords)
        if (rlRecord && rlRecord->GetDisplay() == axDisplay && rlRecord->GetSeriePos() == axSeriePos)
            return rlRecord;
    return {};
}
} // namespace

boost::shared_ptr<MyMDIWindow> CreateDisplayWindow(int axDisplay, boost::shared_ptr<Serie> rxSerie)
{
    auto* plApplication = dynamic_cast<MDIApplication*>(pApp);
    // A null pApp raises no dialog; plApplication is then null as well.
    if (pApp && !plApplication)
        ShowAssertionDialog("plMyApp", "appdemo", __LINE__);
    // Checked before the kind is used as an index into the window titles below.
    if (axDisplay < 0 || axDisplay > LastDisplayKind)
        return {};

    TintWardenModel& rlModel = ApplicationModel::Get();
    const TintWardenModel::WindowList alRecords = rlModel.GetOpenWindowsOfCurrentMode();
    int alSeriePos = 0;
    if (const boost::shared_ptr<Auftrag> plJob = rlModel.GetCurrentJob())
    {
        const Auftrag::SerieList& rlSeries = plJob->GetSeries();
        // A series that is not in the job gets the position one past the last: with three series
        // the second gives 1 and a foreign one gives 3. Without a job the position stays 0.
        alSeriePos = int(std::find(rlSeries.begin(), rlSeries.end(), rxSerie) - rlSeries.begin());
    }
    const boost::shared_ptr<OpenWindow> plRecord = FirstRecordOf(alRecords, axDisplay, alSeriePos);

    const String alTitle = TextSegment(String("Anzeigen Kurzname"))[axDisplay];
    boost::shared_ptr<MyMDIWindow> plWindow =
        MakeDisplayWindow(Application::GetAppWindow(), plApplication, uint32_t(axDisplay), alTitle, plRecord);
    if (plWindow)
    {
        plWindow->SizeWhenUnplaced();
        plWindow->Show();
        // Maximised by its record before it showed: now it fills the area.
        if (plWindow->IsMaximized())
            plWindow->Maximize();
    }
    return plWindow;
}

boost::shared_ptr<MyMDIWindow> FindOrCreateDisplayWindow(const ViewSetting& rxSetting, MyMDIWindowList axList)
{
    // axList is a copy of the caller's list, but it shares the windows, so a record set below
    // reaches the real window. The reference stays valid because the copy lives until the function
    // returns.
    const MyMDIWindowList::WindowVector& rlWindows = axList.GetWindows();
    const auto alFound = std::find_if(rlWindows.begin(), rlWindows.end(), [&](const boost::shared_ptr<MyMDIWindow>& rxWindow) {
        return rxWindow->GetDisplayID() == rxSetting.GetDisplay() && rxWindow->GetSerie() == rxSetting.GetSerie();
    });
    if (alFound == rlWindows.end())
        return CreateDisplayWindow(rxSetting.GetDisplay(), rxSetting.GetSerie());

    const boost::shared_ptr<MyMDIWindow> plWindow = *alFound;
    // A window without a record stays without one, and a window whose kind and position have no
    // record in the current mode keeps the one it has.
    if (const boost::shared_ptr<OpenWindow> plOwn = plWindow->GetOpenWindow())
    {
        const TintWardenModel::WindowList alRecords = ApplicationModel::Get().GetOpenWindowsOfCurrentMode();
        if (const boost::shared_ptr<OpenWindow> plCurrent = FirstRecordOf(alRecords, plOwn->GetDisplay(), plOwn->GetSeriePos()))
            plWindow->SetOpenWindow(plCurrent);
    }
    return plWindow;
}
