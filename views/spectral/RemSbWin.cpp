/*
 * Draws the spectra of a series as curves, on the screen through Paint and on paper through
 * PrintTo, both by way of DrawCurves. A pass reserves room for the text, fixes the top of the
 * reflectance axis from the data and then draws axes, ticks, labels, curves and legend around one
 * plot rectangle. The top is kept in amTop, which labels and curves read, so it must be set before
 * either is drawn. Without a series the axes and labels still appear, but no curves and no legend.
 */
#include "views/spectral/RemSbWin.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/GString.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PaneGrey.h"
#include "views/base/PlotAxes.h"
#include "views/base/ShadedPanel.h"
#include "views/base/Wout.h"
#include "views/base/ZoomSteps.h"
#include "views/plot/ShiftedOrigin.h"

#include <algorithm>
#include <array>
#include <functional>

namespace
{
constexpr int cgValues = 36;
// One less than the number of values: 36 points, 10 nm apart from 380 to 730, enclose 35
// intervals.
constexpr int cgWavelengthIntervals = 35;
constexpr int cgReflectanceIntervals = 10;
constexpr float cgLeftWavelength = 380.0f;
constexpr float cgRightWavelength = 730.0f;
constexpr int cgReflectanceLayout = 3;
// Starting point for the search for the maximum. TopFor lifts it to 0.01 when no spectrum replaces
// it.
constexpr double cgNoValue = -1000000.0;

enum class Marker { None, Square, Circle };

// A float coordinate saturated to the 16-bit range before it is truncated.
long Coordinate(double axValue) { return long(std::clamp(axValue, -32768.0, 32767.0)); }

// A pixel offset truncated towards zero; far values are held in a range
// that a coordinate saturates from.
long Truncated(double axValue) { return long(std::clamp(axValue, -1.0e9, 1.0e9)); }

void DrawMarker(OutputDevice& rxDevice, Marker axMarker, const Point& rxAt)
{
    const Rectangle alBox(Point(rxAt.X() - 2, rxAt.Y() - 2), Point(rxAt.X() + 2, rxAt.Y() + 2));
    if (axMarker == Marker::Square)
        rxDevice.DrawRect(alBox);
    else if (axMarker == Marker::Circle)
        rxDevice.DrawEllipse(alBox);
}

// Calls rxVisit with every sample of the filter window that holds a
// spectrum; the series' current sample stays.
void ForEachFilteredSpectrum(Serie& rxSerie, const std::function<void(const ReflectanceSpectrum&)>& rxVisit)
{
    // The position is saved because DrawSpectra reads it after such a walk to find the sample it
    // draws as the current one.
    const int alCurrent = rxSerie.GetCurSamplePos();
    boost::shared_ptr<Sample> plSample;
    // The walk ends at the first index that gives a non-zero result or no sample; a sample without
    // a spectrum is skipped and does not end it.
    for (int i = 0; rxSerie.GetFilteredSample(plSample, i) == 0 && plSample; ++i)
        if (plSample->IsSpectrum())
            rxVisit(plSample->GetSpectrum());
    rxSerie.SetCurSamplePos(alCurrent);
}
} // namespace

RemSbWin::RemSbWin(MyMDIWindow* pxOwner, boost::shared_ptr<Serie> axSerie)
    : Window(pxOwner, 0), amTexts(String("RemSbWin")), pmSerie(std::move(axSerie)), pmOwner(pxOwner)
{
    ChangeBackgroundBrush(Brush(cgPaneGrey));
}

RemSbWin::~RemSbWin() = default;

void RemSbWin::Paint(const Rectangle&) { DrawCurves(*this, GetOutputSizePixel()); }

void RemSbWin::PrintTo(OutputDevice& rxPrinter, const Point& rxPos, const Size& rxSize)
{
    // The shift must be a named object: it lasts until the drawing is done, and its destructor
    // then restores the map mode.
    const ShiftedOrigin alShift(rxPrinter, rxPos);
    DrawCurves(rxPrinter, rxSize);
}

// The floor of 0.01 also catches an all-zero spectrum and the value for no data, so the top stays
// positive and DrawSpectra can divide by it.
float RemSbWin::TopFor(double axLargest) { return ZoomSteps(std::max(0.01, axLargest)).Get(); }

int RemSbWin::DecimalsFor(float axTop)
{
    // The labels step by a tenth of the top: 1.0 gives steps of 0.1, 0.1 gives 0.01 and 0.05 gives
    // 0.005, each needing one more decimal.
    if (axTop >= 1.0f)
        return 1;
    return axTop >= 0.1f ? 2 : 3;
}

double RemSbWin::LargestValue() const
{
    double alLargest = cgNoValue;
    if (!pmSerie)
        return alLargest;
    // The maximum is captured by reference, so the standard and the samples raise one common
    // value.
    auto alTake = [&alLargest](const ReflectanceSpectrum& rxSpectrum) {
        for (int i = 0; i < cgValues; ++i)
            alLargest = std::max(alLargest, double(rxSpectrum[i]));
    };
    if (pmSerie->IsSpectrum())
        alTake(pmSerie->GetSpectrum());
    ForEachFilteredSpectrum(*pmSerie, alTake);
    return alLargest;
}

void RemSbWin::DrawCurves(OutputDevice& rxDevice, const Size& rxSize)
{
    // Curves and legend leave their own pens behind, so the caller's pen is saved here and put
    // back at the end.
    const Pen alOwnPen = rxDevice.GetPen();
    rxDevice.ChangeClipRegion();
    const long h = rxDevice.GetTextSize(String(" ")).Height();
    const long w = rxDevice.GetTextWidth(String("0.888"));
    // The half line above leaves room for the top label, which is centred on the plot's upper
    // edge. Below, about two and a half lines remain for the wavelengths and the legend: with a
    // text height of 16 and a picture height of 300 the plot starts at 9, is 250 high, and the
    // legend starts at 282.
    const Rectangle alPlot(Point(w + 6, h / 2 + 1), Size(rxSize.Width() - 6 - w, rxSize.Height() - 2 - 3 * h));
    DrawShadedPanel(&rxDevice, alPlot, pmOwner->GetBackgroundColor(), true, true);

    // The range first, so that the axes and labels of this pass fit the data.
    amTop = TopFor(LargestValue());
    DrawAxes(&rxDevice, alPlot, cgReflectanceLayout, cgWavelengthIntervals, cgReflectanceIntervals, String(),
             String(), cgRightWavelength, cgLeftWavelength, amTop, 0.0f, 1);

    // The step stays fractional so that rounding does not add up: a plot 500 wide gives about
    // 14.29, and the tenth tick stands 142 from the left instead of 140.
    const double alStep = float(alPlot.GetWidth()) / float(cgWavelengthIntervals);
    for (int k = 1;; ++k)
    {
        const long x = long(double(alPlot.Left()) + k * alStep);
        if (x >= alPlot.Right() - 2)
            break;
        // Every fifth tick is longer, beginning with k = 2, which is 400 nm; 7 is 450 nm and 12 is
        // 500 nm, the wavelengths that DrawLabels writes out.
        rxDevice.DrawLine(Point(x, alPlot.Bottom()), Point(x, alPlot.Bottom() - (k % 5 == 2 ? 8 : 5)));
    }
    DrawLabels(rxDevice, alPlot, alStep);
    if (pmSerie)
    {
        DrawSpectra(rxDevice, alPlot, alStep);
        DrawLegend(rxDevice, alPlot, rxSize);
    }
    rxDevice.ChangePen(alOwnPen);
}

void RemSbWin::DrawLabels(OutputDevice& rxDevice, const Rectangle& rxPlot, double axStep) const
{
    Wout alWriter(&rxDevice);
    alWriter.SetWrap(false);
    const long alY = rxPlot.Bottom() + 3;
    const long alHalfDigits = rxDevice.GetTextWidth(String("888")) / 2;
    for (int k = 0, wl = int(cgLeftWavelength); wl < int(cgRightWavelength); ++k, wl += 10)
    {
        // Of the 10 nm steps, those at 400, 450 and so on up to 700 get a number; k still counts
        // them all, as the position depends on it.
        if (wl % 50 != 0)
            continue;
        // Half the width of three digits is taken off to centre the number below its tick.
        const long x = rxPlot.Left() + long(k * axStep) - alHalfDigits;
        alWriter.SetPos(Point(x, alY));
        alWriter.SetLeftMargin(x);
        alWriter.Write(wl, WoutMode::AtXThenLeftMargin, 0);
    }
    alWriter.SetLeftMargin(0);

    const long hb = rxDevice.GetTextSize(String(" ")).Height();
    // When a tenth of the plot is no higher than a text line, every other label is dropped. With a
    // text height of 16, a plot of 250 gets 11 labels 25 apart, and one of 150 gets 6 labels 30
    // apart.
    const bool alEveryValue = rxPlot.GetHeight() / cgReflectanceIntervals > hb;
    const int n = alEveryValue ? cgReflectanceIntervals : cgReflectanceIntervals / 2;
    const double alPixelStep = (alEveryValue ? 1 : 2) * rxPlot.GetHeight() / double(cgReflectanceIntervals);
    const double alValueStep = (alEveryValue ? 1 : 2) * double(amTop) / cgReflectanceIntervals;
    const int alDecimals = DecimalsFor(amTop);
    for (int j = 0; j <= n; ++j)
    {
        alWriter.SetPos(Point(2, rxPlot.Top() + long(j * alPixelStep) - hb / 2));
        // Rounds to four decimals by adding a half and truncating. A tiny negative remainder of
        // the subtraction at the lowest label thus becomes 0 and prints without a minus sign.
        const double alValue = double(long((amTop - j * alValueStep) * 10000.0 + 0.5)) / 10000.0;
        alWriter.Write(GString(alValue, alDecimals), WoutMode::AtXThenLeftMargin, 0);
    }
}

// Needs a series and the top of this pass, both of which DrawCurves sees to. Later curves cover
// earlier ones: the filtered samples come first, then the standard, and the current sample last.
void RemSbWin::DrawSpectra(OutputDevice& rxDevice, const Rectangle& rxPlot, double axStep) const
{
    // With the plot's top at 9, its bottom at 259 and an axis top of 1.0, a unit is 250 high, so a
    // reflectance of 0.5 lies 125 above the bottom, at y = 134.
    const double alPixelsPerUnit = double(rxPlot.Bottom() - rxPlot.Top()) / amTop;
    auto alCurve = [&](const ReflectanceSpectrum& rxSpectrum, const Color& rxColour, Marker axMarker, int axMarkAt) {
        std::array<Point, cgValues> alPoints;
        for (int i = 0; i < cgValues; ++i)
            alPoints[size_t(i)] = Point(rxPlot.Left() + long(i * axStep),
                                        Coordinate(double(rxPlot.Bottom() - Truncated(alPixelsPerUnit * rxSpectrum[i]))));
        rxDevice.ChangePen(Pen(rxColour));
        for (size_t i = 1; i < alPoints.size(); ++i)
            rxDevice.DrawLine(alPoints[i - 1], alPoints[i]);
        if (axMarker == Marker::None)
            return;
        const Brush alOldFill = rxDevice.ChangeFillInBrush(Brush(rxColour));
        // A remainder of 2 marks 400, 500, 600 and 700 nm, one of 7 marks 450, 550 and 650 nm, so
        // the standard's squares and the current sample's circles never share a wavelength.
        for (int i = 0; i < cgValues; ++i)
            if (i % 10 == axMarkAt)
                DrawMarker(rxDevice, axMarker, alPoints[size_t(i)]);
        rxDevice.ChangeFillInBrush(alOldFill);
    };

    if (pmSerie->HasFilteredSamples())
        ForEachFilteredSpectrum(*pmSerie, [&](const ReflectanceSpectrum& rxSpectrum) {
            alCurve(rxSpectrum, Color(COL_LIGHTBLUE), Marker::None, -1);
        });
    if (pmSerie->IsSpectrum())
        alCurve(pmSerie->GetSpectrum(), Color(COL_LIGHTGREEN), Marker::Square, 2);
    boost::shared_ptr<Sample> plCurrent;
    // The sample is used only after a result of 0 and a non-null pointer, and it may still lack a
    // spectrum.
    if (pmSerie->HasFilteredSamples() && pmSerie->GetSample(plCurrent, pmSerie->GetCurSamplePos()) == 0 && plCurrent &&
        plCurrent->IsSpectrum())
        alCurve(plCurrent->GetSpectrum(), Color(COL_LIGHTRED), Marker::Circle, 7);
}

void RemSbWin::DrawLegend(OutputDevice& rxDevice, const Rectangle& rxPlot, const Size& rxSize) const
{
    const long hb = rxDevice.GetTextSize(String(" ")).Height();
    struct Entry
    {
        ColorName amColour;
        Marker amMarker;
        String amText;
    };
    // A standard without a spectrum has no curve, and its entry then carries the extra text 3.
    const String alStandard =
        pmSerie->IsSpectrum() ? amTexts[0] : amTexts[0] + String(" ") + amTexts[3];
    // Colours and markers repeat those of DrawSpectra and must be changed together with them.
    const std::array<Entry, 3> alEntries = {Entry{COL_LIGHTGREEN, Marker::Square, alStandard},
                                            Entry{COL_LIGHTRED, Marker::Circle, amTexts[2]},
                                            Entry{COL_LIGHTBLUE, Marker::None, amTexts[1]}};
    rxDevice.ChangePen(Pen(Color(COL_BLACK)));
    Rectangle alBox(Point(rxPlot.Left(), rxSize.Height() - 2 - hb), Size(20, hb));
    for (const Entry& rlEntry : alEntries)
    {
        DrawShadedPanel(&rxDevice, alBox, pmOwner->GetBackgroundColor(), true, true);
        const long alMiddle = alBox.Center().Y();
        rxDevice.ChangePen(Pen(Color(rlEntry.amColour)));
        rxDevice.DrawLine(Point(alBox.Left() + 1, alMiddle), Point(alBox.Right() - 1, alMiddle));
        if (rlEntry.amMarker != Marker::None)
        {
            const Brush alOldFill = rxDevice.ChangeFillInBrush(Brush(Color(rlEntry.amColour)));
            DrawMarker(rxDevice, rlEntry.amMarker, alBox.Center());
            rxDevice.ChangeFillInBrush(alOldFill);
        }
        rxDevice.DrawText(Point(alBox.Right() + 5, alBox.Top()), rlEntry.amText);
        // Each panel is drawn with the black pen, so the entry's colour must not carry over to the
        // next one.
        rxDevice.ChangePen(Pen(Color(COL_BLACK)));
        // The text starts 5 to the right of the box, which leaves 15 between its end and the next
        // box.
        const long alLeft = alBox.Right() + rxDevice.GetTextWidth(rlEntry.amText) + 20;
        alBox = Rectangle(Point(alLeft, alBox.Top()), Size(20, hb));
    }
}
