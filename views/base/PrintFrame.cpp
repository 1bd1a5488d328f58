/*
 * Draws a title band with a picture frame below it on the printer and derives the room left for
 * the content. Draw fits the largest picture of the wanted width to height ratio under the band,
 * then draws with its own clip region, brush and pen and puts the former ones back. Both content
 * rectangles are set at its very end, so they hold nothing useful before Draw has run.
 */
#include "views/base/PrintFrame.h"

#include "platform/gui/OutputDevice.h"
#include "platform/util/MyPrinter.h"

#include <algorithm>
#include <stdexcept>

PrintFrame::PrintFrame(MyPrinter* pxPrinter, const Rectangle& rxArea, const Fraction& rxAspect, const String& rxTitle)
    : pmPrinter(pxPrinter), amTitle(rxTitle), amArea(rxArea), amAspect(rxAspect)
{
}

void PrintFrame::Draw()
{
    OutputDevice* plDevice = dynamic_cast<OutputDevice*>(pmPrinter);
    if (!plDevice)
        throw std::logic_error("PrintFrame needs a printer that is an output device");
    // Has to come before the text is measured, because the band's height is taken in the sub-title
    // font.
    pmPrinter->SubTitel();
    // A header that fills the page leaves the frame no room below it: the
    // frame starts at the area's end at the latest and is cut to the area.
    const long alLeft = amArea.Left();
    const long alBottom = amArea.Bottom();
    const long alTop = std::min(amArea.Top(), alBottom);
    const long alTitleHeight = plDevice->GetTextSize(String(" ")).Height();
    const long alWidth = std::max(0L, amArea.Right() - alLeft);
    const long alHeight = std::max(0L, alBottom - (alTop + alTitleHeight));
    const double alAspect = amAspect.GetValue();

    long alPictureWidth = alWidth;
    // Width 1000, height 400 and aspect 4 give a height of 250 at full width. With aspect 2 the
    // height is the limit, and the next step cuts the width to 800.
    long alPictureHeight = alAspect > 0.0 ? std::min(alHeight, long(double(alWidth) / alAspect)) : alHeight;
    // The test on the height also keeps the ratio from dividing by 0.
    if (alHeight > 0 && double(alWidth) / double(alHeight) > alAspect)
    {
        alPictureHeight = alHeight;
        alPictureWidth = long(alAspect * double(alHeight));
    }

    const Region alClip = plDevice->ChangeClipRegion(Region(Rectangle(Point(alLeft, alTop), Point(amArea.Right(), alBottom))));
    const Brush alBrush = plDevice->ChangeFillInBrush(Brush(Color(COL_WHITE), BRUSH_NULL));
    const Pen alPen = plDevice->ChangePen(Pen(Color(COL_BLACK), 2, PEN_SOLID));
    plDevice->DrawText(Point(alLeft, alTop), String(" ") + amTitle);
    plDevice->DrawRect(Rectangle(Point(alLeft, alTop), Size(alPictureWidth, alTitleHeight + alPictureHeight)));
    plDevice->DrawRect(Rectangle(Point(alLeft, alTop), Size(alPictureWidth, alTitleHeight)));
    plDevice->ChangeFillInBrush(alBrush);
    plDevice->ChangePen(alPen);
    plDevice->ChangeClipRegion(alClip);

    // A margin of 5 units on each side takes 10 off both sizes; a smaller picture gives 0, not a
    // negative size.
    amContentLogic = Rectangle(Point(alLeft + 5, alTop + alTitleHeight + 5), Size(std::max(0L, alPictureWidth - 10), std::max(0L, alPictureHeight - 10)));
    amContentPixel = plDevice->LogicToPixel(amContentLogic);
}
