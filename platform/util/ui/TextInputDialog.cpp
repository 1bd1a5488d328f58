/*
 * Lays out prompt, edit field and buttons at fixed pixel positions, then places the dialog and
 * gives the edit field the focus.
 */
#include "platform/util/ui/TextInputDialog.h"

#include "platform/util/ui/WindowPlacer.h"

TextInputDialog::TextInputDialog(Window* pxParent, const String& rxTitle, const String& rxPrompt,
                                 const String& rxInitial)
    : ModalDialog(pxParent), amPrompt(this), amEdit(this), amButtons(this)
{
    SetText(rxTitle);
    SetOutputSizePixel(Size(400, 70 + TOBottomBitmapButtonBar::BAR_HEIGHT));
    amPrompt.SetPosSizePixel(Point(10, 10), Size(380, 16));
    amPrompt.SetText(rxPrompt);
    amPrompt.Show();
    // Ends at 34 + 22 = 56, which leaves 14 pixels before the height added for the button bar.
    amEdit.SetPosSizePixel(Point(10, 34), Size(380, 22));
    amEdit.SetText(rxInitial);
    amEdit.Show();
    amButtons.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD);
    amButtons.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD);
    amButtons.PlaceBottom();
    // Comes after the sizing, because the placer centres by the dialog's current size.
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
    amEdit.GrabFocus();
}

TextInputDialog::~TextInputDialog() = default;
