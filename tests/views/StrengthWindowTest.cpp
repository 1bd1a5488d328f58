// The colour-strength window: its chart range under the zoom, its numeric
// pane, its substrate label and title, and its printout.

#include "tests/views/RecordedTexts.h"
#include "tests/views/TrendSeries.h"
#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "platform/instrument/Toleranz.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/KSSpectrum.h"
#include "platform/gui/GString.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "views/base/MakeDisplayWindow.h"
#include "views/strength/KSGraphicalTrendWin.h"

#include <algorithm>
#include <filesystem>

namespace
{
// Checks the colour-strength window by building it over a series of the job and reading back what
// its parts hold or draw. A test takes the fixture's own series or puts a spectral one into the
// job with Use, constructs a KSGraphicalTrendWin for display 7, and then inspects its chart and
// labels, or lets it draw on a RecordingDevice and searches the recorded texts. Settings go
// through Set into the DyeStrength group of UserConfig, so they must be written before the window
// is built, updated or drawn. The group is shared through one instance and emptied after each
// test.
class StrengthWindowTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        StartColourScience();
    }
    void TearDown() override
    {
        // Without this a Color, Substrate or Method written by one test would still be there for
        // the next one, and the test that counts on method 1 as the default would depend on the
        // order of the run.
        UserConfig::Instance()->EmptyGroup("DyeStrength");
        ViewFixture::TearDown();
    }
    // Replaces the job's series at axPos, which must already exist because the vector is indexed
    // and not grown. The tests call it before they build the window, so that the window binds to
    // this series. The same pointer is returned, which lets a test go on changing the series the
    // window shows.
    boost::shared_ptr<Serie> Use(const boost::shared_ptr<Serie>& rxSerie, int axPos = 0)
    {
        pmJob->GetSeries()[size_t(axPos)] = rxSerie;
        return rxSerie;
    }
    static String Text(const char* pxSegment, int axIndex) { return TextSegment(String(pxSegment))[axIndex]; }
    static void Set(const char* pxKey, const char* pxValue) { UserConfig::Instance()->WriteKey("DyeStrength", pxKey, pxValue); }
};
} // namespace

// Ties the chart's limits to the zoom stored in the series under display 7. The upper limit is ten
// times the zoom and the lower one its negative, but never below -100, the point where no strength
// is left: zoom 5 gives -50 to 50, zoom 20 gives -100 to 200.
TEST_F(StrengthWindowTest, TheZoomSetsTheStrengthRange)
{
    EXPECT_TRUE(dynamic_cast<KSGraphicalTrendWin*>(
        MakeDisplayWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0)).get()));
    struct Case
    {
        float amZoom, amMin, amMax;
    };
    for (const Case& rlCase : {Case{5, -50, 50}, Case{10, -100, 100}, Case{20, -100, 200}})
    {
        // The zoom is stored before the window is built, because a new window takes its range from
        // the series.
        SerieAt(0)->SetScale(7, rlCase.amZoom);
        KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
        EXPECT_EQ(std::pair(alWindow.GetChart().GetYMin(), alWindow.GetChart().GetYMax()),
                  std::pair(rlCase.amMin, rlCase.amMax))
            << rlCase.amZoom;
    }

    SerieAt(0)->SetScale(7, 50.0f);
    KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    // From 50 one step down leads to 100, hence the upper limit of 1000. The second click must
    // change nothing, and the series must hold the new zoom as well as the window.
    alWindow.GetZoomRow().GetDownButton().Click();
    EXPECT_EQ(std::pair(alWindow.GetChart().GetYMin(), alWindow.GetChart().GetYMax()), std::pair(-100.0f, 1000.0f));
    alWindow.GetZoomRow().GetDownButton().Click();
    EXPECT_FLOAT_EQ(alWindow.GetScale(), 100.0f) << "the down-zoom stops at 100";
    EXPECT_FLOAT_EQ(SerieAt(0)->GetScale(7), 100.0f);
    // Eight clicks from 100 end at the range of zoom 5, the narrowest one this test expects.
    for (int i = 0; i < 8; ++i)
        alWindow.GetZoomRow().GetUpButton().Click();
    EXPECT_EQ(std::pair(alWindow.GetChart().GetYMin(), alWindow.GetChart().GetYMax()), std::pair(-50.0f, 50.0f));

    // Rebound to a series of another zoom, both limits follow it.
    SerieAt(1)->SetScale(7, 20.0f);
    alWindow.SetSerie(SerieAt(1));
    EXPECT_EQ(std::pair(alWindow.GetChart().GetYMin(), alWindow.GetChart().GetYMax()), std::pair(-100.0f, 200.0f));
    EXPECT_EQ(alWindow.GetChart().GetSerie(), SerieAt(1));
}

// Title and substrate label each depend on one setting. A value other than 0 or 1 behaves like 0:
// Color 9 gives title text 0 and Substrate 2 gives the same label as Substrate 0. The title has
// four spaces after the series name and two after the window's name.
TEST_F(StrengthWindowTest, TheTitleAndTheSubstrateFollowTheSettings)
{
    Use(SpectralSerie(3, 1));
    struct Case
    {
        const char* amColour;
        const char* amSubstrate;
        int amTitleText;
        // Held as a finished text and not as an index, because the two substrate names come from
        // different text segments.
        String amSubstrateText;
    };
    const Case alCases[] = {{"0", "0", 0, Text("DSWinText", 9)},
                            {"1", "1", 1, Text("AuftragAendernWin", 27)},
                            {"9", "2", 0, Text("DSWinText", 9)}};
    // A window open across the change shows the new settings from its next update on.
    KSGraphicalTrendWin alOpen(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    for (const Case& rlCase : alCases)
    {
        Set("Color", rlCase.amColour);
        Set("Substrate", rlCase.amSubstrate);
        KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
        // The new window reads the settings while it is built, but the open one was built before
        // the loop and needs this update. Both must then show the same texts.
        alOpen.UpdateView();
        for (KSGraphicalTrendWin* plWindow : {&alWindow, &alOpen})
        {
            EXPECT_EQ(plWindow->GetText(), String("Red 7    Strength  ") + Text("DSWinText", rlCase.amTitleText))
                << rlCase.amColour;
            EXPECT_EQ(plWindow->GetSubstrateLabel().GetText(),
                      Text("ProgrammEinstellungen", 15) + String(" ") + rlCase.amSubstrateText)
                << rlCase.amSubstrate;
        }
    }
}

// Fixes the layout relative to the pane's own size. With a pane W wide in a 600 x 400 window, the
// plate starts at W + 20 and is 575 - W wide, so it ends at 595 and leaves 5 free on the right.
// Its height of 390 from y 5 leaves 5 below as well. The label stands 5 under the pane, whose
// bottom is 11 plus its height.
TEST_F(StrengthWindowTest, TheWindowLaysItsPartsOut)
{
    Use(SpectralSerie(3, 1));
    KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    alWindow.SetOutputSizePixel(Size(600, 400));
    // Resize is called by hand after each change of size, so the parts are laid out before their
    // positions are read.
    alWindow.Resize();
    const Size alPane = alWindow.GetPaneSize();
    EXPECT_EQ(alWindow.GetPane().GetPosPixel(), Point(15, 11));
    EXPECT_EQ(alWindow.GetPane().GetSizePixel(), alPane);
    EXPECT_EQ(alWindow.GetPlate().GetPosPixel(), Point(alPane.Width() + 20, 5));
    EXPECT_EQ(alWindow.GetPlate().GetSizePixel(), Size(600 - 10 - 15 - alPane.Width(), 390));
    EXPECT_EQ(alWindow.GetChart().GetPosPixel(), Point(alPane.Width() + 25, 15));
    EXPECT_EQ(alWindow.GetSubstrateLabel().GetPosPixel(), Point(15, 16 + alPane.Height()));
    const Window& rlDown = alWindow.GetZoomRow().GetDownButton();
    EXPECT_EQ(rlDown.GetPosPixel().Y() + rlDown.GetSizePixel().Height(), 400 - 11);

    // Too small: the plate keeps 50 x 50, the zoom row stays below the label.
    alWindow.SetOutputSizePixel(Size(100, 60));
    alWindow.Resize();
    EXPECT_EQ(alWindow.GetPlate().GetSizePixel(), Size(50, 50));
    const FixedText& rlLabel = alWindow.GetSubstrateLabel();
    // The reference rlDown still names the same button, so it now reports the position from the
    // second layout.
    EXPECT_EQ(rlDown.GetPosPixel().Y(), rlLabel.GetPosPixel().Y() + rlLabel.GetSizePixel().Height() + 5);
}

TEST_F(StrengthWindowTest, ASampleLikeTheStandardHasItsStrength)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(3, 0));
    KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    // Sample 0 is as deep as the standard.
    plSerie->GetSamples()[0] = boost::make_shared<Sample>(TPtMesswert(plSerie->GetSpectrum()));
    RecordingDevice alDevice(Size(300, 250));
    // A fixed pitch of 7 per character makes text positions predictable. The prefix measured below
    // has nine characters, so the method's name must start at x 63.
    alDevice.SetFixedPitch(7, 14);
    alWindow.GetPane().DrawValues(alDevice, Size(300, 250));
    // One hit is the standard's column, the other the sample's. A sample with the standard's own
    // spectrum must also show the same K/S value, which is why that text is expected twice too.
    EXPECT_EQ(RecordedTextCalls(alDevice, String("100.0 %")).size(), 2u);
    const KSSpectrum alKS(plSerie->GetSpectrum(), ReflectanceSpectrum(1.0), KS_Deckend);
    const String alKSText = GString(alKS.KS(KS_Tristimulus), 2);
    EXPECT_EQ(RecordedTextCalls(alDevice, alKSText).size(), 2u) << alKSText.ToStdString();
    // Method 1 (the default): its name at tab 2, no wavelength.
    const std::vector<DrawCall> alMethod = RecordedTextCalls(alDevice, Text("NumKSWin", 0));
    ASSERT_EQ(alMethod.size(), 1u);
    EXPECT_EQ(alMethod[0].amLogical[0].X(), 7 * long(std::string("K/S[%] = ").size()));
    for (const DrawCall& rlText : alDevice.GetCalls(DRAW_TEXT))
        EXPECT_EQ(rlText.amText.ToStdString().find(" nm"), std::string::npos);
    EXPECT_TRUE(alWindow.GetPane().GetPatch().IsPatchValid());

    // Method 0 shows the wavelength in both columns.
    Set("Method", "0");
    // A fresh recorder is needed because the first one still holds the texts drawn under method 1.
    // The window is not updated in between, so the pane has to look up the method when it draws.
    RecordingDevice alMethod0(Size(300, 250));
    alWindow.GetPane().DrawValues(alMethod0, Size(300, 250));
    int alWavelengths = 0;
    // The comparison yields 0 or 1, so the sum counts the texts that contain a wavelength.
    for (const DrawCall& rlText : alMethod0.GetCalls(DRAW_TEXT))
        alWavelengths += rlText.amText.ToStdString().find(" nm") != std::string::npos;
    EXPECT_EQ(alWavelengths, 2);
    EXPECT_TRUE(RecordedTextCalls(alMethod0, Text("NumKSWin", 0)).empty());
}

// Covers two stages of missing data. A standard without spectrum leaves just the labels, and one
// drawn value would raise the count above nine. A spectral standard without samples fills its own
// column, so 100.0 % appears once and not twice.
TEST_F(StrengthWindowTest, WithoutSpectrumOrSampleThePaneShowsItsLabels)
{
    KSGraphicalTrendWin alLab(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    RecordingDevice alDevice(Size(300, 250));
    alLab.GetPane().DrawValues(alDevice, Size(300, 250));
    EXPECT_EQ(alDevice.GetCalls(DRAW_TEXT).size(), 9u) << "five label lines, no values";
    EXPECT_FALSE(alLab.GetPane().GetPatch().IsPatchValid());

    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(2, 0));
    plSerie->DeleteAllSamples();
    KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    RecordingDevice alStandardOnly(Size(300, 250));
    alWindow.GetPane().DrawValues(alStandardOnly, Size(300, 250));
    EXPECT_EQ(RecordedTextCalls(alStandardOnly, String("100.0 %")).size(), 1u);
    EXPECT_TRUE(RecordedTextCalls(alStandardOnly, Text("AllgDisplayStr", 2)).empty()) << "no verdict";
}

TEST_F(StrengthWindowTest, ThePrintoutHoldsPaneAndChart)
{
    Use(SpectralSerie(6, 2));
    KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    EXPECT_FALSE(alWindow.CanCopy(2));
    // Remembered because the chart must be back in its place after printing.
    const Point alChart = alWindow.GetChart().GetPosPixel();
    RecordingDevice alPrinter(Size(1600, 1200));
    alWindow.Print(alPrinter, Point(0, 0), Size(1600, 1200));
    const std::vector<DrawCall> alHeading = RecordedTextCalls(alPrinter, Text("AllgDisplayStr", 4));
    ASSERT_EQ(alHeading.size(), 1u);
    // Each recorded call carries the device state at the time of drawing. That is why the
    // heading's origin can still be read although the printer's map mode is back at its default.
    EXPECT_EQ(alHeading[0].amState.amMapMode.GetOrigin(), Point(5, 40));
    EXPECT_EQ(alPrinter.GetMapMode(), MapMode());
    EXPECT_TRUE(RecordedTextCalls(alPrinter, Text("AllgDisplayStr", 0)).empty()) << "no zoom label";
    EXPECT_EQ(alWindow.GetChart().GetPosPixel(), alChart);
}

TEST_F(StrengthWindowTest, TheStrengthWindowLooksRight)
{
    Use(SpectralSerie(12, 5));
    SerieAt(0)->SetScale(7, 10.0f);
    KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Colour strength"), NewRecord(7, 0));
    alWindow.SetPosSizePixel(Point(0, 0), Size(640, 380));
    alWindow.Show();
    const QImage alPicture = GrabImage(alWindow, "strength_window");
    EXPECT_TRUE(IsDrawn(alPicture, BoxIn(alWindow, alWindow.GetChart())));
    EXPECT_TRUE(IsDrawn(alPicture, BoxIn(alWindow, alWindow.GetPane())));

    VirtualDevice alPage;
    ASSERT_TRUE(alPage.SetOutputSizePixel(Size(1200, 800)));
    // The white brush must be set before Erase, so that the page is filled with it before the
    // window prints.
    alPage.ChangeBackgroundBrush(Brush(Color(COL_WHITE)));
    alPage.Erase();
    // Printer colours are switched on just for the printout and must be followed by
    // SetScreenColors, otherwise the window would keep them.
    alWindow.SetPrinterColors(16);
    alWindow.Print(alPage, Point(0, 0), Size(1200, 800));
    alWindow.SetScreenColors();
    // The folder must exist before the save below, which would fail without it. An existing folder
    // is no error.
    std::filesystem::create_directories("grabs");
    const QImage alPrinted = guiqt::ImageOf(alPage.GetBitmap(Point(0, 0), Size(1200, 800)));
    EXPECT_TRUE(alPrinted.save("grabs/strength_print.png"));
    EXPECT_TRUE(IsDrawn(alPrinted));
}

// The current sample's verdict, bold in its colour: within the tolerance,
// within only the looser limit under a check factor, or outside.
TEST_F(StrengthWindowTest, TheVerdictIsPassMarginalOrFail)
{
    const boost::shared_ptr<Serie> plSerie = Use(SpectralSerie(2, 1, 0));
    KSGraphicalTrendWin alWindow(pmMain.get(), nullptr, 7, String("Strength"), NewRecord(7, 0));
    // The colour difference of sample 1, found where the judgement turns.
    const auto WithLimit = [&](float axLimit) {
        Toleranz alTolerance = plSerie->GetToleranz();
        alTolerance.SetV(axLimit, 0, 0, 0, 0, 0);
        plSerie->SetToleranz(alTolerance);
    };
    // Bisection: alHigh is a limit the sample passes and alLow one it fails. This needs a
    // difference between 0 and 100. Forty halvings shrink the interval to the resolution of a
    // float, so alHigh ends as the smallest limit found to pass.
    float alLow = 0, alHigh = 100;
    for (int i = 0; i < 40; ++i)
    {
        const float alMiddle = (alLow + alHigh) / 2;
        WithLimit(alMiddle);
        (plSerie->IsCurrentSampleInTolerance() ? alHigh : alLow) = alMiddle;
    }
    const float alDeltaE = alHigh;
    // The cases below are multiples of this difference, and with a value near 0 their limits would
    // fall together.
    ASSERT_GT(alDeltaE, 0.01f);
    // The limits are placed around the measured difference. For a difference of 0.9 the second
    // case sets a limit of 1.0 and a check factor of 0.8: 0.9 is above the inner limit 0.8 but
    // under 1.0, so the verdict is marginal. With factor 1.0 both limits coincide and the same
    // sample passes.
    const struct
    {
        const char* pmWhat;
        float amLimit, amFactor;
        int amText;
        Color amColour;
    } cgCases[] = {
        {"well within", 2 * alDeltaE, 1.0f, 1, alWindow.GetPassTextColor()},
        {"between the limits under a check factor", alDeltaE / 0.9f, 0.8f, 3, alWindow.GetMarginalTextColor()},
        {"between the limits without a check factor", alDeltaE / 0.9f, 1.0f, 1, alWindow.GetPassTextColor()},
        {"outside both limits", alDeltaE / 2, 0.8f, 2, alWindow.GetFailTextColor()},
        {"outside", alDeltaE / 2, 1.0f, 2, alWindow.GetFailTextColor()},
    };
    for (const auto& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmWhat);
        WithLimit(rlCase.amLimit);
        pmJob->GetEinstellung().SetCheckFactor(rlCase.amFactor);
        RecordingDevice alDevice(Size(300, 250));
        alDevice.SetFixedPitch(7, 14);
        alWindow.GetPane().DrawValues(alDevice, Size(300, 250));
        const std::vector<DrawCall> alVerdict = RecordedTextCalls(alDevice, Text("AllgDisplayStr", rlCase.amText));
        ASSERT_EQ(alVerdict.size(), 1u);
        EXPECT_EQ(alVerdict[0].amState.amFont.GetWeight(), WEIGHT_BOLD);
        EXPECT_EQ(alVerdict[0].amState.amFont.GetColor(), rlCase.amColour);
        // The verdicts exclude each other, so neither of the other two texts may be drawn beside
        // the expected one.
        for (int alOther : {1, 2, 3})
        {
            if (alOther != rlCase.amText)
            {
                EXPECT_FALSE(HasRecordedText(alDevice, Text("AllgDisplayStr", alOther))) << alOther;
            }
        }
    }
    pmJob->GetEinstellung().SetCheckFactor(1.0f);
}
