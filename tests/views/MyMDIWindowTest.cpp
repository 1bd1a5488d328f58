// The display-window base: placement from and into its record, activation,
// closing, zoom, the palettes and the drops it takes.

#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "model/TintWardenModel.h"
#include "platform/base/Assertion.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "views/base/MyMDIWindow.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

namespace
{
// The least display window: the base's behaviour with counters.
class ProbeWindow : public MyMDIWindow
{
public:
    // The kind is passed apart from the record and is not read from it. A test for another kind
    // gives it twice, as in NewRecord(5, 1) and the last argument 5.
    ProbeWindow(WorkWindow* pxParent, const boost::shared_ptr<OpenWindow>& rxRecord, uint32_t axDisplay = 2)
        : MyMDIWindow(pxParent, nullptr, axDisplay, String("Probe"), rxRecord)
    {
    }
    Size GetMinSize() const override { return Size(100, 100); }
    void UpdateView() override {}
    // Counts calls made after construction. While the base constructor runs, a virtual call does
    // not reach this override yet.
    void UpdateTitle(const boost::shared_ptr<Serie>&) override { ++amTitleUpdates; }
    int amTitleUpdates = 0;
};

// A main window that records the drops the display windows hand on.
class DropTarget : public WorkWindow
{
public:
    DropTarget() : WorkWindow(nullptr) {}
    // The result is what the display window's own Drop() is expected to return when it hands a
    // file list on.
    bool Drop(const DropEvent&) override
    {
        ++amDrops;
        return true;
    }
    int amDrops = 0;
};

class MyMDIWindowTest : public ViewFixture
{
protected:
    // A bar across the top of the main window, as the control panel is.
    void AddTopBar(long axHeight)
    {
        // Process() lets the main window lay itself out again. With a height of 40 the area for
        // the display windows then starts at y 40, which the tests using the bar build on.
        pmBar = std::make_unique<Window>(pmMain.get());
        pmBar->SetPosSizePixel(Point(0, 0), Size(pmMain->GetOutputSizePixel().Width(), axHeight));
        pmBar->Show();
        Process();
    }
    // Kept in the fixture because a local bar would be gone, and its space given back, as soon as
    // AddTopBar returns.
    std::unique_ptr<Window> pmBar;
};
} // namespace

TEST_F(MyMDIWindowTest, WithoutARecordThereIsNoSeriesNoPlacementAndNothingStored)
{
    ProbeWindow alWindow(pmMain.get(), {});
    EXPECT_FALSE(alWindow.GetSerie());
    // 2 is the scale a window has when there is no series to read one from.
    EXPECT_FLOAT_EQ(alWindow.GetScale(), 2.0f);
    EXPECT_EQ(alWindow.GetKindTitle(), String("    Probe"));
    alWindow.Show();
    // With a record this move would be written into it. Here it has to pass without one and must
    // not create one either.
    alWindow.SetPosSizePixel(Point(40, 40), Size(300, 200));
    Process();
    EXPECT_FALSE(alWindow.GetOpenWindow());
}

TEST_F(MyMDIWindowTest, TheRecordBindsTheSeriesAndItsScale)
{
    // 4.5 lies between the neighbouring scale steps 4 and 5, and the window opens with the step 5.
    // The first argument is the display kind, the same 2 as in the record.
    SerieAt(1)->SetScale(2, 4.5f);
    ProbeWindow alWindow(pmMain.get(), NewRecord(2, 1));
    EXPECT_EQ(alWindow.GetSerie(), SerieAt(1));
    EXPECT_FLOAT_EQ(alWindow.GetScale(), 5.0f);
}

TEST_F(MyMDIWindowTest, ASeriesPositionOutsideTheListLeavesNoSeries)
{
    // The fixture has two series, so 2 is the first position past the end. A negative position is
    // reported with the same condition as one that is too large.
    for (int alPos : {2, 7, -1})
    {
        ProbeWindow alWindow(pmMain.get(), NewRecord(2, alPos));
        EXPECT_FALSE(alWindow.GetSerie()) << alPos;
        ASSERT_EQ(pmReports->Reports().size(), 1u) << alPos;
        EXPECT_NE(pmReports->Reports()[0].find("alSeriePos < alSeries.size()"), std::string::npos);
        // The reports are emptied after each position, otherwise the count of one would fail in
        // the second round.
        pmReports->Clear();
    }
}

TEST_F(MyMDIWindowTest, TheRecordsWindowStateChoosesThePlacement)
{
    struct Case { int amState; bool amMaximised; bool amMinimised; };
    // State 7 is no known window state and is placed like state 0, by the position and size in the
    // record.
    for (const Case& rlCase : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{7, false, false}})
    {
        const boost::shared_ptr<OpenWindow> plRecord = NewRecord(2, 0);
        plRecord->SetWindowState(WindowState(rlCase.amState));
        ProbeWindow alWindow(pmMain.get(), plRecord);
        alWindow.Show();
        Process();
        EXPECT_EQ(alWindow.IsMaximized(), rlCase.amMaximised) << rlCase.amState;
        EXPECT_EQ(alWindow.IsMinimized(), rlCase.amMinimised) << rlCase.amState;
        if (!rlCase.amMaximised && !rlCase.amMinimised)
        {
            // The record's position (20, 30) counts from the corner of the display area, not from
            // the main window, so the corner is added to it.
            const Rectangle alArea = pmMain->GetMDIArea();
            EXPECT_EQ(alWindow.GetPosPixel(), Point(alArea.Left() + 20, alArea.Top() + 30)) << rlCase.amState;
            EXPECT_EQ(alWindow.GetSizePixel(), Size(460, 440)) << rlCase.amState;
        }
    }
}

// Opening adds the area's corner to the stored position and storing takes it off again: 30 + 40 =
// 70 on screen, 70 - 40 = 30 in the record. If one of the two steps left the 40 out, the window
// would wander by 40 pixels a round, and five rounds make such a drift plain.
TEST_F(MyMDIWindowTest, ClosingAndReopeningUnderATopBarKeepsThePlacement)
{
    AddTopBar(40);
    const boost::shared_ptr<OpenWindow> plRecord = NewRecord(2, 0);
    for (int alRound = 0; alRound < 5; ++alRound)
    {
        auto plWindow = std::make_unique<ProbeWindow>(pmMain.get(), plRecord);
        plWindow->Show();
        Process();
        ASSERT_EQ(pmMain->GetMDIArea().Top(), 40);
        plWindow->StorePlacement();
        plWindow->StoreSize();
        // The window is destroyed before the record is read, so the values compared are those the
        // next round opens with.
        plWindow.reset();
        EXPECT_EQ(plRecord->GetPosition(), Point(20, 30)) << alRound;
        EXPECT_EQ(plRecord->GetSize(), Size(460, 440)) << alRound;
        EXPECT_EQ(plRecord->GetWindowState(), Normal) << alRound;
    }
}

TEST_F(MyMDIWindowTest, MovingAndResizingWriteTheRecord)
{
    AddTopBar(40);
    const boost::shared_ptr<OpenWindow> plRecord = NewRecord(2, 0);
    ProbeWindow alWindow(pmMain.get(), plRecord);
    alWindow.Show();
    Process();
    alWindow.SetPosSizePixel(Point(100, 140), Size(300, 250));
    Process();
    // The bar's 40 pixels are taken off: y 140 in the main window is 100 in the record.
    EXPECT_EQ(plRecord->GetPosition(), Point(100, 100));
    EXPECT_EQ(plRecord->GetSize(), Size(300, 250));

    // While maximised the record takes the new state but keeps the last normal position and size,
    // so the window can go back to them after it is opened again.
    alWindow.Maximize();
    Process();
    alWindow.StorePlacement();
    alWindow.StoreSize();
    EXPECT_EQ(plRecord->GetWindowState(), Maximized);
    EXPECT_EQ(plRecord->GetPosition(), Point(100, 100)) << "a maximised move stores the state only";
    EXPECT_EQ(plRecord->GetSize(), Size(300, 250));
}

TEST_F(MyMDIWindowTest, ActivatingSelectsTheSeriesAndTheDisplay)
{
    auto plWindow = boost::make_shared<ProbeWindow>(pmMain.get(), NewRecord(5, 1), 5);
    auto plOther = boost::make_shared<ProbeWindow>(pmMain.get(), NewRecord(2, 0));
    // The place in this list is the index reported on activation: plWindow stands second and gives
    // 1.
    pmServices->amWindows = {plOther, plWindow};
    pmJob->SetCurrentSeriePos(0);
    plWindow->Activate();
    // The whole history is compared, so a second report for the same activation would fail as
    // well.
    EXPECT_EQ(pmServices->amActiveIndices, std::vector<size_t>{1});
    EXPECT_EQ(pmJob->GetCurrentSeriePos(), 1);
    EXPECT_EQ(pmJob->GetCurrentDisplay(), 5);
    EXPECT_EQ(pmServices->amSampleInfoUpdates, 1);

    // A window outside the list reports the list's size, here 2, as its index. That is the same
    // "past the end" state by which the window list knows that no window is active.
    ProbeWindow alStranger(pmMain.get(), {});
    alStranger.Activate();
    EXPECT_EQ(pmServices->amActiveIndices.back(), 2u) << "not in the list: no window is active";
    EXPECT_EQ(pmServices->amSampleInfoUpdates, 1) << "without a series nothing is selected";
}

TEST_F(MyMDIWindowTest, ClosingHandsTheRecordToTheModel)
{
    const boost::shared_ptr<OpenWindow> plRecord = NewRecord(2, 0);
    // Bound as a reference to the job's own list, so the search after Close() sees the removal. A
    // copy would still contain the record.
    const Auftrag::WindowList& rlRecords = pmJob->GetOpenWindows(false);
    ASSERT_NE(std::find(rlRecords.begin(), rlRecords.end(), plRecord), rlRecords.end());
    const int alBefore = pmJob->GetNrOfJobModeWindows();
    ProbeWindow alWindow(pmMain.get(), plRecord);
    alWindow.Show();
    // Close() hides the window and removes its record from the job, but the object lives on until
    // the end of the test, so its visibility can still be asked.
    EXPECT_TRUE(alWindow.Close());
    EXPECT_FALSE(alWindow.IsVisible());
    EXPECT_EQ(pmJob->GetNrOfJobModeWindows(), alBefore - 1);
    EXPECT_EQ(std::find(rlRecords.begin(), rlRecords.end(), plRecord), rlRecords.end());
}

TEST_F(MyMDIWindowTest, ScalingStepsAndStoresTheSeriesScale)
{
    ProbeWindow alWindow(pmMain.get(), NewRecord(2, 0));
    struct Case { float amFrom; float amDown; float amUp; };
    // The steps are uneven: from 0.5 it goes down to 0.2 and up to 1, from 5 to 4 and 6. 0.01 and
    // 200 are the ends, where a further step leaves the scale as it is.
    for (const Case& rlCase : {Case{5, 4, 6}, Case{0.5f, 0.2f, 1}, Case{0.01f, 0.01f, 0.02f}, Case{200, 100, 200}})
    {
        alWindow.SetScale(rlCase.amFrom);
        alWindow.ScaleDown();
        EXPECT_FLOAT_EQ(alWindow.GetScale(), rlCase.amDown) << rlCase.amFrom;
        // The step is written through to the series at once, under the window's kind 2, so a
        // window opened later on the same series can start from it.
        EXPECT_FLOAT_EQ(SerieAt(0)->GetScale(2), rlCase.amDown) << rlCase.amFrom;
        // Set again because ScaleDown() has already moved the scale; both directions have to start
        // from the same value.
        alWindow.SetScale(rlCase.amFrom);
        alWindow.ScaleUp();
        EXPECT_FLOAT_EQ(alWindow.GetScale(), rlCase.amUp) << rlCase.amFrom;
        EXPECT_FLOAT_EQ(SerieAt(0)->GetScale(2), rlCase.amUp) << rlCase.amFrom;
    }
}

TEST_F(MyMDIWindowTest, RebindingFollowsTheJobsSeries)
{
    ProbeWindow alWindow(pmMain.get(), NewRecord(2, 0));
    alWindow.SetSeriePos(1);
    EXPECT_EQ(alWindow.GetSerie(), SerieAt(1));
    // There is no series at 9: the window lets go of its old one instead of keeping it, and the
    // title is still brought up to date. That is why three rebindings give three title updates.
    alWindow.SetSeriePos(9);
    EXPECT_FALSE(alWindow.GetSerie());
    alWindow.SetSerie(SerieAt(0));
    EXPECT_EQ(alWindow.GetSerie(), SerieAt(0));
    EXPECT_EQ(alWindow.amTitleUpdates, 3);
}

TEST_F(MyMDIWindowTest, ThePalettesFollowTheirTables)
{
    ProbeWindow alWindow(pmMain.get(), {});
    // Reads the nine colours anew at each call, in the order of the three tables below. A colour
    // added here needs an entry at the same place in each of them.
    auto alPalette = [&alWindow] {
        return std::vector<Color>{alWindow.GetBackgroundColor(),   alWindow.GetPassColor(),
                                  alWindow.GetFailColor(),         alWindow.GetMarginalColor(),
                                  alWindow.GetToleranceColor(),    alWindow.GetMarginalToleranceColor(),
                                  alWindow.GetPassTextColor(),     alWindow.GetFailTextColor(),
                                  alWindow.GetMarginalTextColor()};
    };
    const std::vector<Color> alScreen = {Color(0xB8B8, 0xB8B8, 0xB8B8), COL_LIGHTGREEN, COL_LIGHTRED,
                                         COL_YELLOW, COL_WHITE, COL_GRAY, COL_GREEN, COL_LIGHTRED, COL_BLACK};
    const std::vector<Color> alColour = {COL_LIGHTGRAY, COL_LIGHTGREEN, COL_LIGHTRED, COL_YELLOW, COL_GRAY,
                                         COL_GRAY, COL_LIGHTGREEN, COL_LIGHTRED, COL_BLACK};
    // On a printer without colour the areas are all white, so tolerance lines and texts have to be
    // black to be seen.
    const std::vector<Color> alMono = {COL_WHITE, COL_WHITE, COL_WHITE, COL_WHITE, COL_BLACK,
                                       COL_BLACK, COL_BLACK, COL_BLACK, COL_BLACK};
    EXPECT_EQ(alPalette(), alScreen);
    alWindow.SetPrinterColors(3);
    EXPECT_EQ(alPalette(), alColour);
    alWindow.SetPrinterColors(2);
    EXPECT_EQ(alPalette(), alMono);
    // Going back to the screen has to restore the whole set, including the colours that the mono
    // table replaced.
    alWindow.SetScreenColors();
    EXPECT_EQ(alPalette(), alScreen);
}

TEST_F(MyMDIWindowTest, QueryDropByFormatSourceAndMode)
{
    const uint32_t alCxf = Exchange::RegisterFormatName(String("CXF"));
    // amFormat -1 stands for the CXF format, whose number is known only after registration, and 0
    // for a format nobody registered. The two flags tell whether the drag began in the window
    // asked or in the active window.
    struct Case { int amFormat; bool amOwnSource; bool amActiveSource; EditingMode amMode; bool amTaken; };
    // Read in pairs: text is taken in both modes, while CXF data is refused when it comes from the
    // window itself. CXF data from the active window is taken in AuftragModus but refused in
    // SerieModus.
    const std::vector<Case> alCases = {
        {1, false, false, AuftragModus, true},     {5, false, false, AuftragModus, true},
        {-1, false, false, AuftragModus, true},    {0, false, false, AuftragModus, false},
        {-1, true, false, AuftragModus, false},    {-1, false, true, AuftragModus, true},
        {-1, false, true, SerieModus, false},      {1, false, false, SerieModus, true},
        {5, true, false, SerieModus, false},       {0, false, true, SerieModus, false},
    };
    ProbeWindow alWindow(pmMain.get(), NewRecord(2, 0));
    ProbeWindow alActive(pmMain.get(), NewRecord(2, 1));
    alWindow.Show();
    alActive.Show();
    alActive.ToTop();
    Process();
    // The window asked must not be the active one, or the two source flags would describe the same
    // window.
    ASSERT_EQ(MDIApplication::GetActiveWindow(), &alActive);
    for (const Case& rlCase : alCases)
    {
        DragServer::Clear();
        if (rlCase.amFormat == 1)
            DragServer::CopyString(String("text"));
        else if (rlCase.amFormat == 5)
            DragServer::CopyFile(String("/tmp/a.txt"));
        else if (rlCase.amFormat == -1)
            DragServer::CopyData({'x'}, alCxf);
        else
            DragServer::CopyData({'x'}, 4711);
        pmJob->SetEditingMode(rlCase.amMode);
        // Both flags are set in every round because the two windows live through all the cases and
        // would otherwise keep the values of the case before.
        alWindow.SetDragSource(rlCase.amOwnSource);
        alActive.SetDragSource(rlCase.amActiveSource);
        DropEvent alEvent;
        EXPECT_EQ(alWindow.QueryDrop(alEvent), rlCase.amTaken)
            << rlCase.amFormat << " " << rlCase.amOwnSource << rlCase.amActiveSource << " mode " << rlCase.amMode;
    }
}

TEST_F(MyMDIWindowTest, ADroppedSpectralColourIsAddedWithoutAutomaticAssignment)
{
    // The instance has to exist before Instance() is used and is destroyed again at the end, so
    // that the next test starts without it.
    SPMLib::CreateSPMLib(0);
    // Both settings are tried. With 1 the grey would go to the first series if the drop did not
    // switch the assignment off for itself, and the old setting has to be back afterwards.
    for (unsigned char alBefore : {0, 1})
    {
        SPMLib::Instance()->SetAutoZuordnung(alBefore);
        ProbeWindow alWindow(pmMain.get(), NewRecord(2, 0));
        TPtMesswert alValue(ReflectanceSpectrum(std::vector<double>(36, 0.4)));
        alValue.SetBezeichnung(String("dropped"));
        ColorDrag alDrag;
        alDrag.SetMeasurementValue(alValue);
        ASSERT_TRUE(alDrag.Drag());
        // The grey is nearer the first series; without automatic assignment
        // it goes to the current one, the second.
        pmJob->SetCurrentSeriePos(1);
        // The counts are taken anew in each round, since the sample added in the first round stays
        // in the second series.
        const int alFirst = SerieAt(0)->GetNrOfSamples();
        const int alSecond = SerieAt(1)->GetNrOfSamples();
        EXPECT_TRUE(alWindow.Drop(DropEvent()));
        EXPECT_EQ(SerieAt(0)->GetNrOfSamples(), alFirst);
        EXPECT_EQ(SerieAt(1)->GetNrOfSamples(), alSecond + 1);
        EXPECT_EQ(SPMLib::Instance()->GetAutoZuordnung(), alBefore);
    }
    SPMLib::DestroySPMLib();
}

// A colour of L*a*b* values alone is taken from the drag but adds no
// sample to any series, and nothing is shown or reported.
TEST_F(MyMDIWindowTest, ADroppedColourWithoutSpectrumAddsNothingAndSaysNothing)
{
    SPMLib::CreateSPMLib(0);
    SPMLib::Instance()->SetAutoZuordnung(1);
    ProbeWindow alWindow(pmMain.get(), NewRecord(2, 0));
    ColorDrag alDrag;
    alDrag.SetMeasurementValue(ViewLabValue(50.5f, 10, 9.5f, "dropped"));
    ASSERT_TRUE(alDrag.Drag());
    // Without a file list in the drag the drop cannot be passed on, so the result below is the
    // window's own.
    ASSERT_FALSE(DragServer::HasFormat(0, FORMAT_FILE)) << "nothing for the main window";
    const int alFirst = SerieAt(0)->GetNrOfSamples();
    const int alSecond = SerieAt(1)->GetNrOfSamples();
    const int alUpdates = pmServices->amUpdateAll;
    // The drop still counts as taken although no sample comes of it, so true does not mean that
    // something was added.
    EXPECT_TRUE(alWindow.Drop(DropEvent()));
    EXPECT_EQ(SerieAt(0)->GetNrOfSamples(), alFirst);
    EXPECT_EQ(SerieAt(1)->GetNrOfSamples(), alSecond);
    EXPECT_EQ(pmServices->amUpdateAll, alUpdates) << "no view is refreshed for it";
    EXPECT_TRUE(pmBoxes->ShownTexts().empty());
    EXPECT_TRUE(pmReports->Reports().empty());
    EXPECT_EQ(SPMLib::Instance()->GetAutoZuordnung(), 1);
    SPMLib::DestroySPMLib();
}

TEST_F(MyMDIWindowTest, AFileListGoesOnToTheMainWindow)
{
    // Declared before the window, so that it is destroyed after it: a parent has to outlive its
    // child.
    DropTarget alMain;
    ProbeWindow alWindow(&alMain, {});
    DragServer::Clear();
    DragServer::CopyFile(String("/tmp/job.cxf"));
    EXPECT_TRUE(alWindow.Drop(DropEvent()));
    EXPECT_EQ(alMain.amDrops, 1);
    DragServer::Clear();
    DragServer::CopyString(String("no colour"));
    // Plain text holds no colour and is not passed on either: the result is false and the main
    // window's counter stays at 1.
    EXPECT_FALSE(alWindow.Drop(DropEvent()));
    EXPECT_EQ(alMain.amDrops, 1);
}

// A window whose record was never placed (size 0 x 0, as a tab or the
// activation makes it) or that has none opens large enough for its content;
// a placed one keeps its size.
TEST_F(MyMDIWindowTest, AnUnplacedWindowOpensWholeNotAsATitleBar)
{
    const boost::shared_ptr<OpenWindow> plUnplaced = NewRecord(2, 0);
    plUnplaced->SetSize(Size(0, 0));
    const boost::shared_ptr<OpenWindow> plPlaced = NewRecord(2, 0);
    // The three cases in one run: a record of size 0 x 0, no record at all, and a record with a
    // size of its own.
    for (const boost::shared_ptr<OpenWindow>& rlRecord : {plUnplaced, boost::shared_ptr<OpenWindow>(), plPlaced})
    {
        ProbeWindow alWindow(pmMain.get(), rlRecord);
        const Size alBefore = alWindow.GetSizePixel();
        // Called before Show(), so the window appears in its final size at once. For the placed
        // record it must change nothing.
        alWindow.SizeWhenUnplaced();
        alWindow.Show();
        Process();
        if (rlRecord == plPlaced)
            EXPECT_EQ(alWindow.GetSizePixel(), alBefore);
        else
        {
            // The limit is GetMinSize(), 100 x 100. It is compared with the inner size, because
            // the outer one also counts title bar and frame and could reach 100 without leaving
            // room for the content.
            EXPECT_GE(alWindow.GetOutputSizePixel().Width(), 100);
            EXPECT_GE(alWindow.GetOutputSizePixel().Height(), 100);
        }
    }
    // Maximised by its record while hidden, maximised again once shown: it fills the area.
    const boost::shared_ptr<OpenWindow> plMaximised = NewRecord(2, 0);
    plMaximised->SetWindowState(Maximized);
    plMaximised->SetSize(Size(0, 0));
    ProbeWindow alWindow(pmMain.get(), plMaximised);
    alWindow.Show();
    alWindow.Maximize();
    Process();
    EXPECT_TRUE(alWindow.IsMaximized());
    EXPECT_EQ(alWindow.GetSizePixel(), pmMain->GetMDIArea().GetSize());
}
