#pragma once
// The text pane beside every trend chart: the value of the series' current
// sample against its standard for one value type and, with the status line
// on, its verdict in the owner's pass, marginal or fail colour. For density
// it also shows the standard's density, names the filter and the substrate
// setting. One drawing routine serves screen and printer.

#include "platform/gui/Window.h"
#include "platform/util/TextSegment.h"

#include <boost/shared_ptr.hpp>

#include <utility>

class MyMDIWindow;
class Serie;
class Wout;

class SingleTrendNumericalWindow : public Window
{
public:
    SingleTrendNumericalWindow(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie, int axValueType,
                               bool axStatusLine);
    ~SingleTrendNumericalWindow() override;

    // Repaints nothing; the owner invalidates.
    void SetSerie(boost::shared_ptr<Serie> axSerie) { pmSerie = std::move(axSerie); }
    const boost::shared_ptr<Serie>& GetSerie() const { return pmSerie; }

    // Nothing without a series, or for density without a standard's spectrum.
    void Paint(const Rectangle& rxRect) override;
    // The lines from the device's top left; the size is not used.
    void DrawOn(OutputDevice& rxDevice, const Size& rxSize);
    // DrawOn with the device's map-mode origin moved by the offset, with or without a series.
    void PrintAt(OutputDevice& rxDevice, const Point& rxOffset, const Size& rxSize);

private:
    void DrawVerdict(OutputDevice& rxDevice, Wout& rxWriter, Font& rxWorking, const Font& rxRemembered);

    TextSegment amTexts;
    boost::shared_ptr<Serie> pmSerie;
    MyMDIWindow* pmOwner;
    int amValueType;
    bool amStatusLine;
};
