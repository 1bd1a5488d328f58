// The table windows: visible rows, row values on their column stops, heads,
// verdicts, numbers and audit icons, printing, copying and dragging.

#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/base/BitmapPixels.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/LABVector.h"
#include "platform/gui/AppFonts.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/gui/GString.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/WindowImpl.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/instrument/ui/ColorDrop.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/colour/ColourTestData.h"
#include "tests/views/RecordedTexts.h"
#include "views/base/MakeDisplayWindow.h"
#include "views/base/SpectralValues.h"
#include "views/table/TableLayout.h"
#include "views/table/TableRowValues.h"
#include "views/table/TableWin.h"

#include <boost/make_shared.hpp>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace
{
// Checks the table windows by letting their panes draw on a recording device and comparing the
// texts, positions and fonts with values computed from the same series. A test fills a series of
// the job, creates a table on it with Make, calls DrawOn, Print or Copy, and reads the result
// through Texts or the clipboard. The shared pmDevice collects calls until it is cleared, so tests
// that draw repeatedly clear it in between. A table made before series 0 was replaced must get the
// new one through SetSerie, followed by UpdateView.
std::vector<std::string> Texts(const RecordingDevice& rxDevice)
{
    std::vector<std::string> alTexts;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
        alTexts.push_back(rlCall.amText.ToStdString());
    return alTexts;
}

std::string Str(const String& rxText) { return rxText.ToStdString(); }
// Expected numbers are formatted by GString instead of being typed in, so a comparison covers both
// the value and its number of decimals, two unless told otherwise.
std::string G(double axValue, int axDecimals = 2) { return Str(GString(axValue, axDecimals)); }
// Looks a text up in its segment by an index from 0, which keeps the tests independent of the
// wording.
std::string Segment(const char* pxSegment, int axIndex) { return Str(TextSegment(String(pxSegment))[axIndex]); }

// A falling reflectance scaled by axScale.
ReflectanceSpectrum Ramp(double axScale)
{
    // The starting value 0.5 does not survive, since the loop sets every band. Band i becomes
    // axScale times (0.2 + 0.02 i), so with scale 1.0 band 0 holds 0.20 and band 3 holds 0.26.
    // Band 0 is the darkest, on which the density head test relies.
    ReflectanceSpectrum alSpectrum(0.5);
    for (int i = 0; i < SpectralBands::Count; ++i)
        alSpectrum.SetValue(i, axScale * (0.2 + 0.02 * i));
    return alSpectrum;
}

// Builds a tolerance from its mode number and up to three values; the last three are 0. For mode 3
// the second and third value are the two CMC weights, so 1, 2, 1 puts 2.00 : 1.00 into the table's
// title.
Toleranz Tolerance(int axMode, float axV0, float axV1 = 0, float axV2 = 0)
{
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(CXFToleranceModusType(axMode));
    alTolerance.SetV(axV0, axV1, axV2, 0, 0, 0);
    return alTolerance;
}

// Gives each test a job, a recording device with characters of 7 x 14, and helpers that replace
// series 0. Because of the fixed pitch, expected positions can be worked out by counting
// characters.
class TableWinTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        StartColourScience();
        pmDevice.SetFixedPitch(7, 14);
    }

    void TearDown() override
    {
        // Several tests switch the Method key in this group, and the setting would otherwise last
        // into the next test. The Density group is not emptied here, so a test that writes to it
        // has to put its value back.
        UserConfig::Instance()->EmptyGroup("DyeStrength");
        ViewFixture::TearDown();
    }

    // Series 0 becomes a spectral series of a standard and samples of these strengths.
    boost::shared_ptr<Serie> SpectralSerie(std::initializer_list<double> axScales, const char* pxName = "Ref")
    {
        // Standard and samples are given their names before the series and the Sample objects are
        // made from them.
        TPtMesswert alStandard(Ramp(1.0));
        alStandard.SetBezeichnung(String(pxName));
        const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(alStandard);
        int n = 0;
        for (double alScale : axScales)
        {
            TPtMesswert alSample(Ramp(alScale));
            // The counter is raised before use, so the samples are called S1, S2 and so on, and n
            // ends as their number.
            alSample.SetBezeichnung(String("S") + String(++n));
            plSerie->AddSample(boost::make_shared<Sample>(alSample));
        }
        // The filter window includes both ends, so 0 to n - 1 shows all the samples. The callers
        // pass at least one strength; an empty list would give -1 as the upper end.
        plSerie->SetMinFilterPos(0);
        plSerie->SetMaxFilterPos(n - 1);
        plSerie->SetCurSamplePos(0);
        // Only the job's entry changes. A table that already exists stays bound to its old series
        // until SetSerie is called.
        pmJob->GetSeries()[0] = plSerie;
        return plSerie;
    }

    // Series 0 with that many Lab samples, window from axMin to the end.
    boost::shared_ptr<Serie> LabSerie(int axCount, int axMin = 0)
    {
        const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(ViewLabValue(50, 10, 10, "standard"));
        // Sample i differs from the standard just in L*, by 0.1 i; sample 3, for example, has L*
        // 50.3.
        for (int i = 0; i < axCount; ++i)
            plSerie->AddSample(boost::make_shared<Sample>(ViewLabValue(50.0f + 0.1f * float(i), 10, 10)));
        plSerie->SetMinFilterPos(axMin);
        plSerie->SetMaxFilterPos(axCount - 1);
        // The first sample inside the filter window becomes the current one. Tests that need
        // another set it afterwards.
        plSerie->SetCurSamplePos(axMin);
        pmJob->GetSeries()[0] = plSerie;
        return plSerie;
    }

    // Creates a table of the given kind on the job's series axSerie. The kind's own DisplayID goes
    // into the record, so window and record cannot disagree.
    template <class Kind>
    Kind& Make(int axSerie = 0)
    {
        auto plWindow = boost::make_shared<Kind>(pmMain.get(), nullptr, String("Table"), NewRecord(Kind::DisplayID, axSerie));
        // The fixture shares ownership, because the caller just gets a reference, which has to
        // stay valid for the rest of the test.
        pmKeep.push_back(plWindow);
        return *plWindow;
    }

    RecordingDevice pmDevice{Size(600, 400)};
    std::vector<boost::shared_ptr<MyMDIWindow>> pmKeep;
};
} // namespace

// The range is half open and starts at the current sample less (rows - 1) / 2 in whole numbers,
// then is pushed back inside the window. Current 5 of 10 with 4 rows starts at 5 - 1 = 4 and gives
// 4 to 8. Current 9 would start at 8, but the last possible start is 10 - 4 = 6. If there are
// fewer samples than rows, all of them are shown.
TEST(TableLayoutTest, VisibleRangeCentresTheCurrentSampleWithinTheWindow)
{
    struct Case { int amMin, amCurrent, amCount, amRows; VisibleRange amRange; };
    const Case clCases[] = {
        {0, 5, 10, 4, {4, 8}},  {0, 9, 10, 4, {6, 10}}, {0, 0, 10, 4, {0, 4}},
        {0, 3, 3, 10, {0, 3}},  {5, 6, 3, 10, {5, 8}},  {0, 0, 0, 4, {0, 0}},
        // A pane lower than one row shows nothing.
        {0, 2, 10, 0, {0, 0}},  {3, 3, 10, 0, {3, 3}},
        // A current sample before or after the window counts as its end.
        {10, 2, 20, 5, {10, 15}}, {10, 99, 20, 5, {25, 30}},
        {5, 12, 10, 5, {10, 15}},
    };
    for (const Case& c : clCases)
        EXPECT_EQ(ComputeVisibleRange(c.amMin, c.amCurrent, c.amCount, c.amRows), c.amRange)
            << c.amMin << " " << c.amCurrent << " " << c.amCount << " " << c.amRows;
}

TEST_F(TableWinTest, FitTextCutsLongNamesFromTheEnd)
{
    // Limit 100 - 14 - 6 = 80: eleven characters of 7.
    EXPECT_EQ(Str(FitTextToWidth(100, String("short"), pmDevice)), "short");
    EXPECT_EQ(Str(FitTextToWidth(100, String("exactly 11c"), pmDevice)), "exactly 11c");
    // Eight letters and three dots make eleven characters, 77 wide, which still fits into 80.
    EXPECT_EQ(Str(FitTextToWidth(100, String("a much longer name"), pmDevice)), "a much l...");
    // The limit is negative here, 10 - 20, and no letter fits. The three dots remain as the
    // shortest result, even though they are wider than the column.
    EXPECT_EQ(Str(FitTextToWidth(10, String("abc"), pmDevice)), "...");
}

// Pairs each display number with the value type its table must report. Types 8, 24 and 13 belong
// to LabTable, LabChTable and MetamerieTable, which the printing test uses.
TEST_F(TableWinTest, TheFactoryBuildsTheNineKinds)
{
    const std::pair<uint32_t, int> clKinds[] = {{16, 8}, {17, 9}, {18, 24}, {19, 21}, {20, 22},
                                                {24, 23}, {25, 13}, {26, 11}, {27, 12}};
    for (const auto& [alId, alValueType] : clKinds)
    {
        const boost::shared_ptr<MyMDIWindow> plWindow =
            MakeDisplayWindow(pmMain.get(), nullptr, alId, String("T"), NewRecord(int(alId), 0));
        const auto* plTable = dynamic_cast<const TableWin*>(plWindow.get());
        // An assertion that ends the test, because the pointer is dereferenced in the next lines.
        ASSERT_TRUE(plTable) << alId;
        EXPECT_EQ(plTable->GetValueType(), alValueType) << alId;
        EXPECT_EQ(plTable->GetDisplayID(), alId);
    }
}

// Checks the title, the pane's width and each recorded cell. The values must line up on their
// decimal points, not on their left edges, whatever the number of digits in front.
TEST_F(TableWinTest, LabTableWritesEachValueOnItsColumnStop)
{
    SerieAt(0)->SetToleranz(Tolerance(3, 1.0f, 2.0f, 1.0f));
    SerieAt(0)->SetBezeichnung(String("Red 3"));
    LabTable& rlTable = Make<LabTable>();
    EXPECT_EQ(Str(rlTable.GetText()), "Red 3    Table  CMC " + G(2.0) + " : " + G(1.0));
    EXPECT_EQ(rlTable.GetSamplesPane().GetSizePixel().Width(),
              rlTable.GetTextWidth(String("XXXXXXXXXXXXXXXX_")) + 7 * rlTable.GetTextWidth(String("-188.88_")) + 6);

    rlTable.GetSamplesPane().DrawOn(pmDevice, Size(500, 300));
    const std::vector<DrawCall> alCalls = pmDevice.GetCalls(DRAW_TEXT);
    // Three samples with a name and seven values each. The texts come row by row, so value k of
    // row i has the index 8 i + 1 + k.
    ASSERT_EQ(alCalls.size(), 3u * 8u);
    const std::vector<int> alWidths = TableColumnWidths(pmDevice, 8, TableGrid::Samples);
    const Serie& rlSerie = *SerieAt(0);
    const LABVector alStandard = rlSerie.GetLab();
    for (int i = 0; i < 3; ++i)
    {
        const Sample& rlSample = *rlSerie.GetSamples()[size_t(i)];
        const LABVector alLab = rlSample.GetLab();
        const double clExpected[] = {alLab[0], alLab[1], alLab[2], alLab[0] - alStandard[0], alLab[1] - alStandard[1],
                                     alLab[2] - alStandard[2],
                                     DeltaE::CMC(rlSample.GetXYZ(), rlSerie.GetXYZ(), 2.0f, 1.0f)};
        EXPECT_EQ(Str(alCalls[size_t(i * 8)].amText), "m");
        long alStop = 6;
        for (int k = 0; k < 7; ++k)
        {
            const DrawCall& rlCall = alCalls[size_t(i * 8 + 1 + k)];
            EXPECT_EQ(Str(rlCall.amText), G(clExpected[k])) << "row " << i << " value " << k;
            // The stop of a value is 6 plus the widths of all columns up to the one before it,
            // beginning with the name column.
            alStop += alWidths[size_t(k)];
            // The point's place is the text's start plus 7 for each character before it. For 50.00
            // that is two characters, so the text must begin 14 left of its stop.
            const long alSeparator = rlCall.amLogical[0].X() + 7 * long(Str(rlCall.amText).find('.'));
            EXPECT_EQ(alSeparator, alStop) << "row " << i << " value " << k;
        }
    }
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 1) << "drawing leaves the current sample";
}

// The reference row shows what can be computed for the standard alone, without differences. LabCh
// adds chroma and hue, elements 1 and 2 of the LCh vector, to the three Lab values.
TEST_F(TableWinTest, ReferenceRowsByValueType)
{
    LabChTable& rlTable = Make<LabChTable>();
    rlTable.GetReferencePane().DrawOn(pmDevice, Size(500, 20));
    const LABVector alLab = SerieAt(0)->GetLab();
    const LChVector alLch(alLab);
    EXPECT_EQ(Texts(pmDevice), (std::vector<std::string>{"standard", G(alLab[0]), G(alLab[1]), G(alLab[2]),
                                                         G(alLch[1]), G(alLch[2])}));

    pmDevice.Clear();
    DyeStrengthTable& rlStrength = Make<DyeStrengthTable>();
    rlStrength.GetReferencePane().DrawOn(pmDevice, Size(500, 20));
    EXPECT_TRUE(Texts(pmDevice).empty()) << "dye strength without a standard spectrum";
    DensityTable& rlDensity = Make<DensityTable>();
    // No clearing is needed before this drawing, as the dye strength row has just recorded
    // nothing. Density treats the same standard differently: it keeps the name and puts a dash
    // where the value would be.
    rlDensity.GetReferencePane().DrawOn(pmDevice, Size(500, 20));
    EXPECT_EQ(Texts(pmDevice), (std::vector<std::string>{"standard", "-"}));
}

TEST_F(TableWinTest, JudgmentFollowsTheCheckFactor)
{
    // dE* 0.5, 1.0 and 1.5 against a tolerance of 1.2: inside, between 0.8 x
    // and 1.0 x (or 1.0 x and 1.2 x) and outside.
    const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(ViewLabValue(50, 0, 0, "standard"));
    // Just L* differs from the standard, so dE* equals the offset: 0.5, 1.1 and 1.4.
    for (float alDelta : {0.5f, 1.1f, 1.4f})
        plSerie->AddSample(boost::make_shared<Sample>(ViewLabValue(50 + alDelta, 0, 0)));
    plSerie->SetMinFilterPos(0);
    plSerie->SetMaxFilterPos(2);
    plSerie->SetCurSamplePos(2);
    pmJob->GetSeries()[0] = plSerie;
    struct Case { float amFactor, amLimit; std::vector<std::string> amTexts; };
    const std::string p = Segment("AllgDisplayStr", 1), f = Segment("AllgDisplayStr", 2),
                      m = Segment("AllgDisplayStr", 3);
    // A factor below 1 lowers the inner limit and a factor above 1 raises the outer one. With
    // limit 1.2 and factor 0.8 the sample at 1.1 lies between 0.96 and 1.2 and is marginal; with
    // factor 1.0 there is no band between, and it passes.
    const Case clCases[] = {
        {1.0f, 1.2f, {p, p, f}},
        {0.8f, 1.2f, {p, m, f}},   // inner 0.96, outer 1.2
        {1.2f, 1.0f, {p, m, f}},   // inner 1.0, outer 1.2
    };
    LabTable& rlTable = Make<LabTable>();
    for (const Case& c : clCases)
    {
        // Tolerance and factor change while the table stays open. The judgment pane must pick them
        // up on the next drawing without an update of the view.
        plSerie->SetToleranz(Tolerance(0, c.amLimit));
        pmJob->GetEinstellung().SetCheckFactor(c.amFactor);
        pmDevice.Clear();
        rlTable.GetJudgmentPane().DrawOn(pmDevice, Size(50, 300));
        EXPECT_EQ(Texts(pmDevice), c.amTexts) << c.amFactor;
        const std::vector<DrawCall> alCalls = pmDevice.GetCalls(DRAW_TEXT);
        for (const DrawCall& rlCall : alCalls)
        {
            const std::string alText = Str(rlCall.amText);
            // The expected colour is chosen by the text that was drawn, so each verdict is checked
            // together with its own colour.
            const Color alColour = alText == p ? rlTable.GetPassTextColor()
                                   : alText == m ? rlTable.GetMarginalTextColor() : rlTable.GetFailTextColor();
            EXPECT_EQ(rlCall.amState.amFont.GetColor(), alColour) << alText;
            EXPECT_FALSE(rlCall.amState.amFont.IsBold()) << "bold on the screen only";
        }
        // The current sample is the last one here. Judging the other rows must not move it.
        EXPECT_EQ(plSerie->GetCurSamplePos(), 2);
        EXPECT_TRUE(pmDevice.GetCalls(DRAW_RECT).empty()) << "no bands on a printer";
    }
    // Else the colour checks above could not tell one judgment from another.
    EXPECT_NE(rlTable.GetPassTextColor(), rlTable.GetMarginalTextColor());
    EXPECT_NE(rlTable.GetPassTextColor(), rlTable.GetFailTextColor());
    EXPECT_NE(rlTable.GetMarginalTextColor(), rlTable.GetFailTextColor());

    // A density tolerance without a standard spectrum judges nothing.
    pmJob->GetEinstellung().SetCheckFactor(1.0f);
    plSerie->SetToleranz(Tolerance(7, 0.0f));
    pmDevice.Clear();
    rlTable.GetJudgmentPane().DrawOn(pmDevice, Size(50, 300));
    const std::vector<DrawCall> alNone = pmDevice.GetCalls(DRAW_TEXT);
    // Each row still gets an entry, a placeholder in black, so that the rows stay level with the
    // other panes.
    ASSERT_EQ(alNone.size(), 3u);
    for (const DrawCall& rlCall : alNone)
    {
        EXPECT_EQ(Str(rlCall.amText), "----");
        EXPECT_EQ(rlCall.amState.amFont.GetColor(), Color(COL_BLACK));
    }
}

// Numbers are positions in the whole series, counted from 1. With the filter starting at index 5
// the first number is 6, and the mark comes right before 7, the number of current sample 6.
// GetFirstShown reports the index, 5, not the number.
TEST_F(TableWinTest, NumbersCountInTheSeriesAndMarkTheCurrentSample)
{
    LabSerie(12, 5);
    SerieAt(0)->SetCurSamplePos(6);
    LabTable& rlTable = Make<LabTable>();
    rlTable.GetNumberPane().DrawOn(pmDevice, Size(50, 300));
    EXPECT_EQ(Texts(pmDevice), (std::vector<std::string>{"6", ">", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(rlTable.GetNumberPane().GetFirstShown(), 5u);

    // On the screen fewer rows fit than there are samples: the samples pane's
    // bar shows the range, the first drawn and how many.
    LabSerie(40);
    SerieAt(0)->SetCurSamplePos(20);
    // LabSerie has put a new series into the job, so the table has to be bound to it again before
    // it is drawn.
    rlTable.SetSerie(SerieAt(0));
    rlTable.UpdateView();
    // Passing the pane itself as the target makes this a drawing on the screen, where rows are
    // spaced by 1.55 text heights.
    rlTable.GetSamplesPane().DrawOn(rlTable.GetSamplesPane(), rlTable.GetSamplesPane().GetSizePixel());
    const VisibleRange alRange = ComputeVisibleRange(*SerieAt(0), rlTable.GetSamplesPane(),
                                                     rlTable.GetSamplesPane().GetSizePixel().Height(), 1.55);
    // The checks on the bar make sense only if some samples do not fit, so this comes first.
    ASSERT_LT(alRange.amLast - alRange.amFirst, 40);
    const ScrollBar& rlBar = rlTable.GetSamplesPane().GetScrollBar();
    // The bar counts in samples, not pixels: its range is the number of samples, its thumb the
    // first one drawn and its visible size the number of rows.
    EXPECT_EQ(rlBar.GetRange(), Range(0, 40));
    EXPECT_EQ(rlBar.GetThumbPos(), alRange.amFirst);
    EXPECT_EQ(rlBar.GetVisibleSize(), alRange.amLast - alRange.amFirst);
    EXPECT_FALSE(rlBar.IsVisible());
}

// On a shown table whose rows overflow, the samples pane's bar is placed
// right of the pane's output, 10 wide, as high as the rows drawn; a drawing
// on paper or with every row fitting hides it. (The table itself never
// shows the bar; here it is shown first, so that each hide shows.)
TEST_F(TableWinTest, TheSampleBarIsPlacedWhileRowsOverflowAndHiddenOtherwise)
{
    LabSerie(40);
    LabTable& rlTable = Make<LabTable>();
    pmMain->Show();
    rlTable.Show();
    auto& rlPane = rlTable.GetSamplesPane();
    // The accessor returns a constant reference, but the test has to show the bar itself.
    ScrollBar& rlBar = const_cast<ScrollBar&>(rlPane.GetScrollBar());
    // Binds the table to the series now in the job, shows the bar and draws. Showing it before the
    // drawing matters: a bar that was hidden already could not prove that the drawing hides it.
    const auto DrawOnScreen = [&] {
        rlTable.SetSerie(SerieAt(0));
        rlTable.UpdateView();
        rlBar.Show();
        rlPane.DrawOn(rlPane, rlPane.GetSizePixel());
    };
    DrawOnScreen();
    const VisibleRange alRange =
        ComputeVisibleRange(*SerieAt(0), rlPane, rlPane.GetSizePixel().Height(), rlPane.GetLineSpacing());
    ASSERT_LT(alRange.amLast - alRange.amFirst, 40) << "the rows overflow";
    EXPECT_TRUE(rlBar.IsVisible());
    const Point alPane = rlPane.GetPosPixel();
    EXPECT_EQ(rlBar.GetPosPixel(), Point(alPane.X() + rlPane.GetOutputSizePixel().Width() + 2, alPane.Y()));
    // The writer ends below the last row drawn: that many rows of the screen's pitch.
    const long alRows = alRange.amLast - alRange.amFirst;
    // The row pitch is cut to whole pixels here. The comparison below therefore allows one pixel
    // of difference for each row.
    const long alPitch = long(double(rlPane.GetTextHeight()) * rlPane.GetLineSpacing());
    EXPECT_EQ(rlBar.GetSizePixel().Width(), 10);
    EXPECT_NEAR(double(rlBar.GetSizePixel().Height()), double(alRows * alPitch - 3), double(alRows));

    rlBar.Show();
    // The series still overflows at this point, so it is the printer as the target that must hide
    // the bar, not the number of rows.
    rlPane.DrawOn(pmDevice, Size(600, 400));
    EXPECT_FALSE(rlBar.IsVisible()) << "on paper";

    LabSerie(3);
    DrawOnScreen();
    EXPECT_FALSE(rlBar.IsVisible()) << "every row fits";
}

// Of the four statuses only 1 and 2 have an icon, so rows 0 and 3 stay empty. On paper the rows
// follow each other at the plain text height, which is why the two icons are 14 apart.
TEST_F(TableWinTest, AuditIconsByStatusAndBlackAndWhiteOnPaper)
{
    LabSerie(4);
    const AuditrixStatus clStatus[] = {AuditrixStatus0, AuditrixStatus1, AuditrixStatus2, AuditrixStatus3};
    for (int i = 0; i < 4; ++i)
        SerieAt(0)->GetSamples()[size_t(i)]->SetAuditrixStatus(clStatus[i]);
    LabTable& rlTable = Make<LabTable>();
    rlTable.GetAuditPane().DrawOn(pmDevice, Size(20, 300));
    const std::vector<DrawCall> alIcons = pmDevice.GetCalls(DRAW_BITMAP);
    ASSERT_EQ(alIcons.size(), 2u);
    // Rows 1 and 2 at y = 1 + 14 and 1 + 28; 80 % of the 20 wide column.
    EXPECT_EQ(alIcons[0].amLogical[0], Point(4, 17));
    EXPECT_EQ(alIcons[1].amLogical[0], Point(4, 31));
    EXPECT_EQ(alIcons[0].amLogicalSize, Size(16, 16));
    ASSERT_TRUE(alIcons[0].amBitmap.GetPixels());
    for (uint32_t alRgb : alIcons[0].amBitmap.GetPixels()->Rgb())
        EXPECT_TRUE(alRgb == 0 || alRgb == 0xFFFFFF);
    // With the colours gone, the two statuses must still be told apart by shape.
    EXPECT_NE(alIcons[0].amBitmap, alIcons[1].amBitmap);
}

TEST_F(TableWinTest, BlackAndWhiteSplitsAGreyRampAtHalfTheSum)
{
    // One pixel for each grey from 0 to 255, so the switch from black to white can be located to a
    // single step.
    BitmapPixels alRamp(Size(256, 1), Color(COL_BLACK));
    for (int g = 0; g < 256; ++g)
        alRamp.SetPixel(g, 0, Color::FromRgb8(uint8_t(g), uint8_t(g), uint8_t(g)));
    const Bitmap alResult = ToBlackAndWhite(Bitmap(boost::make_shared<const BitmapPixels>(alRamp)));
    ASSERT_TRUE(alResult.GetPixels());
    // 16-bit channels 257 g: 3 x 257 x 127 = 97917 < 0x17FFD <= 3 x 257 x 128.
    for (int g = 0; g < 256; ++g)
        EXPECT_EQ(alResult.GetPixels()->GetPixel(g, 0), Color(g <= 127 ? COL_BLACK : COL_WHITE)) << g;
}

// Changes the tolerance, method or filter under an open table and draws the head again. The title
// pane has to read these when it draws, since the view is not updated in between.
TEST_F(TableWinTest, HeadsNameFormulaMethodFilterAndIlluminants)
{
    struct Case { int amMode; const char* amHead; };
    const Case clModes[] = {{0, "dE*"}, {2, "dE"}, {3, "dE CMC"}, {5, "dEqv"}, {6, "dE* 94"}, {10, "dE 2000"}};
    LabTable& rlLab = Make<LabTable>();
    for (const Case& c : clModes)
    {
        SerieAt(0)->SetToleranz(Tolerance(c.amMode, 1.0f, 1.0f, 1.0f));
        pmDevice.Clear();
        rlLab.GetTitlePane().DrawOn(pmDevice, Size());
        const std::vector<std::string> alTexts = Texts(pmDevice);
        // A name head, three values, three differences and the colour difference, whose head comes
        // last and depends on the formula.
        ASSERT_EQ(alTexts.size(), 8u);
        EXPECT_EQ(alTexts.front(), Segment("MyWindowTITEL", 0));
        EXPECT_EQ(alTexts.back(), c.amHead) << c.amMode;
    }

    SpectralSerie({0.9});
    DyeStrengthTable& rlStrength = Make<DyeStrengthTable>();
    UserConfig::Instance()->WriteKey("DyeStrength", "Method", "0");
    pmDevice.Clear();
    rlStrength.GetTitlePane().DrawOn(pmDevice, Size());
    // Created after Method was set to 0, so that the expected wavelength is worked out under the
    // same setting as the head.
    const DyeStrengthValues alValues(*SerieAt(0));
    EXPECT_EQ(Texts(pmDevice).back(), "K/S  " + std::to_string(alValues.KSWavelength()) + " nm");
    UserConfig::Instance()->WriteKey("DyeStrength", "Method", "1");
    pmDevice.Clear();
    rlStrength.GetTitlePane().DrawOn(pmDevice, Size());
    EXPECT_EQ(Texts(pmDevice).back(), "K/S  " + Segment("DSWinText", 6));

    DensityTable& rlDensity = Make<DensityTable>();
    SerieAt(0)->SetDensityFilter(5);
    pmDevice.Clear();
    rlDensity.GetTitlePane().DrawOn(pmDevice, Size());
    // Filter 5 is the automatic choice. DensityValues resolves it to a definite filter, and the
    // head must show the letter of that one.
    const std::string alLetter = DensityValues::FilterLetter(DensityValues(*SerieAt(0), 5).GetFilter());
    EXPECT_EQ(Texts(pmDevice), (std::vector<std::string>{Segment("MyWindowTITEL", 0), "D" + alLetter, "dD" + alLetter}));
    // Filter 4 names a wavelength in the head in place of a filter letter.
    SerieAt(0)->SetDensityFilter(4);
    pmDevice.Clear();
    rlDensity.GetTitlePane().DrawOn(pmDevice, Size());
    // The ramp is darkest at 380 nm.
    EXPECT_EQ(Texts(pmDevice), (std::vector<std::string>{Segment("MyWindowTITEL", 0), "D[380]", "dD[380]"}));

    MetamerieTable& rlMetamerism = Make<MetamerieTable>();
    pmDevice.Clear();
    rlMetamerism.GetTitlePane().DrawOn(pmDevice, Size());
    const std::vector<std::string> alPairs = Texts(pmDevice);
    ASSERT_EQ(alPairs.size(), 3u);
    // A search from the end limited to position 0 matches only at the start of the text, so this
    // asks whether the head begins with M[.
    EXPECT_EQ(alPairs[1].rfind("M[", 0), 0u);
    EXPECT_NE(alPairs[1], alPairs[2]) << "two illuminant pairs";
    EXPECT_EQ(alPairs[1].back(), ']');
}

// The four modes differ in what they copy: 0 the standard, 1 the current sample, 2 the standard
// and all samples in the filter window, 3 nothing. Each line ends with a carriage return and a
// line feed, and its fields are separated by tabs.
TEST_F(TableWinTest, CopyModesGiveExactLines)
{
    Clipboard::Clear();
    // Each tab, carriage return and line feed in a name becomes one space, so the line break
    // leaves two. Left as they are, they would split the copied line into extra fields or rows.
    SerieAt(0)->SetBezeichnung(String("A\tB\r\nC"));
    SerieAt(0)->SetMinFilterPos(1);
    LabTable& rlLab = Make<LabTable>();
    const Serie& rlSerie = *SerieAt(0);
    const LABVector s = rlSerie.GetLab();
    // The line starts with a tab because the standard has no number, which keeps its name in the
    // same column as those of the samples.
    const std::string alReference = "\tA B  C\t" + G(s[0]) + "\t" + G(s[1]) + "\t" + G(s[2]) + "\r\n";
    // Numbered by the position in the filter window, from 1.
    const auto SampleLine = [&](int axIndex) {
        const Sample& rlSample = *rlSerie.GetSamples()[size_t(axIndex)];
        const LABVector l = rlSample.GetLab();
        return std::to_string(axIndex) + "\tm\t" + G(l[0]) + "\t" + G(l[1]) + "\t" + G(l[2]) + "\t" +
               G(l[0] - s[0]) + "\t" + G(l[1] - s[1]) + "\t" + G(l[2] - s[2]) + "\t" +
               G(DeltaE::CIELAB(rlSample.GetXYZ(), rlSerie.GetXYZ())) + "\r\n";
    };
    rlLab.Copy(0, 0);
    EXPECT_EQ(Str(Clipboard::PasteString()), alReference);
    rlLab.Copy(1, 0);
    EXPECT_EQ(Str(Clipboard::PasteString()), SampleLine(1)) << "the window's first sample";
    SerieAt(0)->SetCurSamplePos(2);
    rlLab.Copy(1, 0);
    EXPECT_EQ(Str(Clipboard::PasteString()), SampleLine(2)) << "the current sample";
    SerieAt(0)->SetCurSamplePos(1);
    rlLab.Copy(2, 0);
    EXPECT_EQ(Str(Clipboard::PasteString()), alReference + SampleLine(1) + SampleLine(2));
    // Copying all the samples must not leave another one selected.
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 1);
    // The clipboard must still hold the text of mode 2. CanCopy nevertheless answers true for mode
    // 3 as well.
    rlLab.Copy(3, 0);
    EXPECT_EQ(Str(Clipboard::PasteString()), alReference + SampleLine(1) + SampleLine(2)) << "mode 3 copies nothing";
    for (int alMode = 0; alMode < 4; ++alMode)
        EXPECT_TRUE(rlLab.CanCopy(alMode));
}

TEST_F(TableWinTest, TheLChRowsShowTheMetricChromaAndHueDifferences)
{
    // CIE: dC* = C1 - C2, dH* = 2 sqrt(C1 C2) sin(dh / 2). DIN 6176 (DIN99): L99 =
    // 105.51 ln(1 + 0.0158 L), e = a cos 16 + b sin 16, f = 0.7 (b cos 16 - a sin 16),
    // C99 = ln(1 + 0.045 sqrt(e^2 + f^2)) / 0.045, h99 = atan2(f, e).
    const auto Din99 = [](double L, double a, double b) {
        const double r = 16.0 * std::numbers::pi / 180.0;
        const double e = a * std::cos(r) + b * std::sin(r);
        const double f = 0.7 * (b * std::cos(r) - a * std::sin(r));
        return std::array<double, 3>{105.51 * std::log(1.0 + 0.0158 * L),
                                     std::log(1.0 + 0.045 * std::hypot(e, f)) / 0.045, std::atan2(f, e)};
    };
    // The standard has chroma 30 at hue 0 and the sample chroma 40 at hue 90 degrees. That gives
    // dC* = 10 and dH* = 2 x sqrt(1200) x sin 45 degrees, about 48.99, with a positive sign.
    const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(ViewLabValue(50, 30, 0, "standard"));
    pmJob->GetSeries()[0] = plSerie;
    const TPtMesswert alSample = ViewLabValue(60, 0, 40, "sample");

    const std::vector<String> alLabCh = TableRowValues(*plSerie, VT_LABCH).Sample(alSample);
    ASSERT_EQ(alLabCh.size(), 11u);
    // L a b, C h, dL da db, dC dH, dE.
    EXPECT_EQ(Str(alLabCh[8]), G(10.0));
    EXPECT_EQ(Str(alLabCh[9]), G(2.0 * std::sqrt(30.0 * 40.0) * std::sin(std::numbers::pi / 4)));

    const std::array<double, 3> s = Din99(60, 0, 40), r = Din99(50, 30, 0);
    const std::vector<String> alQv = TableRowValues(*plSerie, VT_LCHQV).Sample(alSample);
    ASSERT_EQ(alQv.size(), 7u);
    EXPECT_EQ(Str(alQv[3]), G(s[0] - r[0]));
    EXPECT_EQ(Str(alQv[4]), G(s[1] - r[1]));
    // The two DIN99 hues are about 68 and -11 degrees. They lie less than half a turn apart, so
    // the plain difference needs no wrapping.
    EXPECT_EQ(Str(alQv[5]), G(2.0 * std::sqrt(s[1] * r[1]) * std::sin((s[2] - r[2]) / 2.0)));
}

// Compares the copied lines of the spectral tables with values computed directly. The title does
// not hold for each field: metamerism is copied with more decimals and equal strength with fewer
// fields than the screen has.
TEST_F(TableWinTest, SpectralCopiesHoldWhatTheScreenShows)
{
    SpectralSerie({0.9, 1.0});
    const Serie& rlSerie = *SerieAt(0);
    const TPtMesswert& rlFirst = *rlSerie.GetSamples()[0];
    const TPtMesswert& rlSecond = *rlSerie.GetSamples()[1];

    DyeStrengthTable& rlStrength = Make<DyeStrengthTable>();
    rlStrength.Copy(2, 0);
    const DyeStrengthValues alStrength(rlSerie);
    // Strength is a ratio to the standard, shown as a percentage, and the next field is its
    // distance from 100 %. A ratio of 1.05 would give 105.0 % and 5.0 %.
    const auto StrengthLine = [&](int n, const TPtMesswert& rxSample) {
        const double alRatio = alStrength.DS(rxSample);
        return std::to_string(n) + "\tS" + std::to_string(n) + "\t" + G(alRatio * 100.0, 1) + " %\t" +
               G((alRatio - 1.0) * 100.0, 1) + " %\t" + G(alStrength.SampleKS(rxSample)) + "\r\n";
    };
    // The standard's 100.0% is written without the space that the sample lines have before the
    // sign, and its difference field stays empty, hence the two tabs in a row.
    EXPECT_EQ(Str(Clipboard::PasteString()), "\tRef\t" + G(100.0, 1) + "%\t\t" + G(alStrength.StandardKS()) + "\r\n" +
                                                 StrengthLine(1, rlFirst) + StrengthLine(2, rlSecond));

    SerieAt(0)->SetDensityFilter(1);
    DensityTable& rlDensity = Make<DensityTable>();
    rlDensity.Copy(1, 0);
    const DensityValues alDensity(rlSerie, 1);
    // The difference is narrowed to float before it is formatted, which can decide the last digit.
    EXPECT_EQ(Str(Clipboard::PasteString()), "1\tS1\t" + G(alDensity.SampleDensity(rlFirst)) + "\t" +
                                                 G(float(alDensity.Difference(rlFirst))) + "\r\n");

    MetamerieTable& rlMetamerism = Make<MetamerieTable>();
    rlMetamerism.Copy(0, 0);
    // A metamerism index needs a pair of colours, so the line of the standard ends after its name.
    EXPECT_EQ(Str(Clipboard::PasteString()), "\tRef\r\n");
    rlMetamerism.Copy(1, 0);
    const MetamerismValues alMetamerism(rlSerie);
    // Six decimals, where the screen shows two.
    EXPECT_EQ(Str(Clipboard::PasteString()), "1\tS1\t" + Str(GString(alMetamerism.Index(0, rlFirst), 6)) + "\t" +
                                                 Str(GString(alMetamerism.Index(1, rlFirst), 6)) + "\r\n");

    // Equal strength: the seven Lab fields, the standard's three, where the
    // screen shows eleven and five.
    LabEqualStrengthTable& rlEqual = Make<LabEqualStrengthTable>();
    rlEqual.Copy(2, 0);
    const LABVector s = rlSerie.GetLab();
    // The expected values come from the sample recalculated to the standard's strength, not from
    // the measured one. Differences and dE are then taken against the unchanged standard.
    const TPtMesswert alEqual = *SpectralValues::AtEqualStrength(rlFirst, rlSerie);
    const LABVector l = alEqual.GetLab();
    const std::string alExpected =
        "\tRef\t" + G(s[0]) + "\t" + G(s[1]) + "\t" + G(s[2]) + "\r\n" + "1\tS1\t" + G(l[0]) + "\t" + G(l[1]) + "\t" +
        G(l[2]) + "\t" + G(l[0] - s[0]) + "\t" + G(l[1] - s[1]) + "\t" + G(l[2] - s[2]) + "\t" +
        G(DeltaE::CIELAB(alEqual.GetXYZ(), rlSerie.GetXYZ())) + "\r\n";
    // Only the standard and the first sample are compared; the second sample's line follows them
    // in the copied text.
    EXPECT_EQ(Str(Clipboard::PasteString()).substr(0, alExpected.size()), alExpected);

    // Without a standard spectrum the spectral lines hold number and name only.
    pmJob->GetSeries()[0] = boost::make_shared<Serie>(ViewLabValue(50, 0, 0, "Lab"));
    SerieAt(0)->AddSample(boost::make_shared<Sample>(ViewLabValue(51, 0, 0, "S")));
    // The four tables have different types, so they are collected through pointers to their common
    // base.
    for (TableWin* plTable : std::initializer_list<TableWin*>{&rlStrength, &rlDensity, &rlMetamerism, &rlEqual})
    {
        plTable->SetSerie(SerieAt(0));
        plTable->UpdateView();
        plTable->Copy(2, 0);
        const std::string alText = Str(Clipboard::PasteString());
        // Everything up to the first line end is the standard's line and is cut off. What remains
        // must be exactly the one sample line.
        EXPECT_EQ(alText.substr(alText.find("\r\n") + 2), "1\tS\r\n") << plTable->GetValueType();
    }
}

// Prints three kinds with more samples than fit on the page. An area of 1600 is laid out as 800
// units, which is the scale of 2 expected on the first text.
TEST_F(TableWinTest, PrintingLaysTheTableOutOnEightHundredUnits)
{
    LabSerie(200);
    SerieAt(0)->SetCurSamplePos(100);
    for (int alValueType : {8, 24, 13})
    {
        TableWin* plTable = nullptr;
        if (alValueType == 8)
            plTable = &Make<LabTable>();
        else if (alValueType == 24)
            plTable = &Make<LabChTable>();
        else
            plTable = &Make<MetamerieTable>();
        RecordingDevice alPrinter(Size(1600, 2000));
        plTable->SetPrinterColors(2);
        plTable->Print(alPrinter, Point(0, 0), Size(1600, 1600));
        plTable->SetScreenColors();
        EXPECT_EQ(alPrinter.GetMapMode(), MapMode());

        const std::vector<DrawCall> alTexts = alPrinter.GetCalls(DRAW_TEXT);
        ASSERT_FALSE(alTexts.empty());
        EXPECT_DOUBLE_EQ(alTexts.front().amState.amMapMode.GetScaleX().GetValue(), 2.0);
        const Size alNormal = AppFonts::GetNormalPrinterFont().GetSize();
        // The LCh table has more columns than the other two, so its font is enlarged less to fit
        // into the same width.
        const double alFactor = alValueType == 24 ? 1.05 : 1.4;
        EXPECT_EQ(alTexts.front().amState.amFont.GetSize(),
                  Size(long(double(alNormal.Width()) * alFactor), long(double(alNormal.Height()) * alFactor)));
        EXPECT_EQ(alPrinter.GetFont().GetSize(), alTexts.front().amState.amFont.GetSize())
            << "the printer keeps the table's font";

        // The rows around the current sample fill the block under the heads.
        Font alFont = alTexts.front().amState.amFont;
        // Measures the row height on a second device with the printed font and scale, because the
        // printer's own map mode has been reset by now. The origin is cleared, as only the size
        // matters.
        RecordingDevice alMeasure(Size(1600, 2000));
        alMeasure.ChangeFont(alFont);
        MapMode alMode = alTexts.front().amState.amMapMode;
        alMode.ChangeOrigin(Point());
        alMeasure.ChangeMapMode(alMode);
        const long h = alMeasure.GetTextSize(String("X")).Height();
        const long L = 800;
        // The metamerism table has no reference row, so one text height less is taken off. With a
        // height of 20 it would hold (785 - 20) / 20 = 38 rows, and the others (780 - 40) / 20 =
        // 37.
        const long alRows = alValueType == 13 ? (L - 15 - h) / h : (L - 20 - 2 * h) / h;
        std::vector<std::string> alNumbers;
        for (const DrawCall& rlCall : alTexts)
        {
            const std::string alText = Str(rlCall.amText);
            // The sample numbers are the texts made up of digits alone. Measured values are left
            // out by their decimal point.
            if (!alText.empty() && std::all_of(alText.begin(), alText.end(), ::isdigit))
                alNumbers.push_back(alText);
        }
        ASSERT_EQ(long(alNumbers.size()), alRows) << alValueType;
        // The current sample is centred as on the screen. With 37 rows the first index is 100 - 18
        // = 82, which is printed as 83.
        const long alFirst = 100 - (alRows - 1) / 2;
        EXPECT_EQ(alNumbers.front(), std::to_string(alFirst + 1));

        const std::vector<std::string> alAll = Texts(alPrinter);
        const bool alLabels = std::find(alAll.begin(), alAll.end(), Segment("TableWin", 2)) != alAll.end();
        const bool alReference = std::find(alAll.begin(), alAll.end(), "standard") != alAll.end();
        EXPECT_EQ(alLabels, alValueType != 13);
        EXPECT_EQ(alReference, alValueType != 13);
        EXPECT_TRUE(alPrinter.GetCalls(DRAW_RECT).empty()) << "no bands on paper";
    }
}

// On screen a density table over a standard without spectrum leaves the
// reference and judgment labels out; the printout has them all the same,
// where the layout puts them.
TEST_F(TableWinTest, ADensityTablePrintsItsLabelsAlsoWithoutASpectrum)
{
    for (const bool alSpectral : {false, true})
    {
        SCOPED_TRACE(alSpectral ? "spectral standard" : "L*a*b* standard");
        if (alSpectral)
            SpectralSerie({0.9, 1.1});
        else
            LabSerie(2);
        // Confirms that the series really is of the intended sort, since the expectation for the
        // screen depends on it.
        ASSERT_EQ(SerieAt(0)->IsSpectrum(), alSpectral);
        DensityTable& rlTable = Make<DensityTable>();
        const String alStandard = TextSegment(String("TableWin"))[0];
        const String alCheck = TextSegment(String("TableWin"))[2];

        RecordingDevice alScreen(Size(600, 400));
        rlTable.DrawLabels(alScreen, Point());
        EXPECT_EQ(HasRecordedText(alScreen, alCheck), alSpectral) << "the screen";

        RecordingDevice alPrinter(Size(1600, 2000));
        rlTable.SetPrinterColors(2);
        rlTable.Print(alPrinter, Point(0, 0), Size(1600, 1600));
        rlTable.SetScreenColors();
        const std::vector<DrawCall> alStandardCalls = RecordedTextCalls(alPrinter, alStandard);
        const std::vector<DrawCall> alCheckCalls = RecordedTextCalls(alPrinter, alCheck);
        ASSERT_EQ(alStandardCalls.size(), 1u) << "the reference label is printed";
        ASSERT_EQ(alCheckCalls.size(), 1u) << "the judgment label is printed";
        // The mark of the current sample shows that the number pane was printed along with the
        // labels.
        EXPECT_TRUE(HasRecordedText(alPrinter, String(">")));
        // On the 800-unit layout: the reference label at the number pane's
        // x 15 plus the margin 5, below the title row; the judgment label in the title row.
        EXPECT_EQ(alStandardCalls[0].amLogical[0].X(), 20);
        EXPECT_GT(alStandardCalls[0].amLogical[0].Y(), alCheckCalls[0].amLogical[0].Y());
        EXPECT_GT(alCheckCalls[0].amLogical[0].X(), 20);
    }
}

// A click is checked against the job's current series, not the
// window's own.
TEST_F(TableWinTest, AClickIsCheckedAgainstTheJobsCurrentSeries)
{
    // This table shows series 1, while the job's current series is 0. The two can then be given
    // different filter windows.
    LabTable& rlTable = Make<LabTable>(1);
    // The drawing comes before the click because a clicked row is counted from the first sample
    // the number pane has shown.
    rlTable.GetNumberPane().DrawOn(pmDevice, Size(50, 300));
    ASSERT_EQ(rlTable.GetNumberPane().GetFirstShown(), 0u);
    ASSERT_EQ(pmJob->GetCurrentSeriePos(), 0);
    const long h = rlTable.GetTextSize(String("X")).Height();
    // Aims at sample 2: the height is 2.2 rows of 1.55 text heights each, less 10. A factor of 1.2
    // leads to sample 1 in the same way.
    const MouseEvent alThirdRow(Point(5, long(double(h) * 1.55 * 2.2) - 10));

    // The window's own series shows samples, the job's current one none.
    SerieAt(0)->SetMinFilterPos(1);
    SerieAt(0)->SetMaxFilterPos(0);
    const int alFirst = SerieAt(0)->GetCurSamplePos();
    rlTable.GetSamplesPane().MouseButtonDown(alThirdRow);
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), alFirst);
    EXPECT_EQ(SerieAt(1)->GetCurSamplePos(), 1);
    // A rejected click must also stay silent: no change of sample is reported and no information
    // is refreshed.
    EXPECT_TRUE(pmServices->amSampleChanges.empty());
    EXPECT_EQ(pmServices->amSampleInfoUpdates, 0);

    // The other way round: the click selects in every series.
    SerieAt(0)->SetMaxFilterPos(2);
    SerieAt(0)->SetMinFilterPos(0);
    // Now the table's own series has the empty window, and still the click counts. It sets the
    // position in both series but is reported once.
    SerieAt(1)->SetMinFilterPos(1);
    SerieAt(1)->SetMaxFilterPos(0);
    rlTable.GetSamplesPane().MouseButtonDown(alThirdRow);
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 2);
    EXPECT_EQ(SerieAt(1)->GetCurSamplePos(), 2);
    EXPECT_EQ(pmServices->amSampleChanges, (std::vector<int>{2}));
    EXPECT_EQ(pmServices->amSampleInfoUpdates, 1);
}

// Follows one table through clicks and drags. A click in the samples pane and one in the judgment
// pane select alike, and the sample selected last is the one that a drag then offers.
TEST_F(TableWinTest, AClickSelectsInEverySeriesAndADragOffersTheSample)
{
    LabTable& rlTable = Make<LabTable>();
    rlTable.GetNumberPane().DrawOn(pmDevice, Size(50, 300));
    ASSERT_EQ(rlTable.GetNumberPane().GetFirstShown(), 0u);
    const long h = rlTable.GetTextSize(String("X")).Height();
    rlTable.GetSamplesPane().MouseButtonDown(MouseEvent(Point(5, long(double(h) * 1.55 * 1.2) - 10)));
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 1);
    EXPECT_EQ(SerieAt(1)->GetCurSamplePos(), 1);
    rlTable.GetJudgmentPane().MouseButtonDown(MouseEvent(Point(5, long(double(h) * 1.55 * 2.2) - 10)));
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), 2);
    EXPECT_EQ(SerieAt(1)->GetCurSamplePos(), 2);
    EXPECT_EQ(pmServices->amSampleChanges, (std::vector<int>{1, 2}));
    EXPECT_EQ(pmServices->amSampleInfoUpdates, 2);

    uint16_t alOptions = 0;
    Region alRegion;
    ASSERT_TRUE(rlTable.GetSamplesPane().StartDragAction(nullptr, nullptr, alOptions, alRegion));
    EXPECT_EQ(alOptions, DRAG_MOVEABLE);
    DropEvent alEvent;
    // While the drag is its own the table refuses the drop. Ending the drag below must lift this
    // again.
    EXPECT_FALSE(rlTable.QueryDrop(alEvent)) << "no drop on its own drag";
    ColorDrop alDrop;
    ASSERT_TRUE(alDrop.Drop(DropEvent()));
    // The drop delivers sample 2, the one chosen by the second click, which is recognised by its
    // L*.
    EXPECT_FLOAT_EQ(alDrop.GetMeasurementValue().GetLab()[0], SerieAt(0)->GetSamples()[2]->GetLab()[0]);
    rlTable.GetSamplesPane().EndDragAction(DROP_MOVE);
    EXPECT_FALSE(rlTable.IsDragSource());

    // The standard without spectrum is not dragged; a refused drag leaves drops open.
    ASSERT_FALSE(rlTable.GetReferencePane().StartDragAction(nullptr, nullptr, alOptions, alRegion));
    // A drag from elsewhere is needed for this check. If the refused drag had left the table
    // marked as the source, the query below would answer false.
    ColorDrag alOther;
    alOther.SetMeasurementValue(ViewLabValue(40, 1, 1));
    ASSERT_TRUE(alOther.Drag());
    EXPECT_TRUE(rlTable.QueryDrop(alEvent));

    // The standard with a spectrum goes as name, condition and spectrum.
    SpectralSerie({1.0}, "Ref");
    // The table gets the new spectral series before its reference pane is dragged, since the old
    // standard could not be.
    rlTable.SetSerie(SerieAt(0));
    rlTable.UpdateView();
    ASSERT_TRUE(rlTable.GetReferencePane().StartDragAction(nullptr, nullptr, alOptions, alRegion));
    ColorDrop alStandard;
    ASSERT_TRUE(alStandard.Drop(DropEvent()));
    EXPECT_EQ(Str(alStandard.GetMeasurementValue().GetBezeichnung()), "Ref");
    EXPECT_DOUBLE_EQ(alStandard.GetMeasurementValue().GetSpectrum()[3], Ramp(1.0)[3]);
    rlTable.GetReferencePane().EndDragAction(DROP_MOVE);
}

// The chosen sample must be the clicked row plus the first one shown. Twenty samples do not fit
// into a height of 100, so with sample 15 current the rows start further on, and a row number
// alone would select the wrong sample.
TEST_F(TableWinTest, AClickedRowChoosesItsSampleWhenTheRowsShownStartFurtherOn)
{
    LabSerie(20);
    SerieAt(0)->SetCurSamplePos(15);
    LabTable& rlTable = Make<LabTable>();
    rlTable.GetNumberPane().DrawOn(pmDevice, Size(50, 100));
    const unsigned alFirst = rlTable.GetNumberPane().GetFirstShown();
    ASSERT_GT(alFirst, 0u) << "the current sample scrolled the rows";
    const long h = rlTable.GetTextSize(String("X")).Height();
    // Sends a real mouse click to the pane's widget, so the way through the toolkit's events is
    // covered too, unlike in the tests that call MouseButtonDown directly.
    QTest::mouseClick(guiqt::OutputOf(&rlTable.GetSamplesPane()), Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, int(double(h) * 1.55 * 2.2) - 10));
    EXPECT_EQ(SerieAt(0)->GetCurSamplePos(), int(alFirst) + 2);
    EXPECT_EQ(pmServices->amSampleChanges, (std::vector<int>{int(alFirst) + 2}));
}

TEST_F(TableWinTest, DensityListSettingsLineAndMetamerismLayout)
{
    SpectralSerie({0.9});
    // A number outside the list on purpose, to see how the selection falls back.
    SerieAt(0)->SetDensityFilter(42);
    DensityTable& rlDensity = Make<DensityTable>();
    ListBox& rlList = rlDensity.GetDensityFilterList();
    EXPECT_TRUE(rlList.IsVisible());
    ASSERT_EQ(rlList.GetEntryCount(), 6);
    EXPECT_EQ(Str(rlList.GetEntry(5)), Segment("Dichte", 5));
    EXPECT_EQ(rlList.GetSelectEntryPos(), 5) << "a stored filter outside 0 to 5 is automatic";
    rlList.SelectEntryPos(2);
    // Select follows the choice of the entry and carries it out: the filter is stored in the
    // series and one update of all windows is requested.
    rlList.Select();
    EXPECT_EQ(SerieAt(0)->GetDensityFilter(), 2);
    EXPECT_EQ(pmServices->amUpdateAll, 1);

    EXPECT_TRUE(rlDensity.GetSettingsLine().IsVisible());
    EXPECT_EQ(Str(rlDensity.GetSettingsLine().GetText()),
              Segment("ProgrammEinstellungen", 15) + " " + Segment("DSWinText", 9));
    UserConfig::Instance()->WriteKey("Density", "Substrate", "1");
    // An open table shows the new substrate after an update of its view, as the strength window
    // does.
    rlDensity.UpdateView();
    EXPECT_EQ(Str(rlDensity.GetSettingsLine().GetText()),
              Segment("ProgrammEinstellungen", 15) + " " + Segment("AuftragAendernWin", 27));
    // Put back by hand, because TearDown empties only the DyeStrength group.
    UserConfig::Instance()->WriteKey("Density", "Substrate", "0");

    MetamerieTable& rlMetamerism = Make<MetamerieTable>();
    EXPECT_FALSE(rlMetamerism.GetReferencePane().IsVisible());
    // Without a reference row the samples start at 45, where the Lab table, which has one, starts
    // at 68.
    EXPECT_EQ(rlMetamerism.GetSamplesPane().GetPosPixel().Y(), 45);
    EXPECT_EQ(rlMetamerism.GetNumberPane().GetPosPixel(), Point(15, 45));
    EXPECT_FALSE(rlMetamerism.GetDensityFilterList().IsVisible());
    LabTable& rlLab = Make<LabTable>();
    EXPECT_EQ(rlLab.GetSamplesPane().GetPosPixel(), Point(130, 68));
    // The smallest window is the plate with 20 added in each direction. A request for less, as in
    // the next step, must not shrink the plate below a height of 180.
    EXPECT_EQ(rlLab.GetMinSize(), Size(rlLab.GetPlate().GetSizePixel().Width() + 20,
                                       rlLab.GetPlate().GetSizePixel().Height() + 20));
    rlLab.SetSizePixel(Size(50, 50));
    EXPECT_GE(rlLab.GetPlate().GetSizePixel().Height(), 180);
}

TEST_F(TableWinTest, GrabATable)
{
    SerieAt(0)->SetBezeichnung(String("Blue 7"));
    SerieAt(0)->GetSamples()[1]->SetAuditrixStatus(AuditrixStatus1);
    SerieAt(0)->GetSamples()[2]->SetAuditrixStatus(AuditrixStatus2);
    LabTable& rlTable = Make<LabTable>();
    rlTable.SetSizePixel(Size(760, 300));
    rlTable.Show();
    // Handles the pending events, so that the table has been painted before its picture is taken.
    Process();
    EXPECT_TRUE(IsDrawn(GrabImage(rlTable, "lab_table"), BoxIn(rlTable, rlTable.GetSamplesPane())));
    SpectralSerie({0.9, 1.0, 1.1});
    DensityTable& rlDensity = Make<DensityTable>();
    rlDensity.SetSizePixel(Size(560, 300));
    rlDensity.Show();
    Process();
    EXPECT_TRUE(IsDrawn(GrabImage(rlDensity, "density_table"), BoxIn(rlDensity, rlDensity.GetSamplesPane())));
}

TEST_F(TableWinTest, TheLongestDeltaEHeadIsWholeOnScreen)
{
    // Modes 3 and 10 have the heads dE CMC and dE 2000, the longest of those checked in the test
    // of the heads.
    for (int alMode : {3, 10})
    {
        SCOPED_TRACE(alMode);
        SerieAt(0)->SetToleranz(Tolerance(alMode, 1.0f, 1.0f, 1.0f));
        LabTable& rlLab = Make<LabTable>();
        pmMain->Show();
        rlLab.Show();
        Application::Reschedule();
        Window& rlTitle = rlLab.GetTitlePane();
        const QImage alShown = guiqt::OutputOf(&rlTitle)->grab().toImage();
        // The strip examined below is 40 wide, so the picture has to be wider than that.
        ASSERT_GT(alShown.width(), 40);
        // Text pixels are dark; the head's last letters stand inside the pane, clear of its edge.
        const auto lDarkIn = [&](int axFrom, int axTo) {
            for (int x = std::max(axFrom, 0); x < std::min(axTo, alShown.width()); ++x)
                for (int y = 0; y < alShown.height(); ++y)
                    if (qGray(alShown.pixel(x, y)) < 100)
                        return true;
            return false;
        };
        // Both checks are needed. An empty head would pass the second one alone, and a head cut
        // off at the edge would pass the first.
        EXPECT_TRUE(lDarkIn(alShown.width() - 40, alShown.width() - 2)) << "the head is there";
        EXPECT_FALSE(lDarkIn(alShown.width() - 2, alShown.width())) << "and not cut at the edge";
    }
}
