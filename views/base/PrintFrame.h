#pragma once
// A titled frame on a printer page: a title band and below it the picture
// area of a fixed aspect ratio, as large as the given area allows.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gui/Fraction.h"

class MyPrinter;

class PrintFrame
{
public:
    // The printer must also be an OutputDevice (the program's printer is).
    PrintFrame(MyPrinter* pxPrinter, const Rectangle& rxArea, const Fraction& rxAspect, const String& rxTitle);

    // Draws title and frame in the sub-title font; computes both content rectangles.
    void Draw();
    // The inside of the frame in pixels, and in the device's logical units.
    const Rectangle& GetContentRect() const { return amContentPixel; }
    const Rectangle& GetContentRectLogic() const { return amContentLogic; }

private:
    MyPrinter* pmPrinter;
    String amTitle;
    Rectangle amArea;
    Fraction amAspect;
    Rectangle amContentLogic;
    Rectangle amContentPixel;
};
