/*
 * The dialog edits the application's preset collection directly, not a copy: deleting and setting
 * the default act on it at once, and the list is then rebuilt from it. OK stores the collection
 * and applies the selected preset, while Cancel loads the collection again. List positions tie the
 * entries to the presets, so the list has to be refilled after each change.
 */
#include "model/ManagePresetsDialog.h"

#include "model/ApplicationModel.h"
#include "model/FrameServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/util/TextSegment.h"
#include "platform/util/XMLException.h"

namespace
{
constexpr uint16_t cgNoPreset = 0;

// An entry of a preset: neither none nor entry 0.
bool IsPresetEntry(uint16_t axPos)
{
    // The not-found value must be excluded too, as it would otherwise pass for a preset's
    // position.
    return axPos != LISTBOX_ENTRY_NOTFOUND && axPos != cgNoPreset;
}

PresetCollection& Presets()
{
    return ApplicationModel::Get().GetPresets();
}
} // namespace

ManagePresetsDialog::ManagePresetsDialog(Window* pxParent)
    : ModalDialog(pxParent), RegisterTopWindow(this), amList(this, WB_BORDER),
      amButtonBar(this, Point(0, 0), BUTTONSIZE_NORMAL, BarOrientation::Vertical), amBottomBar(this)
{
    const TextSegment alTexts(String("Presets"));
    SetText(alTexts[1]);
    amButtonBar.AddButton(Bitmap(ResId(3003)), Link(this, &ManagePresetsDialog::DeleteHdl), DeleteButton);
    amButtonBar.AddGap(2);
    amButtonBar.AddButton(Bitmap(ResId(3002)), Link(this, &ManagePresetsDialog::SetDefaultHdl), DefaultButton);
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &ManagePresetsDialog::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &ManagePresetsDialog::CancelHdl));

    amList.SetPosSizePixel(Point(20, 20), Size(200, 200));
    const Size alList = amList.GetSizePixel();
    const Size alBar = amButtonBar.GetBarSizePixel();
    // The bar stands right of the list with a gap of 20: for a list 200 wide, at 20 + 200 + 20 =
    // 240. The 60 added to the window's width covers this gap and both margins.
    amButtonBar.SetPosSizePixel(Point(20 + alList.Width() + 20, 20), alBar);
    SetOutputSizePixel(Size(alList.Width() + alBar.Width() + 60,
                            alList.Height() + TOBottomBitmapButtonBar::BAR_HEIGHT + 60));

    amList.SetSelectHdl(Link(this, &ManagePresetsDialog::SelectHdl));
    amList.Show();
    amButtonBar.Show();
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    amBottomBar.Show();

    FillList();
    // FillList has selected entry 0, so the active preset can be selected only after it. If its
    // name is no longer listed, entry 0 stays selected.
    if (const boost::shared_ptr<Preset> plActive = ApplicationModel::Get().GetActivePreset())
    {
        const uint16_t alPos = amList.GetEntryPos(plActive->GetName());
        if (alPos != LISTBOX_ENTRY_NOTFOUND)
            amList.SelectEntryPos(alPos);
    }
    // Called by hand to bring the delete button in line with the initial selection.
    SelectHdl(nullptr);
    ChangeHelpId(0, String("Organizing_preset_settings.html"));
}

ManagePresetsDialog::~ManagePresetsDialog() = default;

// Rebuilds all entries in the order of the collection, which DeleteHdl relies on. The selection
// falls back to entry 0, so the handlers call SelectHdl afterwards.
void ManagePresetsDialog::FillList()
{
    // An 8 x 8 blank in the list's background, and a yellow bullet with a grey ring.
    VirtualDevice alDevice;
    alDevice.ChangeBackgroundBrush(amList.GetBackgroundBrush());
    alDevice.SetOutputSizePixel(Size(8, 8), true);
    const Bitmap alBlank = alDevice.GetBitmap(Point(0, 0), Size(8, 8));
    alDevice.ChangeFillInBrush(Brush(Color(COL_YELLOW)));
    alDevice.ChangePen(Pen(Color(COL_GRAY), 1, PEN_SOLID));
    alDevice.DrawEllipse(Rectangle(Point(1, 1), Point(6, 6)));
    const Bitmap alBullet = alDevice.GetBitmap(Point(0, 0), Size(8, 8));

    amList.Clear();
    const PresetCollection& rlPresets = Presets();
    const boost::shared_ptr<Preset> plDefault = rlPresets.GetDefaultPreset();
    // With no default preset, entry 0 itself carries the bullet, so one entry is marked as the
    // default even then.
    amList.InsertEntry(TextSegment(String("Presets"))[8], plDefault ? alBlank : alBullet);
    for (const boost::shared_ptr<Preset>& plPreset : rlPresets.GetPresets())
        amList.InsertEntry(plPreset->GetName(), plPreset == plDefault ? alBullet : alBlank);
    amList.SelectEntryPos(cgNoPreset);
}

String ManagePresetsDialog::GetSelectedName() const
{
    const uint16_t alPos = amList.GetSelectEntryPos();
    if (!IsPresetEntry(alPos))
        return String();
    return amList.GetEntry(alPos);
}

long ManagePresetsDialog::SelectHdl(void*)
{
    const uint16_t alPos = amList.GetSelectEntryPos();
    // Entry 0 cannot be deleted, but the default button stays enabled for it, because choosing it
    // clears the default.
    amButtonBar.EnableButton(DeleteButton, IsPresetEntry(alPos));
    return 0;
}

long ManagePresetsDialog::DeleteHdl(void*)
{
    const uint16_t alPos = amList.GetSelectEntryPos();
    PresetCollection& rlPresets = Presets();
    // Entry 0 has no preset and is ruled out before 1 is subtracted; entry 3 stands for index 2.
    // The size check keeps the index within the collection.
    if (!IsPresetEntry(alPos) || size_t(alPos - 1) >= rlPresets.GetPresets().size())
        return 0;
    rlPresets.RemovePreset(rlPresets.GetPresets()[size_t(alPos - 1)]);
    FillList();
    SelectHdl(nullptr);
    return 0;
}

long ManagePresetsDialog::SetDefaultHdl(void*)
{
    const uint16_t alPos = amList.GetSelectEntryPos();
    if (alPos == LISTBOX_ENTRY_NOTFOUND)
        return 0;
    PresetCollection& rlPresets = Presets();
    // Entry 0 passes an empty pointer, which clears the default; other entries are looked up by
    // their name.
    rlPresets.SetDefaultPreset(alPos == cgNoPreset ? boost::shared_ptr<Preset>() : rlPresets.FindPreset(amList.GetEntry(alPos)));
    FillList();
    SelectHdl(nullptr);
    return 0;
}

long ManagePresetsDialog::OkHdl(void*)
{
    PresetCollection& rlPresets = Presets();
    try
    {
        // Storing comes first, so that after a failure the dialog is still open and neither the
        // windows nor the active preset have changed.
        rlPresets.Store();
    }
    catch (const XMLException& rxError)
    {
        // The file stays as it was; the user may try again or cancel.
        LogFile::Instance().Write(std::string("Presets: ") + rxError.what());
        ErrorBox(this, WB_OK, TextSegment(String("Presets"))[10] + String(rxError.what())).Execute();
        return 0;
    }
    // Entry 0 is no preset, whatever names the presets carry.
    const boost::shared_ptr<Preset> plPreset =
        IsPresetEntry(amList.GetSelectEntryPos()) ? rlPresets.FindPreset(GetSelectedName()) : boost::shared_ptr<Preset>();
    // The display windows are removed before the preset is applied, so that its arrangement does
    // not mix with the old one. An empty pointer applies no preset.
    FrameServices::Get().RemoveAllDisplayWindows();
    ApplicationModel::Get().ApplyPreset(plPreset);
    EndDialog(1);
    return 0;
}

long ManagePresetsDialog::CancelHdl(void*)
{
    // Undoes the deletions of this run; a default once set stays.
    Presets().Load();
    // The result 0 tells the caller of a cancel, as against 1 after OK.
    EndDialog(0);
    return 0;
}
