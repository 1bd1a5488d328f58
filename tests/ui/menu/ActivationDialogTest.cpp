// The series and display activation: the checks from the job's records,
// OK handing series, displays and mode to the model, the page buttons and
// the check list's clicks.

#include "JobHandlerFixture.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "model/TintWardenModel.h"
#include "platform/gui/WorkWindow.h"
#include "tests/platform/util/ui/UiTest.h"
#include "platform/util/UserSettingAccessors.h"
#include "ui/settings/MyModalDialogSADIAG.h"

#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "tests/platform/gui/UserClicks.h"

#include <boost/make_shared.hpp>

#include <QTimer>

#include <functional>

namespace
{
// Drives the activation dialog against a job from the fixture and reads the outcome back from the
// job, its settings and the model. The mode, window records and offered kinds have to be set
// before the dialog is constructed, since its checks are already expected to match them right
// after construction. OK is what carries the choices over, by a direct handler call or by a button
// press in the running dialog. The click test needs no job and works on a bare check list.
class ActivationDialogTest : public JobHandlerTest
{
protected:
    // Keeps the order and any duplicates of the records, so comparing the result also checks their
    // sequence.
    static std::vector<int> Series(const Auftrag::WindowList& rxRecords)
    {
        std::vector<int> alSeries;
        for (const auto& rlRecord : rxRecords)
            alSeries.push_back(rlRecord->GetSeriePos());
        return alSeries;
    }
};
} // namespace

TEST_F(ActivationDialogTest, TheRecordsSeriesAreCheckedAndHandedBack)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1, 1, 1});
    // Starts from no records, so a check at position 1 could not come from opening the job.
    plJob->ClearJobModeWindows();
    plJob->SetEditingMode(AuftragModus);
    // The gap at position 1 tells real reading of the records from ticking every series or just
    // the first two.
    for (int alPos : {0, 2})
        plJob->AddJobModeWindow(plJob->GetCurrentDisplay(), alPos);
    MyModalDialogSADIAG alDialog(nullptr, *pmModel);
    CheckListBox<ListBox>& rlList = alDialog.GetSeriesPane().GetList();
    EXPECT_TRUE(rlList.IsChecked(0));
    EXPECT_FALSE(rlList.IsChecked(1));
    EXPECT_TRUE(rlList.IsChecked(2));
    EXPECT_TRUE(alDialog.GetJobModeButton().IsChecked());
    EXPECT_FALSE(GrabPicture(alDialog, "activation-dialog").empty());
    std::vector<int> alChecked;
    alDialog.GetSeriesPane().GetCheckedSeries(alChecked);
    EXPECT_EQ(alChecked, (std::vector<int>{0, 2}));
    alDialog.OkButtonHdl(nullptr);
    EXPECT_EQ(Series(plJob->GetOpenWindows(false)), (std::vector<int>{0, 2}));
    // Job mode counts as 0 and series mode as 1, here and in the tests below.
    EXPECT_EQ(int(plJob->GetEditingMode()), 0);
}

TEST_F(ActivationDialogTest, SwitchingTheModeAloneChangesTheJobsMode)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    plJob->SetEditingMode(AuftragModus);
    MyModalDialogSADIAG alDialog(nullptr, *pmModel);
    // Setting the button and calling its handler together stand in for a user's click; the handler
    // is not left to run by itself.
    alDialog.GetSeriesModeButton().Check();
    alDialog.SeriesModeClickHdl(nullptr);
    EXPECT_FALSE(alDialog.GetJobModeButton().IsChecked());
    alDialog.OkButtonHdl(nullptr);
    EXPECT_EQ(int(plJob->GetEditingMode()), 1);
}

TEST_F(ActivationDialogTest, TwentyFiveSeriesPageForwardAndBack)
{
    // One entry per series. The button states below need more than one page and at most two, so
    // with full pages a page holds 13 to 24 series; another page size needs another count here.
    OpenJobWithSamples("A", std::vector<int>(25, 0));
    MyModalDialogSADIAG alDialog(nullptr, *pmModel);
    alDialog.Show();
    MyWindowSACTWIN& rlPane = alDialog.GetSeriesPane();
    EXPECT_TRUE(rlPane.GetNextButton().IsVisible());
    EXPECT_TRUE(rlPane.GetNextButton().IsEnabled());
    EXPECT_FALSE(rlPane.GetPreviousButton().IsEnabled());
    rlPane.NextPageHdl(nullptr);
    EXPECT_FALSE(rlPane.GetNextButton().IsEnabled());
    EXPECT_TRUE(rlPane.GetPreviousButton().IsEnabled());
    rlPane.PreviousPageHdl(nullptr);
    EXPECT_TRUE(rlPane.GetNextButton().IsEnabled());
    EXPECT_FALSE(rlPane.GetPreviousButton().IsEnabled());
}

TEST_F(ActivationDialogTest, AClickOnTheMarkTogglesAndOnTheTextOnlySelects)
{
    WorkWindow alHost(nullptr);
    CheckListBox<ListBox> alList(&alHost, WinBits(5));
    // Only entry 1 starts checked, so the click on entry 2 has to switch it on and SetCheck has a
    // mark to clear.
    for (int i = 0; i < 3; ++i)
        alList.InsertEntry(i, String("Series ") + String(std::to_string(i)), i == 1);
    alList.SelectEntryPos(2);
    // Both clicks use the same y, and the entry affected is the one selected beforehand. Only x
    // differs: 14 falls on the mark and toggles, 40 falls on the text.
    alList.MouseButtonUp(MouseEvent(Point(14, 5)));
    EXPECT_TRUE(alList.IsChecked(2));
    EXPECT_EQ(alList.GetSelectEntryPos(), 2);
    alList.MouseButtonUp(MouseEvent(Point(40, 5)));
    EXPECT_TRUE(alList.IsChecked(2)) << "the text only selects";
    alList.SetCheck(1, false);
    EXPECT_FALSE(alList.IsChecked(1));
    EXPECT_EQ(alList.GetEntryCount(), 3);
    // A position past the last entry, 2, reads as unchecked.
    EXPECT_FALSE(alList.IsChecked(7));
}

// Series mode with every kind checked and the windows to be arranged: the
// kinds show for a series, and the next run of the dialog shows the same
// choices, the arrange boxes included.
TEST_F(ActivationDialogTest, SeriesModeWithCheckAllAndArrangeShowsWindowsAndIsRemembered)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1, 1});
    plJob->SetEditingMode(AuftragModus);
    plJob->ClearSerieModeWindows();
    plJob->GetEinstellung().ClearOpenDisplays();
    for (int alKind : {3, 11, 16})
        plJob->GetEinstellung().AddOpenDisplay(alKind);
    // The setting outlives the dialog, so it is cleared first; a nonzero value later must then
    // come from this OK.
    WriteArrangeWinSerie(0);
    {
        // The inner scope destroys this dialog before the second one is built, which therefore has
        // only stored choices to show.
        MyModalDialogSADIAG alDialog(nullptr, *pmModel);
        alDialog.GetSeriesModeButton().Check();
        alDialog.SeriesModeClickHdl(nullptr);
        alDialog.GetDisplayPane().CheckAllHdl(nullptr);
        alDialog.GetDisplayPane().GetArrangeBox().Check(true);
        alDialog.OkButtonHdl(nullptr);
    }
    const int alKinds = plJob->GetEinstellung().GetNrOfOpenDisplays();
    // With no kinds the loop below would pass without checking anything.
    ASSERT_GT(alKinds, 0);
    EXPECT_EQ(pmModel->GetViewMode(), 1);
    // The job has two series, yet one window per kind is expected: 3 kinds would give 3 windows,
    // not 6.
    EXPECT_EQ(int(pmModel->CollectOpenWindows().size()), alKinds);
    EXPECT_NE(ReadArrangeWinSerie(), 0);

    MyModalDialogSADIAG alAgain(nullptr, *pmModel);
    EXPECT_TRUE(alAgain.GetSeriesModeButton().IsChecked());
    for (int i = 0; i < alKinds; ++i)
    {
        const CheckBox* plBox = alAgain.GetDisplayPane().GetBox(plJob->GetEinstellung().GetOpenDisplay(i));
        ASSERT_TRUE(plBox);
        EXPECT_TRUE(plBox->IsChecked()) << i;
    }
    EXPECT_TRUE(alAgain.GetDisplayPane().GetArrangeBox().IsChecked());
}

namespace
{
// Runs the dialog on the model and answers it with the call, which closes it.
void RunActivation(TintWardenModel& rxModel, const std::function<void(MyModalDialogSADIAG&)>& rxAnswer)
{
    MyModalDialogSADIAG alDialog(nullptr, rxModel);
    // Queued before Execute, the call runs once the dialog's event loop turns. The captured
    // references stay valid because Execute blocks until the dialog closes, so the answer has to
    // end by closing it.
    QTimer::singleShot(0, [&] { rxAnswer(alDialog); });
    alDialog.Execute();
}

void Press(MyModalDialogSADIAG& rxDialog, uint32_t axKind)
{
    PushButton* plButton = rxDialog.GetBottomBar().GetButton(axKind);
    // A failed assertion leaves only this function, not the answer that called it.
    ASSERT_TRUE(plButton) << axKind;
    plButton->Click();
}
} // namespace

// A series-mode record of a kind the settings do not list is not offered
// and goes on OK; Cancel after ticks and a mode change leaves all as it was.
TEST_F(ActivationDialogTest, AKindOutsideTheSettingsIsDroppedOnOkAndCancelKeepsEverything)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1, 1});
    plJob->GetEinstellung().ClearOpenDisplays();
    for (short alKind : {3, 11})
        plJob->GetEinstellung().AddOpenDisplay(alKind);
    plJob->ClearSerieModeWindows();
    // Kind 3 is in both lists, 11 only in the settings and 16 only in the records: ticked, offered
    // but unticked, and not offered.
    for (int alKind : {3, 16})
        plJob->AddSerieModeWindow(alKind, 0);
    plJob->SetEditingMode(SerieModus);

    RunActivation(*pmModel, [](MyModalDialogSADIAG& rxDialog) {
        EXPECT_TRUE(rxDialog.GetSeriesModeButton().IsChecked());
        EXPECT_EQ(rxDialog.GetDisplayPane().GetBox(16), nullptr) << "not offered";
        // Ticks 11 as well, so Cancel has a changed choice to discard besides the mode.
        rxDialog.GetDisplayPane().GetCheckAllButton().Click();
        ClickControl(rxDialog.GetJobModeButton());
        EXPECT_TRUE(rxDialog.GetJobModeButton().IsChecked());
        EXPECT_FALSE(rxDialog.GetSeriesModeButton().IsChecked());
        Press(rxDialog, BOTTOMBUTTON_CANCEL);
    });
    std::vector<int> alKinds;
    for (const auto& rlRecord : plJob->GetOpenWindows(true))
        alKinds.push_back(rlRecord->GetDisplay());
    EXPECT_EQ(alKinds, (std::vector<int>{3, 16})) << "Cancel keeps the records";
    EXPECT_EQ(int(plJob->GetEditingMode()), 1) << "and the mode";

    RunActivation(*pmModel, [](MyModalDialogSADIAG& rxDialog) {
        ASSERT_TRUE(rxDialog.GetDisplayPane().GetBox(3));
        EXPECT_TRUE(rxDialog.GetDisplayPane().GetBox(3)->IsChecked());
        // Still unticked, so the cancelled run's tick on 11 did not carry over.
        EXPECT_FALSE(rxDialog.GetDisplayPane().GetBox(11)->IsChecked());
        // Nothing was changed in this run: OK alone writes back the ticked kinds on offer, turning
        // 3 and 16 into 3.
        Press(rxDialog, BOTTOMBUTTON_OK);
    });
    alKinds.clear();
    for (const auto& rlRecord : pmModel->GetOpenWindows(1))
        alKinds.push_back(rlRecord->GetDisplay());
    EXPECT_EQ(alKinds, (std::vector<int>{3})) << "the kind outside the settings is gone";
}
