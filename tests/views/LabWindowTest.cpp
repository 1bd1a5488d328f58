// The Lab diagram window of display kinds 11, 12 and 13 and its two value
// panes over a series of the open job.

#include "tests/views/TrendSeries.h"
#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "platform/colour/ColorConverter.h"
#include "platform/colour/DeltaE.h"
#include "platform/colour/LCHqvVector.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/GString.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "views/base/DisplayValueType.h"
#include "views/base/MakeDisplayWindow.h"
#include "views/base/SpectralValues.h"
#include "views/lab/LabWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <filesystem>

namespace
{
// Returns the drawn strings in the order they were drawn, which the tests rely on: they compare
// whole sequences and read the last entry as the last thing written.
std::vector<std::string> Texts(const RecordingDevice& rxDevice)
{
    std::vector<std::string> alTexts;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
        alTexts.push_back(rlCall.amText.ToStdString());
    return alTexts;
}

// Returns a copy of the first text call whose whole string matches, with the position and the
// device state at drawing time. Later calls with the same string are not reached, and no match
// gives nullopt, so test the result before reading it.
std::optional<DrawCall> FindText(const RecordingDevice& rxDevice, const std::string& rxText)
{
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
        if (rlCall.amText.ToStdString() == rxText)
            return rlCall;
    return std::nullopt;
}

// Matches whole strings, not parts of them: "dE" is not found in a list that holds just "dE*" or
// "dE94".
bool Contains(const std::vector<std::string>& rxTexts, const std::string& rxText)
{
    return std::find(rxTexts.begin(), rxTexts.end(), rxText) != rxTexts.end();
}

// Expected numbers pass through GString with two decimals, so checks compare the text a reader
// sees. Two values that round to the same two decimals count as equal.
std::string Two(double axValue) { return GString(axValue, 2).ToStdString(); }

// The limit and values 1 and 2 of the formula.
Toleranz ToleranceOf(int axModus, float axLimit = 1.0f, float axV1 = 1.0f, float axV2 = 1.0f)
{
    Toleranz alTolerance;
    // The mode is taken as a plain int so that the case tables can list mode numbers directly; the
    // cast does not check them.
    alTolerance.SetToleranceModus(CXFToleranceModusType(axModus));
    alTolerance.SetV(axLimit, axV1, axV2, 1.0f, 1.0f, 1.0f);
    return alTolerance;
}

// Tests that need a series of their own call Use before Open, because the window picks up its
// series through the record it is opened with. Tests that do without Use work on the series the
// fixture's job already holds, reached through SerieAt.
class LabWindowTest : public ViewFixture
{
protected:
    // Replaces the series at the position instead of adding one. The pointer comes back so that a
    // test can build, install and keep a series in one expression; job and test then share the
    // object, and a tolerance set later through the returned pointer reaches the job's series too.
    boost::shared_ptr<Serie> Use(const boost::shared_ptr<Serie>& rxSerie, int axPos = 0)
    {
        pmJob->GetSeries()[size_t(axPos)] = rxSerie;
        return rxSerie;
    }
    // Builds the window directly, so the value type is the test's choice and need not be the one
    // MakeDisplayWindow pairs with the kind: most tests open kind 11 with VT_LAB, where the
    // factory gives VT_DL and VT_AB_PLANE. The test owns the window, which is therefore gone
    // before the fixture is torn down.
    std::unique_ptr<LabWindow> Open(int axKind, int axValueType)
    {
        return std::make_unique<LabWindow>(pmMain.get(), nullptr, uint32_t(axKind), String("Lab"), axValueType,
                                           NewRecord(axKind, 0));
    }
    // Reads the expected words from the text resource instead of spelling them out. As used here,
    // 1, 2 and 3 are the pass, fail and marginal verdicts, 4 is the heading of the standard's
    // values and 5 that of the differences.
    static std::string Text(int axIndex) { return TextSegment(String("AllgDisplayStr"))[axIndex].ToStdString(); }
};
} // namespace

TEST_F(LabWindowTest, EachKindGivesItsCanvasesTheirValueTypes)
{
    struct Case
    {
        uint32_t amKind;
        int amBar;
        int amPlane;
    };
    for (const Case& c : {Case{11, VT_DL, VT_AB_PLANE}, Case{12, VT_DLQV, VT_QV_PLANE}, Case{13, 23, 23}})
    {
        // Goes through the factory and not through Open, since the pairing of display kind and
        // value types is what is tested here.
        const boost::shared_ptr<MyMDIWindow> plWindow =
            MakeDisplayWindow(pmMain.get(), nullptr, c.amKind, String("Lab"), NewRecord(int(c.amKind), 0));
        // The cast proves that the factory chose a LabWindow for the kind. The raw pointer owns
        // nothing; plWindow keeps the window alive for the checks.
        LabWindow* plLab = dynamic_cast<LabWindow*>(plWindow.get());
        ASSERT_TRUE(plLab) << c.amKind;
        EXPECT_EQ(plLab->GetBar().GetValueType(), c.amBar) << c.amKind;
        EXPECT_EQ(plLab->GetBar().GetLayout(), GL_BAR);
        EXPECT_EQ(plLab->GetPlane().GetValueType(), c.amPlane) << c.amKind;
        EXPECT_EQ(plLab->GetPlane().GetLayout(), GL_PLANE);
        EXPECT_EQ(plLab->GetMinSize(), Size(560, 220));
        // Mode 2 is the one mode of the three that can be copied; the clipboard test below shows
        // that Copy with 0 or 1 leaves the clipboard's content alone.
        EXPECT_FALSE(plLab->CanCopy(0));
        EXPECT_FALSE(plLab->CanCopy(1));
        EXPECT_TRUE(plLab->CanCopy(2));
    }
}

TEST_F(LabWindowTest, TheTitleNamesTheSeriesAndItsFormula)
{
    struct Case
    {
        int amModus;
        const char* amSuffix;
    };
    // Each case gets the factors 2 and 1, but just mode 3 writes them into the title as "2.00 :
    // 1.00". Modes 4 and 5 share one suffix, and 0, 8 and 9 all end in CIELAB.
    const Case alCases[] = {{3, " - deltaE CMC 2.00 : 1.00"}, {2, " - deltaE FMCII"}, {4, " - deltaE LABqv"},
                            {5, " - deltaE LABqv"},           {6, " - deltaE 94"},    {10, " - deltaE 2000"},
                            {9, " - deltaE CIELAB"},          {0, " - deltaE CIELAB"}, {8, " - deltaE CIELAB"}};
    for (const Case& c : alCases)
    {
        SerieAt(0)->SetToleranz(ToleranceOf(c.amModus, 1.0f, 2.0f, 1.0f));
        SerieAt(0)->SetBezeichnung(String("Red 7"));
        // A new window for each case, opened after tolerance and name are set, so the check does
        // not depend on a title being refreshed in an open window.
        const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
        EXPECT_EQ(plWindow->GetText().ToStdString(), "Red 7" + plWindow->GetKindTitle().ToStdString() + c.amSuffix);
    }
    // An empty record binds no series: the title is then the bare kind title, with neither a name
    // in front nor a formula behind.
    LabWindow alEmpty(pmMain.get(), nullptr, 11, String("Lab"), VT_LAB, {});
    EXPECT_EQ(alEmpty.GetText(), alEmpty.GetKindTitle());
}

TEST_F(LabWindowTest, TheLayoutKeepsPlaneAndBarOnOneScale)
{
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    struct Case
    {
        Size amOut;
        long amHeight;
    };
    // The expected height is the output height less 70: 220 gives 150, 500 gives 430 and 900 gives
    // 830. The first case is also the window's minimum size.
    for (const Case& c : {Case{Size(560, 220), 150}, Case{Size(900, 500), 430}, Case{Size(560, 900), 830}})
    {
        plWindow->SetOutputSizePixel(c.amOut);
        plWindow->Resize();
        GraphicsWindow& rlPlane = plWindow->GetPlane();
        GraphicsWindow& rlBar = plWindow->GetBar();
        const long b = rlPlane.GetSizePixel().Height();
        EXPECT_EQ(b, c.amHeight) << c.amOut.Height();
        EXPECT_EQ(rlBar.GetSizePixel(), Size(70, b));
        EXPECT_EQ(rlPlane.GetPosPixel().Y(), 15);
        // The plane's window is 10 pixels wider than the side of its plot. The side may not exceed
        // the height and may not fall below 150, which the minimum window just reaches in height.
        const long alSide = rlPlane.GetSizePixel().Width() - 10;
        EXPECT_LE(alSide, b);
        EXPECT_GE(alSide, 150);
        // X + side + 10 is the plane's right edge, so the bar touches the plane without a gap.
        // CopyPutsPlaneAndBarPixelsOnTheClipboard counts on this when it takes both as one
        // rectangle.
        EXPECT_EQ(rlBar.GetPosPixel(), Point(rlPlane.GetPosPixel().X() + alSide + 10, 15));
        EXPECT_EQ(rlBar.GetPlotSize(), rlPlane.GetPlotSize()) << "one pixel scale on bar and plane";
        // The absolute pane right of the bar, its patches below its text.
        absWin& rlValues = plWindow->GetAbsolutePane();
        EXPECT_EQ(rlValues.GetPosPixel().X(), rlBar.GetPosPixel().X() + 70);
        // The values have a fixed width of 180 and take the output height less 30, for instance
        // 470 of 500. The patches stay at y 115 whatever the height is.
        EXPECT_EQ(rlValues.GetSizePixel(), Size(180, c.amOut.Height() - 30));
        EXPECT_EQ(rlValues.GetSamplePatch().GetPosPixel(), Point(rlValues.GetPosPixel().X(), 115));
        EXPECT_EQ(rlValues.GetStandardPatch().GetPosPixel(), Point(rlValues.GetPosPixel().X() + 100, 115));
        EXPECT_EQ(plWindow->GetDifferencePane().GetPosPixel(), Point(15, 28));
    }
    // Too wide for its height: the side follows the height; too tall: the width.
    plWindow->SetOutputSizePixel(Size(560, 900));
    plWindow->Resize();
    // At 560 by 900 the height would allow a side of 830, but the width has to hold the bar and
    // the values as well. The strict comparison shows that the width set the limit here.
    EXPECT_LT(plWindow->GetPlane().GetSizePixel().Width() - 10, plWindow->GetPlane().GetSizePixel().Height());
}

TEST_F(LabWindowTest, PrintingLeavesTheScreenLayoutAsItWas)
{
    // LabSerie takes the samples as differences from the standard, and its last argument picks the
    // current one. Position 1 is (-1, 1, 2), whose dL* of -1.00 is looked for in the print below.
    Use(LabSerie(LABVector(50, 10, 10), {LABVector(1, 2, -1), LABVector(-1, 1, 2)}, 1));
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    plWindow->SetOutputSizePixel(Size(700, 320));
    plWindow->Resize();
    // Collects position and size of six windows by value, so the result of the first call is a
    // snapshot that later layout changes cannot touch. The second call after printing is compared
    // with it.
    auto alLayout = [&plWindow]() {
        std::vector<Rectangle> alRects;
        for (Window* pl : std::initializer_list<Window*>{
                 &plWindow->GetPlane(), &plWindow->GetBar(), &plWindow->GetDifferencePane(), &plWindow->GetAbsolutePane(),
                 &plWindow->GetPlate(), &plWindow->GetAbsolutePane().GetSamplePatch()})
            alRects.emplace_back(pl->GetPosPixel(), pl->GetSizePixel());
        return alRects;
    };
    const std::vector<Rectangle> alBefore = alLayout();
    const int16_t alPaneWidth = plWindow->GetPaneWidth();
    const int16_t alPlot = plWindow->GetBar().GetPlotSize();

    RecordingDevice alPrinter(Size(1600, 1200));
    // Printer colours are switched on before Print and the screen colours restored after it. The
    // layout has to come back by itself: no Resize is called between printing and the comparison.
    plWindow->SetPrinterColors(16);
    plWindow->Print(alPrinter, Point(0, 0), Size(1600, 1200));
    plWindow->SetScreenColors();
    EXPECT_EQ(alLayout(), alBefore);
    EXPECT_EQ(plWindow->GetPaneWidth(), alPaneWidth);
    EXPECT_EQ(plWindow->GetBar().GetPlotSize(), alPlot);
    // Print shifts the origin for its panes, as the origins checked below show, so the device must
    // be handed back with a default map mode.
    EXPECT_EQ(alPrinter.GetMapMode(), MapMode());

    // The differences at (5, 40), the values right of plane and bar.
    const std::optional<DrawCall> alHeading = FindText(alPrinter, Text(5));
    ASSERT_TRUE(alHeading);
    // The call keeps the map mode that was in force when the text was drawn. Its origin is the
    // place of the pane on the page, apart from the position of the text within the pane.
    EXPECT_EQ(alHeading->amState.amMapMode.GetOrigin(), Point(5, 40));
    const std::optional<DrawCall> alStandard = FindText(alPrinter, Text(4));
    ASSERT_TRUE(alStandard);
    EXPECT_EQ(alStandard->amState.amMapMode.GetOrigin().Y(), 40);
    // 150 is the least side of the plane and 70 the width of the bar, so an origin beyond 220 lies
    // to the right of even the smallest diagram.
    EXPECT_GT(alStandard->amState.amMapMode.GetOrigin().X(), 150 + 70);
    EXPECT_TRUE(FindText(alPrinter, Two(-1.0))) << "the current sample's dL* is printed";
}

TEST_F(LabWindowTest, ZoomAndRebindingSetSymmetricRanges)
{
    SerieAt(0)->SetScale(11, 5.0f);
    SerieAt(1)->SetScale(11, 10.0f);
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    // Each call checks that the range is symmetric and the same on bar and plane, then returns the
    // upper limit. It uses EXPECT because the ASSERT macros need a function that returns void.
    auto alRanges = [&plWindow]() {
        GraphicsWindow& p = plWindow->GetPlane();
        GraphicsWindow& b = plWindow->GetBar();
        EXPECT_EQ(p.GetYMax(), -p.GetYMin());
        EXPECT_EQ(b.GetYMax(), p.GetYMax());
        EXPECT_EQ(b.GetYMin(), p.GetYMin());
        return p.GetYMax();
    };
    // The range starts from the scale the series keeps for kind 11. One click up narrows 5 to 4
    // and is written back to the series; two clicks down widen it to 5 and then 6.
    EXPECT_EQ(alRanges(), 5.0f);
    plWindow->GetZoomRow().GetUpButton().Click();
    EXPECT_EQ(alRanges(), 4.0f);
    EXPECT_FLOAT_EQ(SerieAt(0)->GetScale(11), 4.0f);
    plWindow->GetZoomRow().GetDownButton().Click();
    plWindow->GetZoomRow().GetDownButton().Click();
    EXPECT_EQ(alRanges(), 6.0f);
    // Rebinding takes over the scale of the new series, 10 in place of the zoomed 6, and must
    // reach the plane and both value panes alike.
    plWindow->SetSerie(SerieAt(1));
    EXPECT_EQ(alRanges(), 10.0f);
    EXPECT_EQ(plWindow->GetPlane().GetSerie(), SerieAt(1));
    EXPECT_EQ(plWindow->GetAbsolutePane().GetSerie(), SerieAt(1));
    EXPECT_EQ(plWindow->GetDifferencePane().GetSerie(), SerieAt(1));

    // At this scale a click up has to leave the range where it is. A further step of the size seen
    // above would take it below zero.
    SerieAt(0)->SetScale(11, 0.01f);
    plWindow->SetSerie(SerieAt(0));
    plWindow->GetZoomRow().GetUpButton().Click();
    EXPECT_FLOAT_EQ(alRanges(), 0.01f) << "the smallest step stays";
}

TEST_F(LabWindowTest, TheDifferencePaneWritesDirectComputations)
{
    // The current sample is the second one. The first equals the standard, so a pane that read the
    // wrong sample would write zeros and fail.
    const boost::shared_ptr<Serie> plSerie =
        Use(LabSerie(LABVector(50, 10, 10), {LABVector(0, 0, 0), LABVector(1.5f, -2.25f, 3.0f)}, 1));
    plSerie->SetToleranz(ToleranceOf(0));
    const LABVector alStandard = plSerie->GetLab();
    const LABVector alSample = plSerie->GetSamples()[1]->GetLab();
    // Sample first, standard second: the differences are sample minus standard, so a sample that
    // is darker or less red gives negative values.
    const dLCHVector alLch(alSample, alStandard);
    const ColorVector alQv = LABqvVector(LCHqvVector(alSample)) - LABqvVector(LCHqvVector(alStandard));
    const dLCHqvVector alLchQv(alSample, alStandard);
    // One dE serves both cases. It follows the tolerance mode, here 0 with the label "dE*", and
    // not the value type, so the qv pane shows the CIELAB value as well.
    const std::string alDE = Two(DeltaE::CIELAB(plSerie->GetSamples()[1]->GetXYZ(), plSerie->GetXYZ()));
    struct Case
    {
        int amValueType;
        std::vector<std::string> amLabels;
        std::vector<std::string> amValues;
    };
    const Case alCases[] = {
        {VT_LAB,
         {"dL*", "da*", "db*", "dC*", "dH*", "dE*"},
         {Two(1.5), Two(-2.25), Two(3.0), Two(alLch[1]), Two(alLch[2]), alDE}},
        {VT_LABQV,
         {"dLqv", "dAqv", "dBqv", "dCqv", "dHqv", "dE*"},
         {Two(alQv[0]), Two(alQv[1]), Two(alQv[2]), Two(alLchQv[1]), Two(alLchQv[2]), alDE}},
    };
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    for (const Case& c : alCases)
    {
        // The pane is built on its own with the window as parent, which lets each value type be
        // tried without opening a window for it.
        deltaWin alPane(plWindow.get(), plSerie, c.amValueType);
        RecordingDevice alDevice(Size(200, 200));
        alPane.DrawOn(alDevice, Size(200, 200));
        // The full drawing order is the heading, six pairs of label and "=", the verdict, then the
        // six values: 1 + 12 + 1 + 6 = 20 texts. A change of order in the pane breaks this check
        // even if the picture stays the same.
        std::vector<std::string> alExpected{Text(5)};
        for (const std::string& rlLabel : c.amLabels)
        {
            alExpected.push_back(rlLabel);
            alExpected.push_back("=");
        }
        alExpected.push_back(Text(2));
        alExpected.insert(alExpected.end(), c.amValues.begin(), c.amValues.end());
        EXPECT_EQ(Texts(alDevice), alExpected) << c.amValueType;
        // The verdict on the heading line in bold, the values in the normal weight.
        const std::optional<DrawCall> alVerdict = FindText(alDevice, Text(2));
        ASSERT_TRUE(alVerdict);
        EXPECT_EQ(alVerdict->amLogical[0].Y(), 0);
        EXPECT_TRUE(alVerdict->amState.amFont.IsBold());
        // The verdict is a fail because dE* is the root of 1.5² + 2.25² + 3², about 4.04, against
        // a limit of 1.
        EXPECT_EQ(alVerdict->amState.amFont.GetColor(), plWindow->GetFailTextColor());
        const std::optional<DrawCall> alFirst = FindText(alDevice, c.amValues[0]);
        ASSERT_TRUE(alFirst);
        EXPECT_FALSE(alFirst->amState.amFont.IsBold());
        EXPECT_EQ(alFirst->amLogical[0].Y(), FindText(alDevice, c.amLabels[0])->amLogical[0].Y());
    }
}

TEST_F(LabWindowTest, TheDELabelAndItsEqualsFollowTheToleranceMode)
{
    const boost::shared_ptr<Serie> plSerie =
        Use(LabSerie(LABVector(50, 10, 10), {LABVector(0.5f, 0.5f, 0.5f)}, 0));
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    struct Case
    {
        int amModus;
        const char* amLabel;
    };
    for (const Case& c : {Case{10, "dE2000"}, Case{6, "dE94"}, Case{3, "dE"}, Case{4, "dEqv"}, Case{9, "dE*"},
                          Case{1, "dE*"}})
    {
        plSerie->SetToleranz(ToleranceOf(c.amModus));
        deltaWin alPane(plWindow.get(), plSerie, VT_LAB);
        RecordingDevice alDevice(Size(200, 200));
        // With each character 7 wide, the expected positions can be worked out from the string
        // lengths and do not depend on an installed font.
        alDevice.SetFixedPitch(7, 14);
        alPane.DrawOn(alDevice, Size(200, 200));
        const std::vector<DrawCall> alTexts = alDevice.GetCalls(DRAW_TEXT);
        const auto alLabel = std::find_if(alTexts.begin(), alTexts.end(),
                                          [&c](const DrawCall& d) { return d.amText.ToStdString() == c.amLabel; });
        ASSERT_NE(alLabel, alTexts.end()) << c.amModus;
        // Relies on the pane drawing the "=" directly after its label.
        const DrawCall& rlEquals = *(alLabel + 1);
        ASSERT_EQ(rlEquals.amText.ToStdString(), "=");
        const long alIndent = 7 * 5; // "dLqv "
        const long alRightAfter = alLabel->amLogical[0].X() + 7 * long(std::string(c.amLabel).size());
        // The "=" signs normally stand in a column at 7 × 5 = 35. "dE94" is 28 wide and fits, but
        // "dE2000" needs 42 and would run into the column, so its "=" moves to the end of the
        // label.
        EXPECT_EQ(rlEquals.amLogical[0].X(), c.amModus == 10 ? alRightAfter : alIndent) << c.amModus;
    }
}

TEST_F(LabWindowTest, TheVerdictIsMarginalOnlyWithACheckFactor)
{
    const boost::shared_ptr<Serie> plSerie = Use(LabSerie(LABVector(50, 10, 10), {LABVector(1.0f, 0, 0)}, 0));
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    struct Case
    {
        float amFactor;
        float amLimit;
        int amText;
    };
    // dE* is 1: within 2, within only the outer limit of 0.9 × 1.2, outside it.
    for (const Case& c : {Case{1.0f, 2.0f, 1}, Case{1.0f, 0.9f, 2}, Case{1.2f, 0.9f, 3}, Case{1.2f, 0.5f, 2}})
    {
        // The factor belongs to the settings of the job, the limit to the tolerance of the series.
        // Both are set before the pane is drawn.
        pmJob->GetEinstellung().SetCheckFactor(c.amFactor);
        plSerie->SetToleranz(ToleranceOf(0, c.amLimit));
        deltaWin alPane(plWindow.get(), plSerie, VT_LAB);
        RecordingDevice alDevice;
        Font alBase = alDevice.GetFont();
        // An unusual font colour marks the device's own font, so that a value drawn in a verdict
        // colour, or in a default one, can be told apart from it.
        alBase.ChangeColor(Color(0x1234, 0x5678, 0x9ABC));
        alDevice.ChangeFont(alBase);
        alPane.DrawOn(alDevice, Size(200, 200));
        const std::vector<std::string> alTexts = Texts(alDevice);
        for (int alWord : {1, 2, 3})
            EXPECT_EQ(Contains(alTexts, Text(alWord)), alWord == c.amText) << c.amFactor << " " << c.amLimit;
        // The word in its verdict's colour, the values back in the device's own.
        const Color alColour = c.amText == 1   ? plWindow->GetPassTextColor()
                               : c.amText == 3 ? plWindow->GetMarginalTextColor()
                                               : plWindow->GetFailTextColor();
        // If the two colours were equal, the checks on word and value below could not show that
        // the pane switches back.
        ASSERT_NE(alColour, alDevice.GetFont().GetColor());
        const std::optional<DrawCall> alWordCall = FindText(alDevice, Text(c.amText));
        ASSERT_TRUE(alWordCall);
        EXPECT_EQ(alWordCall->amState.amFont.GetColor(), alColour) << c.amFactor << " " << c.amLimit;
        const std::optional<DrawCall> alValue = FindText(alDevice, Two(1.0));
        ASSERT_TRUE(alValue);
        EXPECT_EQ(alValue->amState.amFont.GetColor(), alDevice.GetFont().GetColor()) << c.amFactor << " " << c.amLimit;
    }
    pmJob->GetEinstellung().SetCheckFactor(1.0f);
}

TEST_F(LabWindowTest, TheDifferencePanesDeltaEWeighsByTheStandard)
{
    // Published CMC(2:1) pair: sample (0.7, 14.2, -1.8), standard (0.9, 16.3, -2.22): 1.443.
    const boost::shared_ptr<Serie> plSerie =
        Use(LabSerie(LABVector(0.9f, 16.3f, -2.22f), {LABVector(-0.2f, -2.1f, 0.42f)}, 0));
    plSerie->SetToleranz(ToleranceOf(3, 1.0f, 2.0f, 1.0f));
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    deltaWin alPane(plWindow.get(), plSerie, VT_LAB);
    RecordingDevice alDevice(Size(200, 200));
    alPane.DrawOn(alDevice, Size(200, 200));
    // CMC is not symmetric, as its weights come from one of the two colours. With the standard as
    // first argument the result must not round to 1.44, or the last check could not tell the two
    // directions apart.
    ASSERT_NE(Two(DeltaE::CMC(plSerie->GetXYZ(), plSerie->GetSamples()[0]->GetXYZ(), 2.0f, 1.0f)), "1.44")
        << "the standard weighing gives another value";
    // The values are written after labels and verdict, and dE is the last of them.
    EXPECT_EQ(Texts(alDevice).back(), "1.44");
}

TEST_F(LabWindowTest, WithoutSamplesThePanesWriteTheirLabelsOnly)
{
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    // No series; no filtered samples; filtered samples but no current sample.
    boost::shared_ptr<Serie> plUnfiltered = LabSerie(LABVector(50, 10, 10), {LABVector(1, 1, 1)});
    plUnfiltered->SetMaxFilterPos(-1);
    // This series has no samples, yet a filter range of 0 to 0 makes HasFilteredSamples true. It
    // gets past a check of the filter and has to be caught by the check for a current sample.
    boost::shared_ptr<Serie> plNoCurrent = boost::make_shared<Serie>(ViewLabValue(50, 10, 10));
    plNoCurrent->SetMinFilterPos(0);
    plNoCurrent->SetMaxFilterPos(0);
    ASSERT_TRUE(plNoCurrent->HasFilteredSamples());
    for (const boost::shared_ptr<Serie>& plSerie : {boost::shared_ptr<Serie>(), plUnfiltered, plNoCurrent})
    {
        deltaWin alDifferences(plWindow.get(), plSerie, VT_LAB);
        RecordingDevice alDevice;
        alDifferences.DrawOn(alDevice, Size(200, 200));
        // Any digit counts as a value here. This works as long as the tolerance mode gives a label
        // without digits; "dE94" or "dE2000" would trip the check.
        for (const std::string& rlText : Texts(alDevice))
            EXPECT_EQ(rlText.find_first_of("0123456789"), std::string::npos) << rlText;

        absWin alValues(plWindow.get(), plSerie, VT_LAB);
        RecordingDevice alValuesDevice;
        alValues.DrawOn(alValuesDevice, Size(180, 200));
        EXPECT_FALSE(alValues.GetSamplePatch().IsPatchValid());
        const std::vector<std::string> alTexts = Texts(alValuesDevice);
        // Only the standard's five values, when there is a standard.
        const long alNumbers = std::count_if(alTexts.begin(), alTexts.end(), [](const std::string& s) {
            return s.find_first_of("0123456789") != std::string::npos;
        });
        // The five are the standard's L, a, b, C and h. The first case passes an empty pointer, so
        // there is no standard and no number at all.
        EXPECT_EQ(alNumbers, plSerie ? 5 : 0);
    }
}

TEST_F(LabWindowTest, EqualStrengthShowsConvertedValuesAndTheMeasuredPatch)
{
    StartColourScience();
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(4, 3, 0));
    const std::unique_ptr<LabWindow> plWindow = Open(13, VT_EQUAL_STRENGTH);
    absWin& rlValues = plWindow->GetAbsolutePane();
    RecordingDevice alDevice;
    rlValues.DrawOn(alDevice, Size(180, 200));
    // The current sample of this series, and so the one both panes show.
    const TPtMesswert& rlMeasured = *plSerie->GetSamples()[3];
    // The conversion can yield nothing, hence the optional. The series without a spectrum at the
    // end of this test covers how the pane behaves then.
    const std::optional<TPtMesswert> alEqual = SpectralValues::AtEqualStrength(rlMeasured, *plSerie);
    ASSERT_TRUE(alEqual);
    const LABVector alLab = alEqual->GetLab();
    const LChVector alLch(alLab);
    const std::vector<std::string> alTexts = Texts(alDevice);
    for (double v : {double(alLab[0]), double(alLab[1]), double(alLab[2]), double(alLch[1]), double(alLch[2])})
        EXPECT_TRUE(Contains(alTexts, Two(v))) << Two(v);
    // Guards the test itself as well: if conversion left the lightness as it was, the checks above
    // could not tell converted values from measured ones.
    EXPECT_FALSE(Contains(alTexts, Two(rlMeasured.GetLab()[0]))) << "not the measured lightness";
    ASSERT_TRUE(rlValues.GetSamplePatch().IsPatchValid());
    // The patch deliberately differs from the numbers beside it: they belong to the converted
    // sample, the colour to the measured one.
    EXPECT_EQ(rlValues.GetSamplePatch().GetPatchColor(), ColorConverter::ToColor(rlMeasured.GetLab()));
    EXPECT_EQ(rlValues.GetStandardPatch().GetPatchColor(), ColorConverter::ToColor(plSerie->GetLab()));
    EXPECT_TRUE(Contains(alTexts, "L*"));
    EXPECT_FALSE(Contains(alTexts, "Lqv"));

    // The difference pane's dE is that of the converted sample.
    deltaWin& rlDifferences = plWindow->GetDifferencePane();
    RecordingDevice alDifferenceDevice;
    rlDifferences.DrawOn(alDifferenceDevice, Size(200, 200));
    EXPECT_TRUE(Contains(Texts(alDifferenceDevice), Two(DeltaE::CIELAB(alEqual->GetXYZ(), plSerie->GetXYZ()))));

    // A standard without spectrum: labels and "=" of dE, no verdict, no values.
    const boost::shared_ptr<Serie> plLab = LabSerie(LABVector(50, 10, 10), {LABVector(1, 1, 1)});
    deltaWin alNoSpectrum(plWindow.get(), plLab, VT_EQUAL_STRENGTH);
    RecordingDevice alNoSpectrumDevice;
    alNoSpectrum.DrawOn(alNoSpectrumDevice, Size(200, 200));
    const std::vector<std::string> alNoTexts = Texts(alNoSpectrumDevice);
    // The heading plus six pairs of label and "=". With "=" as the last text, neither a verdict
    // nor a value can have followed.
    EXPECT_EQ(alNoTexts.size(), 1u + 12u);
    EXPECT_EQ(alNoTexts.back(), "=");
}

TEST_F(LabWindowTest, CopyPutsPlaneAndBarPixelsOnTheClipboard)
{
    Use(LabSerie(LABVector(50, 10, 10), {LABVector(1, 2, -1), LABVector(-1, 1, 2)}, 1));
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    plWindow->SetOutputSizePixel(Size(700, 320));
    plWindow->Show();
    Process();
    // Text on the clipboard serves as a marker: a mode that copied a bitmap would replace it, so
    // its presence after modes 0 and 1 shows that neither wrote anything.
    Clipboard::CopyString(String("before"));
    plWindow->Copy(0, 0);
    plWindow->Copy(1, 0);
    EXPECT_TRUE(Clipboard::HasString()) << "modes 0 and 1 copy nothing";
    plWindow->Copy(2, 0);
    ASSERT_TRUE(Clipboard::HasBitmap());
    const Point alTop = plWindow->GetPlane().GetPosPixel();
    // The plane's full width plus the 70 of the bar, which adjoins it, by their common height.
    const Size alArea(plWindow->GetPlane().GetSizePixel().Width() + 70, plWindow->GetBar().GetSizePixel().Height());
    // Both images are brought to one pixel format, so the comparison concerns the pixels and not
    // the way the clipboard holds them.
    const QImage alCopied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(alCopied.size(), QSize(int(alArea.Width()), int(alArea.Height())));
    EXPECT_EQ(alCopied, guiqt::ImageOf(plWindow->GetBitmap(alTop, alArea)).convertToFormat(QImage::Format_RGB32));
}

// A plane and bar reaching past the window's output are copied as far as
// the output goes, never beyond it.
TEST_F(LabWindowTest, CopyCutsTheAreaToTheOutput)
{
    Use(LabSerie(LABVector(50, 10, 10), {LABVector(1, 2, -1), LABVector(-1, 1, 2)}, 1));
    const std::unique_ptr<LabWindow> plWindow = Open(11, VT_LAB);
    plWindow->SetOutputSizePixel(Size(700, 320));
    plWindow->Show();
    Process();
    // An output smaller than the plane's least size: plane and bar reach past it.
    const Point alTop = plWindow->GetPlane().GetPosPixel();
    // Leaves 20 pixels in each direction from the plane's corner, far less than the 150 the plane
    // keeps as its least side.
    plWindow->SetOutputSizePixel(Size(alTop.X() + 20, alTop.Y() + 20));
    Process();
    // Positions and sizes are read again, since the new output size may have moved the layout. The
    // output size is also read back instead of assumed.
    const Point alTopNow = plWindow->GetPlane().GetPosPixel();
    const Size alAreaNow(plWindow->GetPlane().GetSizePixel().Width() + 70, plWindow->GetBar().GetSizePixel().Height());
    const Size alOutputNow = plWindow->GetOutputSizePixel();
    // Without this overhang nothing would be cut and the test would pass without testing anything.
    ASSERT_GT(alTopNow.X() + alAreaNow.Width(), alOutputNow.Width()) << "the area reaches past the output";
    ASSERT_GT(alTopNow.Y() + alAreaNow.Height(), alOutputNow.Height());
    // What remains from the plane's corner to the edge of the output. If the corner has not moved
    // and the size was taken as asked, that is 20 by 20.
    const Size alCut(alOutputNow.Width() - alTopNow.X(), alOutputNow.Height() - alTopNow.Y());
    Clipboard::CopyString(String("before"));
    plWindow->Copy(2, 0);
    ASSERT_TRUE(Clipboard::HasBitmap());
    const QImage alCopied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(alCopied.size(), QSize(int(alCut.Width()), int(alCut.Height())));
    EXPECT_EQ(alCopied, guiqt::ImageOf(plWindow->GetBitmap(alTopNow, alCut)).convertToFormat(QImage::Format_RGB32));
}

TEST_F(LabWindowTest, TheWindowsLookRight)
{
    Use(LabSerie(LABVector(55, 30, 12),
                 {LABVector(0.4f, 0.3f, -0.2f), LABVector(-0.8f, 0.6f, 0.9f), LABVector(1.2f, -1.1f, 0.4f),
                  LABVector(0.2f, 1.5f, -0.6f)},
                 2));
    SerieAt(0)->SetBezeichnung(String("Red 7"));
    SerieAt(0)->SetToleranz(ToleranceOf(0));
    const std::unique_ptr<LabWindow> plLab = Open(11, VT_LAB);
    plLab->SetPosSizePixel(Point(0, 0), Size(760, 360));
    plLab->Show();
    const QImage alLab = GrabImage(*plLab, "lab_window");
    EXPECT_TRUE(IsDrawn(alLab, BoxIn(*plLab, plLab->GetPlane())));
    EXPECT_TRUE(IsDrawn(alLab, BoxIn(*plLab, plLab->GetBar())));
    const std::unique_ptr<LabWindow> plQv = Open(12, VT_LABQV);
    // The minimum size from GetMinSize, where the parts of the window are packed tightest.
    plQv->SetPosSizePixel(Point(0, 0), Size(560, 220));
    plQv->Show();
    const QImage alQv = GrabImage(*plQv, "labqv_window_minimum");
    EXPECT_TRUE(IsDrawn(alQv, BoxIn(*plQv, plQv->GetPlane())));

    VirtualDevice alPage;
    alPage.SetOutputSizePixel(Size(1200, 800));
    // The brush is set before Erase so that the page starts white and the saved print looks like
    // paper.
    alPage.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    alPage.Erase();
    plLab->SetPrinterColors(16);
    plLab->Print(alPage, Point(0, 0), Size(1200, 800));
    plLab->SetScreenColors();
    // QImage::save does not create folders. An existing folder is no error here, and the path is
    // relative to the working directory of the test run.
    std::filesystem::create_directories("grabs");
    const QImage alPrinted = guiqt::ImageOf(alPage.GetBitmap(Point(0, 0), Size(1200, 800)));
    EXPECT_TRUE(alPrinted.save("grabs/lab_window_print.png"));
    EXPECT_TRUE(IsDrawn(alPrinted));
}
