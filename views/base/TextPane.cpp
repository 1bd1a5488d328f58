/*
 * Paints a text pane through one virtual Draw that serves both the screen and the printer. On the
 * screen the pane itself is the device and the origin is (0, 0). For printing, PrintTo hands Draw
 * to PrintScaled, which sets the font and map mode before the call and puts them back after it.
 */
#include "views/base/TextPane.h"

#include "platform/gui/AppFonts.h"
#include "platform/gui/Brush.h"
#include "platform/gui/GUIplatte.h"
#include "platform/gui/MapMode.h"
#include "platform/gui/OutputDevice.h"
#include "views/base/PaneGrey.h"

namespace
{
const Point cgPlatePos(5, 5);
} // namespace

TextPane::TextPane(Window* pxParent) : Window(pxParent, 0) { ChangeBackgroundBrush(Brush(cgPaneGrey)); }

TextPane::~TextPane() = default;

void TextPane::Paint(const Rectangle&) { Draw(*this, Point(0, 0)); }

void TextPane::Resize() { Invalidate(); }

void TextPane::PrintTo(OutputDevice& rxPrinter, const Point& rxTopLeft, const Size& rxSize)
{
    PrintScaled(rxPrinter, rxTopLeft, rxSize,
                [this](OutputDevice& rxDevice, const Point& rxOrigin) { Draw(rxDevice, rxOrigin); });
    Invalidate();
}

void PlacePaneOnPlate(GUIplatte& rxPlate, Window& rxPane, const Size& rxPlateSize)
{
    rxPlate.SetPosSizePixel(cgPlatePos, rxPlateSize);
    // The x of cgPlatePos serves both axes, which holds as long as its x and y are equal.
    const long alEdge = cgPlatePos.X() + rxPlate.GetInset();
    rxPane.SetPosSizePixel(Point(alEdge, alEdge),
                           Size(rxPlateSize.Width() - 2 * alEdge, rxPlateSize.Height() - 2 * alEdge));
    rxPlate.Show();
    rxPane.Show();
    // The pane lies over the plate's area, so it is raised last to stay visible.
    rxPane.ToTop();
}

void PrintScaled(OutputDevice& rxPrinter, const Point& rxTopLeft, const Size& rxSize,
                 const std::function<void(OutputDevice&, const Point&)>& rxDraw, double axFontFactor,
                 bool axKeepFont)
{
    // A zero width would give a scale of 0, and the origin is divided by that scale below.
    if (rxSize.Width() <= 0)
        return;
    Font alFont = AppFonts::GetNormalPrinterFont();
    const Size alFontSize = alFont.GetSize();
    alFont.ChangeSize(
        Size(long(double(alFontSize.Width()) * axFontFactor), long(double(alFontSize.Height()) * axFontFactor)));
    const Font alOldFont = rxPrinter.ChangeFont(alFont);
    MapMode alMode = rxPrinter.GetMapMode();
    // A width of 1600 gives scale 2, so a top left of (200, 100) reaches rxDraw as (100, 50) and
    // the map mode scales it back. The height takes no part: the width sets both axes.
    const Fraction alScale(rxSize.Width(), 800);
    alMode.ChangeMapUnit(MAP_PIXEL);
    alMode.ChangeScaleX(alScale);
    alMode.ChangeScaleY(alScale);
    const MapMode alOldMode = rxPrinter.ChangeMapMode(alMode);
    const double alFactor = alScale.GetValue();
    rxDraw(rxPrinter, Point(long(double(rxTopLeft.X()) / alFactor), long(double(rxTopLeft.Y()) / alFactor)));
    rxPrinter.ChangeMapMode(alOldMode);
    if (!axKeepFont)
        rxPrinter.ChangeFont(alOldFont);
}
