#pragma once
// The curve pane of the reflectance window: the spectra of a series' standard,
// of the samples of its filter window and of its current sample as curves
// from 380 to 730 nm over a reflectance axis that scales itself to the data,
// with a legend row below. One drawing routine serves screen and printer.

#include "platform/gui/Window.h"
#include "platform/util/TextSegment.h"

#include <boost/shared_ptr.hpp>

#include <utility>

class MyMDIWindow;
class Serie;

class RemSbWin : public Window
{
public:
    RemSbWin(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie);
    ~RemSbWin() override;

    // Repaints nothing; the owner invalidates.
    void SetSerie(boost::shared_ptr<Serie> axSerie) { pmSerie = std::move(axSerie); }
    const boost::shared_ptr<Serie>& GetSerie() const { return pmSerie; }

    void Paint(const Rectangle& rxRect) override;
    // DrawCurves with the device's map-mode origin moved by the position.
    void PrintTo(OutputDevice& rxPrinter, const Point& rxPos, const Size& rxSize);
    // The whole picture into (0, 0)–size of the device.
    void DrawCurves(OutputDevice& rxDevice, const Size& rxSize);

    // The top of the reflectance axis the last pass drew with.
    float GetTop() const { return amTop; }

    // The axis top for the largest reflectance: the first zoom step not
    // below max(0.01, value), 200 beyond all.
    static float TopFor(double axLargest);
    // The label decimals for a top: 1 from 1.0, 2 from 0.1, else 3.
    static int DecimalsFor(float axTop);

private:
    // The largest value of the standard's and the filtered samples' spectra;
    // -1000000 when there is none.
    double LargestValue() const;
    void DrawLabels(OutputDevice& rxDevice, const Rectangle& rxPlot, double axStep) const;
    void DrawSpectra(OutputDevice& rxDevice, const Rectangle& rxPlot, double axStep) const;
    void DrawLegend(OutputDevice& rxDevice, const Rectangle& rxPlot, const Size& rxSize) const;

    TextSegment amTexts;
    boost::shared_ptr<Serie> pmSerie;
    MyMDIWindow* pmOwner;
    float amTop = 1.0f;
};
