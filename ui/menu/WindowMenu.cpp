#include "ui/menu/WindowMenu.h"

#include "model/JobHandler.h"
#include "model/ManagePresetsDialog.h"
#include "model/TintWardenModel.h"
#include "platform/gui/Application.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/WorkWindow.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/frame/WindowArrangement.h"

namespace
{
TintWardenModel& Model() { return JobHandler::Instance().GetModel(); }

// Clearing the list releases every display window.
void ReleaseAllDisplayWindows() { GetWindowList().Windows().clear(); }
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
    boost::shared_ptr<Preset> alChosen;
    if (alId >= FirstPreset)
    {
        if (size_t(alId - FirstPreset) >= rlList.size())
            return 0;
        alChosen = rlList[alId - FirstPreset];
    }
    else if (alId != NoPreset)
        return 0;
    ReleaseAllDisplayWindows();
    Model().ApplyPreset(alChosen);
    return 0;
}

WindowMenu::WindowMenu()
{
    InsertItem(Presets, TextSegment(String("Presets"))[0]);
    ChangePopupMenu(Presets, &amPresets);
    InsertItem(SavePreset, TextSegment(String("Presets"))[7]);
    InsertSeparator();
    InsertItem(Cascade, amTexts[0]);
    ChangeAccelKey(Cascade, KeyCode(KEY_F1 + 4, KEY_SHIFT));
    InsertItem(Tile, amTexts[1]);
    InsertItem(Horizontal, amTexts[2]);
    ChangeAccelKey(Horizontal, KeyCode(KEY_F1 + 3, KEY_SHIFT));
    InsertItem(Vertical, amTexts[3]);
    InsertItem(ReleaseAll, amTexts[5]);
    PushSelectHdl(Link(this, &WindowMenu::SelectHdl));
    PushActivateHdl(Link(this, &WindowMenu::ActivateHdl));
    PushDeactivateHdl(Link(this, &WindowMenu::DeactivateHdl));
}

WindowMenu::~WindowMenu()
{
    ChangePopupMenu(Presets, nullptr);
}

long WindowMenu::ActivateHdl(void* pxMenu)
{
    if (static_cast<Menu*>(pxMenu) != this)
        return 0;
    EnableItem(Presets);
    const bool alJobOpen = bool(JobHandler::GetCurrentJob());
    for (uint16_t alId : {SavePreset, Cascade, Tile, Horizontal, Vertical, ReleaseAll})
        EnableItem(alId, alJobOpen);
    amPresets.Fill();
    return 0;
}

long WindowMenu::DeactivateHdl(void* pxMenu)
{
    if (static_cast<Menu*>(pxMenu) != this)
        return 0;
    for (uint16_t alId : {Cascade, Tile, Horizontal, Vertical, ReleaseAll})
        EnableItem(alId, true);
    return 0;
}

long WindowMenu::SelectHdl(void* pxMenu)
{
    Menu* plMenu = static_cast<Menu*>(pxMenu);
    if (!plMenu)
        return 0;
    switch (plMenu->GetCurItemId())
    {
    case Cascade: ArrangeCascade(); break;
    case Tile: ArrangeTile(); break;
    case Horizontal: ArrangeHorizontal(); break;
    case Vertical: ArrangeVertical(); break;
    case ReleaseAll: ReleaseAllDisplayWindows(); break;
    case SavePreset: Model().SaveArrangementAsPreset(); break;
    default: break;
    }
    return 0;
}
