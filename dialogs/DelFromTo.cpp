/*
 * Asks for a first and a last sample number and a confirm flag in a modal dialog. Execute fills
 * the fields from the caller's values and runs the dialog; OK closes it only when both fields
 * parse, and the texts are then parsed again into the caller's references. One parser serves both
 * steps, so the caller gets the numbers that OK accepted.
 */
#include "dialogs/DelFromTo.h"

#include "domain/AppServices.h"
#include "platform/base/Boxes.h"
#include "platform/base/NumberText.h"

#include <limits>
#include <optional>

namespace
{
constexpr long cgRightMargin = 20;
constexpr int cgNotANumberText = 58;

// A whole number, blanks around it allowed; one beyond the 32 bits means
// the largest.
std::optional<uint32_t> SampleNumber(const String& rxText)
{
    std::string alText = rxText.ToStdString();
    const auto alFirst = alText.find_first_not_of(" \t");
    const auto alLast = alText.find_last_not_of(" \t");
    alText = alFirst == std::string::npos ? std::string() : alText.substr(alFirst, alLast - alFirst + 1);
    // A sign or an inner blank is refused like an empty text: "-3" and "1 2" give no value, while
    // " 12 " has already been cut to "12".
    if (alText.find_first_not_of("0123456789") != std::string::npos || alText.empty())
        return std::nullopt;
    // Digits only, so a failed read is an overflow.
    const std::optional<unsigned long long> alValue = NumberText::ToUnsigned(alText);
    // 5000000000 fits the wide type but not 32 bits, so it gives 4294967295.
    if (!alValue || *alValue > std::numeric_limits<uint32_t>::max())
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(*alValue);
}
} // namespace

DelFromTo::DelFromTo(Window* pxParent)
    : ModalDialogDEL_FROM_TO(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this),
      amTexts(String("ControlPannel")), amBottomBar(this)
{
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &DelFromTo::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &DelFromTo::CancelButtonHdl));
    SetText(amTexts[54]);
    amCheckBox2.SetText(amTexts[52]);
    const long alWidth = amEdit7.GetPosPixel().X() + amEdit7.GetSizePixel().Width() + cgRightMargin;
    SetOutputSizePixel(Size(alWidth, GetOutputSizePixel().Height() + AppServices::Get().GetMenuBarOffset()));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    ChangeHelpId(0, String("Deleting_samples.html"));
}

DelFromTo::~DelFromTo() = default;

bool DelFromTo::Execute(const String& rxSerie, uint32_t& rxFirst, uint32_t& rxLast, bool& rxConfirm)
{
    amCheckBox2.Check(false);
    amFixedText4.SetText(amTexts[56]);
    amFixedText6.SetText(amTexts[57]);
    amEdit5.SetText(String((unsigned long)rxFirst));
    amEdit7.SetText(String((unsigned long)rxLast));
    amFixedText1.SetText(amTexts[53] + rxSerie);
    if (ModalDialog::Execute() == 0)
        return false;
    rxConfirm = amCheckBox2.IsChecked();
    // OK lets only parsable texts through, so the fallback of 0 is not what a refused text turns
    // into.
    rxFirst = SampleNumber(amEdit5.GetText()).value_or(0);
    rxLast = SampleNumber(amEdit7.GetText()).value_or(0);
    return true;
}

long DelFromTo::OkButtonHdl(void*)
{
    for (Edit* plField : {&amEdit5, &amEdit7})
        if (!SampleNumber(plField->GetText()))
        {
            // The fields are tested in order, so with both wrong the first number's field gets the
            // box and the focus.
            ErrorBox(this, WB_OK, amTexts[cgNotANumberText]).Execute();
            plField->GrabFocus();
            return 0;
        }
    EndDialog(1);
    return 0;
}

long DelFromTo::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
