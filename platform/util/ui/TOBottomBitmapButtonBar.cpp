/*
 * Puts the push buttons of a dialog on a strip along its lower edge. AddButton picks the button
 * class from the kind, gives it its text and, where one applies, a click handler, and Align then
 * moves the whole group so that it stays at the right end. PlaceBottom takes position and width
 * from the parent, so it has to be called again when the parent changes size.
 */
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include "platform/gui/Dialog.h"
#include "platform/util/TextSegment.h"

namespace
{
constexpr long cgButtonWidth = 100;
constexpr long cgButtonHeight = 25;
constexpr long cgMargin = 10;
} // namespace

// Texts of the segment "ButtonBar": 0 OK, 1 Cancel, 2 Help, 3 Save.
String TOBottomBitmapButtonBar::GetButtonText(uint32_t axKind)
{
    TextSegment alTexts("ButtonBar");
    switch (axKind)
    {
    case BOTTOMBUTTON_OK:
        return alTexts[0];
    case BOTTOMBUTTON_CANCEL:
        return alTexts[1];
    case BOTTOMBUTTON_SAVE:
        return alTexts[3];
    // Unknown kinds get the Help text, just as AddButton gives them a HelpButton.
    default:
        return alTexts[2];
    }
}

TOBottomBitmapButtonBar::TOBottomBitmapButtonBar(Window* pxParent) : Window(pxParent)
{
    PlaceBottom();
    Show();
}

TOBottomBitmapButtonBar::~TOBottomBitmapButtonBar() { amButtons.clear(); }

PushButton* TOBottomBitmapButtonBar::AddButton(uint32_t axKind, uint32_t, const Link& rxLink)
{
    std::unique_ptr<PushButton> alButton;
    if (axKind == BOTTOMBUTTON_OK)
        alButton = std::make_unique<OKButton>(this);
    else if (axKind == BOTTOMBUTTON_CANCEL)
        alButton = std::make_unique<CancelButton>(this);
    else if (axKind == BOTTOMBUTTON_SAVE)
        alButton = std::make_unique<PushButton>(this);
    else
        alButton = std::make_unique<HelpButton>(this);
    alButton->SetText(GetButtonText(axKind));
    // A link given by the caller replaces the built-in closing; without one, Save and Help get no
    // handler here.
    if (rxLink.IsSet())
        alButton->SetClickHdl(rxLink);
    else if (axKind == BOTTOMBUTTON_OK || axKind == BOTTOMBUTTON_CANCEL)
    {
        // The buttons stand on the bar, not on the dialog they end.
        const short alResult = axKind == BOTTOMBUTTON_OK ? 1 : 0;
        // The parents are searched at the click and the nearest ModalDialog is ended; with none
        // above the bar the click does nothing.
        alButton->SetClickHdl(Link([this, alResult](void*) -> long {
            for (Window* plWindow = GetParent(); plWindow; plWindow = plWindow->GetParent())
                if (auto* plDialog = dynamic_cast<ModalDialog*>(plWindow))
                {
                    plDialog->EndDialog(alResult);
                    break;
                }
            return 0;
        }));
    }
    alButton->SetSizePixel(Size(cgButtonWidth, cgButtonHeight));
    alButton->Show();
    PushButton* plButton = alButton.get();
    amButtons.emplace_back(axKind, std::move(alButton));
    Align();
    return plButton;
}

PushButton* TOBottomBitmapButtonBar::GetButton(uint32_t axKind) const
{
    for (const auto& rlEntry : amButtons)
        if (rlEntry.first == axKind)
            return rlEntry.second.get();
    return nullptr;
}

void TOBottomBitmapButtonBar::EnableButton(uint32_t axKind, bool axEnable)
{
    if (PushButton* plButton = GetButton(axKind))
        axEnable ? plButton->Enable() : plButton->Disable();
}

void TOBottomBitmapButtonBar::PlaceBottom()
{
    Window* plParent = GetParent();
    if (!plParent)
        return;
    const Size alArea = plParent->GetOutputSizePixel();
    SetPosSizePixel(Point(0, alArea.Height() - BAR_HEIGHT), Size(alArea.Width(), BAR_HEIGHT));
    Align();
}

void TOBottomBitmapButtonBar::Align()
{
    const long alWidth = GetOutputSizePixel().Width();
    // One margin is added back because no gap follows the last button: width 500 with three
    // buttons gives 500 - 10 - 330 + 10 = 170, then 280 and 390, ending 10 before the edge.
    // Buttons that do not fit run off to the left.
    long alX = alWidth - cgMargin - long(amButtons.size()) * (cgButtonWidth + cgMargin) + cgMargin;
    const long alY = (BAR_HEIGHT - cgButtonHeight) / 2;
    for (const auto& rlEntry : amButtons)
    {
        rlEntry.second->SetPosPixel(Point(alX, alY));
        alX += cgButtonWidth + cgMargin;
    }
}
