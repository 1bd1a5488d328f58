/*
 * Draws a table of 36 spectral values in three separate panes for column heads, row heads and
 * values. Paint and PrintTo lead to the same DrawOn, which each pane implements and which tells
 * screen from printer by comparing the device with the pane itself. The panes do not know one
 * another; they line up because they use the same line factor and matching tab layouts, and
 * because the owner places them.
 */
#include "views/spectral/SpecNPanes.h"

#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/gui/GString.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PaneGrey.h"
#include "views/base/ShadedPanel.h"
#include "views/base/Wout.h"
#include "views/plot/ShiftedOrigin.h"

#include <array>

namespace
{
const Color cgBandGrey(0xB9B9, 0xB9B9, 0xB9B9);
constexpr int cgColumns = 10;
constexpr int cgRows = 5;
constexpr int cgValues = 36;

// The first stop one number wide, then nine columns of a cell each.
std::array<int, cgColumns> TabWidths(const OutputDevice& rxDevice, const char* pxFirst, const char* pxCell)
{
    std::array<int, cgColumns> alWidths{};
    alWidths[0] = int(rxDevice.GetTextWidth(String(pxFirst))) + 2;
    for (int t = 1; t < cgColumns; ++t)
        alWidths[size_t(t)] = int(rxDevice.GetTextWidth(String(pxCell)));
    return alWidths;
}

// Row heads and values both space their lines by this factor, which keeps them level.
// SpecNWin::Resize counts on the same 1.6 for the height of the panes.
double LineFactor(bool axScreen) { return axScreen ? 1.6 : 1.0; }
} // namespace

SpecNPane::SpecNPane(Window* pxParent) : Window(pxParent, 0) { ChangeBackgroundBrush(Brush(cgPaneGrey)); }

SpecNPane::~SpecNPane() = default;

void SpecNPane::Paint(const Rectangle&) { DrawOn(*this); }

void SpecNPane::PrintTo(OutputDevice& rxPrinter, const Point& rxPos, const Size&)
{
    const ShiftedOrigin alShift(rxPrinter, rxPos);
    DrawOn(rxPrinter);
}

MyWindowHORIZ::MyWindowHORIZ(Window* pxParent) : SpecNPane(pxParent)
{
    // A starting place and size; SpecNWin later fits the width to its font and moves the pane.
    SetPosSizePixel(Point(42, 7), Size(539, 16));
}

void MyWindowHORIZ::DrawOn(OutputDevice& rxDevice)
{
    Wout alWriter(&rxDevice);
    alWriter.SetWrap(false);
    const std::array<int, cgColumns> alTabs = TabWidths(rxDevice, "-8.8", "888_-8.8");
    alWriter.SetTabs(cgColumns, alTabs.data());
    // Tab numbers start at 1, so the head 0 stands at tab 1 and 90 at tab 10.
    for (int t = 1; t <= cgColumns; ++t)
        alWriter.Write(10 * (t - 1), WoutMode::AtTab, unsigned(t));
}

MyWindowVERT::MyWindowVERT(Window* pxParent) : SpecNPane(pxParent)
{
    SetPosSizePixel(Point(10, 25), Size(27, 334));
}

void MyWindowVERT::DrawOn(OutputDevice& rxDevice)
{
    Wout alWriter(&rxDevice);
    alWriter.SetWrap(false);
    // The values start at the same height, so both panes begin their first row level.
    alWriter.SetPos(Point(0, 2));
    const Fraction alLine(LineFactor(IsScreen(rxDevice)));
    for (int v = 300; v <= 700; v += 100)
    {
        alWriter.Write(v, WoutMode::AtLeftMargin, 0);
        alWriter.NewLine(alLine);
    }
}

MyWindowREMWERT::MyWindowREMWERT(MyMDIWindow* pxOwner, int axTable, boost::shared_ptr<Serie> axSerie,
                                 int axValueType)
    : SpecNPane(pxOwner), amTable(axTable), pmSerie(std::move(axSerie)), pmOwner(pxOwner),
      amValueType(axValueType)
{
    SetPosSizePixel(Point(42, 25), Size(540, 335));
}

MyWindowREMWERT::~MyWindowREMWERT() = default;

void MyWindowREMWERT::DrawOn(OutputDevice& rxDevice)
{
    const bool alScreen = IsScreen(rxDevice);
    const Fraction alLine(LineFactor(alScreen));
    const long h = rxDevice.GetTextSize(String(" ")).Height();
    const long hb = long(double(h) * (alScreen ? 1.3 : 1.0));
    // Half of the band's surplus height lies above the text: for a text height of 16 the band is
    // 20 high and starts 2 higher. On a printer the surplus is 0.
    const long ti = long(double(hb - h) * 0.5);
    Wout alWriter(&rxDevice);
    alWriter.SetWrap(false);
    alWriter.SetPos(Point(0, 2));
    const std::array<int, cgColumns> alTabs = TabWidths(rxDevice, "-8.", "8888_-8.");
    alWriter.SetTabs(cgColumns, alTabs.data());
    auto alBand = [&]() {
        // The band takes its place from the writer's current line, so it is drawn after the line
        // feed and before the values, which it would otherwise cover.
        if (alScreen)
            DrawShadedPanel(&rxDevice, Rectangle(Point(0, alWriter.GetPos().Y() - ti), Size(GetOutputSizePixel().Width(), hb)),
                            cgBandGrey, true, true);
    };

    // Only a spectrum that was measured is shown; otherwise the bands stay empty.
    const ReflectanceSpectrum* plSpectrum = nullptr;
    // Declared outside the condition because the spectrum pointer refers into the sample, which
    // must live until the last value is written.
    boost::shared_ptr<Sample> plSample;
    if (pmSerie && amTable == 0 && pmSerie->HasFilteredSamples() &&
        pmSerie->GetSample(plSample, pmSerie->GetCurSamplePos()) == 0 && plSample && plSample->IsSpectrum())
        plSpectrum = &plSample->GetSpectrum();
    else if (pmSerie && amTable == 1 && pmSerie->IsSpectrum())
        plSpectrum = &pmSerie->GetSpectrum();

    if (!plSpectrum)
    {
        // The empty bands belong to the screen, so a page gets nothing here.
        if (!alScreen)
            return;
        for (int r = 0; r < cgRows; ++r)
        {
            alBand();
            alWriter.NewLine(alLine);
        }
        return;
    }
    for (int i = 0; i < cgValues; ++i)
    {
        // A row begins at value 0 and then at 2, 12, 22 and 32, which are 400, 500, 600 and 700
        // nm.
        if (i == 0 || i % 10 == 2)
            alBand();
        // Value 0, which is 380 nm, goes to tab 9 below the head 80, and value 2, which is 400 nm,
        // to tab 1 below the head 0.
        alWriter.Write(GString((*plSpectrum)[i], 4), WoutMode::OnDecimalTab, unsigned((i + 9) % 10));
        // The five rows hold 2, 10, 10, 10 and 4 values, 36 together; the last one needs no line
        // feed.
        if (i % 10 == 1)
            alWriter.NewLine(alLine);
    }
}
