// The application model: the active window-arrangement preset and the
// open-window records it provides while it is active.

#include "model/TintWardenModel.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "model/ModelTrace.h"
#include "platform/base/Assertion.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace
{
// Keeps the active preset and supplies the open-window records that stand in for the job's own
// while it is active. SetActivePreset installs a copy of a preset; GetPresetJobWindows and
// GetPresetSerieWindows then fill its window lists on demand and bring them into line with the
// current job at each call. RemovePresetWindow and SetPresetOpenViews change the same lists, so
// later calls see their effect. The returned lists are copies, but their records are shared with
// the preset.
const char* const cgFile = "TintWardenModelPresets.cpp";

boost::shared_ptr<OpenWindow> CreateOpenWindowFromSetting(const SerieViewSetting& rxSetting)
{
    const boost::shared_ptr<OpenWindow> plWindow = boost::make_shared<OpenWindow>(int32_t(rxSetting.GetDisplay()), 0);
    plWindow->SetPosition(rxSetting.GetPosition());
    plWindow->SetSize(rxSetting.GetSize());
    return plWindow;
}

bool IsDisplayNotListed(const SerieViewSetting& rxSetting, const std::vector<int>& rxDisplays)
{
    return std::find(rxDisplays.begin(), rxDisplays.end(), int(rxSetting.GetDisplay())) == rxDisplays.end();
}

// Appends a setting for the display unless one is there, so a display named twice by the caller
// gets one entry. Position and size start at zero.
void AddMissingPresets(Preset::SerieSettings& rxSettings, int axDisplay)
{
    ModelTrace::Write("AddMissingPresets\n");
    const bool alListed = std::any_of(rxSettings.begin(), rxSettings.end(), [axDisplay](const SerieViewSetting& rxSetting) {
        return int(rxSetting.GetDisplay()) == axDisplay;
    });
    if (!alListed)
        rxSettings.push_back(SerieViewSetting(uint32_t(axDisplay), Point(0, 0), Size(0, 0)));
}
} // namespace

// Null switches the preset off. Otherwise the model works on its own Preset object, and the made
// flag is cleared so that GetPresetJobWindows may fill the new preset's list once. Without job
// view settings the arrangement mode stays as it was.
void TintWardenModel::SetActivePreset(const boost::shared_ptr<Preset>& rxPreset)
{
    if (!rxPreset)
    {
        pmActivePreset.reset();
        amPresetActive = false;
        return;
    }
    pmActivePreset = boost::make_shared<Preset>(*rxPreset);
    amPresetActive = true;
    amPresetJobWindowsMade = false;
    if (!pmActivePreset->GetJobViewSettings().empty())
        amArrangeMode = int(pmActivePreset->GetJobViewSettings().front().GetArrangement());
}

void TintWardenModel::ApplyPreset(const boost::shared_ptr<Preset>& rxPreset)
{
    SetActivePreset(rxPreset);
    Announce();
}

// Without a job the answer is the collection's default preset, whatever pmActivePreset holds.
boost::shared_ptr<Preset> TintWardenModel::GetActivePreset() const
{
    if (!HasJob())
        return amPresets.GetDefaultPreset();
    return pmActivePreset;
}

TintWardenModel::WindowList TintWardenModel::GetPresetJobWindows()
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob || !pmActivePreset)
        return {};
    const int alDisplay = pmActivePreset->GetJobViewSettings().empty() ? 0 : plJob->GetCurrentDisplay();
    WindowList& rlOpenWindows = pmActivePreset->GetJobOpenWindows();
    // The flag separates a list never filled from one the user has emptied: without it, closing
    // the last window would bring back one for each series.
    if (rlOpenWindows.empty() && !amPresetJobWindowsMade)
    {
        for (int i = 0; i < plJob->GetNrOfSeries(); ++i)
            rlOpenWindows.push_back(boost::make_shared<OpenWindow>(alDisplay, i));
        amPresetJobWindowsMade = true;
    }
    // Series may have gone since the last call. With 2 series left, a record at position 2 is
    // dropped and positions 0 and 1 stay; the assertion below counts on this.
    std::erase_if(rlOpenWindows, [&plJob](const boost::shared_ptr<OpenWindow>& rxWindow) {
        return !rxWindow || rxWindow->GetSeriePos() < 0 || rxWindow->GetSeriePos() >= plJob->GetNrOfSeries();
    });
    TW_ASSERT(rlOpenWindows.size() <= plJob->GetSeries().size(), cgFile);
    for (const boost::shared_ptr<OpenWindow>& plWindow : rlOpenWindows)
        plWindow->SetDisplay(alDisplay);
    return rlOpenWindows;
}

TintWardenModel::WindowList TintWardenModel::GetPresetSerieWindows()
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    if (!plJob || !pmActivePreset)
        return {};
    WindowList& rlOpenWindows = pmActivePreset->GetSerieOpenWindows();
    const Preset::SerieSettings& rlPresetsSerie = pmActivePreset->GetSerieViewSettings();
    // An empty list is filled from the view settings. SetPresetOpenViews relies on this: it clears
    // the list, edits the settings and leaves the new records to the next call here.
    if (rlOpenWindows.empty())
        for (const SerieViewSetting& rlSetting : rlPresetsSerie)
            rlOpenWindows.push_back(CreateOpenWindowFromSetting(rlSetting));
    TW_ASSERT(rlOpenWindows.size() <= rlPresetsSerie.size(), cgFile);
    for (const boost::shared_ptr<OpenWindow>& plWindow : rlOpenWindows)
        plWindow->SetSeriePos(plJob->GetCurrentSeriePos());
    return rlOpenWindows;
}

// The view mode picks the list, so the window must belong to the mode that is current at the time
// of the call.
void TintWardenModel::RemovePresetWindow(const boost::shared_ptr<OpenWindow>& rxWindow)
{
    if (!pmActivePreset)
        return;
    const int alMode = GetViewMode();
    if (alMode == 0)
        std::erase(pmActivePreset->GetJobOpenWindows(), rxWindow);
    else if (alMode == 1)
        std::erase(pmActivePreset->GetSerieOpenWindows(), rxWindow);
}

// Needs a current job and an active preset, which SetOpenViews checks beforehand. Settings for
// displays that stay listed keep their position and size: with settings for 1 and 2 and displays 2
// and 3, the entry for 1 goes, 2 is untouched and 3 is appended.
void TintWardenModel::SetPresetOpenViews(const std::vector<int>& rxDisplays, const std::vector<int>& rxSeriePositions)
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    pmActivePreset->GetJobOpenWindows().clear();
    pmActivePreset->GetSerieOpenWindows().clear();
    const int alDisplay = plJob->GetCurrentDisplay();
    for (int alPos : rxSeriePositions)
        pmActivePreset->GetJobOpenWindows().push_back(CreateOpenWindow(alDisplay, alPos));
    Preset::SerieSettings& rlSettings = pmActivePreset->GetSerieViewSettings();
    std::erase_if(rlSettings, [&rxDisplays](const SerieViewSetting& rxSetting) {
        return IsDisplayNotListed(rxSetting, rxDisplays);
    });
    for (int alKind : rxDisplays)
        AddMissingPresets(rlSettings, alKind);
}
