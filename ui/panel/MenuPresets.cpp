/*
 * Lists the stored presets in a popup and applies the one chosen. Fill rebuilds the items,
 * numbering presets upwards from FirstPreset in list order, and SelectHdl turns such an id back
 * into a list position, so both rely on the same order.
 */
#include "ui/panel/MenuPresets.h"

#include "model/JobHandler.h"
#include "model/ManagePresetsDialog.h"
#include "model/TintWardenModel.h"
#include "platform/gui/Application.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/TextSegment.h"
#include "views/frame/MyMDIWindowList.h"

namespace
{
TintWardenModel& Model() { return JobHandler::Instance().GetModel(); }
} // namespace

MenuPresets::MenuPresets()
{
    PushSelectHdl(Link(this, &MenuPresets::SelectHdl));
    Fill();
}

MenuPresets::~MenuPresets() = default;

void MenuPresets::Fill()
{
    const TextSegment alTexts(String("Presets"));
    Clear();
    InsertItem(NoPreset, alTexts[8]);
    const PresetCollection& rlPresets = Model().GetPresets();
    const auto& rlList = rlPresets.GetPresets();
    for (size_t p = 0; p < rlList.size(); ++p)
        InsertItem(uint16_t(FirstPreset + p), rlList[p]->GetName());
    if (!rlList.empty())
        InsertSeparator();
    InsertItem(Manage, TextSegment(String("ManageDB"))[33]);
    const boost::shared_ptr<Preset> alActive = Model().GetActivePreset();
    if (!alActive)
    {
        CheckItem(NoPreset);
        return;
    }
    // The active preset is looked up by name and the match is then located in the list. If its
    // name is no longer there, no item is checked, not even NoPreset.
    const boost::shared_ptr<Preset> alFound = rlPresets.FindPreset(alActive->GetName());
    for (size_t p = 0; alFound && p < rlList.size(); ++p)
        if (rlList[p] == alFound)
            CheckItem(uint16_t(FirstPreset + p));
}

long MenuPresets::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu)
        return 0;
    const uint16_t alId = plMenu->GetCurItemId();
    if (alId == Manage)
    {
        ManagePresetsDialog alDialog(Application::GetAppWindow());
        alDialog.Execute();
        return 0;
    }
    const auto& rlList = Model().GetPresets().GetPresets();
    // Stays null for NoPreset, and that null is what ApplyPreset receives.
    boost::shared_ptr<Preset> alChosen;
    if (alId >= FirstPreset)
    {
        // The id dates from the last Fill, so it is checked against the list as it is now.
        // FirstPreset + 2 needs at least three presets; otherwise the choice is ignored and the
        // windows stay open.
        if (size_t(alId - FirstPreset) >= rlList.size())
            return 0;
        alChosen = rlList[alId - FirstPreset];
    }
    else if (alId != NoPreset)
        return 0;
    // Choosing a preset releases every display window first.
    GetWindowList().Windows().clear();
    Model().ApplyPreset(alChosen);
    return 0;
}
