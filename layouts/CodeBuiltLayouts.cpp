/*
 * Builds three windows from pixel constants in code instead of reading their controls from a
 * resource. Controls are constructed as children of the window, then given a place relative to it
 * and shown. The constructors end by popping the resource context if axFreeResource asks for it.
 */
#include "layouts/CodeBuiltLayouts.h"

#include "platform/gui/Resource.h"

namespace
{
// Places a dialog relative to its parent's output area, as a resource does.
void PlaceDialog(Window& rxDialog, Window* pxParent, const Point& rxPos, const Size& rxSize)
{
    // The position is meant relative to the parent's output area, so it is converted to screen
    // coordinates; without a parent it is used as it stands.
    rxDialog.SetOutputSizePixel(rxSize);
    rxDialog.SetPosPixel(pxParent ? pxParent->OutputToScreenPixel(rxPos) : rxPos);
}

void Place(Window& rxControl, long axX, long axY, long axWidth, long axHeight)
{
    rxControl.SetPosSizePixel(Point(axX, axY), Size(axWidth, axHeight));
    rxControl.Show();
}

// The places of ModalDialogMESSWERTINFO's fixed texts, in member order.
constexpr long cgInfoPlaces[17][4] = {
    {10, 20, 100, 16},  {115, 20, 182, 16}, {10, 50, 100, 16},  {115, 50, 182, 16},  {10, 70, 100, 16},
    {115, 70, 180, 16}, {10, 90, 100, 16},  {115, 90, 358, 16}, {10, 120, 100, 16},  {115, 120, 155, 16},
    {300, 120, 100, 16}, {405, 120, 70, 16}, {10, 140, 100, 16}, {115, 140, 155, 16}, {300, 140, 100, 16},
    {405, 140, 70, 16}, {10, 185, 100, 16},
};
} // namespace

ModalDialogEINST::ModalDialogEINST(Window* pxParent, bool axFreeResource)
    : ModalDialog(pxParent, WinBits(0)), amGroupBox1(this), amGroupBox2(this)
{
    // Group box 2 stands above group box 1: it covers y 10 to 240, and box 1 covers y 250 to 313
    // of the 356 pixels.
    PlaceDialog(*this, pxParent, Point(7, 37), Size(570, 356));
    Place(amGroupBox1, 17, 250, 396, 63);
    Place(amGroupBox2, 17, 10, 526, 230);
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModalDialogEINST::~ModalDialogEINST() = default;

ModelessDialogMESSWERTINFO::ModelessDialogMESSWERTINFO(Window* pxParent, bool axFreeResource)
    : ModelessDialog(pxParent, WinBits(0)),
      amFixedTexts{FixedText(this), FixedText(this), FixedText(this), FixedText(this), FixedText(this),
                   FixedText(this), FixedText(this), FixedText(this), FixedText(this), FixedText(this),
                   FixedText(this), FixedText(this), FixedText(this), FixedText(this), FixedText(this),
                   FixedText(this), FixedText(this)},
      amMultiLineEdit1(this)
{
    for (FixedText& rlText : amFixedTexts)
        rlText.Show();
    amMultiLineEdit1.Show();
    SetOutputSizePixel(Size(515, 315));
    // Places the controls for the first time. A virtual call inside a constructor runs this
    // class's version, so an override in a derived class is not reached here.
    Resize();
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

ModelessDialogMESSWERTINFO::~ModelessDialogMESSWERTINFO() = default;

// The places are fixed and do not depend on the window size, so enlarging the window stretches
// nothing. Row i of the table belongs to amFixedTexts[i]; i = 7, for example, is the wide text at
// (115, 90), 358 pixels across. Table and array must keep the same order and length.
void ModelessDialogMESSWERTINFO::Resize()
{
    for (std::size_t i = 0; i < amFixedTexts.size(); ++i)
        amFixedTexts[i].SetPosSizePixel(Point(cgInfoPlaces[i][0], cgInfoPlaces[i][1]),
                                        Size(cgInfoPlaces[i][2], cgInfoPlaces[i][3]));
    // Starts at y 185 like the last fixed text, which is its left neighbour.
    amMultiLineEdit1.SetPosSizePixel(Point(115, 185), Size(380, 86));
}

WindowACTWIN::WindowACTWIN(Window* pxParent, const ResId& rxId, bool axFreeResource)
    : Window(pxParent, rxId), amBitmapPushButton1(this), amBitmapPushButton2(this), amBitmapPushButton3(this),
      amGroupBox4(this), amBitmapPushButton5(this), amCheckBox6(this), amGroupBox7(this)
{
    // The button row at y 285 runs from left to right as 2, 1, 5, 3, so member numbers do not tell
    // the position.
    Place(amBitmapPushButton1, 140, 285, 120, 20);
    Place(amBitmapPushButton2, 10, 285, 120, 20);
    Place(amBitmapPushButton3, 430, 285, 120, 20);
    Place(amGroupBox4, 10, 0, 540, 240);
    Place(amBitmapPushButton5, 300, 285, 120, 20);
    Place(amCheckBox6, 20, 247, 529, 20);
    // Frames check box 6: the box covers y 237 to 272, the check box y 247 to 267.
    Place(amGroupBox7, 10, 237, 540, 35);
    SetPosSizePixel(Point(0, 92), Size(570, 450));
    if (axFreeResource)
        Resource::GetResManager()->PopContext(this);
}

WindowACTWIN::~WindowACTWIN() = default;
