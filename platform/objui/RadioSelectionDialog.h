#pragma once
// A small modal choice: an optional prompt, one radio button per choice,
// each carrying a value, and OK and Cancel. It sizes itself from its texts.

#include "platform/base/WaitHandler.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The layout of the dialog, in pixels, from the sizes of its texts.
struct RadioSelectionLayout
{
    static constexpr long MIN_WIDTH = 220;
    long amWidth = 0;
    long amHeight = 0;
    bool amPromptShown = false;
    Point amPromptPos;
    Size amPromptSize;
    std::vector<Point> amChoicePos;
    std::vector<Size> amChoiceSize;

    // rxPrompt: the prompt's text size, (0, h) when it is empty.
    static RadioSelectionLayout Compute(const Size& rxPrompt, const std::vector<Size>& rxChoices);
};

template <typename T> class RadioSelectionDialog : public ModalDialog
{
public:
    explicit RadioSelectionDialog(Window* pxParent)
        : ModalDialog(pxParent, 32), amPrompt(this, 256), amButtons(this)
    {
        amButtons.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD);
        amButtons.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD);
    }
    ~RadioSelectionDialog() override = default;

    FixedText& GetPrompt() { return amPrompt; }
    TOBottomBitmapButtonBar& GetButtonBar() { return amButtons; }

    void AddChoice(const String& rxText, const T& rxValue)
    {
        auto plButton = std::make_unique<RadioButton>(this, 0);
        String alText = rxText;
        if (!alText.IsEmpty())
            alText = String(alText.Copy(0, 1)).Upper().Append(alText.Copy(1));
        plButton->SetText(alText);
        amChoices.emplace_back(std::move(plButton), rxValue);
    }
    // An index beyond the last choice marks the first.
    void SetSelection(unsigned short axIndex)
    {
        if (amChoices.empty())
            return;
        amChoices[axIndex < amChoices.size() ? axIndex : 0].first->Check(true);
    }
    // True after OK.
    bool Execute()
    {
        Layout();
        WaitHandler alNoWait(false);
        return ModalDialog::Execute() != 0;
    }
    // The value of the first marked choice; T() when none is marked.
    T GetSelection() const
    {
        for (const auto& rlChoice : amChoices)
            if (rlChoice.first->IsChecked())
                return rlChoice.second;
        return T();
    }
    RadioButton& GetChoice(std::size_t axIndex) { return *amChoices.at(axIndex).first; }
    std::size_t GetChoiceCount() const { return amChoices.size(); }

    // Places the prompt, the choices and the bar; Execute does it first.
    void Layout()
    {
        const String alPrompt = amPrompt.GetText();
        Size alPromptSize(0, GetTextHeight());
        if (!alPrompt.IsEmpty())
            alPromptSize = GetTextSize(alPrompt);
        std::vector<Size> alChoices;
        for (const auto& rlChoice : amChoices)
            alChoices.push_back(GetTextSize(rlChoice.first->GetText()));
        const RadioSelectionLayout alLayout = RadioSelectionLayout::Compute(alPromptSize, alChoices);
        if (alLayout.amPromptShown)
        {
            amPrompt.SetPosSizePixel(alLayout.amPromptPos, alLayout.amPromptSize);
            amPrompt.Show();
        }
        else
            amPrompt.Hide();
        for (std::size_t i = 0; i < amChoices.size(); ++i)
        {
            amChoices[i].first->SetPosSizePixel(alLayout.amChoicePos[i], alLayout.amChoiceSize[i]);
            amChoices[i].first->Show();
        }
        SetOutputSizePixel(Size(alLayout.amWidth, alLayout.amHeight));
        amButtons.PlaceBottom();
        amButtons.Align();
    }

    // Marks every choice of the value and clears the others.
    void SelectChoice(const T& rxValue)
    {
        for (const auto& rlChoice : amChoices)
            rlChoice.first->Check(rlChoice.second == rxValue);
    }
    T GetSelectedChoice() const { return GetSelection(); }
    bool ExecuteSelection() { return Execute(); }
    void SetLabelText(const String& rxText) { amPrompt.SetText(rxText); }

private:
    FixedText amPrompt;
    std::vector<std::pair<std::unique_ptr<RadioButton>, T>> amChoices;
    TOBottomBitmapButtonBar amButtons;
};
