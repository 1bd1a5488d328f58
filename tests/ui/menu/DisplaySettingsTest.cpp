// The display settings: boxes by display id from the language file's
// categories, OK on the open job (windows of unticked kinds closed, the
// other mode's records tidied), the default button on the basic settings.

#include "DisplayWindowDoubles.h"
#include "JobHandlerFixture.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/GrundEinstellung.h"
#include "domain/OpenWindow.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/WorkWindow.h"
#include "tests/platform/util/ui/UiTest.h"
#include "platform/gui/WindowImpl.h"
#include "ui/settings/ModalDialogEinstellungAnzeige.h"
#include "ui/settings/ModalDialogEinstellungCheck.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

#include <boost/make_shared.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>

namespace
{
// Builds jobs whose window records and open windows are known for both editing modes. Each test
// then changes ticks, calls OK and compares what is left in the window list and in the two record
// lists of the job.
class DisplaySettingsTest : public DisplayWindowsTest
{
protected:
    // A job with the displays 0, 3 and 16: in job mode display 0 of series 0
    // (its window in the list in job mode), in series mode one record of each.
    boost::shared_ptr<Auftrag> JobWithWindows(EditingMode axMode)
    {
        const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
        Einstellung& rlSettings = plJob->GetEinstellung();
        rlSettings.ClearOpenDisplays();
        for (short alId : {0, 3, 16})
            rlSettings.AddOpenDisplay(alId);
        // Both record lists start empty, so they hold exactly the records added below.
        plJob->ClearJobModeWindows();
        plJob->ClearSerieModeWindows();
        for (EditingMode alMode : {SerieModus, AuftragModus})
        {
            // Each mode is switched on before its current display is set, giving display 0 for job
            // mode and 3 for series mode. The mode the test asked for is set at the very end.
            plJob->SetEditingMode(alMode);
            plJob->SetCurrentDisplay(alMode == AuftragModus ? 0 : 3);
        }
        auto plJobRecord = boost::make_shared<OpenWindow>(0, 0);
        plJob->AddJobModeWindow(plJobRecord);
        for (int alId : {0, 3, 16})
        {
            // The record is shared between the job and its window, so both refer to the same
            // object. Windows are made for the requested mode only: three in series mode, one in
            // job mode.
            auto plRecord = boost::make_shared<OpenWindow>(alId, 0);
            plJob->AddSerieModeWindow(plRecord);
            if (axMode == SerieModus)
                GetWindowList().Windows().push_back(boost::make_shared<RecordWindow>(pmMain.get(), plRecord));
        }
        if (axMode == AuftragModus)
            GetWindowList().Windows().push_back(boost::make_shared<RecordWindow>(pmMain.get(), plJobRecord));
        plJob->SetEditingMode(axMode);
        return plJob;
    }
    // Keeps the order of the records, so comparing with a list of ids checks number, kind and
    // order at once.
    static std::vector<int> Displays(const Auftrag::WindowList& rxRecords)
    {
        std::vector<int> alIds;
        for (const auto& rlRecord : rxRecords)
            alIds.push_back(rlRecord->GetDisplay());
        return alIds;
    }
};
} // namespace

TEST_F(DisplaySettingsTest, KindsWithoutAWindowGetABoxButAreNeverShownAndLeaveNoGap)
{
    ModalDialogEinstellungAnzeige alDialog(nullptr);
    // The ids run from 0 to 39, which is why asking for box 40 at the end gives null.
    ASSERT_EQ(alDialog.GetBoxCount(), 40u);
    EXPECT_EQ(alDialog.GetCategories().GetEntryCount(), 4);
    alDialog.Show();
    EXPECT_FALSE(GrabPicture(alDialog, "display-settings").empty());
    // Box 2 exists, since the id was counted, but it stays hidden even while its neighbour, box 3,
    // is shown.
    EXPECT_FALSE(alDialog.GetBox(2)->IsVisible());
    EXPECT_TRUE(alDialog.GetBox(3)->IsVisible());
    // Rows are 18 pixels apart and start at 43. Box 3 takes the third row at 43 + 36 = 79; a gap
    // left for box 2 would put it at 97.
    EXPECT_EQ(alDialog.GetBox(3)->GetPosPixel().Y(), 43 + 18 * 2) << "right below box 1";
    EXPECT_FALSE(alDialog.GetBox(16)->IsVisible());
    alDialog.ShowCategory(2);
    EXPECT_TRUE(alDialog.GetBox(16)->IsVisible());
    EXPECT_FALSE(alDialog.GetBox(3)->IsVisible());
    // The first row is used again, so positions are counted within a category and not across all
    // boxes.
    EXPECT_EQ(alDialog.GetBox(16)->GetPosPixel().Y(), 43);
    EXPECT_EQ(alDialog.GetBox(40), nullptr);
}

TEST_F(DisplaySettingsTest, AllUntickedInJobModeClosesEveryWindowShowingNoneFirst)
{
    const boost::shared_ptr<Auftrag> plJob = JobWithWindows(AuftragModus);
    // These pointers keep the windows alive after the dialog has dropped them from the list, so
    // their counters can still be read.
    std::vector<boost::shared_ptr<RecordWindow>> alWindows;
    for (const auto& rlWindow : GetWindowList().GetWindows())
        alWindows.push_back(boost::dynamic_pointer_cast<RecordWindow>(rlWindow));
    ModalDialogEinstellungAnzeige alDialog(nullptr);
    for (size_t alId : {0u, 3u, 16u})
    {
        // The ticks come from the job's open displays, which are 0, 3 and 16 here.
        EXPECT_TRUE(alDialog.GetBox(alId)->IsChecked()) << alId;
        alDialog.GetBox(alId)->Check(false);
    }
    alDialog.OkClickHdl(nullptr);
    EXPECT_TRUE(GetWindowList().GetWindows().empty());
    // A count above 0 would mean that a window was brought up while the others were being closed.
    for (const auto& rlWindow : alWindows)
        EXPECT_EQ(rlWindow->amShown, 0);
    EXPECT_EQ(plJob->GetEinstellung().GetNrOfOpenDisplays(), 0);
    EXPECT_TRUE(plJob->GetOpenWindows(true).empty()) << "series-mode records of unticked kinds go";
}

TEST_F(DisplaySettingsTest, UntickingInJobModeKeepsTheWindowsOfTickedKindsAndTidiesTheSeriesRecords)
{
    const boost::shared_ptr<Auftrag> plJob = JobWithWindows(AuftragModus);
    ModalDialogEinstellungAnzeige alDialog(nullptr);
    // The one open window shows display 0, so unticking 3 leaves it alone. In the series records
    // 0, 3 and 16 become 0 and 16.
    alDialog.GetBox(3)->Check(false);
    alDialog.OkClickHdl(nullptr);
    ASSERT_EQ(GetWindowList().GetWindows().size(), 1u);
    EXPECT_EQ(GetWindowList().GetWindows()[0]->GetDisplayID(), 0u);
    EXPECT_EQ(Displays(plJob->GetOpenWindows(false)), (std::vector<int>{0}));
    EXPECT_EQ(Displays(plJob->GetOpenWindows(true)), (std::vector<int>{0, 16}));
}

TEST_F(DisplaySettingsTest, SeriesModeClosesTheWindowsOfUntickedKinds)
{
    const boost::shared_ptr<Auftrag> plJob = JobWithWindows(SerieModus);
    ModalDialogEinstellungAnzeige alDialog(nullptr);
    // Here the windows belong to the series records, so window and record of display 16 go
    // together and 0 and 3 remain.
    alDialog.GetBox(16)->Check(false);
    alDialog.OkClickHdl(nullptr);
    std::vector<int> alLeft;
    for (const auto& rlWindow : GetWindowList().GetWindows())
        alLeft.push_back(int(rlWindow->GetDisplayID()));
    EXPECT_EQ(alLeft, (std::vector<int>{0, 3}));
    EXPECT_EQ(Displays(plJob->GetOpenWindows(true)), (std::vector<int>{0, 3}));
}

TEST_F(DisplaySettingsTest, SeriesModeRetargetsOrRemovesTheJobModeRecords)
{
    {
        // The inner block ends this dialog and gives up the job pointer before the job is closed
        // for the second half.
        const boost::shared_ptr<Auftrag> plJob = JobWithWindows(SerieModus);
        ModalDialogEinstellungAnzeige alDialog(nullptr);
        // The one job-mode record is for display 0, which now loses its tick while 3 and 16 keep
        // theirs.
        alDialog.GetBox(0)->Check(false);
        alDialog.OkClickHdl(nullptr);
        const std::vector<int> alRecords = Displays(plJob->GetOpenWindows(false));
        ASSERT_EQ(alRecords.size(), 1u) << "retargeted, not removed";
        // Either remaining kind will do; the test does not fix which one is taken.
        EXPECT_TRUE(alRecords[0] == 3 || alRecords[0] == 16) << alRecords[0];
    }
    pmModel->CloseJob();
    // A new job is needed because the first half has already moved the record away from display 0.
    const boost::shared_ptr<Auftrag> plJob = JobWithWindows(SerieModus);
    ModalDialogEinstellungAnzeige alDialog(nullptr);
    for (size_t alId : {0u, 3u, 16u})
        alDialog.GetBox(alId)->Check(false);
    alDialog.OkClickHdl(nullptr);
    EXPECT_TRUE(plJob->GetOpenWindows(false).empty()) << "no kind left: the records go";
}

TEST_F(DisplaySettingsTest, TheDefaultButtonStoresTheTicksAndCancelLeavesTheJob)
{
    const boost::shared_ptr<Auftrag> plJob = JobWithWindows(SerieModus);
    ModalDialogEinstellungAnzeige alDialog(nullptr);
    alDialog.GetBox(0)->Check(false);
    // Together with unticking 0 this turns the ticks 0, 3 and 16 into 3, 16 and 39, so 3 is
    // expected first and 39 last in the basic settings.
    alDialog.GetBox(39)->Check();
    pmBoxes->Expect(1);
    alDialog.DefaultClickHdl(nullptr);
    alDialog.CancelClickHdl(nullptr);
    const Einstellung& rlBasic = AppServices::Get().GetGrundEinstellung()->GetEinstellung();
    ASSERT_EQ(rlBasic.GetNrOfOpenDisplays(), 3);
    EXPECT_EQ(rlBasic.GetOpenDisplay(0), 3);
    EXPECT_EQ(rlBasic.GetOpenDisplay(2), 39);
    EXPECT_EQ(plJob->GetEinstellung().GetNrOfOpenDisplays(), 3);
    // Both settings hold three displays, so the count cannot tell them apart. The first entry can:
    // 0 in the job, 3 in the basic settings.
    EXPECT_EQ(plJob->GetEinstellung().GetOpenDisplay(0), 0);
}

// The lower frame is drawn whole: nothing lies over its right part, where the
// dialog keeps a button bar without buttons, and the Check-area dialog too.
TEST_F(DisplaySettingsTest, NothingCoversTheLowerFrame)
{
    ModalDialogEinstellungAnzeige alDisplays(nullptr);
    ModalDialogEinstellungCheck alCheck(nullptr);
    for (Window* plDialog : std::initializer_list<Window*>{&alDisplays, &alCheck})
    {
        plDialog->Show();
        // Lets Qt deal with pending layout and paint events before the picture is taken.
        QCoreApplication::processEvents();
        // The picture includes the child widgets, so anything lying over the frame would change
        // the pixels at column 480 against those at column 300.
        const QImage alPicture = plDialog->GetWindowImpl()->pmOutput->grab().toImage();
        // The same column of the frame's top edge left of the bar and under it.
        for (int y = 250; y < 282; ++y)
            EXPECT_EQ(alPicture.pixel(300, y), alPicture.pixel(480, y)) << "row " << y;
    }
}
