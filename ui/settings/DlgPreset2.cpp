/*
 * Edits the default condition and the tolerances of one Config side by side. Both editors get
 * pxConfig at construction and write to it only from OkButtonHdl, so it has to outlive the dialog;
 * Cancel ends with 0 and writes nothing.
 */
#include "ui/settings/DlgPreset2.h"

#include "dialogs/TolSetVisual.h"
#include "platform/gui/GroupBox.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/util/ui/WindowPlacer.h"
#include "ui/settings/SettingsCommon.h"

#include <algorithm>

DlgPreset2::DlgPreset2(Window* pxParent, Config* pxConfig)
    : ModalDialogPRESET2(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this), amBottomBar(this)
{
    pmCondition = std::make_unique<SpmSetVisual>(this, pxConfig, amTexts[1], amWindow101.GetPosPixel(), uint8_t(1),
                                                 0L, false);
    // Right of the condition editor where the two would overlap.
    const Point alPlace = amWindow104.GetPosPixel();
    // An editor at 10 with a width of 300 gives 320, so a layout position of 280 is moved to 320.
    const long alRight = pmCondition->GetPosPixel().X() + pmCondition->GetSizePixel().Width() + 10;
    pmTolerance = std::make_unique<TolSetVisual>(this, pxConfig, amTexts[2], Point(std::max(alPlace.X(), alRight),
                                                                                  alPlace.Y()), false);
    pmTolerance->UpdateControls();
    SetText(amTexts[0]);
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &DlgPreset2::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &DlgPreset2::CancelButtonHdl));
    const GroupBox& rlFrame = pmTolerance->GetGroupBox();
    Size alSize = SizeAround(*pmCondition, GetOutputSizePixel());
    // Each direction takes the larger need of the two editors. A tolerance frame at 320 with a
    // width of 200 asks for 540, and the height also leaves room for the button bar.
    alSize = Size(std::max(alSize.Width(), rlFrame.GetPosPixel().X() + rlFrame.GetSizePixel().Width() + 20),
                  std::max(alSize.Height(), rlFrame.GetPosPixel().Y() + rlFrame.GetSizePixel().Height() +
                                                TOBottomBitmapButtonBar::BAR_HEIGHT + 20));
    SetOutputSizePixel(alSize);
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    pmCondition->Show();
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

DlgPreset2::~DlgPreset2() = default;

long DlgPreset2::OkButtonHdl(void*)
{
    // Checked before either write, so that refused input leaves the Config untouched and the
    // dialog open.
    if (!pmTolerance->CheckInput())
        return 0;
    pmCondition->WriteDataToConfig();
    pmTolerance->WriteToConfig();
    EndDialog(1);
    return 0;
}

long DlgPreset2::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
