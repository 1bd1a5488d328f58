/*
 * Computes where the prompt and the radio buttons of a choice dialog go, and how large the dialog
 * becomes. It works on text sizes alone and needs no window.
 */
#include "platform/objui/RadioSelectionDialog.h"

RadioSelectionLayout RadioSelectionLayout::Compute(const Size& rxPrompt, const std::vector<Size>& rxChoices)
{
    RadioSelectionLayout alLayout;
    long alWidth = MIN_WIDTH;
    for (const Size& rlChoice : rxChoices)
    {
        // Earlier buttons keep the width they had.
        alWidth = std::max(alWidth, rlChoice.Width() + 30);
        // With text widths 100, 250 and 120 the buttons become 220, 280 and 280 wide, and the
        // dialog 310.
        alLayout.amChoiceSize.emplace_back(alWidth, rlChoice.Height());
    }
    alLayout.amWidth = alWidth + 30;
    long alY = 20;
    if (rxPrompt.Width() > 0)
    {
        alLayout.amPromptShown = true;
        alLayout.amPromptPos = Point(20, 20);
        // The integer division estimates extra lines: a prompt 450 wide and 16 high gets 16 * 2 +
        // 20 = 52 pixels, and the first choice starts at 74.
        alLayout.amPromptSize = Size(alLayout.amWidth - 40, rxPrompt.Height() * (rxPrompt.Width() / 200) + 20);
        alY = alLayout.amPromptSize.Height() + 22;
    }
    for (std::size_t i = 0; i < rxChoices.size(); ++i)
    {
        alLayout.amChoicePos.emplace_back(20, alY);
        alY += 20;
    }
    alLayout.amHeight = alY + 90;
    return alLayout;
}
