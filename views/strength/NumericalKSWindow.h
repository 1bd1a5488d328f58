#pragma once
// The text pane of the colour-strength window: dye strength, K/S and, for
// K/S method 0, the wavelength of the standard and of the current sample,
// the current sample's verdict in the window's verdict colours, and the
// current sample's colour in a patch. One drawing routine serves screen and
// printer.

#include "platform/gui/Window.h"
#include "platform/instrument/ui/Farbmuster.h"
#include "platform/util/TextSegment.h"

#include <boost/shared_ptr.hpp>

#include <utility>

class MyMDIWindow;
class Serie;

class NumericalKSWindow : public Window
{
public:
    NumericalKSWindow(MyMDIWindow* pxParent, boost::shared_ptr<Serie> axSerie);
    ~NumericalKSWindow() override;

    // Repaints nothing.
    void SetSerie(boost::shared_ptr<Serie> axSerie) { pmSerie = std::move(axSerie); }

    void Paint(const Rectangle& rxRect) override;
    // DrawValues with the printer's map-mode origin moved by the offset.
    void PrintAt(OutputDevice& rxPrinter, const Point& rxOffset, const Size& rxSize);
    // The size is not used.
    void DrawValues(OutputDevice& rxDevice, const Size& rxSize);

    Farbmuster& GetPatch() { return amPatch; }

private:
    TextSegment amTexts;
    TextSegment amDisplayTexts;
    Farbmuster amPatch;
    boost::shared_ptr<Serie> pmSerie;
    MyMDIWindow* pmParent;
};
