/*
 * Asks for a preset name through a text field and a list of the existing names, which are kept in
 * step: picking an entry fills the field, and typing selects the entry of the same name or none.
 * The constructor fills and places the controls around the measured label widths. The caller's
 * name and flag are written in OkHdl alone, just before the dialog ends.
 */
#include "model/SavePresetsDialog.h"

#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/base/Boxes.h"
#include "platform/util/TextSegment.h"

#include <algorithm>

// Both pointers are kept until OkHdl writes through them, so their targets must outlive the
// running dialog.
SavePresetsDialog::SavePresetsDialog(Window* pxParent, String* pxName, bool* pxDefault)
    : ModalDialog(pxParent), RegisterTopWindow(this), amListLabel(this), amList(this, WB_BORDER), amNameLabel(this),
      amNameField(this, WB_BORDER), amDefaultBox(this), amBottomBar(this), pmName(pxName), pmDefault(pxDefault)
{
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &SavePresetsDialog::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &SavePresetsDialog::CancelHdl));
    amList.SetSelectHdl(Link(this, &SavePresetsDialog::SelectHdl));
    amNameField.SetModifyHdl(Link(this, &SavePresetsDialog::ModifyHdl));

    SetText(TextSegment(String("Presets"))[8]);
    amListLabel.SetText(TextSegment(String("Preset"))[0]);
    amNameLabel.SetText(TextSegment(String("ObjectIdEditor"))[0]);
    amDefaultBox.SetText(TextSegment(String("TOBitmapButtonBar"))[26]);

    amList.Clear();
    for (const boost::shared_ptr<Preset>& plPreset : ApplicationModel::Get().GetPresets().GetPresets())
        amList.InsertEntry(plPreset->GetName());

    const long alLabel = std::max(0L, amNameLabel.GetTextWidth(amNameLabel.GetText()));
    amNameLabel.SetPosSizePixel(Point(20, 20), Size(alLabel, 20));
    amNameField.SetPosSizePixel(Point(alLabel + 30, 20), Size(200, 20));
    amListLabel.SetPosSizePixel(Point(20, 40), Size(200, 20));
    amList.SetPosSizePixel(Point(20, 60), Size(200, 60));
    const long alBoxWidth = amDefaultBox.GetTextWidth(amDefaultBox.GetText()) + 30;
    amDefaultBox.SetPosSizePixel(Point(alLabel + 30, 140), Size(alBoxWidth, 20));
    // The wider of the field's row and the check box's row decides: a label of 60 and a box of 150
    // give max(310, 260) = 310. The field then ends at 290, which leaves a margin of 20.
    const long alWidth = std::max(alLabel + 250, alLabel + alBoxWidth + 50);
    SetOutputSizePixel(Size(alWidth, TOBottomBitmapButtonBar::BAR_HEIGHT + 215));
    amList.SetSizePixel(Size(alWidth - 40, 60));

    if (pmName)
    {
        amNameField.SetText(*pmName);
        // Selects the starting name in the list when it is already a preset.
        ModifyHdl(nullptr);
    }
    for (Window* plControl : std::initializer_list<Window*>{&amNameLabel, &amNameField, &amListLabel, &amList, &amDefaultBox})
        plControl->Show();
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    amBottomBar.Show();
}

SavePresetsDialog::~SavePresetsDialog() = default;

long SavePresetsDialog::SelectHdl(void*)
{
    const uint16_t alPos = amList.GetSelectEntryPos();
    if (alPos != LISTBOX_ENTRY_NOTFOUND)
        amNameField.SetText(amList.GetEntry(alPos));
    return 0;
}

long SavePresetsDialog::ModifyHdl(void*)
{
    // Cleared first, so that a name without a match leaves no older entry selected.
    amList.SetNoSelection();
    const uint16_t alPos = amList.GetEntryPos(amNameField.GetText());
    if (alPos != LISTBOX_ENTRY_NOTFOUND)
        amList.SelectEntryPos(alPos);
    return 0;
}

long SavePresetsDialog::OkHdl(void*)
{
    // A preset of no name could not be told from no preset at all.
    if (amNameField.GetText().IsEmpty())
    {
        // The dialog stays open and neither target is written.
        InfoBox(this, TextSegment(String("Presets"))[11]).Execute();
        amNameField.GrabFocus();
        return 0;
    }
    if (pmName)
        *pmName = amNameField.GetText();
    if (pmDefault)
        *pmDefault = amDefaultBox.IsChecked();
    EndDialog(1);
    return 0;
}

long SavePresetsDialog::CancelHdl(void*)
{
    EndDialog(0);
    return 0;
}
