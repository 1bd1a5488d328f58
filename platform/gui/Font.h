#pragma once
// A font of the one bundled family (DejaVu Sans). The size is in the logical
// units of the device's map mode: the height is the font's em height; a width
// of 0 keeps the natural proportions, any other width is the average character
// width, the natural one being half the height. The colour is the text colour.

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

enum FontWeight { WEIGHT_NORMAL = 2, WEIGHT_BOLD = 3 };

class Font
{
public:
    // The height a font of height 0 is drawn with.
    static constexpr long DEFAULT_HEIGHT = 12;

    Font() = default;
    explicit Font(const Size& rxSize) : amSize(rxSize) {}

    const Size& GetSize() const { return amSize; }
    void ChangeSize(const Size& rxSize) { amSize = rxSize; }
    const Color& GetColor() const { return amColor; }
    void ChangeColor(const Color& rxColor) { amColor = rxColor; }
    FontWeight GetWeight() const { return amWeight; }
    // Any weight but bold draws as normal.
    void ChangeWeight(FontWeight axWeight) { amWeight = axWeight; }
    bool IsBold() const { return amWeight == WEIGHT_BOLD; }
    // Fixed pitch draws with the bundled monospaced face (DejaVu Sans Mono).
    bool IsFixedPitch() const { return amFixedPitch; }
    void SetFixedPitch(bool axFixed) { amFixedPitch = axFixed; }
    friend bool operator==(const Font&, const Font&) = default;

private:
    Size amSize = Size(0, DEFAULT_HEIGHT);
    Color amColor = Color(COL_BLACK);
    FontWeight amWeight = WEIGHT_NORMAL;
    bool amFixedPitch = false;
};
