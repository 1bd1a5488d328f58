/*
 * Edits the designation and additional information of one object in a modal dialog. edit fills the
 * fields, RunDialog sets the focus and waits, and OkButtonHdl decides whether OK may close the
 * dialog; only then does edit write the fields back. Derived editors hook in through CheckOK,
 * SetFocus and GetMinimalSize, and place their controls from the hidden caption and placeholder
 * on.
 */
#include "platform/objui/ObjectIdEditor.h"
#include "platform/base/Boxes.h"
#include "platform/base/StoredText.h"

#include "platform/objdb/objectId.h"
#include "platform/util/TextSegment.h"

namespace
{
constexpr long cgWidth = 500;
constexpr long cgMargin = 10;
constexpr long cgLabelHeight = 16;
constexpr long cgFieldHeight = 22;
constexpr long cgInfoHeight = 60;
} // namespace

// The temporary segments live until the constructor delegated to has returned, so the label texts
// stay valid while it uses them.
ObjectIdEditor::ObjectIdEditor(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp)
    : ObjectIdEditor(pxParent, rxTitle, TextSegment(String("ObjectIdEditor"))[0],
                     TextSegment(String("ObjectIdEditor"))[1], rxHelp)
{
}

ObjectIdEditor::ObjectIdEditor(Window* pxParent, const String& rxTitle, const String& rxNameLabel,
                               const String& rxInfoLabel, const HelpIndex& rxHelp)
    : ModalDialog(pxParent), RegisterTopWindow(this), amNameLabel(this), amNameField(this), amInfoLabel(this),
      amInfoField(this), amCaption(this), amPlaceholder(this), amButtons(this)
{
    SetText(rxTitle);
    // Without a help index the dialog keeps its help id, and further down it gets no help button
    // either.
    if (!rxHelp.IsEmpty())
        ChangeHelpId(rxHelp.GetId(), rxHelp.GetPage());
    const long alFieldWidth = cgWidth - 2 * cgMargin;
    amNameLabel.SetPosSizePixel(Point(cgMargin, cgMargin), Size(alFieldWidth, cgLabelHeight));
    amNameLabel.SetText(rxNameLabel);
    amNameLabel.Show();
    amNameField.SetPosSizePixel(Point(cgMargin, cgMargin + cgLabelHeight + 2), Size(alFieldWidth, cgFieldHeight));
    amNameField.Show();
    // The rows are chained, each starting from the one above: the name field stands at 10 + 16 + 2
    // = 28, the information label at 28 + 22 + 8 = 58, its field at 76 and the free area at 76 +
    // 60 + 10 = 146.
    const long alInfoTop = amNameField.GetPosPixel().Y() + cgFieldHeight + 8;
    amInfoLabel.SetPosSizePixel(Point(cgMargin, alInfoTop), Size(alFieldWidth, cgLabelHeight));
    amInfoLabel.SetText(rxInfoLabel);
    amInfoLabel.Show();
    amInfoField.SetPosSizePixel(Point(cgMargin, alInfoTop + cgLabelHeight + 2), Size(alFieldWidth, cgInfoHeight));
    amInfoField.Show();
    // Left for derived editors, below the information.
    const long alFreeTop = amInfoField.GetPosPixel().Y() + cgInfoHeight + 10;
    amCaption.SetPosSizePixel(Point(cgMargin, alFreeTop), Size(alFieldWidth, cgLabelHeight));
    amCaption.Hide();
    amPlaceholder.SetPosSizePixel(Point(cgMargin, alFreeTop + cgLabelHeight + 2), Size(alFieldWidth, 10));
    amPlaceholder.Hide();
    SetOutputSizePixel(Size(cgWidth, alFreeTop + TOBottomBitmapButtonBar::BAR_HEIGHT));
    // Only OK has a handler of its own, since it must be able to refuse; the other buttons are
    // left to the bar.
    amButtons.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &ObjectIdEditor::OkButtonHdl));
    amButtons.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD);
    if (!rxHelp.IsEmpty())
        amButtons.AddButton(BOTTOMBUTTON_HELP, BOTTOMBUTTON_STANDARD);
    amButtons.PlaceBottom();
    amButtons.Align();
}

ObjectIdEditor::~ObjectIdEditor() = default;

bool ObjectIdEditor::edit(objectId& rxObject, bool axReadOnly)
{
    // Set before the dialog runs, so that CheckOK and other overrides can ask IsReadOnly while it
    // is open.
    amReadOnly = axReadOnly;
    amNameField.SetText(rxObject.GetBezeichnung());
    amInfoField.SetText(rxObject.GetZusatzInfo());
    amNameField.SetReadOnly(axReadOnly);
    amInfoField.SetReadOnly(axReadOnly);
    const bool alOk = RunDialog();
    // OK on a read-only object closes the dialog but counts as no change. The setters below touch
    // the object in memory; edit itself does not call Store.
    if (!alOk || axReadOnly)
        return false;
    rxObject.SetBezeichnung(amNameField.GetText());
    rxObject.SetZusatzInfo(amInfoField.GetText());
    return true;
}

bool ObjectIdEditor::RunDialog()
{
    // SetFocus is virtual, so a derived editor can start in another control.
    SetFocus();
    // The 1 is what OkButtonHdl passes to EndDialog; any other result counts as not confirmed.
    return Execute() == 1;
}

void ObjectIdEditor::Resize()
{
    ModalDialog::Resize();
    amButtons.PlaceBottom();
    amButtons.Align();
}

Size ObjectIdEditor::GetMinimalSize() const
{
    // Measured from the placeholder's present position, so a derived editor that moves it down
    // raises the minimum as well. In the constructor's layout it stands at 146 + 16 + 2 = 164.
    return Size(cgWidth, amPlaceholder.GetPosPixel().Y() + TOBottomBitmapButtonBar::BAR_HEIGHT);
}

bool ObjectIdEditor::CheckOK()
{
    return true;
}

void ObjectIdEditor::SetFocus()
{
    amNameField.GrabFocus();
}

long ObjectIdEditor::OkButtonHdl(void*)
{
    // A name or note that could not be backed up as it stands is not taken.
    for (const String& rlText : {amNameField.GetText(), amInfoField.GetText()})
        if (const std::string alFault = StoredText::Fault(rlText.ToStdString()); !alFault.empty())
        {
            // Returning without EndDialog keeps the dialog open with the text entered, so the user
            // can correct it. The first faulty field is reported, and CheckOK is not asked.
            ErrorBox(this, WB_OK, String(alFault)).Execute();
            return 0;
        }
    if (CheckOK())
        EndDialog(1);
    return 0;
}
