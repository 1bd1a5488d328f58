// The reflectance curves and the numeric reflectance tables over a series of
// the open job.

#include "tests/views/RecordedTexts.h"
#include "tests/views/TrendSeries.h"
#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "platform/base/NumberText.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/gui/WindowImpl.h"
#include "platform/util/TextSegment.h"
#include "views/base/MakeDisplayWindow.h"
#include "views/spectral/ReflectanceWindow.h"
#include "views/spectral/SpecNWin.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace
{
// The lines drawn in that pen colour.
std::vector<DrawCall> LinesIn(const RecordingDevice& rxDevice, ColorName axColour)
{
    // Each recorded call carries the pen that was set when it was drawn, so the colour tells which
    // curve a line belongs to. Legend lines in that colour are included.
    std::vector<DrawCall> alLines;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_LINE))
        if (rlCall.amState.amPen.GetColor() == Color(axColour))
            alLines.push_back(rlCall);
    return alLines;
}

// The index in the call list of the last call of that pen colour.
long LastCallIn(const RecordingDevice& rxDevice, ColorName axColour, bool axFirst = false)
{
    // Stays -1 when that colour has no line. With axFirst the search stops at the first hit
    // instead. The index counts calls of every kind, so positions of different colours can be
    // compared to see what lies on top.
    long alFound = -1;
    const std::vector<DrawCall>& rlCalls = rxDevice.GetCalls();
    for (size_t i = 0; i < rlCalls.size(); ++i)
        if (rlCalls[i].amKind == DRAW_LINE && rlCalls[i].amState.amPen.GetColor() == Color(axColour))
        {
            alFound = long(i);
            if (axFirst)
                return alFound;
        }
    return alFound;
}

// One line of the spectra copy, formatted independently of the program.
std::string CopyLine(const std::string& rxName, const ReflectanceSpectrum* pxSpectrum)
{
    // A null spectrum leaves just the name and the line end. Otherwise each of the 36 values
    // follows a tab, with four decimals.
    std::string alLine = rxName;
    if (pxSpectrum)
        for (int i = 0; i < 36; ++i)
            alLine += "\t" + NumberText::Decimals((*pxSpectrum)[i], 4);
    return alLine + "\r\n";
}

// Puts a prepared series into the open job and looks up the program's own texts, so that the tests
// need not spell out legends.
class SpectralWindowsTest : public ViewFixture
{
protected:
    boost::shared_ptr<Serie> Use(const boost::shared_ptr<Serie>& rxSerie)
    {
        // Replaces the first series of the job. The tests do this before they build a window on
        // that job.
        pmJob->GetSeries()[0] = rxSerie;
        return rxSerie;
    }
    static String Text(const char* pxSegment, int axIndex) { return TextSegment(String(pxSegment))[axIndex]; }
};
} // namespace

TEST_F(SpectralWindowsTest, TheFactoryBuildsBothSpectralKinds)
{
    // The kind number alone decides the class: 39 gives the curves, 31 the numeric tables. The
    // casts would give null for any other window.
    EXPECT_TRUE(dynamic_cast<ReflectanceWindow*>(
        MakeDisplayWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0)).get()));
    EXPECT_TRUE(dynamic_cast<ReflectanceNumericalWindow*>(
        MakeDisplayWindow(pmMain.get(), nullptr, 31, String("Values"), NewRecord(31, 0)).get()));
}

TEST_F(SpectralWindowsTest, TheCurveWindowKeepsItsLowerBounds)
{
    Use(SpectralSerie(3, 1));
    ReflectanceWindow alWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
    EXPECT_EQ(alWindow.GetText(), String("Red 7    Curves"));
    EXPECT_EQ(alWindow.GetMinSize(), Size(300, 120));
    struct Case
    {
        Size amOutput, amPlate, amPane;
    };
    // At 300 x 120 the plate is 10 smaller each way and the pane 20 smaller than the plate. At 200
    // x 80 that would give a plate of 190 x 70, so it stops at 250 x 100; the pane has its own
    // bound of 240 x 90 and does not shrink to 230 x 80.
    for (const Case& rlCase : {Case{Size(300, 120), Size(290, 110), Size(270, 90)},
                               Case{Size(200, 80), Size(250, 100), Size(240, 90)}})
    {
        alWindow.SetOutputSizePixel(rlCase.amOutput);
        // Called directly, so that the layout is done at once although the window is never shown.
        alWindow.Resize();
        EXPECT_EQ(alWindow.GetPlate().GetPosPixel(), Point(5, 5));
        EXPECT_EQ(alWindow.GetPlate().GetSizePixel(), rlCase.amPlate);
        EXPECT_EQ(alWindow.GetPane().GetPosPixel(), Point(15, 15));
        EXPECT_EQ(alWindow.GetPane().GetSizePixel(), rlCase.amPane);
    }
}

TEST_F(SpectralWindowsTest, TheReflectanceAxisFitsTheDataOnTheFirstPaint)
{
    struct Case
    {
        double amLargest;
        float amTop;
        const char* amFirstLabel;
        const char* amSecondLabel;
        const char* amLastLabel;
    };
    // The top is rounded up to a convenient value and divided into ten steps, which gives eleven
    // labels. For 0.3 the top is 0.5 and the step 0.05, so the labels need two decimals: 0.50,
    // 0.45 and so on down to 0.00.
    const Case alCases[] = {{0.87, 1.0f, "1.0", "0.9", "0.0"},
                            {0.3, 0.5f, "0.50", "0.45", "0.00"},
                            {0.004, 0.01f, "0.010", "0.009", "0.000"},
                            {87.0, 100.0f, "100.0", "90.0", "0.0"}};
    for (const Case& rlCase : alCases)
    {
        // The other bands get a quarter of the peak, so that band 20 alone decides the range.
        ReflectanceSpectrum alSpectrum(rlCase.amLargest / 4);
        alSpectrum.SetValue(20, rlCase.amLargest);
        TPtMesswert alStandard(alSpectrum);
        Use(boost::make_shared<Serie>(alStandard));
        ReflectanceWindow alWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
        RecordingDevice alDevice(Size(400, 250));
        // A fixed character size keeps the layout independent of the fonts installed on the
        // machine.
        alDevice.SetFixedPitch(7, 14);
        alWindow.GetPane().DrawCurves(alDevice, Size(400, 250));
        EXPECT_FLOAT_EQ(alWindow.GetPane().GetTop(), rlCase.amTop) << rlCase.amLargest;
        const std::vector<std::string> alTexts = RecordedTexts(alDevice);
        // The seven wavelengths first, then the reflectance labels from the top down.
        ASSERT_GE(alTexts.size(), 7u + 11u);
        // Texts 0 to 6 are the wavelengths, so the eleven reflectance labels are texts 7 to 17.
        EXPECT_EQ(alTexts[7], rlCase.amFirstLabel) << rlCase.amLargest;
        EXPECT_EQ(alTexts[8], rlCase.amSecondLabel) << rlCase.amLargest;
        EXPECT_EQ(alTexts[17], rlCase.amLastLabel) << rlCase.amLargest;
    }

    // Without a series only the frame: the smallest top, no curve, no legend.
    pmJob->GetSeries()[0].reset();
    ReflectanceWindow alEmpty(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
    RecordingDevice alDevice(Size(400, 250));
    alEmpty.GetPane().DrawCurves(alDevice, Size(400, 250));
    EXPECT_FLOAT_EQ(alEmpty.GetPane().GetTop(), 0.01f);
    EXPECT_TRUE(LinesIn(alDevice, COL_LIGHTGREEN).empty());
    EXPECT_FALSE(HasRecordedText(alDevice, Text("RemSbWin", 1)));
}

TEST_F(SpectralWindowsTest, TheWavelengthAxisHasItsTicksAndLabels)
{
    Use(SpectralSerie(2, 0));
    ReflectanceWindow alWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
    RecordingDevice alDevice(Size(400, 250));
    alDevice.SetFixedPitch(7, 14);
    alWindow.GetPane().DrawCurves(alDevice, Size(400, 250));
    // The plot's bottom: half a line + 1 down, the height less three lines and 2.
    const long alBottom = 14 / 2 + 1 + (250 - 2 - 3 * 14) - 1;
    int alShort = 0, alLong = 0;
    for (const DrawCall& rlLine : alDevice.GetCalls(DRAW_LINE))
    {
        const Point& a = rlLine.amLogical[0];
        const Point& b = rlLine.amLogical[1];
        // Keeps vertical lines that start on the axis. Curve segments always move sideways from
        // one band to the next and are skipped here.
        if (a.X() != b.X() || a.Y() != alBottom)
            continue;
        alShort += b.Y() == alBottom - 5;
        alLong += b.Y() == alBottom - 8;
    }
    // A tick for each band except the first and the last, 390 to 720 nm. Seven of them, at 400,
    // 450 up to 700 nm, are the long ones with labels, which leaves 27 short ones.
    EXPECT_EQ(alShort + alLong, 34);
    EXPECT_EQ(alLong, 7);
    const std::vector<std::string> alTexts = RecordedTexts(alDevice);
    const std::vector<std::string> alWavelengths(alTexts.begin(), alTexts.begin() + 7);
    EXPECT_EQ(alWavelengths, (std::vector<std::string>{"400", "450", "500", "550", "600", "650", "700"}));
    EXPECT_EQ(alTexts.back(), Text("RemSbWin", 1).ToStdString()) << "the legend ends with the samples";
}

TEST_F(SpectralWindowsTest, TheCurrentSampleLiesOverTheStandardOverTheSamples)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(4, 2));
    // A sample without spectrum draws nothing and does not count for the range.
    plSerie->AddSample(boost::make_shared<Sample>(ViewLabValue(40, 5, 5)));
    // Position 4 is the sample without spectrum: it lies inside the filter window, so it is its
    // missing spectrum that keeps it from being drawn.
    plSerie->SetMaxFilterPos(4);
    plSerie->SetCurSamplePos(2);
    ReflectanceWindow alWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
    RecordingDevice alDevice(Size(500, 300));
    alWindow.GetPane().DrawCurves(alDevice, Size(500, 300));
    EXPECT_EQ(plSerie->GetCurSamplePos(), 2) << "the series' current sample stays";
    EXPECT_FLOAT_EQ(alWindow.GetPane().GetTop(), 1.0f);
    // Four sample curves and the legend's line; one curve each with its legend line.
    EXPECT_EQ(LinesIn(alDevice, COL_LIGHTBLUE).size(), 4u * 35u + 1u);
    EXPECT_EQ(LinesIn(alDevice, COL_LIGHTGREEN).size(), 35u + 1u);
    EXPECT_EQ(LinesIn(alDevice, COL_LIGHTRED).size(), 35u + 1u);
    // Counted from the first blue line, because the last blue one belongs to the legend, which is
    // drawn later. This relies on the segments of the sample curves being consecutive calls.
    const long alLastSample = LastCallIn(alDevice, COL_LIGHTBLUE, true) + 4 * 35 - 1;
    EXPECT_LT(alLastSample, LastCallIn(alDevice, COL_LIGHTGREEN, true));
    // Adding 34 gives the last segment of the standard's curve; the red curve must start after
    // that.
    EXPECT_LT(LastCallIn(alDevice, COL_LIGHTGREEN, true) + 34, LastCallIn(alDevice, COL_LIGHTRED, true));

    // The markers sit on the points of their curves: squares at 400 to 700 nm,
    // circles at 450 to 650 nm (the legend adds one of each).
    auto alMarkers = [&](DrawKind axKind, ColorName axColour) {
        // The two recorded points are opposite corners of the shape, so their middle is the
        // marker's centre. The fill colour tells whose marker it is.
        std::vector<Point> alCentres;
        for (const DrawCall& rlCall : alDevice.GetCalls(axKind))
            if (rlCall.amState.amFillBrush.GetColor() == Color(axColour))
                alCentres.push_back(Point((rlCall.amLogical[0].X() + rlCall.amLogical[1].X()) / 2,
                                          (rlCall.amLogical[0].Y() + rlCall.amLogical[1].Y()) / 2));
        return alCentres;
    };
    const std::vector<DrawCall> alStandard = LinesIn(alDevice, COL_LIGHTGREEN);
    const std::vector<DrawCall> alCurrent = LinesIn(alDevice, COL_LIGHTRED);
    const std::vector<Point> alSquares = alMarkers(DRAW_RECT, COL_LIGHTGREEN);
    const std::vector<Point> alCircles = alMarkers(DRAW_ELLIPSE, COL_LIGHTRED);
    // Four squares at 400, 500, 600 and 700 nm and one in the legend; three circles at 450, 550
    // and 650 nm and one in the legend.
    ASSERT_EQ(alSquares.size(), 5u);
    ASSERT_EQ(alCircles.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(alSquares[size_t(k)], alStandard[size_t(1 + 10 * k)].amLogical[1]) << 400 + 100 * k;
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(alCircles[size_t(k)], alCurrent[size_t(6 + 10 * k)].amLogical[1]) << 450 + 100 * k;

    // On pixels the current sample's circle shows over the others.
    VirtualDevice alImage;
    // The same drawing again on real pixels, since the recorded calls show the order but not what
    // finally covers what.
    ASSERT_TRUE(alImage.SetOutputSizePixel(Size(500, 300)));
    alWindow.GetPane().DrawCurves(alImage, Size(500, 300));
    EXPECT_EQ(alImage.GetPixel(alCircles[0]), Color(COL_LIGHTRED));
    EXPECT_EQ(alImage.GetPixel(alSquares[0]), Color(COL_LIGHTGREEN));
}

// Each point lies at (Left + truncate(i * step), Bottom - truncate(pixels per
// unit * value)): in a 500 x 300 pane with the top at 1.0 the plot runs from
// y 8 to 263, 255 pixels a unit.
TEST_F(SpectralWindowsTest, EachPointLiesAtTheBottomLessTheTruncatedHeightOfItsValue)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(1, 0));
    ReflectanceWindow alWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
    RecordingDevice alDevice(Size(500, 300));
    alWindow.GetPane().DrawCurves(alDevice, Size(500, 300));
    ASSERT_FLOAT_EQ(alWindow.GetPane().GetTop(), 1.0f);
    const std::vector<DrawCall> alStandard = LinesIn(alDevice, COL_LIGHTGREEN);
    // 35 segments and the legend's line, which comes last.
    ASSERT_EQ(alStandard.size(), 36u);
    const ReflectanceSpectrum& rlValues = plSerie->GetSpectrum();
    int alFractional = 0;
    for (size_t i = 0; i < 36; ++i)
    {
        // 36 points from 35 segments: the first is the start of segment 0, each later one the end
        // of the segment before it.
        const Point alPoint = i == 0 ? alStandard[0].amLogical[0] : alStandard[i - 1].amLogical[1];
        const double alHeight = 255.0 * double(rlValues[int(i)]);
        // The height is cut off before it is subtracted. A value of 0.5 gives 127.5, cut to 127,
        // so y = 136; cutting 263 - 127.5 instead would give 135.
        EXPECT_EQ(alPoint.Y(), 263 - long(alHeight)) << i;
        alFractional += alHeight != std::floor(alHeight);
    }
    // If all heights were whole numbers, rounding and truncating would agree and the loop above
    // would prove nothing.
    EXPECT_GT(alFractional, 0) << "the case shows the truncation";
    // The markers sit on the points.
    for (const DrawCall& rlCall : alDevice.GetCalls(DRAW_RECT))
        if (rlCall.amState.amFillBrush.GetColor() == Color(COL_LIGHTGREEN) && rlCall.amLogical[0].Y() < 263)
        {
            // Rectangles starting at y 263 or lower are left out, which excludes the legend's
            // square below the plot.
            const Point alCentre((rlCall.amLogical[0].X() + rlCall.amLogical[1].X()) / 2,
                                 (rlCall.amLogical[0].Y() + rlCall.amLogical[1].Y()) / 2);
            // The search stops before the last line, because that is the legend's and not part of
            // the curve.
            EXPECT_TRUE(std::any_of(alStandard.begin(), alStandard.end() - 1, [&alCentre](const DrawCall& rxLine) {
                return rxLine.amLogical[1] == alCentre || rxLine.amLogical[0] == alCentre;
            })) << alCentre.X() << "," << alCentre.Y();
        }
}

TEST_F(SpectralWindowsTest, FarValuesSaturateAndAStandardWithoutSpectrumIsNamed)
{
    ReflectanceSpectrum alSpectrum(0.5);
    // Far beyond any axis, so that the point's pixel position no longer fits into 16 bits.
    alSpectrum.SetValue(10, 1.0e9);
    TPtMesswert alSample(alSpectrum);
    const boost::shared_ptr<Serie> plSerie = Use(boost::make_shared<Serie>(ViewLabValue(50, 0, 0, "Lab only")));
    plSerie->AddSample(boost::make_shared<Sample>(alSample));
    plSerie->SetMaxFilterPos(0);
    plSerie->SetCurSamplePos(0);
    ReflectanceWindow alWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
    RecordingDevice alDevice(Size(400, 250));
    alWindow.GetPane().DrawCurves(alDevice, Size(400, 250));
    // The axis does not follow such a value; its top stays at 200.
    EXPECT_FLOAT_EQ(alWindow.GetPane().GetTop(), 200.0f);
    const std::vector<DrawCall> alCurrent = LinesIn(alDevice, COL_LIGHTRED);
    ASSERT_EQ(alCurrent.size(), 36u);
    // Segment 9 ends at point 10, the one with the huge value. It must stop at the lowest 16-bit
    // coordinate; a wrapped one could come out somewhere inside or below the plot.
    EXPECT_EQ(alCurrent[9].amLogical[1].Y(), -32768) << "saturated, not wrapped";
    EXPECT_TRUE(LinesIn(alDevice, COL_LIGHTGREEN).size() == 1u) << "only the legend's line";
    // The legend entry of the standard is joined from its name and a note that stands in for the
    // curve.
    EXPECT_TRUE(HasRecordedText(alDevice, Text("RemSbWin", 0) + String(" ") + Text("RemSbWin", 3)));
}

TEST_F(SpectralWindowsTest, TheCurveWindowCopiesItsPaneAndPrints800UnitsWide)
{
    Use(SpectralSerie(5, 3));
    ReflectanceWindow alWindow(pmMain.get(), nullptr, 39, String("Curves"), NewRecord(39, 0));
    alWindow.SetPosSizePixel(Point(0, 0), Size(520, 320));
    alWindow.Show();
    Process();
    EXPECT_FALSE(alWindow.CanCopy(0));
    EXPECT_FALSE(alWindow.CanCopy(1));
    EXPECT_TRUE(alWindow.CanCopy(2));
    Clipboard::CopyString(String("before"));
    // Mode 1 is not offered by this window, so the call must leave the clipboard as it was.
    alWindow.Copy(1, 0);
    EXPECT_EQ(Clipboard::PasteString(), String("before"));
    alWindow.Copy(2, 0);
    ASSERT_TRUE(Clipboard::HasBitmap());
    // Both pictures are brought to the same pixel format first, since QImage compares unequal when
    // the formats differ.
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              guiqt::ImageOf(alWindow.GetBitmap(alWindow.GetPane().GetPosPixel(), alWindow.GetPane().GetSizePixel()))
                  .convertToFormat(QImage::Format_RGB32));

    // Remembered because printing lays the pane out for the page and must return it to the screen
    // size afterwards.
    const Size alPane = alWindow.GetPane().GetSizePixel();
    RecordingDevice alPrinter(Size(1600, 1200));
    const Size alFont = alPrinter.GetFont().GetSize();
    alWindow.Print(alPrinter, Point(0, 0), Size(1600, 1200));
    // The printer belongs to the caller: map mode and font must be as they were before the call.
    EXPECT_EQ(alPrinter.GetMapMode(), MapMode());
    EXPECT_EQ(alPrinter.GetFont().GetSize(), alFont) << "the printer's font comes back";
    const std::vector<DrawCall> alTexts = alPrinter.GetCalls(DRAW_TEXT);
    ASSERT_FALSE(alTexts.empty());
    EXPECT_EQ(alTexts.front().amState.amMapMode.GetOrigin(), Point(5, 5));
    // The drawing is 800 units wide, so a page width of 1600 is a scale of 2.
    EXPECT_EQ(alTexts.front().amState.amMapMode.GetScaleX(), Fraction(1600, 800));
    EXPECT_EQ(alWindow.GetPane().GetSizePixel(), alPane) << "the screen layout again";
}

TEST_F(SpectralWindowsTest, TheNumericWindowCopiesTheSpectraAsText)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(3, 1));
    // A tab inside the name would shift the columns of the copied text, so the copy must show a
    // space in its place.
    plSerie->SetBezeichnung(String("Red\t7"));
    // Sample 1 is the current one of this series, the one that mode 1 copies.
    plSerie->GetSamples()[1]->SetBezeichnung(String("Sample 2"));
    ReflectanceNumericalWindow alWindow(pmMain.get(), nullptr, 31, String("Values"), NewRecord(31, 0));
    for (int alMode : {0, 1, 2, 3})
        EXPECT_TRUE(alWindow.CanCopy(alMode));
    const std::string alStandard = CopyLine("Red 7", &plSerie->GetSpectrum());
    const std::string alSample = CopyLine("Sample 2", &plSerie->GetSamples()[1]->GetSpectrum());
    struct Case
    {
        int amMode;
        std::string amText;
    };
    // Mode 0 copies the standard, mode 1 the current sample and mode 2 both, the standard first.
    for (const Case& rlCase : {Case{0, alStandard}, Case{1, alSample}, Case{2, alStandard + alSample}})
    {
        alWindow.Copy(rlCase.amMode, 0);
        EXPECT_EQ(Clipboard::PasteString().ToStdString(), rlCase.amText) << rlCase.amMode;
    }
    // One tab before each of the 36 values and none left over from the name.
    EXPECT_EQ(std::count(alStandard.begin(), alStandard.end(), '\t'), 36);
    alWindow.Copy(5, 0);
    EXPECT_EQ(Clipboard::PasteString().ToStdString(), alStandard + alSample) << "another mode leaves the clipboard";

    // A sample without spectrum copies its name only; no sample an empty line.
    plSerie->GetSamples()[1] = boost::make_shared<Sample>(ViewLabValue(40, 1, 1, "Lab only"));
    // The name has no tabs after it, so a missing spectrum cannot be taken for 36 zeros.
    alWindow.Copy(1, 0);
    EXPECT_EQ(Clipboard::PasteString().ToStdString(), "Lab only\r\n");
    // Now there is no current sample at all, and the copy must cope without one.
    plSerie->DeleteAllSamples();
    alWindow.Copy(1, 0);
    EXPECT_EQ(Clipboard::PasteString().ToStdString(), "\r\n");
}

TEST_F(SpectralWindowsTest, TheValuesStandInTheirRowsAndColumns)
{
    Use(SpectralSerie(2, 0));
    ReflectanceNumericalWindow alWindow(pmMain.get(), nullptr, 31, String("Values"), NewRecord(31, 0));
    RecordingDevice alDevice(Size(600, 200));
    alDevice.SetFixedPitch(7, 14);
    // Table 1 belongs to the standard, table 0 to the current sample.
    alWindow.GetValues(1).PrintTo(alDevice, Point(0, 0), Size(600, 200));
    std::map<long, std::vector<long>> alRows;
    // Groups the texts by their height. The map sorts by y, so the rows come out from top to
    // bottom whatever the drawing order.
    for (const DrawCall& rlText : alDevice.GetCalls(DRAW_TEXT))
        alRows[rlText.amLogical[0].Y()].push_back(rlText.amLogical[0].X());
    // One row for each hundred nanometres: 2 values for 380 and 390 nm, 10 each for the 400s, 500s
    // and 600s, and 4 for 700 to 730 nm, which makes 36.
    ASSERT_EQ(alRows.size(), 5u);
    std::vector<std::vector<long>> alColumns;
    for (const auto& [alY, alXs] : alRows)
        alColumns.push_back(alXs);
    EXPECT_EQ(alColumns[0].size(), 2u);
    EXPECT_EQ(alColumns[1].size(), 10u);
    EXPECT_EQ(alColumns[4].size(), 4u);
    // 380 and 390 nm under the 80 and 90 of the rows below; 700 to 730 under 0 to 30.
    EXPECT_EQ(alColumns[0][0], alColumns[1][8]);
    EXPECT_EQ(alColumns[0][1], alColumns[1][9]);
    for (size_t c = 0; c < 4; ++c)
        EXPECT_EQ(alColumns[4][c], alColumns[3][c]);
    EXPECT_TRUE(alDevice.GetCalls(DRAW_RECT).empty()) << "printed tables have no bands";

    // A current sample without spectrum: bands, no values.
    SerieAt(0)->GetSamples()[0] = boost::make_shared<Sample>(ViewLabValue(40, 1, 1, "Lab only"));
    RecordingDevice alScreen(Size(600, 200));
    // The series object is the same but its sample was exchanged, so it is handed to the pane
    // again before drawing.
    alWindow.GetValues(0).SetSerie(SerieAt(0));
    alWindow.GetValues(0).PrintTo(alScreen, Point(0, 0), Size(600, 200));
    EXPECT_TRUE(alScreen.GetCalls(DRAW_TEXT).empty());
}

TEST_F(SpectralWindowsTest, TheSampleTableShowsAndHidesWithTheFilterWindow)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(3, 1));
    ReflectanceNumericalWindow alWindow(pmMain.get(), nullptr, 31, String("Values"), NewRecord(31, 0));
    alWindow.Show();
    EXPECT_TRUE(alWindow.GetValues(0).IsVisible());
    // Kept as the place the standard's table must move up to once the sample's table is gone.
    const Point alTop = alWindow.GetValues(0).GetPosPixel();
    EXPECT_GT(alWindow.GetValues(1).GetPosPixel().Y(), alTop.Y() + alWindow.GetValues(0).GetSizePixel().Height());
    EXPECT_EQ(alWindow.GetValues(1).GetPosPixel().X(), alTop.X());
    const Size alPlate = alWindow.GetPlate().GetSizePixel();

    plSerie->DeleteAllSamples();
    // With no samples left the filter window is closed too: -1 as the maximum means that no
    // position lies inside it.
    plSerie->SetMaxFilterPos(-1);
    // The window does not follow the series by itself here; the new layout is made by this call.
    alWindow.UpdateView();
    EXPECT_FALSE(alWindow.GetValues(0).IsVisible());
    EXPECT_FALSE(alWindow.GetColumnHeads(0).IsVisible());
    // The standard's table closes the gap, and its row heads move with it, so that heads and
    // values stay side by side.
    EXPECT_EQ(alWindow.GetValues(1).GetPosPixel(), alTop);
    EXPECT_EQ(alWindow.GetRowHeads(1).GetPosPixel(), alWindow.GetRowHeads(0).GetPosPixel());
    EXPECT_EQ(alWindow.GetPlate().GetSizePixel(), alPlate) << "the plate keeps its size";
    // The smallest size still allows for both tables, because the plate has not shrunk.
    EXPECT_EQ(alWindow.GetMinSize(), Size(alPlate.Width() + 20, alPlate.Height() + 20));

    // A printout shows only the standard's table now.
    RecordingDevice alPrinter(Size(1600, 1200));
    alWindow.Print(alPrinter, Point(0, 0), Size(1600, 1200));
    EXPECT_TRUE(HasRecordedText(alPrinter, Text("SpecNWin", 1)));
    EXPECT_FALSE(HasRecordedText(alPrinter, Text("SpecNWin", 0)));
    // 700 heads a row once in each printed table, so a single hit means that a single table was
    // printed.
    EXPECT_EQ(RecordedTextCalls(alPrinter, String("700")).size(), 1u);
}

TEST_F(SpectralWindowsTest, TheSpectralWindowsLookRight)
{
    Use(SpectralSerie(8, 4));
    SerieAt(0)->SetBezeichnung(String("Red 7"));
    ReflectanceWindow alCurves(pmMain.get(), nullptr, 39, String("Reflectance curve"), NewRecord(39, 0));
    alCurves.SetPosSizePixel(Point(0, 0), Size(560, 360));
    alCurves.Show();
    // Only the part inside the pane is examined; the window's border and title would count as
    // drawn even with an empty plot.
    EXPECT_TRUE(IsDrawn(GrabImage(alCurves, "reflectance_window"), BoxIn(alCurves, alCurves.GetPane())));
    ReflectanceNumericalWindow alValues(pmMain.get(), nullptr, 31, String("Reflectance values"), NewRecord(31, 0));
    const Size alMin = alValues.GetMinSize();
    // Shown at its smallest allowed size, where the tables have the least room.
    alValues.SetOutputSizePixel(alMin);
    alValues.Show();
    EXPECT_TRUE(IsDrawn(GrabImage(alValues, "reflectance_values_window")));

    VirtualDevice alPage;
    ASSERT_TRUE(alPage.SetOutputSizePixel(Size(1200, 800)));
    alPage.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    // A fresh device has no defined page colour for this purpose; erasing with a white brush gives
    // the printout a paper to stand on.
    alPage.Erase();
    alValues.Print(alPage, Point(0, 0), Size(1200, 800));
    // Saving an image does not create missing folders, so the folder must exist first.
    std::filesystem::create_directories("grabs");
    const QImage alValuesPrinted = guiqt::ImageOf(alPage.GetBitmap(Point(0, 0), Size(1200, 800)));
    EXPECT_TRUE(alValuesPrinted.save("grabs/reflectance_values_print.png"));
    EXPECT_TRUE(IsDrawn(alValuesPrinted));
    // A page of its own, so that the curves are not printed over the tables and judged by what the
    // tables left there.
    VirtualDevice alCurvePage;
    ASSERT_TRUE(alCurvePage.SetOutputSizePixel(Size(1200, 800)));
    alCurvePage.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    alCurvePage.Erase();
    alCurves.Print(alCurvePage, Point(0, 0), Size(1200, 800));
    const QImage alCurvesPrinted = guiqt::ImageOf(alCurvePage.GetBitmap(Point(0, 0), Size(1200, 800)));
    EXPECT_TRUE(alCurvesPrinted.save("grabs/reflectance_print.png"));
    EXPECT_TRUE(IsDrawn(alCurvesPrinted));
}

// After a measurement the window updates: the values pane paints the new
// current sample's values, not the ones it painted before.
TEST_F(SpectralWindowsTest, TheNumericWindowShowsTheNewCurrentSampleAfterAnUpdate)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(2, 0));
    ReflectanceNumericalWindow alWindow(pmMain.get(), nullptr, 31, String("Values"), NewRecord(31, 0));
    alWindow.SetPosSizePixel(Point(0, 0), Size(700, 500));
    alWindow.Show();
    // Table 0 shows the current sample, the one that changes below.
    Window& rlPane = alWindow.GetValues(0);
    const auto lPainted = [&] {
        QCoreApplication::processEvents();
        // Lets pending paint events run and then takes a deep copy, so that later painting cannot
        // alter the picture kept for comparison.
        return guiqt::PictureOf(rlPane).copy();
    };
    // Wait until the pane has painted the first sample.
    QImage alFirst;
    // Painting arrives through the event loop at no fixed moment. The loop ends once there is a
    // picture and no region is waiting to be painted, or gives up after 20 seconds.
    for (const auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < alEnd && (alFirst.isNull() || !rlPane.GetWindowImpl()->amInvalid.isEmpty());)
        alFirst = lPainted();
    // Without a finished first picture the comparison at the end could succeed for the wrong
    // reason.
    ASSERT_TRUE(rlPane.GetWindowImpl()->amInvalid.isEmpty()) << "the pane was never painted";

    plSerie->AddSample(boost::make_shared<Sample>(TPtMesswert(TestSpectrum(3.0))));
    // The series had two samples, so the new one has position 2 and needs the window opened that
    // far.
    plSerie->SetMaxFilterPos(2);
    plSerie->SetCurSamplePosToLast();
    alWindow.UpdateView();
    QImage alAfter = lPainted();
    // Waits again until nothing is left to repaint; a picture taken too early would still show the
    // old values and fail the test.
    for (const auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < alEnd && !rlPane.GetWindowImpl()->amInvalid.isEmpty();)
        alAfter = lPainted();
    EXPECT_NE(alAfter, alFirst) << "the pane still shows the previous sample";
}
