/*
 * Edits one number, the check factor, starting from the open job's value or else that of the basic
 * settings. Both OK and the default button pass the typed text through TakeFactor, which converts
 * it and checks the range; only an accepted value is stored, and a refused one leaves the dialog
 * open. The explanatory texts are painted rather than being controls, so the field's place and
 * Paint depend on each other.
 */
#include "ui/settings/ModalDialogEinstellungCheck.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/GrundEinstellung.h"
#include "platform/base/Boxes.h"
#include "platform/base/NumberText.h"
#include "ui/settings/SettingsCommon.h"
#include "views/base/Wout.h"
#include "views/frame/MyMDIWindowList.h"

#include <algorithm>

ModalDialogEinstellungCheck::ModalDialogEinstellungCheck(Window* pxParent)
    : ModalDialogEINST(pxParent, true), RegisterTopWindow(this), amFactor(this, WinBits(0x0101)),
      amDefault(this, WinBits(0x10)), amButtonBar(this, Point(423, 255), Size(120, 25)), amBottomBar(this)
{
    amButtonBar.SetPosSizePixel(Point(423, 255), Size(120, 25));
    // The bar holds no buttons: shown, its background would cover the lower frame.
    amButtonBar.Hide();
    PlaceBelowControlPanel(*this, pxParent);
    ChangeHelpId(102, String("Settings_check_area.html"));
    // Paint writes text 5 from x 30, so its width plus 45 leaves 15 pixels before the field; the
    // field's own width comes from a sample number.
    amFactor.SetPosSizePixel(Point(GetTextWidth(amTexts[5]) + 45, 210), Size(GetTextWidth(String("_8.88_")), 19));
    const boost::shared_ptr<Auftrag> alJob = AppServices::Get().GetCurrentJob();
    const Einstellung* plShown = alJob ? &alJob->GetEinstellung() : BasicSettings();
    // With neither a job nor basic settings the field starts at 1.5.
    amFactor.SetText(String(NumberText::Decimals(plShown ? plShown->GetCheckFactor() : 1.5f, 2)));
    SetText(amTexts[0]);
    amGroupBox2.SetText(amTexts[1]);
    amGroupBox1.SetSizePixel(Size(amGroupBox2.GetSizePixel().Width(), amGroupBox1.GetSizePixel().Height()));
    amDefault.SetText(amTexts[8]);
    amDefault.SetPosSizePixel(Point(28, 275), Size(GetTextWidth(amTexts[8]) + 20, 20));
    amDefault.Show();
    amDefault.ToTop();
    amDefault.SetClickHdl(Link(this, &ModalDialogEinstellungCheck::DefaultClickHdl));
    const Size alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + 40));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &ModalDialogEinstellungCheck::OkClickHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD,
                          Link(this, &ModalDialogEinstellungCheck::CancelClickHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    amFactor.Show();
    amFactor.GrabFocus();
}

ModalDialogEinstellungCheck::~ModalDialogEinstellungCheck() = default;

void ModalDialogEinstellungCheck::Paint(const Rectangle& rxRect)
{
    ModalDialogEINST::Paint(rxRect);
    Wout alOut(this, 1.25);
    alOut.SetPos(Point(30, 40));
    alOut.SetLeftMargin(30);
    alOut.SetRightMargin(GetOutputSizePixel().Width() - 35);
    alOut.SetWrap(true);
    for (int alText : {2, 3, 4})
    {
        alOut.Write(amTexts[alText], 3, 0);
        alOut.NewLine();
        alOut.NewLine();
    }
    // Takes its height from the field, so caption and number stay on one line.
    alOut.SetPos(Point(30, amFactor.GetPosPixel().Y() + 2));
    alOut.Write(amTexts[5], 3, 0);
}

// In " 1,25 " the first non-blank is at 1 and the last at 4, so 4 characters are kept, and the
// comma then becomes a point: 1.25. rxFactor is written only on success.
bool ModalDialogEinstellungCheck::ConvertCheckFactor(const String& rxText, float& rxFactor)
{
    std::string alText = rxText.ToStdString();
    const size_t alFirst = alText.find_first_not_of(' ');
    if (alFirst == std::string::npos)
        return false;
    alText = alText.substr(alFirst, alText.find_last_not_of(' ') - alFirst + 1);
    // A decimal comma reads as the point.
    std::replace(alText.begin(), alText.end(), ',', '.');
    // Signs, exponents and inner blanks end here; a text such as 1.2.3 passes and is left to
    // ToFloat.
    if (alText.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    const std::optional<double> alValue = NumberText::ToFloat(alText);
    if (!alValue)
        return false;
    rxFactor = float(*alValue);
    return true;
}

bool ModalDialogEinstellungCheck::TakeFactor(float& rxFactor)
{
    // The conversion has to come first, since the range test reads what it wrote. Both limits are
    // allowed: 0.5 and 2.0 pass, 2.01 does not.
    if (ConvertCheckFactor(amFactor.GetText(), rxFactor) && rxFactor >= cgMinFactor && rxFactor <= cgMaxFactor)
        return true;
    ErrorBox(this, 0x10, amTexts[6] + String("\n\n") + amTexts[7]).Execute();
    amFactor.GrabFocus();
    return false;
}

long ModalDialogEinstellungCheck::DefaultClickHdl(void*)
{
    float alFactor = 0;
    if (!TakeFactor(alFactor))
        return 0;
    if (Einstellung* plBasic = BasicSettings())
        plBasic->SetCheckFactor(alFactor);
    // The message is text 4 of the display settings' segment, so both dialogs confirm with the
    // same words.
    InfoBox(this, TextSegment(String("EinstellungAnzeige"))[4]).Execute();
    return 0;
}

long ModalDialogEinstellungCheck::OkClickHdl(void*)
{
    float alFactor = 0;
    if (!TakeFactor(alFactor))
        return 0;
    if (const boost::shared_ptr<Auftrag> alJob = AppServices::Get().GetCurrentJob())
    {
        // Set before UpdateAll, so the new factor is in place when the windows update.
        alJob->GetEinstellung().SetCheckFactor(alFactor);
        GetWindowList().UpdateAll();
    }
    EndDialog(1);
    return 0;
}

long ModalDialogEinstellungCheck::CancelClickHdl(void*)
{
    EndDialog(0);
    return 0;
}
