/*
 * Brings the window list in line with the model. After a change of view mode the old windows are
 * taken out first, so none can be reused; otherwise matching ones are found again. The new list is
 * built on the side, compared with the old one and only then put in its place. Windows that drop
 * out are hidden at once and released by a queued call. Arranging, focus and updates follow on the
 * finished list.
 */
#include "views/frame/DisplayWindowRebuild.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "model/ViewSetting.h"
#include "platform/base/LogFile.h"
#include "platform/gui/Link.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/DisplayWindowFactory.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/frame/WindowArrangement.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
// A window may be leaving while one of its own handlers runs: the last
// holders go when the queued call runs, hidden until then.
void ReleaseLater(MyMDIWindowList::WindowVector axLeaving)
{
    if (axLeaving.empty())
        return;
    for (const boost::shared_ptr<MyMDIWindow>& rlWindow : axLeaving)
        rlWindow->Hide();
    // Copies of the link's function share this one vector, so clearing it lets go of the windows
    // however many copies there are.
    auto plHeld = boost::make_shared<MyMDIWindowList::WindowVector>(std::move(axLeaving));
    Link([plHeld](void*) -> long {
        plHeld->clear();
        return 0;
    }).CallAsync(nullptr);
}

// Compares by pointer: a window that was found again is the same object in both lists and does not
// count as leaving.
MyMDIWindowList::WindowVector Leaving(const MyMDIWindowList::WindowVector& rxOld, const MyMDIWindowList::WindowVector& rxNew)
{
    MyMDIWindowList::WindowVector alLeaving;
    for (const boost::shared_ptr<MyMDIWindow>& rlWindow : rxOld)
        if (std::find(rxNew.begin(), rxNew.end(), rlWindow) == rxNew.end())
            alLeaving.push_back(rlWindow);
    return alLeaving;
}
} // namespace

void RebuildDisplayWindows(int& rxLastViewMode)
{
    AutoLog alLog("UpdateViews", "View");
    MyMDIWindowList& rlList = GetWindowList();
    TintWardenModel& rlModel = ApplicationModel::Get();
    const boost::shared_ptr<Auftrag> plJob = rlModel.GetCurrentJob();
    // Read before any window is touched; the values are written back after the mode change and
    // pick the window to bring forward at the end. Without a job both are 0.
    const short alDisplay = plJob ? plJob->GetCurrentDisplay() : 0;
    const int alSeriePos = plJob ? plJob->GetCurrentSeriePos() : 0;

    MyMDIWindowList::WindowVector alLeaving;
    if (rlModel.GetViewMode() != rxLastViewMode)
    {
        // These windows live on until the queued release, so they are parted from their records
        // now.
        for (const boost::shared_ptr<MyMDIWindow>& rlWindow : rlList.GetWindows())
            rlWindow->SetOpenWindow({});
        // The swap empties the list, so the search below finds nothing to reuse and each window is
        // made anew for the new mode.
        alLeaving.swap(rlList.Windows());
        rxLastViewMode = rlModel.GetViewMode();
    }
    if (plJob)
    {
        plJob->SetCurrentDisplay(alDisplay);
        plJob->SetCurrentSeriePos(alSeriePos);
    }

    const TintWardenModel::WindowList alRecords = rlModel.GetOpenWindowsOfCurrentMode();
    // One maximised record is enough to treat the whole mode as a single-window view.
    const bool alMaximized = std::any_of(alRecords.begin(), alRecords.end(), [](const boost::shared_ptr<OpenWindow>& rxRecord) {
        return rxRecord && rxRecord->GetWindowState() == Maximized;
    });

    MyMDIWindowList::WindowVector alNew;
    // Settings whose kind makes no window give an empty pointer and are left out, so the new list
    // holds no null entries.
    for (const ViewSetting& rlSetting : rlModel.CollectOpenWindows())
        if (boost::shared_ptr<MyMDIWindow> plWindow = FindOrCreateDisplayWindow(rlSetting, rlList))
            alNew.push_back(std::move(plWindow));

    // Must come before the new list is moved in, since it reads the old windows from the list
    // itself.
    const MyMDIWindowList::WindowVector alDropped = Leaving(rlList.GetWindows(), alNew);
    alLeaving.insert(alLeaving.end(), alDropped.begin(), alDropped.end());
    rlList.Windows() = std::move(alNew);
    ReleaseLater(std::move(alLeaving));

    ArrangeDisplayWindows();

    AutoLog::Log(alMaximized ? "Single window" : "Multiple windows", "View");
    for (const boost::shared_ptr<MyMDIWindow>& rlWindow : rlList.GetWindows())
    {
        const boost::shared_ptr<OpenWindow> plRecord = rlWindow->GetOpenWindow();
        // Only the first window that matches comes forward; when none does, the focus is left
        // alone.
        if (plRecord && plRecord->GetDisplay() == alDisplay && plRecord->GetSeriePos() == alSeriePos)
        {
            if (alMaximized)
                rlWindow->Maximize();
            else
                rlWindow->GrabFocus();
            break;
        }
    }

    AutoLog::Log("Update windows", "View");
    rlList.UpdateAll();
}
