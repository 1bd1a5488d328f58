#pragma once
// The bar of OK, Cancel and Help buttons along the bottom of a dialog. The
// dialog is made BAR_HEIGHT pixels taller for it; PlaceBottom puts the bar
// at the bottom of the parent's output area, Align lines the buttons up at
// its right end in the order added.

#include "platform/gui/Button.h"

#include <memory>
#include <vector>

// Button kinds.
constexpr uint32_t BOTTOMBUTTON_CANCEL = 4;
constexpr uint32_t BOTTOMBUTTON_HELP = 8;
constexpr uint32_t BOTTOMBUTTON_OK = 2048;
constexpr uint32_t BOTTOMBUTTON_SAVE = 67108864;
// Button style: a text button of the standard width.
constexpr uint32_t BOTTOMBUTTON_STANDARD = 65536;

class TOBottomBitmapButtonBar : public Window
{
public:
    static constexpr long BAR_HEIGHT = 40;

    explicit TOBottomBitmapButtonBar(Window* pxParent);
    ~TOBottomBitmapButtonBar() override;

    // Without a link, OK ends the parent modal dialog with 1, Cancel with 0,
    // Help opens the parent's help.
    PushButton* AddButton(uint32_t axKind, uint32_t axStyle, const Link& rxLink = Link());
    // The first button of that kind, or null.
    PushButton* GetButton(uint32_t axKind) const;
    uint16_t GetButtonCount() const { return uint16_t(amButtons.size()); }
    // Enables or disables the first button of that kind.
    void EnableButton(uint32_t axKind, bool axEnable);

    void PlaceBottom();
    void Align();

    // The text of a button of the kind, from the language file.
    static String GetButtonText(uint32_t axKind);

private:
    std::vector<std::pair<uint32_t, std::unique_ptr<PushButton>>> amButtons;
};
