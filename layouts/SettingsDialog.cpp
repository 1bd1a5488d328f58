/*
 * Lays a dialog out from top to bottom with a moving cursor. The constructor places the text and
 * moves the cursor below it; AddEntry puts a box at the cursor, moves on one row, fits the height
 * and places the bottom bar anew. Boxes are addressed by their order of adding, from 0. The
 * handlers end the dialog with 1 for OK and 0 for Cancel.
 */
#include "layouts/SettingsDialog.h"

#include "platform/util/ui/WindowPlacer.h"

namespace
{
constexpr WinBits cgDialogStyle = 0x124;
// Centred over the column of boxes.
constexpr WinBits cgTextStyle = WB_CENTER;
constexpr long cgWidth = 550;
} // namespace

SettingsDialog::SettingsDialog(Window* pxParent, const String& rxTitle, const String& rxText)
    : ModalDialog(pxParent, cgDialogStyle), RegisterTopWindow(this), pmParent(pxParent), amText(this, cgTextStyle),
      amButtonBar(this, Point(0, 0), BUTTONSIZE_NORMAL), amBottomBar(this)
{
    amCursor = Point(20, 10);
    amCheckBoxSize = Size(510, amRowStep);
    SetText(rxTitle);
    amText.SetText(rxText);
    amText.SetPosSizePixel(amCursor, Size(320, 60));
    amCursor = Point(amCursor.X(), amCursor.Y() + 60);
    amText.Show();
    AdvanceRow();
    FitHeight();
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &SettingsDialog::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &SettingsDialog::CancelButtonHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    ChangeHelpId(0, "Settings_check_area.html");
    WindowPlacer(pmParent, *this, WINDOWPLACER_CENTER);
}

// Destroys the boxes ahead of the text and the bars, which as later members would otherwise go
// first.
SettingsDialog::~SettingsDialog() { amCheckBoxList.clear(); }

void SettingsDialog::AddEntry(const String& rxText, bool axChecked)
{
    auto alBox = std::make_unique<CheckBox>(this, WinBits(0));
    alBox->Check(axChecked);
    alBox->SetText(rxText);
    alBox->SetPosSizePixel(amCursor, amCheckBoxSize);
    alBox->Show();
    // Held by pointer, so a box keeps its address when the list grows.
    amCheckBoxList.push_back(std::move(alBox));
    AdvanceRow();
    FitHeight();
    // The height has just changed, so the bar must move to the new lower edge.
    amBottomBar.PlaceBottom();
}

bool SettingsDialog::IsChecked(std::size_t axPosition) const
{
    CheckBox* plBox = GetEntry(axPosition);
    return plBox && plBox->IsChecked();
}

CheckBox* SettingsDialog::GetEntry(std::size_t axPosition) const
{
    return axPosition < amCheckBoxList.size() ? amCheckBoxList[axPosition].get() : nullptr;
}

void SettingsDialog::AdvanceRow()
{
    // A row takes 26 pixels, 16 for the box and 10 for the gap: the text ends at 70, so the first
    // box stands at 96 and the second at 122.
    amCursor = Point(amCursor.X() + amRowOffset.X(), amCursor.Y() + amRowStep + amRowOffset.Y());
}

void SettingsDialog::FitHeight()
{
    SetOutputSizePixel(Size(cgWidth, amCursor.Y() + amExtraHeight + TOBottomBitmapButtonBar::BAR_HEIGHT));
}

long SettingsDialog::OkButtonHdl(void*)
{
    EndDialog(1);
    return 0;
}

long SettingsDialog::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
