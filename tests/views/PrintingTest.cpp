// Printing display windows: the header's texts and layout, the titled frame,
// and the print commands on a recording printer and into PDF files.

#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "model/FrameServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/gui/PdfPrinter.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/util/RecordingPrinter.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/gui/PdfInfo.h"
#include "views/base/MyMDIWindow.h"
#include "views/base/PrintFrame.h"
#include "views/base/TextPane.h"
#include "views/base/WinHeader.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/print/WindowPrinting.h"
#include "views/trend/TrendZoomRow.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The program's printer for tests: a recording device in tenths of a
// millimetre (one unit a pixel at 254 dpi) that records the printer calls.
class PrintDevice : public RecordingDevice, public RecordingPrinter
{
public:
    // axMaxPos is the last position that can be printed, in tenths of a millimetre, so the page is
    // one unit larger each way. The default (1899, 2699) gives 1900 by 2700 pixels at 254 dpi. At
    // 600 dpi the width becomes 1900 * 600 / 254 = 4488 pixels, with the fraction cut off.
    explicit PrintDevice(Point axMaxPos = Point(1899, 2699), double axDpi = 254.0)
        : RecordingDevice(Size(long((axMaxPos.X() + 1) * axDpi / 254.0), long((axMaxPos.Y() + 1) * axDpi / 254.0)),
                          axDpi),
          RecordingPrinter(axMaxPos, 2, 50)
    {
        // Fixed character cells make positions computable: the tests count 10 units for a
        // character's width and 20 for a line's height.
        SetFixedPitch(10, 20);
        // With this map mode amLogical holds tenths of a millimetre at any resolution, while
        // amDevice holds pixels. The two agree in size only at 254 dpi.
        ChangeMapMode(MapMode(MAP_10TH_MM));
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> alTexts;
        for (const DrawCall& rlCall : GetCalls(DRAW_TEXT))
            alTexts.push_back(rlCall.amText.ToStdString());
        return alTexts;
    }
    // The texts of each line joined in their order; the writer draws word by word.
    std::map<long, std::string> Lines() const
    {
        // Keyed by the Y of a text's first logical point, so the map runs from the top of the page
        // down. Horizontal gaps are lost in the joining: the caption "Job:" and the value "Job A"
        // read as "Job:Job A".
        std::map<long, std::string> alLines;
        for (const DrawCall& rlCall : GetCalls(DRAW_TEXT))
            alLines[rlCall.amLogical[0].Y()] += rlCall.amText.ToStdString();
        return alLines;
    }
    // Whether a line holds the text.
    bool HasText(const std::string& rxText) const { return TextY(rxText) >= 0; }
    // The line that holds the text; -1 when none does.
    long TextY(const std::string& rxText) const
    {
        // Lines() is sorted by Y, so with several matches the topmost line wins. HasText() relies
        // on real lines having a Y of 0 or more, since -1 means not found.
        for (const auto& [alY, rlLine] : Lines())
            if (rlLine.find(rxText) != std::string::npos)
                return alY;
        return -1;
    }
    // Counts the recorded printer calls that match the name, such as "Start" or "NewPage"; drawing
    // calls are looked up through GetCalls() instead.
    int Count(const std::string& rxCall) const { return int(GetLines(rxCall).size()); }
};

// A display window that records where it was asked to print itself.
class PrintProbe : public MyMDIWindow
{
public:
    // rxRecord ties the window to its series. It may be null, which is how the tests make a window
    // without a series.
    PrintProbe(WorkWindow* pxParent, uint32_t axDisplay, const boost::shared_ptr<OpenWindow>& rxRecord, const char* pxTitle)
        : MyMDIWindow(pxParent, nullptr, axDisplay, String(pxTitle), rxRecord)
    {
        SetText(String(pxTitle));
    }
    Size GetMinSize() const override { return Size(100, 100); }
    void UpdateView() override {}
    // Does nothing, so the title given to the constructor stays the text that Print() draws and
    // the tests look for.
    void UpdateTitle(const boost::shared_ptr<Serie>&) override {}
    // Draws as the display windows do: the rectangle is in device pixels,
    // scaled to 800 units across.
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override
    {
        // Noted before any drawing and exactly as passed in, in device pixels. FrameAspect() may
        // use these numbers directly because at 254 dpi a pixel is also a tenth of a millimetre.
        amPrints.push_back(Rectangle(rxTopLeft, rxSize));
        PrintScaled(rxDevice, rxTopLeft, rxSize, [&](OutputDevice& rxPrinter, const Point& rxOrigin) {
            // One rectangle over the whole picture and one text at its corner. They follow the
            // header's own drawing, so tests find them as the last rectangle and the last text on
            // the page.
            rxPrinter.DrawRect(Rectangle(rxOrigin, LogicalPage(rxSize)));
            rxPrinter.DrawText(rxOrigin, GetText());
        });
    }
    // One entry for each call of Print(); an empty list shows that the window was skipped.
    std::vector<Rectangle> amPrints;
};

String Tolerance(int axMode, std::array<float, 6> axValues, float axFactor = 1.0f, bool axChinese = false)
{
    CXFTolerance alTolerance;
    alTolerance.SetToleranceModus(axMode);
    // The first three values are the upper limits of the three axes and the last three the lower
    // ones. In mode 1, {0.5, 0.8, 1, 0.5, 0.4, 1} pairs 0.8 with 0.4 and so reads "da* = +0.80;
    // -0.40".
    alTolerance.SetV(axValues[0], axValues[1], axValues[2], axValues[3], axValues[4], axValues[5]);
    return MakeToleranceText(alTolerance, axFactor, axChinese);
}

class PrintingTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the series and the model used below belong to it.
        ViewFixture::SetUp();
        // Different names let a test tell from the printed text which series a header was made
        // for.
        SerieAt(0)->SetBezeichnung(String("First"));
        SerieAt(1)->SetBezeichnung(String("Second"));
        pmList = std::make_unique<MyMDIWindowList>(*pmModel);
        // The list is installed as a plain pointer while pmList keeps the ownership, so TearDown()
        // has to uninstall it before pmList is reset.
        InstallWindowList(pmList.get());
        pmPrinter = boost::make_shared<PrintDevice>();
        // The print commands take no printer argument; they reach the recording device through
        // this instance.
        MyPrinter::SetInstance(pmPrinter);
    }
    void TearDown() override
    {
        // Instance and factory are both cleared, so a printer set up by one test, recording or
        // PDF, does not reach the next.
        MyPrinter::SetInstance({});
        MyPrinter::SetFactory({});
        // The order matters: windows go first, then the installed pointer, then the list itself.
        // The base fixture is taken down last because the list was built on its model and the
        // windows on its main window.
        pmList->Windows().clear();
        InstallWindowList(nullptr);
        pmList.reset();
        ViewFixture::TearDown();
    }
    // A window of that kind on the series at axSeriePos; -1: none.
    boost::shared_ptr<PrintProbe> AddWindow(uint32_t axKind, int axSeriePos, const char* pxTitle)
    {
        // The title text is separate from the series name, so finding a series name in the output
        // proves that the header wrote it.
        auto plWindow = boost::make_shared<PrintProbe>(pmMain.get(), axKind,
                                                       axSeriePos < 0 ? boost::shared_ptr<OpenWindow>()
                                                                      : NewRecord(int(axKind), axSeriePos),
                                                       pxTitle);
        pmList->Windows().push_back(plWindow);
        return plWindow;
    }
    // Width to height of the frame around a printed picture.
    static double FrameAspect(const Rectangle& rxContent)
    {
        // The picture is inset by 5 units on each side, so 10 is added back both ways. A content
        // of 540 by 590 gives 550 / 600, which is 11 / 12.
        return double(rxContent.GetWidth() + 10) / double(rxContent.GetHeight() + 10);
    }

    std::unique_ptr<MyMDIWindowList> pmList;
    boost::shared_ptr<PrintDevice> pmPrinter;
};
} // namespace

TEST(ToleranceTextTest, EveryModeReadsAsTheHeaderWritesIt)
{
    struct Case
    {
        int amMode;
        std::array<float, 6> amValues;
        const char* amText;
    };
    // Equal upper and lower limits are joined into one value with a plus-minus sign, unequal ones
    // are written as a pair. Some modes use the slots differently: mode 3 takes the factor from
    // the first value and the ratio from the next two, mode 7 reads the fifth value, and mode 11
    // gives no text.
    const Case cgCases[] = {
        {0, {1, 0, 0, 0, 0, 0}, "CIELAB / limit dE* = 1.00"},
        {1, {0.5f, 0.8f, 1, 0.5f, 0.4f, 1}, "CIELAB / limit dL* = \u00B10.50 /  da* = +0.80; -0.40 /  db* = \u00B11.00"},
        {2, {2.5f, 0, 0, 0, 0, 0}, "FMCII / limit dE = 2.50"},
        {3, {1, 2, 1, 0, 0, 0}, "CMC 2.00 : 1.00 / cf = 1.00"},
        {4, {1, 1, 2, 1, 1, 1}, "LABqv / limit dLqv = \u00B11.00 /  dAqv = \u00B11.00 /  dBqv = +2.00; -1.00"},
        {5, {0.7f, 0, 0, 0, 0, 0}, "dEqv = 0.70"},
        {6, {1, 1, 1, 1, 0, 0}, "dE* 94 (1.00:1.00:1.00)= 1.00"},
        {7, {0, 0, 0, 0, 0.05f, 0}, "dD = \u00B10.05"},
        {8, {1, 2, 3, 1, 2, 3}, "LCH / limit dL = \u00B11.00 /  dC = \u00B12.00 /  dH = \u00B13.00"},
        {9, {1, 2, 3, 4, 2, 3}, "LCHqv / limit dLqv = +1.00; -4.00 /  dCqv = \u00B12.00 /  dHqv = \u00B13.00"},
        {10, {1.5f, 1, 1, 1, 0, 0}, "dE 2000 (1.00:1.00:1.00)= 1.50"},
        {11, {1, 1, 1, 1, 1, 1}, ""},
    };
    // No fixture prepares this test, so the language file is loaded here before the first text is
    // made.
    Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
    for (const Case& c : cgCases)
        EXPECT_EQ(Tolerance(c.amMode, c.amValues).ToStdString(), c.amText) << c.amMode;
    // A check factor above 1.0 is added; 1.0 and below are not.
    EXPECT_EQ(Tolerance(0, {1, 0, 0, 0, 0, 0}, 1.2f).ToStdString(), "CIELAB / limit dE* = 1.00 / Check factor = 1.20");
    // The table above covers the border itself, since Tolerance() passes a factor of 1.0 by
    // default.
    EXPECT_EQ(Tolerance(0, {1, 0, 0, 0, 0, 0}, 0.8f).ToStdString(), "CIELAB / limit dE* = 1.00");
    // The Chinese form writes "+/-" in place of the plus-minus sign; pairs of unequal limits stay
    // as they are.
    EXPECT_EQ(Tolerance(7, {0, 0, 0, 0, 0.05f, 0}, 1.0f, true).ToStdString(), "dD = +/-0.05");
    EXPECT_EQ(Tolerance(1, {0.5f, 0.8f, 1, 0.5f, 0.4f, 1}, 1.0f, true).ToStdString(),
              "CIELAB / limit dL* = +/-0.50 /  da* = +0.80; -0.40 /  db* = +/-1.00");
}

TEST_F(PrintingTest, TheFrameFitsItsAspectIntoTheArea)
{
    struct Case
    {
        Rectangle amArea;
        Fraction amAspect;
        // The size of the picture's frame without the title band. In the first case 620 - 20
        // leaves 600 in height, and 600 * 11 / 12 gives 550 in width. In the second the full width
        // of 1100 needs 1100 * 6 / 11 = 600 in height, which fits.
        Size amPicture;
    };
    // Title band 20 high; the picture below it.
    const Case cgCases[] = {
        // A wide area: as high as the space, narrower than the area.
        {Rectangle(0, 0, 1800, 620), Fraction(11, 12), Size(550, 600)},
        // A tall area: as wide as the space.
        {Rectangle(100, 100, 1200, 2700), Fraction(11, 6), Size(1100, 600)},
    };
    for (const Case& c : cgCases)
    {
        // Both base classes have a Clear(), so each is named in full. The printer's record must go
        // too, or the second case would count two "SubTitel" calls.
        pmPrinter->RecordingPrinter::Clear();
        pmPrinter->RecordingDevice::Clear();
        PrintFrame alFrame(pmPrinter.get(), c.amArea, c.amAspect, String("Title"));
        alFrame.Draw();
        const Rectangle alLogic = alFrame.GetContentRectLogic();
        // The content starts below the title band and 5 units inside the frame: the second case,
        // at (100, 100), gives (105, 125).
        EXPECT_EQ(alLogic.TopLeft(), Point(c.amArea.Left() + 5, c.amArea.Top() + 20 + 5));
        EXPECT_EQ(alLogic.GetSize(), Size(c.amPicture.Width() - 10, c.amPicture.Height() - 10));
        // The same rectangle is offered in two units: GetContentRectLogic() in tenths of a
        // millimetre and GetContentRect() in device pixels.
        EXPECT_EQ(alFrame.GetContentRect(), pmPrinter->LogicToPixel(alLogic));
        const std::vector<DrawCall> alRects = pmPrinter->GetCalls(DRAW_RECT);
        ASSERT_EQ(alRects.size(), 2u);
        // The first rectangle is the outer frame, title band included; the second is the band.
        // Corners are inclusive, hence the 1: a first case from 0 to 619 is 620 high.
        EXPECT_EQ(alRects[0].amLogical[1].Y() - alRects[0].amLogical[0].Y() + 1, 20 + c.amPicture.Height());
        // The outer rectangle is an outline without a fill.
        EXPECT_TRUE(alRects[0].amState.amFillBrush.IsHollow());
        EXPECT_EQ(alRects[0].amState.amPen.GetWidth(), 2);
        EXPECT_EQ(pmPrinter->Texts(), std::vector<std::string>{" Title"});
        EXPECT_EQ(pmPrinter->Count("SubTitel"), 1);
    }
}

TEST_F(PrintingTest, WithoutAJobOnlyTheFrameIsPrintedBelowOneEmptyLine)
{
    WinHeader alHeader(pmPrinter.get(), {}, {}, {});
    alHeader.SetTitle(String("Window"));
    alHeader.Show(3);
    EXPECT_EQ(pmPrinter->Texts(), std::vector<std::string>{" Window"});
    // One line is 20 units high, so a Y of 20 leaves exactly one empty line above the title.
    EXPECT_EQ(pmPrinter->TextY(" Window"), 20);
    EXPECT_EQ(pmPrinter->GetCalls(DRAW_RECT).size(), 2u);
}

TEST_F(PrintingTest, TheHeaderNamesJobSeriesToleranceAndSamples)
{
    // Made without a customer, which is what keeps the customer line out of the header.
    const boost::shared_ptr<AuftragId> plJobId = boost::make_shared<AuftragId>();
    plJobId->SetBezeichnung(String("Job A"));
    // Above 1.0, so the factor has to appear at the end of the tolerance line.
    pmJob->GetEinstellung().SetCheckFactor(1.2f);
    WinHeader alHeader(pmPrinter.get(), plJobId, pmJob, SerieAt(1));
    alHeader.SetTitle(String("Window"));
    alHeader.Show(16);
    // No customer: no customer line; the job line comes first.
    EXPECT_FALSE(pmPrinter->HasText("Customer:"));
    EXPECT_EQ(pmPrinter->TextY("Job:"), 0);
    EXPECT_TRUE(pmPrinter->HasText("Job:Job A"));
    EXPECT_TRUE(pmPrinter->HasText("Second"));
    EXPECT_TRUE(pmPrinter->HasText("Series:Second")) << "the series caption with its colon";
    EXPECT_TRUE(pmPrinter->HasText("CIELAB / limit dE* = 1.00 / Check factor = 1.20"));
    EXPECT_TRUE(pmPrinter->HasText("Samples:Number: 3"));
    EXPECT_FALSE(pmPrinter->HasText("Reference:"));
    // Values stand at the indent: the widest caption printed plus 30.
    const long alIndent = long(std::string("Measuring condition:").size()) * 10 + 30;
    for (const DrawCall& rlCall : pmPrinter->GetCalls(DRAW_TEXT))
        if (rlCall.amText == String("Job A") || rlCall.amText == String("Second"))
        {
            EXPECT_EQ(rlCall.amLogical[0].X(), alIndent);
        }
}

// The current-sample line names number, name, date and time; a series whose
// position holds no sample still prints the date and time captions.
TEST_F(PrintingTest, TheCurrentSampleLineNamesItsSampleOrLeavesTheValuesEmpty)
{
    boost::shared_ptr<Sample> plCurrent;
    // Positions count from 0 while the header counts from 1, so the sample at position 1 is
    // expected as "No. 2".
    ASSERT_EQ(SerieAt(1)->GetSample(plCurrent, 1), 0);
    plCurrent->SetBezeichnung(String("Lot 7"));
    const boost::shared_ptr<Serie> plUnset = boost::make_shared<Serie>(ViewLabValue(50, 0, 0, "standard"));
    // The filter set before the sample is added: no sample is current.
    plUnset->SetMinFilterPos(0);
    plUnset->SetMaxFilterPos(0);
    plUnset->AddSample(boost::make_shared<Sample>(ViewLabValue(51, 0, 0, "")));
    // A position of -1 is what makes the header print "No. 0" and drop the name part.
    ASSERT_EQ(plUnset->GetCurSamplePos(), -1);
    pmJob->AddSerie(plUnset);
    struct Case
    {
        boost::shared_ptr<Serie> pmSerie;
        std::string amStart;
    };
    for (const Case& rlCase : {Case{SerieAt(1), "Current sample:No. 2 / Name: Lot 7 / Date: "},
                               Case{plUnset, "Current sample:No. 0 / Date:  / Time: "}})
    {
        SCOPED_TRACE(rlCase.amStart);
        // A fresh printer for each case, so that the line found below cannot come from the header
        // before.
        pmPrinter = boost::make_shared<PrintDevice>();
        MyPrinter::SetInstance(pmPrinter);
        WinHeader alHeader(pmPrinter.get(), {}, pmJob, rlCase.pmSerie);
        alHeader.Show(3);
        const long alY = pmPrinter->TextY("Current sample:");
        ASSERT_GE(alY, 0);
        const std::string alLine = pmPrinter->Lines().at(alY);
        // rfind() with position 0 tests for a beginning. The date and time values after it are not
        // compared, because they depend on the sample.
        EXPECT_EQ(alLine.rfind(rlCase.amStart, 0), 0u) << alLine;
        EXPECT_NE(alLine.find(" / Time: "), std::string::npos) << alLine;
    }
}

TEST_F(PrintingTest, ACustomerOfTheJobIsPrinted)
{
    const boost::shared_ptr<Kunde> plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("Customer B"));
    // The customer reaches the header through the job's id, not through a parameter of its own.
    const boost::shared_ptr<AuftragId> plJobId = boost::make_shared<AuftragId>(plCustomer);
    WinHeader alHeader(pmPrinter.get(), plJobId, pmJob, SerieAt(0));
    alHeader.Show(3);
    EXPECT_TRUE(pmPrinter->HasText("Customer B"));
    // A smaller Y is higher on the page: the job line stands above the customer line.
    EXPECT_LT(pmPrinter->TextY("Job:"), pmPrinter->TextY("Customer:"));
}

TEST_F(PrintingTest, DyeStrengthAndDensityKindsNameTheSubstrate)
{
    struct Case
    {
        uint32_t amKind;
        const char* amGroup;
        const char* amValue;
        const char* amText;
    };
    // Kinds 26 and 7 read the setting from one group, 27 and 8 from the other. A value of "1"
    // gives "Paper white" and "0" gives "Ideal white".
    const Case cgCases[] = {{26, "DyeStrength", "1", "Paper white"},
                            {7, "DyeStrength", "0", "Ideal white"},
                            {27, "Density", "1", "Paper white"},
                            {8, "Density", "", "Ideal white"}};
    for (const Case& c : cgCases)
    {
        pmPrinter->RecordingDevice::Clear();
        // Written before the header is shown, so that Show() finds the value of this case.
        UserConfig::Instance()->WriteKey(String(c.amGroup), String("Substrate"), String(c.amValue));
        WinHeader alHeader(pmPrinter.get(), {}, pmJob, SerieAt(0));
        alHeader.Show(c.amKind);
        // With no such line TextY() returns -1, and the lookup in the map then yields an empty
        // string, so the comparison fails instead of reading out of range.
        EXPECT_EQ(pmPrinter->Lines()[pmPrinter->TextY("Substrate:")], std::string("Substrate:") + c.amText) << c.amKind;
    }
    pmPrinter->RecordingDevice::Clear();
    WinHeader alHeader(pmPrinter.get(), {}, pmJob, SerieAt(0));
    // The settings written above are still in place, so it is the kind that keeps the substrate
    // line away.
    alHeader.Show(16);
    EXPECT_FALSE(pmPrinter->HasText("Substrate:"));
}

TEST_F(PrintingTest, TablesAreFramedElevenToTwelveAndTheOthersElevenToSix)
{
    struct Case
    {
        uint32_t amKind;
        double amAspect;
    };
    for (const Case& c : {Case{16, 11.0 / 12}, Case{30, 11.0 / 12}, Case{15, 11.0 / 6}, Case{31, 11.0 / 6}})
    {
        pmList->Windows().clear();
        auto plWindow = AddWindow(c.amKind, 0, "Kind");
        WindowPrinting::PrintActiveWindow(plWindow.get());
        ASSERT_EQ(plWindow->amPrints.size(), 1u) << c.amKind;
        // The tolerance leaves room for sizes rounded to whole pixels.
        EXPECT_NEAR(FrameAspect(plWindow->amPrints[0]), c.amAspect, 0.005) << c.amKind;
    }
}

TEST_F(PrintingTest, AllWindowsPrintOnePageEachButThoseWithoutSeries)
{
    auto plFirst = AddWindow(16, 0, "One");
    auto plSecond = AddWindow(15, -1, "Two");
    auto plThird = AddWindow(15, 1, "Three");
    WindowPrinting::PrintAllWindows();
    EXPECT_EQ(pmPrinter->Count("Start"), 1);
    // Two windows are printed, and the first page comes with the start of the job, so one page
    // change is enough. The skipped window must not leave a blank page.
    EXPECT_EQ(pmPrinter->Count("NewPage"), 1);
    EXPECT_EQ(pmPrinter->Count("End"), 1);
    EXPECT_EQ(plFirst->amPrints.size(), 1u);
    EXPECT_TRUE(plSecond->amPrints.empty());
    EXPECT_EQ(plThird->amPrints.size(), 1u);
    // Each header names the window's own series.
    EXPECT_TRUE(pmPrinter->HasText("First"));
    EXPECT_TRUE(pmPrinter->HasText("Second"));
    EXPECT_TRUE(pmPrinter->HasText("Series:Second")) << "the series caption with its colon";
    // Unfiltered, the record shows the order of calls: headline and footnote are set before the
    // job starts.
    const std::vector<std::string> alLines = pmPrinter->GetLines();
    EXPECT_EQ(alLines[0], "DefHeadLine 1");
    EXPECT_EQ(alLines[1], "DefFootNote 1");
    EXPECT_EQ(alLines[2], "Start 1");
}

TEST_F(PrintingTest, TheActiveWindowPrintsTheHeaderOfItsOwnSeries)
{
    // The job's current series is deliberately not the window's, so a header taken from the job
    // would print "First".
    pmJob->SetCurrentSeriePos(0);
    auto plWindow = AddWindow(15, 1, "Other series");
    pmList->SetActiveIndex(0);
    WindowPrinting::PrintCurrentWindow();
    EXPECT_TRUE(pmPrinter->HasText("Second"));
    EXPECT_TRUE(pmPrinter->HasText("Series:Second")) << "the series caption with its colon";
    EXPECT_FALSE(pmPrinter->HasText("First"));
    EXPECT_EQ(plWindow->amPrints.size(), 1u);
}

TEST_F(PrintingTest, WindowsWithoutSeriesStartNoPrintJob)
{
    auto plWindow = AddWindow(15, -1, "No series");
    WindowPrinting::PrintActiveWindow(plWindow.get());
    WindowPrinting::PrintAllWindows();
    EXPECT_EQ(pmPrinter->Count("Start"), 0);
    EXPECT_TRUE(plWindow->amPrints.empty());
}

TEST_F(PrintingTest, NoActiveWindowGivesTheBoxAndNoPrintJob)
{
    // Two answers are queued, one for the box of each command below.
    pmBoxes->Expect(RET_OK);
    pmBoxes->Expect(RET_OK);
    WindowPrinting::PrintCurrentWindow();
    AddWindow(15, 0, "Inactive");
    // The list holds one window, so index 3 points at none. PrintAllWindows() then shows the box
    // as well, although there is a window with a series.
    pmList->SetActiveIndex(3);
    WindowPrinting::PrintAllWindows();
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{"No active Window", "No active Window"}));
    EXPECT_EQ(pmPrinter->Count("Start"), 0);
}

TEST_F(PrintingTest, TheScreenCopyKeepsTheMainWindowsProportions)
{
    pmMain->SetText(String("Main window"));
    WindowPrinting::PrintScreenCopy(*pmMain);
    const std::vector<DrawCall> alPictures = pmPrinter->GetCalls(DRAW_BITMAP);
    ASSERT_EQ(alPictures.size(), 1u);
    const Size alMain = pmMain->GetOutputSizePixel();
    // Adding the inset of 5 on both sides gives back the frame, and it is the frame that has the
    // main window's proportions.
    const Size alPicture = alPictures[0].amDeviceSize;
    EXPECT_NEAR(double(alPicture.Width() + 10) / double(alPicture.Height() + 10),
                double(alMain.Width()) / double(alMain.Height()), 0.01);
    EXPECT_TRUE(pmPrinter->HasText(" Main window"));
    EXPECT_EQ(pmPrinter->Count("End"), 1);
}

class PdfPrintingTest : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // The process id in the name keeps test programs running at the same time out of each
        // other's folders; leftovers under the same name are removed first.
        amFolder = fs::temp_directory_path() / ("tw-print-" + std::to_string(::getpid()));
        fs::remove_all(amFolder);
        fs::create_directories(amFolder);
        // Takes away the recording printer set by the base fixture, so that the PDF printer
        // installed by a test is used.
        MyPrinter::SetInstance({});
    }
    void TearDown() override
    {
        // The printer is released before its folder is deleted.
        PrintingTest::TearDown();
        fs::remove_all(amFolder);
    }
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> alFiles;
        // Iterating over a folder that does not exist would throw. The order of the entries is
        // unspecified, so tests check for a single file before they use the first.
        if (fs::exists(amFolder))
            for (const auto& rlEntry : fs::directory_iterator(amFolder))
                alFiles.push_back(rlEntry.path());
        return alFiles;
    }
    fs::path amFolder;
};

TEST_F(PdfPrintingTest, ThreeWindowsOneWithoutSeriesGiveTwoPages)
{
    PdfPrinter::Install(amFolder.string());
    AddWindow(16, 0, "Table");
    AddWindow(15, -1, "No series");
    AddWindow(3, 1, "Diagram");
    WindowPrinting::PrintAllWindows();
    const std::vector<fs::path> alFiles = Files();
    ASSERT_EQ(alFiles.size(), 1u);
    ExpectPdfPages(alFiles[0].string(), 2);
    const std::string alText = PdfText(alFiles[0].string());
    EXPECT_NE(alText.find("Second"), std::string::npos);
    // When this variable names an existing folder, a copy of the PDF is kept there for a look by
    // eye, since TearDown() deletes the original.
    if (const char* plKeep = std::getenv("TW_KEEP_PRINTS"))
        fs::copy_file(alFiles[0], fs::path(plKeep) / "windows.pdf", fs::copy_options::overwrite_existing);
}

TEST_F(PdfPrintingTest, AJobThatCannotStartGivesAnErrorBoxAndNoFile)
{
    // Two levels are missing, and the print command is expected to create neither.
    const fs::path alMissing = amFolder / "missing" / "deeper";
    PdfPrinter::Install(alMissing.string());
    AddWindow(16, 0, "Table");
    pmBoxes->Expect(RET_OK);
    WindowPrinting::PrintAllWindows();
    EXPECT_EQ(pmBoxes->ShownTexts(),
              std::vector<std::string>{"The print job could not be started. Check that the printer folder can be written."});
    EXPECT_FALSE(fs::exists(alMissing));
    EXPECT_TRUE(Files().empty());
}

// Item 1 of the status line as the print commands leave it.
class StatusFrame : public FrameServices
{
public:
    // A later text for the same item replaces the earlier one, so the map holds what the user
    // would see last.
    void SetStatusText(int axItem, const String& rxText) override { amItems[axItem] = rxText.ToStdString(); }
    std::map<int, std::string> amItems;
};

// A print that cannot be written whole, as into a full disk: an error box,
// the status line says it failed, and no file is left; with room again the
// same command prints and names its file.
TEST_F(PdfPrintingTest, AJobThatCannotBeWrittenGivesAnErrorBoxAFailedStatusAndNoFile)
{
    PdfPrinter::Install(amFolder.string());
    auto plFrame = boost::make_shared<StatusFrame>();
    FrameServices::Install(plFrame);
    AddWindow(16, 0, "Table");
    pmBoxes->Expect(RET_OK);
    {
        // The limit lasts for this block; the second print below runs without it.
        FileSizeLimit alFullDisk(2048);
        WindowPrinting::PrintAllWindows();
    }
    EXPECT_EQ(pmBoxes->ShownTexts(),
              std::vector<std::string>{"The print job could not be written, and nothing of it was kept. Check that the "
                                       "printer folder has room and can be written."});
    EXPECT_EQ(plFrame->amItems[WindowPrinting::PrintedStatusItem], "Not printed: the print job could not be written");
    // The message is evaluated only when the check fails, that is, when there is a first file to
    // name.
    EXPECT_TRUE(Files().empty()) << Files()[0];
    WindowPrinting::PrintAllWindows();
    // Uninstalled before the first ASSERT, which could leave the test early. The local pointer
    // keeps the recorded texts readable afterwards.
    FrameServices::Install({});
    const std::vector<fs::path> alFiles = Files();
    ASSERT_EQ(alFiles.size(), 1u);
    ExpectPdfPages(alFiles[0].string(), 1);
    EXPECT_EQ(plFrame->amItems[WindowPrinting::PrintedStatusItem].rfind("Printed to " + alFiles[0].filename().string(), 0),
              0u)
        << plFrame->amItems[WindowPrinting::PrintedStatusItem];
}

TEST_F(PdfPrintingTest, TheScreenCopyIsOnePage)
{
    PdfPrinter::Install(amFolder.string());
    pmMain->SetText(String("Main window"));
    AddWindow(16, 0, "Table")->Show();
    WindowPrinting::PrintScreenCopy(*pmMain);
    const std::vector<fs::path> alFiles = Files();
    ASSERT_EQ(alFiles.size(), 1u);
    ExpectPdfPages(alFiles[0].string(), 1);
    EXPECT_NE(PdfText(alFiles[0].string()).find("Main window"), std::string::npos);
    if (const char* plKeep = std::getenv("TW_KEEP_PRINTS"))
        fs::copy_file(alFiles[0], fs::path(plKeep) / "screen.pdf", fs::copy_options::overwrite_existing);
}

TEST_F(PrintingTest, ATableOnAWidePageIsAsHighAsTheSpaceAndNarrowerThanThePage)
{
    const auto plWide = boost::make_shared<PrintDevice>(Point(2699, 1199));
    WinHeader alHeader(plWide.get(), {}, pmJob, SerieAt(0));
    // Has to be set before Show(), which draws the frame in these proportions.
    alHeader.SetAspectRatio(WindowPrinting::AspectOfKind(16));
    alHeader.Show(16);
    const Rectangle alPicture = alHeader.GetPictureRect();
    const std::vector<DrawCall> alRects = plWide->GetCalls(DRAW_RECT);
    ASSERT_EQ(alRects.size(), 2u);
    // The frame reaches the bottom of the printable area (less the title band's line).
    EXPECT_NEAR(double(alRects[0].amLogical[1].Y()), 1199.0, 1.0);
    // The page is 1200 units high, so an 11 to 12 frame is at most 1100 wide and ends before the
    // middle of the page.
    EXPECT_LT(alRects[0].amLogical[1].X(), 2699 / 2);
    EXPECT_NEAR(FrameAspect(alPicture), 11.0 / 12.0, 0.005);
    EXPECT_EQ(alHeader.GetContentRect(), plWide->LogicToPixel(alPicture));
}

namespace
{
// The device pixels a call covers, cut to its clip region; empty when nothing shows.
Rectangle Shown(const DrawCall& rxCall)
{
    if (!rxCall.IsVisible())
        return Rectangle();
    // Starts the bounding box at the first point, so the call must have at least one. The loop
    // then widens it, whichever corner was recorded first.
    long alLeft = rxCall.amDevice[0].X(), alRight = alLeft, alTop = rxCall.amDevice[0].Y(), alBottom = alTop;
    for (const Point& rlPoint : rxCall.amDevice)
    {
        alLeft = std::min(alLeft, rlPoint.X());
        alRight = std::max(alRight, rlPoint.X());
        alTop = std::min(alTop, rlPoint.Y());
        alBottom = std::max(alBottom, rlPoint.Y());
    }
    if (rxCall.amState.amClipped)
    {
        const Rectangle& rlClip = rxCall.amState.amClipPixel;
        // An empty clip region shows nothing, and its edges must not enter the minimum and maximum
        // below.
        if (rlClip.IsEmpty())
            return Rectangle();
        alLeft = std::max(alLeft, rlClip.Left());
        alRight = std::min(alRight, rlClip.Right());
        alTop = std::max(alTop, rlClip.Top());
        alBottom = std::min(alBottom, rlClip.Bottom());
        // Where call and clip do not meet, the edges cross: 0 to 10 cut to 20 to 30 gives left 20
        // and right 10.
        if (alLeft > alRight || alTop > alBottom)
            return Rectangle();
    }
    return Rectangle(alLeft, alTop, alRight, alBottom);
}

bool Contains(const Rectangle& rxOuter, const Rectangle& rxInner)
{
    // Shared edges count as inside.
    return rxInner.Left() >= rxOuter.Left() && rxInner.Right() <= rxOuter.Right() && rxInner.Top() >= rxOuter.Top()
           && rxInner.Bottom() <= rxOuter.Bottom();
}
} // namespace

// A printer's pixels are not the header's tenths of a millimetre: the window's
// picture still fills the frame under the header, and only header text stands above it.
TEST_F(PrintingTest, AtPrinterResolutionThePictureFillsTheFrameBelowTheHeader)
{
    // The page stays the same size in tenths of a millimetre but now has 4488 by 6377 pixels, so
    // mixing up the two units would show.
    const auto plPrinter = boost::make_shared<PrintDevice>(Point(1899, 2699), 600.0);
    MyPrinter::SetInstance(plPrinter);
    pmJob->SetCurrentSeriePos(0);
    for (uint32_t alKind : {3u, 16u})
    {
        plPrinter->RecordingDevice::Clear();
        pmList->Windows().clear();
        auto plWindow = AddWindow(alKind, 0, "Diagram");
        WindowPrinting::PrintActiveWindow(plWindow.get());
        const std::vector<DrawCall> alRects = plPrinter->GetCalls(DRAW_RECT);
        // In drawing order: the frame, its title band and the rectangle drawn by PrintProbe
        // itself.
        ASSERT_EQ(alRects.size(), 3u) << alKind;
        const Rectangle alFrame = Shown(alRects[0]);
        const Rectangle alBand = Shown(alRects[1]);
        const Rectangle alPicture = Shown(alRects[2]);
        EXPECT_TRUE(Contains(alFrame, alPicture)) << alKind;
        EXPECT_GT(alPicture.Top(), alBand.Bottom()) << alKind;
        // Inset by 5 tenths of a millimetre on each side, about 12 pixels;
        // the window's 800 units across round its height a little.
        EXPECT_NEAR(double(alPicture.GetWidth()), double(alFrame.GetWidth()) - 24.0, 8.0) << alKind;
        const double alInside = double(alFrame.GetHeight() - alBand.GetHeight()) - 24.0;
        EXPECT_NEAR(double(alPicture.GetHeight()), alInside, alInside * 0.01) << alKind;
        EXPECT_NEAR(double(alFrame.GetWidth()) / double(alFrame.GetHeight() - alBand.GetHeight()),
                    WindowPrinting::AspectOfKind(alKind).GetValue(), 0.01)
            << alKind;
        // The header's texts all stand above the frame; the window's own text inside the picture.
        const std::vector<DrawCall> alTexts = plPrinter->GetCalls(DRAW_TEXT);
        ASSERT_GE(alTexts.size(), 3u);
        // The last two texts are the frame's title and the window's own. Writing t + 2 on the left
        // avoids subtracting from an unsigned size.
        for (size_t t = 0; t + 2 < alTexts.size(); ++t)
            EXPECT_LT(Shown(alTexts[t]).Top(), alFrame.Top()) << alTexts[t].amText.ToStdString();
        EXPECT_EQ(alTexts.back().amText, String("Diagram"));
        const Point alText = alTexts.back().amDevice[0];
        // The distances in both directions are added, and rounding may take up to 4 pixels in
        // total.
        EXPECT_LE(std::abs(alText.X() - alPicture.Left()) + std::abs(alText.Y() - alPicture.Top()), 4) << alKind;
    }
}

TEST_F(PrintingTest, AHeaderThatFillsThePageLeavesTheFrameCutToThePage)
{
    // The page is 41 units high, room for two text lines of 20, so the header alone uses it up.
    const auto plPrinter = boost::make_shared<PrintDevice>(Point(1899, 40), 600.0);
    MyPrinter::SetInstance(plPrinter);
    auto plWindow = AddWindow(3, 0, "Diagram");
    WindowPrinting::PrintActiveWindow(plWindow.get());
    const Rectangle alPage(Point(0, 0), plPrinter->GetOutputSizePixel());
    const std::vector<DrawCall> alRects = plPrinter->GetCalls(DRAW_RECT);
    // Frame and band are still drawn; whether the window adds its rectangle is left open.
    ASSERT_GE(alRects.size(), 2u);
    for (const DrawCall& rlRect : alRects)
    {
        const Rectangle alShown = Shown(rlRect);
        // Shown() has already applied the clip region, so a rectangle is either out of sight or
        // lies within the page. The empty case is tested first because it has no edges to compare.
        EXPECT_TRUE(alShown.IsEmpty() || Contains(alPage, alShown));
    }
}
