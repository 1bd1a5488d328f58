/*
 * Checks how the list of open display windows is brought in line with the records of the job.
 * Records are put into the job, a rebuild compares them with the windows in the list, and the
 * tests look at which windows stay, leave or appear and how they are arranged. Model, job and
 * window list are shared by each test's steps, so the order of changes and rebuilds matters.
 * Windows that leave are released by a queued call, which is why events have to be processed
 * before their end can be seen. Further tests drive the factory and the arrangement commands
 * directly.
 */
#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "model/Preset.h"
#include "model/TintWardenModel.h"
#include "platform/base/LogFile.h"
#include "platform/gui/Application.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserSettingAccessors.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/DisplayWindowFactory.h"
#include "views/frame/DisplayWindowRebuild.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/frame/WindowArrangement.h"
#include "views/frame/WindowListServices.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// Gives each test a job with four series, no job mode records and an empty window list of its own,
// installed where the code under test looks for it.
class RebuildTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The fixture's series brought records of no display kind.
        for (float alA : {0.0f, 5.0f})
            pmJob->AddSerie(boost::make_shared<Serie>(ViewLabValue(50, alA, 0, "standard")));
        // Start without records, so that each test's windows come only from those it adds itself.
        pmJob->ClearJobModeWindows();
        pmJob->SetCurrentDisplay(0);
        pmList = std::make_unique<MyMDIWindowList>(*pmModel);
        // The list must exist before it is installed, and it stays owned by the fixture; the
        // installed pointer does not keep it alive.
        InstallWindowList(pmList.get());
        DisplayServices::Install(boost::make_shared<WindowListServices>());
    }
    void TearDown() override
    {
        // Uninstall first, so that nothing reaches the list through the installed pointer while it
        // is destroyed. The events are processed after that, to let queued releases run while the
        // application of the base fixture still stands.
        InstallWindowList(nullptr);
        pmList.reset();
        Process();
        ViewFixture::TearDown();
    }

    // Rebuilds and then runs the queued calls, so that leaving windows are really gone on return.
    // A test that needs the state in between calls RebuildDisplayWindows itself.
    void Rebuild()
    {
        RebuildDisplayWindows(amLastViewMode);
        Process();
    }
    const MyMDIWindowList::WindowVector& Windows() const { return pmList->GetWindows(); }

    std::unique_ptr<MyMDIWindowList> pmList;
    // The view mode handed to each rebuild for comparison. It starts at 2, the value also found
    // after a rebuild without a job.
    int amLastViewMode = 2;
};

// True when a recent log line contains the text anywhere. The log is shared, so a test that asks
// twice has to clear the recent lines in between.
bool HasLine(const std::string& rxLine)
{
    const std::vector<std::string> alLines = LogFile::Instance().RecentLines();
    return std::any_of(alLines.begin(), alLines.end(), [&](const std::string& rxText) { return rxText.find(rxLine) != std::string::npos; });
}
} // namespace

TEST_F(RebuildTest, TheFactoryMakesTheWindowsOfKindsZeroAndOneTitledFromTheShortNames)
{
    pmJob->AddSerieModeWindow(0, 0);
    pmJob->AddSerieModeWindow(1, 1);
    pmJob->SetEditingMode(SerieModus);
    const TextSegment alNames(String("Anzeigen Kurzname"));
    // Kind and series position are the same number here, so one variable checks both the window's
    // kind and the record it was bound to.
    for (int alKind : {0, 1})
    {
        const boost::shared_ptr<MyMDIWindow> plWindow = CreateDisplayWindow(alKind, SerieAt(alKind));
        ASSERT_TRUE(plWindow) << alKind;
        EXPECT_EQ(plWindow->GetDisplayID(), uint32_t(alKind));
        EXPECT_EQ(plWindow->GetKindTitle().ToStdString(), "    " + alNames[alKind].ToStdString());
        EXPECT_TRUE(plWindow->IsVisible());
        ASSERT_TRUE(plWindow->GetOpenWindow());
        EXPECT_EQ(plWindow->GetOpenWindow()->GetSeriePos(), alKind) << "bound to the record of its kind and series";
    }
}

TEST_F(RebuildTest, KindsWithoutAWindowGiveNothing)
{
    for (int alKind : {2, 10, 14, 23, 28, 32, 38, 40, 1000, -1})
        EXPECT_FALSE(CreateDisplayWindow(alKind, SerieAt(0))) << alKind;
}

TEST_F(RebuildTest, ASerieOutsideTheJobFindsNoRecord)
{
    NewRecord(0, 0);
    // The job's series hold positions 0 to 3. A search for a foreign series ends at 4, so a record
    // with just that position is planted to show that it is not taken for a match.
    NewRecord(0, 4);
    const auto plStranger = boost::make_shared<Serie>(ViewLabValue(50, 0, 0));
    const boost::shared_ptr<MyMDIWindow> plWindow = CreateDisplayWindow(0, plStranger);
    ASSERT_TRUE(plWindow);
    EXPECT_FALSE(plWindow->GetOpenWindow()) << "position 4, the list's length: the model holds no such record";
}

// In job mode every record shows the job's current display, one per series.
TEST_F(RebuildTest, OneRecordGivesOneMaximizedWindowFourAreTiledThreeStacked)
{
    NewRecord(0, 0);
    Rebuild();
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(Windows()[0]->IsMaximized());

    for (int alPos = 1; alPos < 4; ++alPos)
        NewRecord(0, alPos);
    // Set to 0 beforehand, so that the 1 found afterwards can only come from the rebuild.
    pmModel->SetArrangeMode(0);
    Rebuild();
    ASSERT_EQ(Windows().size(), 4u);
    EXPECT_EQ(pmModel->GetArrangeMode(), 1) << "tiled";

    pmJob->ClearJobModeWindows();
    for (int alPos = 0; alPos < 3; ++alPos)
        NewRecord(0, alPos);
    // The records are new objects, but kinds and series 0 to 2 match windows that are already
    // open; only the fourth window has lost its record.
    Rebuild();
    EXPECT_EQ(Windows().size(), 3u);
    EXPECT_EQ(pmModel->GetArrangeMode(), 2) << "three are stacked";
}

TEST_F(RebuildTest, WindowsOfTheSameKindAndSeriesAreKeptOthersLeave)
{
    NewRecord(0, 0);
    NewRecord(0, 1);
    Rebuild();
    ASSERT_EQ(Windows().size(), 2u);
    // Weak pointers, because a shared one held by the test would keep the window alive and hide
    // whether it is released.
    const boost::weak_ptr<MyMDIWindow> plKept = Windows()[0];
    const boost::weak_ptr<MyMDIWindow> plLeaving = Windows()[1];

    // The first record replaced by an equal new object, the second dropped.
    pmJob->ClearJobModeWindows();
    const boost::shared_ptr<OpenWindow> plNewRecord = NewRecord(0, 0);
    // Called without processing events, to look at the moment when the second window has left the
    // list and is hidden but still exists.
    RebuildDisplayWindows(amLastViewMode);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0], plKept.lock());
    EXPECT_EQ(Windows()[0]->GetOpenWindow(), plNewRecord) << "the kept window writes into the current record";
    ASSERT_FALSE(plLeaving.expired()) << "released by a queued call, not inside the rebuild";
    EXPECT_FALSE(plLeaving.lock()->IsVisible());
    Process();
    EXPECT_TRUE(plLeaving.expired());
}

TEST_F(RebuildTest, AChangeOfViewModeClosesEveryWindow)
{
    NewRecord(0, 0);
    // This record belongs to series mode, so it opens no window until the mode changes.
    pmJob->AddSerieModeWindow(1, 0);
    Rebuild();
    ASSERT_EQ(Windows().size(), 1u);
    const boost::weak_ptr<MyMDIWindow> plJobModeWindow = Windows()[0];
    // Holding the record is harmless to the check, as it does not keep the window alive, and its
    // position can still be read after the window is gone.
    const boost::shared_ptr<OpenWindow> plJobRecord = plJobModeWindow.lock()->GetOpenWindow();
    const Point alBefore = plJobRecord->GetPosition();

    pmJob->SetEditingMode(SerieModus);
    pmJob->SetCurrentDisplay(1);
    Rebuild();
    EXPECT_TRUE(plJobModeWindow.expired());
    EXPECT_EQ(plJobRecord->GetPosition(), alBefore) << "a closing window writes no placement into the old mode's record";
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0]->GetDisplayID(), 1u);

    // An empty pointer leaves the model without a job.
    pmModel->SetQuickCompareJob({});
    Rebuild();
    EXPECT_TRUE(Windows().empty()) << "closing the job closes them all";
    EXPECT_EQ(amLastViewMode, 2);
}

TEST_F(RebuildTest, AMaximizedRecordMaximizesTheJobsCurrentWindowElseItGetsTheFocus)
{
    NewRecord(0, 0);
    // Record 1 is maximized and series 1 is current, so the second window must fill the area. The
    // log line tells which branch was taken.
    NewRecord(0, 1)->SetWindowState(Maximized);
    pmJob->SetCurrentSeriePos(1);
    Rebuild();
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_TRUE(Windows()[1]->IsMaximized());
    EXPECT_FALSE(Windows()[0]->IsMaximized());
    EXPECT_TRUE(HasLine("Single window"));

    // Without clearing, lines of the first rebuild would still be found.
    LogFile::Instance().ClearRecent();
    pmJob->GetOpenWindows(false)[1]->SetWindowState(Normal);
    Windows()[1]->Restore();
    // The other window is made active first, so that the activation of window 1 below is the work
    // of the rebuild.
    Windows()[0]->GrabFocus();
    Process();
    ASSERT_EQ(pmMain->GetActiveMDIWindow(), Windows()[0].get());
    pmJob->SetCurrentSeriePos(1);
    Rebuild();
    EXPECT_TRUE(HasLine("Multiple windows"));
    EXPECT_FALSE(Windows()[1]->IsMaximized());
    EXPECT_EQ(pmMain->GetActiveMDIWindow(), Windows()[1].get()) << "focused, so active";
}

TEST_F(RebuildTest, OnlyTheFirstHundredRecordsOpenWindows)
{
    // 120 records over four series make 30 equal ones for each, more than the limit of 100.
    for (int alI = 0; alI < 120; ++alI)
        NewRecord(0, alI % 4);
    Rebuild();
    // Each setting is looked for in the list as it was: duplicates get windows of their own.
    EXPECT_EQ(Windows().size(), 100u);
}

TEST_F(RebuildTest, APresetArrangesByItsModeInJobModeAndNotAtAllInSeriesMode)
{
    const auto plWindow = CreateDisplayWindow(0, SerieAt(0));
    // The window goes straight into the list without a rebuild, so only the arranging is tested. A
    // single window without a preset would be maximized.
    pmList->Windows().push_back(plWindow);
    pmModel->SetActivePreset(boost::make_shared<Preset>());
    pmModel->SetArrangeMode(3);
    ArrangeDisplayWindows();
    EXPECT_EQ(pmModel->GetArrangeMode(), 3);
    EXPECT_FALSE(plWindow->IsMaximized()) << "the preset's mode, not the count, decides";

    // None of the arrangement commands records 7, so finding it again shows that nothing was
    // arranged.
    pmModel->SetArrangeMode(7);
    pmJob->SetEditingMode(SerieModus);
    ArrangeDisplayWindows();
    EXPECT_EQ(pmModel->GetArrangeMode(), 7);
    EXPECT_FALSE(plWindow->IsMaximized());
}

// Each command arranges the windows as its name says and records its mode.
TEST_F(RebuildTest, ArrangementCommandsArrangeTheWindowsAndRecordTheirMode)
{
    for (int alI = 0; alI < 2; ++alI)
    {
        NewRecord(0, alI);
        pmList->Windows().push_back(CreateDisplayWindow(0, SerieAt(alI)));
    }
    struct Place
    {
        long amLeft, amTop, amRight, amBottom;
    };
    // Right and bottom are position plus size, one past the last pixel.
    const auto PlaceOf = [](const MyMDIWindow& rxWindow) {
        const Point alPos = rxWindow.GetPosPixel();
        const Size alSize = rxWindow.GetSizePixel();
        return Place{alPos.X(), alPos.Y(), alPos.X() + alSize.Width(), alPos.Y() + alSize.Height()};
    };
    // The comparisons are strict, so windows that merely touch do not overlap: a right edge of 100
    // and a left edge of 100 count as side by side.
    const auto Overlap = [](const Place& a, const Place& b) {
        return a.amLeft < b.amRight && b.amLeft < a.amRight && a.amTop < b.amBottom && b.amTop < a.amBottom;
    };
    // Each arrangement is described by a relation between two windows instead of fixed
    // coordinates, which keeps the test independent of the size of the main window.
    const struct
    {
        const char* pmName;
        void (*pmCommand)();
        int amMode;
        std::function<bool(const Place&, const Place&)> amArranged;
    } alCases[] = {
        {"cascade", ArrangeCascade, 0,
         [&](const Place& a, const Place& b) {
             return Overlap(a, b) && a.amLeft != b.amLeft && a.amTop != b.amTop &&
                    a.amRight - a.amLeft == b.amRight - b.amLeft && a.amBottom - a.amTop == b.amBottom - b.amTop;
         }},
        {"tile", ArrangeTile, 1, [&](const Place& a, const Place& b) { return !Overlap(a, b); }},
        {"horizontal", ArrangeHorizontal, 2,
         [&](const Place& a, const Place& b) {
             return !Overlap(a, b) && a.amLeft == b.amLeft && a.amRight == b.amRight;
         }},
        {"vertical", ArrangeVertical, 3,
         [&](const Place& a, const Place& b) { return !Overlap(a, b) && a.amTop == b.amTop && a.amBottom == b.amBottom; }},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // Both windows are put on the same spot in the same size, a state that satisfies none of
        // the four relations. A command that moved nothing would therefore fail.
        for (const boost::shared_ptr<MyMDIWindow>& plWindow : Windows())
            plWindow->SetPosSizePixel(Point(5, 5), Size(120, 90));
        // No command records -1, so a mode left unwritten shows up.
        pmModel->SetArrangeMode(-1);
        rlCase.pmCommand();
        Process();
        EXPECT_EQ(pmModel->GetArrangeMode(), rlCase.amMode);
        const Place alFirst = PlaceOf(*Windows()[0]);
        const Place alSecond = PlaceOf(*Windows()[1]);
        EXPECT_TRUE(rlCase.amArranged(alFirst, alSecond))
            << alFirst.amLeft << "," << alFirst.amTop << "-" << alFirst.amRight << "," << alFirst.amBottom << " and "
            << alSecond.amLeft << "," << alSecond.amTop << "-" << alSecond.amRight << "," << alSecond.amBottom;
    }
}

TEST_F(RebuildTest, ArrangeOpenWindowsFollowsTheUserSettings)
{
    for (int alI = 0; alI < 4; ++alI)
    {
        NewRecord(0, alI);
        pmList->Windows().push_back(CreateDisplayWindow(0, SerieAt(alI)));
    }
    WriteArrangeWin(0);
    pmModel->SetArrangeMode(-1);
    ArrangeOpenWindows();
    EXPECT_EQ(pmModel->GetArrangeMode(), -1) << "switched off for job mode";

    WriteArrangeWin(1);
    ArrangeOpenWindows();
    EXPECT_EQ(pmModel->GetArrangeMode(), 1);

    {
        // Held here, so that no window dies while the vector changes.
        const MyMDIWindowList::WindowVector alLeaving = pmList->GetWindows();
        pmList->Windows().resize(1);
    }
    // With one window left the result is a maximized window, and the -1 set here must survive;
    // with four windows the mode became 1.
    pmModel->SetArrangeMode(-1);
    ArrangeOpenWindows();
    EXPECT_TRUE(pmList->GetWindows()[0]->IsMaximized());
    EXPECT_EQ(pmModel->GetArrangeMode(), -1) << "a maximized window leaves the mode";
}
