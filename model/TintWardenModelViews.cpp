// The application model: view mode, active view, open-window records and
// the view settings that the main window's display windows are made from.

#include "model/TintWardenModel.h"

#include "domain/Auftrag.h"
#include "domain/DisplayKinds.h"
#include "domain/OpenWindow.h"
#include "model/FrameServices.h"
#include "model/ModelTrace.h"
#include "platform/base/Assertion.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
// Keeps the view mode, the active view and the open-window records, and turns the records into the
// settings for display windows. Mode 0 is job mode, where windows share a display and differ in
// series; mode 1 is series mode, where they share the series and differ in display. GetOpenWindows
// is the common source: it reads the active preset if there is one and the job otherwise, and
// CollectOpenWindows and GetActiveOpenWindow build on it. Methods that change mode, view or window
// set call Announce last, when the job is consistent again.
const char* const cgFile = "TintWardenModelViews.cpp";

template <typename T> void CutToMax(std::vector<T>& rxList)
{
    if (rxList.size() > TintWardenModel::MaxListEntries)
        rxList.resize(TintWardenModel::MaxListEntries);
}

// Valid positions run from 0 to the number of series less one: with 3 series, 2 is kept and 3 is
// missing. A null record counts as missing too, so callers can use what remains without a null
// check.
bool RefersToMissingSerie(const boost::shared_ptr<OpenWindow>& rxWindow, const Auftrag& rxJob)
{
    return !rxWindow || rxWindow->GetSeriePos() < 0 || rxWindow->GetSeriePos() >= rxJob.GetNrOfSeries();
}

bool IsOpenWindowOf(const boost::shared_ptr<OpenWindow>& rxWindow, int axDisplay, int axSeriePos)
{
    return rxWindow->GetDisplay() == axDisplay && rxWindow->GetSeriePos() == axSeriePos;
}

ViewSetting MakeViewSetting(const boost::shared_ptr<OpenWindow>& pxOpenWindow, const Auftrag& rxJob)
{
    const Auftrag::SerieList& axSeries = rxJob.GetSeries();
    const int alPos = pxOpenWindow->GetSeriePos();
    // This matters for the series windows of a preset, whose position is set from the job's
    // current series without a range test. The result then has a display but no series.
    if (alPos < 0 || alPos >= int(axSeries.size()))
    {
        ShowAssertionDialog("pxOpenWindow->GetSeriePos() < axSeries.size()", cgFile, __LINE__);
        return ViewSetting(uint16_t(pxOpenWindow->GetDisplay()), {});
    }
    return ViewSetting(uint16_t(pxOpenWindow->GetDisplay()), axSeries[size_t(alPos)]);
}
} // namespace

boost::shared_ptr<OpenWindow> CreateOpenWindow(int axDisplay, int axSeriePos)
{
    ModelTrace::Write("CreateOpenWindow " + std::to_string(axDisplay) + "\n");
    return boost::make_shared<OpenWindow>(axDisplay, axSeriePos);
}

// Without a job the mode is 2, which is neither job nor series mode, so callers that branch on 0
// and 1 do nothing.
int TintWardenModel::GetViewMode() const
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    return plJob ? int(plJob->GetEditingMode()) : 2;
}

void TintWardenModel::SetViewMode(int axMode)
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob || int(plJob->GetEditingMode()) == axMode)
        return;
    plJob->SetEditingMode(EditingMode(axMode));
    // A series has to be selected before the windows below are made, since they take the job's
    // current series position.
    SelectFirstSerieWhenNone();
    // Series mode without a window of its own starts with the kinds the job
    // shows in job mode, each on the current series, rather than an empty area.
    if (axMode == SerieModus && !amPresetActive && GetOpenWindows(SerieModus).empty())
        for (int alKind : GetJobDisplayIds(AuftragModus))
            plJob->AddSerieModeWindow(CreateOpenWindow(alKind, plJob->GetCurrentSeriePos()));
    Announce();
}

// The meaning of the number depends on the mode: a display kind in job mode, a series position in
// series mode. With 3 series, a position of 3 or more leaves the selection as it is, though the
// change is still announced.
void TintWardenModel::SetActiveView(unsigned short axView)
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return;
    ModelTrace::Write("TWModel - SetActiveView\n");
    const int alMode = GetViewMode();
    if (alMode == 0)
    {
        ModelTrace::Write("  JobMode\n");
        plJob->SetCurrentDisplay(short(axView));
        if (amPresetActive && pmActivePreset)
        {
            ModelTrace::Write("  Preset active\n");
            // The first job view setting of the preset follows the job's display, so both name the
            // same kind.
            if (!pmActivePreset->GetJobViewSettings().empty())
                pmActivePreset->GetJobViewSettings().front().SetDisplay(axView);
        }
    }
    else if (alMode == 1)
    {
        ModelTrace::Write("  SerieMode");
        if (axView < plJob->GetNrOfSeries())
            plJob->SelectSerie(plJob->GetSeries()[axView]);
    }
    Announce();
}

// The counterpart of SetActiveView: job mode gives the display kind, but series mode gives the
// position of the current series. A caller must know the mode to read the number.
unsigned short TintWardenModel::GetActiveDisplayKind() const
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return NoView;
    switch (GetViewMode())
    {
    case 0:
        return (unsigned short)plJob->GetCurrentDisplay();
    case 1:
        return (unsigned short)plJob->GetCurrentSeriePos();
    default:
        return NoView;
    }
}

// Job mode lists the open display kinds, series mode the series positions. Unknown kinds and
// repeats are left out: open displays 3, 3 and 9, with 9 unknown, give just 3. The list is limited
// to MaxListEntries.
std::vector<int> TintWardenModel::GetJobDisplayIds(int axMode) const
{
    std::vector<int> alIds;
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return alIds;
    if (axMode == 0)
    {
        const Einstellung& rlSettings = plJob->GetEinstellung();
        for (int i = 0; i < rlSettings.GetNrOfOpenDisplays(); ++i)
        {
            const int alDisplay = rlSettings.GetOpenDisplay(i);
            if (FindDisplayKind(alDisplay) && std::find(alIds.begin(), alIds.end(), alDisplay) == alIds.end())
                alIds.push_back(alDisplay);
        }
    }
    else if (axMode == 1)
        for (int i = 0; i < plJob->GetNrOfSeries() && alIds.size() < MaxListEntries; ++i)
            alIds.push_back(i);
    CutToMax(alIds);
    return alIds;
}

TintWardenModel::WindowList TintWardenModel::GetOpenWindows(int axMode)
{
    // An active preset replaces the job's records completely, and a mode other than 0 or 1 then
    // has no windows.
    if (amPresetActive)
    {
        if (axMode == 0)
            return GetPresetJobWindows();
        if (axMode == 1)
            return GetPresetSerieWindows();
        return {};
    }
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return {};
    // The list is a copy, so dropping stale records here does not take them from the job. The
    // records themselves are shared, and changes to one reach the job. Without a preset, any mode
    // but 0 reads the series list.
    WindowList alWindows = plJob->GetOpenWindows(axMode != 0);
    std::erase_if(alWindows, [&plJob](const boost::shared_ptr<OpenWindow>& rxWindow) {
        return RefersToMissingSerie(rxWindow, *plJob);
    });
    return alWindows;
}

TintWardenModel::WindowList TintWardenModel::GetOpenWindowsOfCurrentMode()
{
    return GetOpenWindows(GetViewMode());
}

std::vector<ViewSetting> TintWardenModel::CollectOpenWindows()
{
    std::vector<ViewSetting> alSettings;
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return alSettings;
    for (const boost::shared_ptr<OpenWindow>& plWindow : GetOpenWindowsOfCurrentMode())
    {
        if (alSettings.size() == MaxListEntries)
            break;
        alSettings.push_back(MakeViewSetting(plWindow, *plJob));
    }
    return alSettings;
}

// The active window is the first one whose display and series both match the job's current ones;
// null means that no open window shows that pair.
boost::shared_ptr<OpenWindow> TintWardenModel::GetActiveOpenWindow()
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return {};
    const int alDisplay = plJob->GetCurrentDisplay();
    const int alSeriePos = plJob->GetCurrentSeriePos();
    for (const boost::shared_ptr<OpenWindow>& plWindow : GetOpenWindowsOfCurrentMode())
        if (IsOpenWindowOf(plWindow, alDisplay, alSeriePos))
            return plWindow;
    return {};
}

void TintWardenModel::SetOpenViews(const std::vector<int>& rxDisplays, const std::vector<int>& rxSeriePositions,
                                   int axMode)
{
    ModelTrace::Write("TWModel - SetOpenViews\n");
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob)
        return;
    if (amPresetActive && pmActivePreset)
        SetPresetOpenViews(rxDisplays, rxSeriePositions);
    else
    {
        // Only the records of the mode the user switches to are rebuilt, with
        // that mode's current display and series; the other mode's records
        // keep their sizes and positions.
        plJob->SetEditingMode(EditingMode(axMode));
        if (axMode == AuftragModus)
        {
            plJob->ClearJobModeWindows();
            const int alDisplay = plJob->GetCurrentDisplay();
            for (int alPos : rxSeriePositions)
                plJob->AddJobModeWindow(CreateOpenWindow(alDisplay, alPos));
        }
        else if (axMode == SerieModus)
        {
            // The position read below belongs to the current series, so one must be selected
            // first.
            SelectFirstSerieWhenNone();
            plJob->ClearSerieModeWindows();
            const int alSeriePos = plJob->GetCurrentSeriePos();
            for (int alKind : rxDisplays)
                plJob->AddSerieModeWindow(CreateOpenWindow(alKind, alSeriePos));
        }
    }
    // The preset branch has not set the mode yet; for the other branch this repeats the value
    // already set.
    plJob->SetEditingMode(EditingMode(axMode));
    SelectFirstSerieWhenNone();
    Announce();
}

void TintWardenModel::CloseOpenWindow(const boost::shared_ptr<OpenWindow>& rxWindow)
{
    // The caller's window may be held only by the list: keep the record
    // alive until the list let go of it.
    const boost::shared_ptr<OpenWindow> plRecord = rxWindow;
    // The record must leave the list that GetOpenWindows reads from, which is the preset's while
    // one is active and the job's otherwise. The frame is told afterwards.
    if (!amPresetActive)
    {
        if (const boost::shared_ptr<Auftrag> plJob = GetCurrentJob())
            plJob->RemoveOpenWindow(plRecord);
    }
    else
        RemovePresetWindow(plRecord);
    FrameServices::Get().ForgetWindowsOfRecord(plRecord);
}
