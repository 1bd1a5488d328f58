// View mode, active view, open-window records and the view settings, with
// and without an active preset, and saving the arrangement as a preset.

#include "ModelFixture.h"

#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"

#include <boost/make_shared.hpp>

#include <fstream>

namespace
{
// The jobs here are built in memory, so most tests need no stored data. Throughout, mode 0 is job
// mode, where each window shows one series in a common display, and mode 1 is series mode, where
// each window shows the current series in its own display kind.
class ViewsTest : public ModelTest
{
protected:
    // A QuickCompare job of n series in job mode, showing display 3.
    boost::shared_ptr<Auftrag> OpenJobOf(int axSeries)
    {
        boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
        // The second Lab value is the index, so no two series measure the same.
        for (int i = 0; i < axSeries; ++i)
            plJob->GetSeries().push_back(boost::make_shared<Serie>(LabMeasurement(50, float(i), 0)));
        // Position and display are set before the model receives the job, so the model starts from
        // them.
        plJob->SetCurrentSeriePos(0);
        plJob->SetCurrentDisplay(3);
        pmModel->SetQuickCompareJob(plJob);
        return plJob;
    }
    // The job-mode setting names display 4 and arrangement 2, while OpenJobOf makes display 3
    // current. The differing numbers let a test see which of the two a window follows.
    boost::shared_ptr<Preset> ThreeWindowPreset()
    {
        boost::shared_ptr<Preset> plPreset = boost::make_shared<Preset>();
        plPreset->SetName(String("p"));
        plPreset->AddJobViewSetting(JobViewSetting(4, 2));
        for (uint32_t alKind : {3u, 4u, 5u})
            plPreset->AddSerieViewSetting(SerieViewSetting(alKind, Point(10, 20), Size(30, 40)));
        return plPreset;
    }
};

TEST_F(ViewsTest, WithNoJobThereIsNoModeViewOrRecord)
{
    // 2 is neither job mode (0) nor series mode (1); it is the answer while no job is current.
    EXPECT_EQ(pmModel->GetViewMode(), 2);
    EXPECT_EQ(pmModel->GetActiveDisplayKind(), TintWardenModel::NoView);
    EXPECT_TRUE(pmModel->GetOpenWindowsOfCurrentMode().empty());
    EXPECT_TRUE(pmModel->CollectOpenWindows().empty());
    EXPECT_TRUE(pmModel->GetJobDisplayIds(0).empty());
}

TEST_F(ViewsTest, OnlyImplementedDisplaysAreOfferedOnceEach)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(2);
    Einstellung& rlSettings = plJob->GetEinstellung();
    // Cleared first so that only the kinds added below can appear in the result.
    rlSettings.ClearOpenDisplays();
    for (int alKind : {3, 2, 3, 10, 11})
        rlSettings.AddOpenDisplay(alKind);
    // Kinds 2 and 10 are left out, the second 3 is dropped, and the rest keep the order in which
    // they were added.
    EXPECT_EQ(pmModel->GetJobDisplayIds(0), (std::vector<int>{3, 11}));
}

TEST_F(ViewsTest, SeriesPositionsAndViewSettingsStopAtAHundred)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(150);
    // Argument 1 asks for series positions, where 0 asks for display kinds. Of 150 series,
    // positions 0 to 99 are offered.
    const std::vector<int> alIds = pmModel->GetJobDisplayIds(1);
    ASSERT_EQ(alIds.size(), 100u);
    EXPECT_EQ(alIds.front(), 0);
    EXPECT_EQ(alIds.back(), 99);
    // The 120 records all point at existing series, so only the limit of 100 can shorten the
    // collected list. Its last entry is then the record of series 99.
    for (int i = 0; i < 120; ++i)
        plJob->AddJobModeWindow(3, i);
    const std::vector<ViewSetting> alSettings = pmModel->CollectOpenWindows();
    ASSERT_EQ(alSettings.size(), 100u);
    EXPECT_EQ(alSettings[99].GetSerie(), plJob->GetSeries()[99]);
    EXPECT_EQ(alSettings[0].GetDisplay(), 3);
}

TEST_F(ViewsTest, ARecordOfADeletedSeriesIsHiddenButKept)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(2);
    plJob->AddJobModeWindow(3, 0);
    plJob->AddJobModeWindow(3, 1);
    // The record for position 1 now points past the end of the series list. Both queries must skip
    // it without a report, while the job itself still counts two records.
    plJob->GetSeries().pop_back();
    EXPECT_EQ(pmModel->GetOpenWindows(0).size(), 1u);
    EXPECT_EQ(pmModel->CollectOpenWindows().size(), 1u);
    EXPECT_EQ(plJob->GetNrOfJobModeWindows(), 2);
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(ViewsTest, SeriesModeViewIsTheSeriesPositionAndABadOneStillAnnounces)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(3);
    pmModel->SetViewMode(1);
    pmModel->SetActiveView(2);
    EXPECT_EQ(pmModel->GetActiveDisplayKind(), 2);
    // Created after the first SetActiveView, so it counts only the notification of the call below.
    CountingView alView(*pmModel);
    // With three series the valid positions are 0 to 2. Position 3 leaves the active view at 2,
    // yet the views are still told once.
    pmModel->SetActiveView(3);
    EXPECT_EQ(pmModel->GetActiveDisplayKind(), 2);
    EXPECT_EQ(alView.amCount, 1);
}

TEST_F(ViewsTest, SeriesModeWithoutWindowsStartsWithTheJobsKindsOnTheCurrentSeries)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(3);
    // Series mode must be entered without records of its own, as only then does the switch fill in
    // the kinds of the job.
    plJob->ClearSerieModeWindows();
    for (int alKind : {3, 11})
        plJob->GetEinstellung().AddOpenDisplay(short(alKind));
    const std::vector<int> alKinds = pmModel->GetJobDisplayIds(0);
    ASSERT_EQ(alKinds, (std::vector<int>{3, 11}));
    pmModel->SetViewMode(1);
    const TintWardenModel::WindowList alWindows = pmModel->GetOpenWindows(1);
    ASSERT_EQ(alWindows.size(), alKinds.size()) << "no empty area";
    for (size_t i = 0; i < alKinds.size(); ++i)
    {
        EXPECT_EQ(alWindows[i]->GetDisplay(), alKinds[i]);
        EXPECT_EQ(alWindows[i]->GetSeriePos(), plJob->GetCurrentSeriePos());
    }
    EXPECT_EQ(pmModel->CollectOpenWindows().size(), alKinds.size());

    // Windows the user chose stay as chosen.
    pmModel->SetViewMode(0);
    plJob->ClearSerieModeWindows();
    plJob->AddSerieModeWindow(4, 0);
    pmModel->SetViewMode(1);
    // One existing record is enough to stop the filling: kinds 3 and 11 are not added beside the
    // 4.
    ASSERT_EQ(pmModel->GetOpenWindows(1).size(), 1u);
    EXPECT_EQ(pmModel->GetOpenWindows(1)[0]->GetDisplay(), 4);
}

TEST_F(ViewsTest, SetOpenViewsRebuildsTheRecordsOfTheMode)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(3);
    plJob->AddJobModeWindow(3, 0);
    // The arguments are the checked display kinds, the checked series positions and the mode to
    // switch to. Empty lists are valid and remove the record added above.
    pmModel->SetOpenViews({}, {}, 0);
    EXPECT_EQ(plJob->GetNrOfJobModeWindows(), 0);
    pmModel->SetOpenViews({}, {0, 2}, 0);
    EXPECT_EQ(plJob->GetNrOfJobModeWindows(), 2);
    EXPECT_EQ(pmModel->GetViewMode(), 0);
    pmModel->SetOpenViews({4, 5}, {}, 1);
    EXPECT_EQ(pmModel->GetViewMode(), 1);
    EXPECT_EQ(plJob->GetNrOfJobModeWindows(), 2) << "job mode is not the mode switched to";
    ASSERT_EQ(plJob->GetNrOfSerieModeWindows(), 2);
    const boost::shared_ptr<OpenWindow> plActive = plJob->GetOpenWindows(true)[0];
    // In series mode the view is a series position, so this picks series 0. Together with display
    // 4 it identifies the first of the two records.
    pmModel->SetActiveView(0);
    plJob->SetCurrentDisplay(4);
    EXPECT_EQ(pmModel->GetActiveOpenWindow(), plActive);
    // No preset is active, so closing removes the record from the job itself.
    pmModel->CloseOpenWindow(plActive);
    EXPECT_EQ(plJob->GetNrOfSerieModeWindows(), 1);
}

// The activation dialog hands over both panes, but only the pane of the
// mode switched to is shown: switching a job-mode job to series mode with
// every display kind checked shows those kinds for a series, and the
// job-mode records stay as they were for the way back.
TEST_F(ViewsTest, SwitchingToSeriesModeShowsTheCheckedKindsOfACurrentSeries)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(2);
    ASSERT_EQ(plJob->GetEditingMode(), AuftragModus);
    pmModel->SetOpenViews({}, {0, 1}, 0);
    // The series list {0} belongs to the pane that is not shown, so it must neither reduce the two
    // job-mode records nor choose the series of the new ones.
    pmModel->SetOpenViews({3, 4, 5}, {0}, 1);
    EXPECT_EQ(pmModel->GetViewMode(), 1);
    const std::vector<ViewSetting> alSeriesMode = pmModel->CollectOpenWindows();
    ASSERT_EQ(alSeriesMode.size(), 3u);
    for (const boost::shared_ptr<OpenWindow>& rlRecord : plJob->GetOpenWindows(true))
        EXPECT_EQ(rlRecord->GetSeriePos(), plJob->GetCurrentSeriePos());
    ASSERT_TRUE(plJob->GetCurrentSerie());
    EXPECT_EQ(plJob->GetNrOfJobModeWindows(), 2);
    // Back to job mode: both series, and the kinds stay recorded for series mode.
    pmModel->SetOpenViews({3}, {0, 1}, 0);
    EXPECT_EQ(pmModel->CollectOpenWindows().size(), 2u);
    EXPECT_EQ(plJob->GetNrOfSerieModeWindows(), 3);
}

// With the activation dialog: the records of the mode the user
// is not switching to keep their objects, sizes and positions.
TEST_F(ViewsTest, TheOtherModesRecordsKeepTheirSizesAndPositions)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(2);
    pmModel->SetOpenViews({}, {0, 1}, 0);
    // This is a copy of the list that shares the records. Holding them keeps them alive, so a
    // rebuilt record could not turn up at the same address and pass the identity check below.
    const std::vector<boost::shared_ptr<OpenWindow>> alJobRecords = plJob->GetOpenWindows(false);
    ASSERT_EQ(alJobRecords.size(), 2u);
    alJobRecords[0]->SetPosition(Point(11, 12));
    alJobRecords[0]->SetSize(Size(300, 200));
    alJobRecords[1]->SetPosition(Point(21, 22));
    alJobRecords[1]->SetSize(Size(310, 210));

    pmModel->SetOpenViews({4, 5}, {0}, 1);
    ASSERT_EQ(plJob->GetOpenWindows(false).size(), 2u);
    // Compares the pointers, so a new record with the same values would not be enough.
    EXPECT_EQ(plJob->GetOpenWindows(false)[0], alJobRecords[0]);
    EXPECT_EQ(plJob->GetOpenWindows(false)[0]->GetPosition(), Point(11, 12));
    EXPECT_EQ(plJob->GetOpenWindows(false)[0]->GetSize(), Size(300, 200));
    EXPECT_EQ(plJob->GetOpenWindows(false)[1]->GetPosition(), Point(21, 22));
    EXPECT_EQ(plJob->GetOpenWindows(false)[1]->GetSize(), Size(310, 210));

    const std::vector<boost::shared_ptr<OpenWindow>> alSeriesRecords = plJob->GetOpenWindows(true);
    ASSERT_EQ(alSeriesRecords.size(), 2u);
    alSeriesRecords[1]->SetPosition(Point(31, 32));
    alSeriesRecords[1]->SetSize(Size(320, 220));
    // The same check the other way round: job mode is rebuilt with series 1 alone, and kind 9 must
    // not touch the series-mode records.
    pmModel->SetOpenViews({9}, {1}, 0);
    ASSERT_EQ(plJob->GetOpenWindows(false).size(), 1u);
    EXPECT_EQ(plJob->GetOpenWindows(false)[0]->GetSeriePos(), 1);
    ASSERT_EQ(plJob->GetOpenWindows(true).size(), 2u);
    EXPECT_EQ(plJob->GetOpenWindows(true)[1], alSeriesRecords[1]);
    EXPECT_EQ(plJob->GetOpenWindows(true)[1]->GetPosition(), Point(31, 32));
    EXPECT_EQ(plJob->GetOpenWindows(true)[1]->GetSize(), Size(320, 220));
}

TEST_F(ViewsTest, APresetMakesOneRecordPerSeriesOnceAndFollowsTheDisplay)
{
    boost::shared_ptr<Auftrag> plJob = OpenJobOf(3);
    pmModel->ApplyPreset(ThreeWindowPreset());
    EXPECT_EQ(pmModel->GetArrangeMode(), 2);
    TintWardenModel::WindowList alWindows = pmModel->GetOpenWindows(0);
    ASSERT_EQ(alWindows.size(), 3u);
    for (const boost::shared_ptr<OpenWindow>& plWindow : alWindows)
        EXPECT_EQ(plWindow->GetDisplay(), 3);
    pmModel->CloseOpenWindow(alWindows[1]);
    EXPECT_EQ(pmModel->GetOpenWindows(0).size(), 2u);
    // In job mode the active view is a display kind. The change reaches the two remaining records
    // and the job-mode setting of the active preset, and it does not bring back the closed window.
    pmModel->SetActiveView(5);
    alWindows = pmModel->GetOpenWindows(0);
    ASSERT_EQ(alWindows.size(), 2u);
    for (const boost::shared_ptr<OpenWindow>& plWindow : alWindows)
        EXPECT_EQ(plWindow->GetDisplay(), 5);
    EXPECT_EQ(pmModel->GetActivePreset()->GetJobViewSettings()[0].GetDisplay(), 5u);
    EXPECT_EQ(plJob->GetNrOfJobModeWindows(), 0) << "the job's own records stay";

    // Once per activation: the last window closed stays closed, until the
    // preset is activated again.
    for (const boost::shared_ptr<OpenWindow>& plWindow : alWindows)
        pmModel->CloseOpenWindow(plWindow);
    EXPECT_TRUE(pmModel->GetOpenWindows(0).empty());
    // Activating a preset anew creates the records again, one for each of the three series.
    pmModel->ApplyPreset(ThreeWindowPreset());
    EXPECT_EQ(pmModel->GetOpenWindows(0).size(), 3u);
}

TEST_F(ViewsTest, APresetWithoutJobModeKeepsTheArrangementAndShowsDisplayZero)
{
    OpenJobOf(2);
    // Set before the preset is applied and different from its arrangement 2, so the 3 seen
    // afterwards must come from here.
    pmModel->SetArrangeMode(3);
    boost::shared_ptr<Preset> plPreset = ThreeWindowPreset();
    // Removes the job-mode settings only. Without one there is no display to follow, so the
    // windows show 0 and not the job's 3.
    plPreset->ClearViewSettings(0);
    pmModel->ApplyPreset(plPreset);
    EXPECT_EQ(pmModel->GetArrangeMode(), 3);
    for (const boost::shared_ptr<OpenWindow>& plWindow : pmModel->GetOpenWindows(0))
        EXPECT_EQ(plWindow->GetDisplay(), 0);
}

TEST_F(ViewsTest, SeriesModeRecordsOfAPresetFollowTheCurrentSeries)
{
    OpenJobOf(3);
    pmModel->SetViewMode(1);
    pmModel->ApplyPreset(ThreeWindowPreset());
    // Moves all three windows to series 2 at once, since in series mode they differ in display
    // kind and not in series.
    pmModel->SetActiveView(2);
    const TintWardenModel::WindowList alWindows = pmModel->GetOpenWindows(1);
    ASSERT_EQ(alWindows.size(), 3u);
    for (const boost::shared_ptr<OpenWindow>& plWindow : alWindows)
        EXPECT_EQ(plWindow->GetSeriePos(), 2);
    EXPECT_EQ(alWindows[0]->GetPosition(), Point(10, 20));
    // With a preset active, the checked kinds replace the series settings of that preset: 3 and 5
    // go and 4 stays. Kind 9 was not in it and so starts with size 0 by 0.
    pmModel->SetOpenViews({4, 9}, {}, 1);
    Preset::SerieSettings& rlSettings = pmModel->GetActivePreset()->GetSerieViewSettings();
    ASSERT_EQ(rlSettings.size(), 2u);
    EXPECT_EQ(rlSettings[0].GetDisplay(), 4u);
    EXPECT_EQ(rlSettings[1].GetDisplay(), 9u);
    EXPECT_EQ(rlSettings[1].GetSize(), Size(0, 0));
}

TEST_F(ViewsTest, ACancelledSaveChangesNothing)
{
    OpenJobOf(1);
    pmModel->SaveArrangementAsPreset();
    EXPECT_TRUE(pmModel->GetPresets().GetPresets().empty());
    // A stream on a file that does not exist is not good, so this shows that nothing was written
    // to disk either.
    EXPECT_FALSE(std::ifstream(pmModel->GetPresets().GetFilePath()).good());
}

TEST_F(ViewsTest, WithNoJobAndWithEachJobMadeCurrentTheDefaultPresetIsTheActiveOne)
{
    boost::shared_ptr<Preset> plDefault = ThreeWindowPreset();
    pmModel->GetPresets().GetPresets().push_back(plDefault);
    pmModel->GetPresets().SetDefaultPreset(plDefault);
    OpenJobOf(1);
    boost::shared_ptr<Preset> plOther = ThreeWindowPreset();
    // Both presets come from the same helper and would both be called "p". The default is found by
    // name, and the checks below compare names, so they have to differ.
    plOther->SetName(String("other"));
    pmModel->ApplyPreset(plOther);
    pmModel->CloseJob();
    // With no job, the active preset is the very object in the collection, hence the pointer
    // comparison. With a job it is a copy, and only the names can be compared.
    EXPECT_EQ(pmModel->GetActivePreset(), plDefault);

    // As the repeat command makes its copy current, with nothing closed first.
    pmModel->OpenJob(Reloaded(StoredJob("A", 1)->GetDbId("Job")));
    // Replaces the default for job A. Without this step and the check after it, the last check
    // could pass simply because the default had never been left.
    pmModel->ApplyPreset(plOther);
    ASSERT_EQ(pmModel->GetActivePreset()->GetName().ToStdString(), "other");
    pmModel->SetCurrentJob(Reloaded(StoredJob("B", 1)->GetDbId("Job")));
    ASSERT_TRUE(pmModel->GetActivePreset());
    EXPECT_EQ(pmModel->GetActivePreset()->GetName().ToStdString(), plDefault->GetName().ToStdString())
        << "a copy of the default";
}
} // namespace
