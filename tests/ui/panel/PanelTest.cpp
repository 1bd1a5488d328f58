// The control panel and its navigation bar over the job handler: buttons by
// rights, the instrument state, status texts, moves by keys and number entry,
// and the main window's bars grabbed.

#include "JobHandlerFixture.h"
#include "WizardDriver.h"
#include "tests/platform/util/ui/UiTest.h"

#include "dialogs/SerieInfo.h"
#include "dialogs/objectIdInfoModeless.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/panel/MainBars.h"
#include "ui/panel/MenuPresets.h"
#include "ui/panel/NavigationControl.h"
#include "ui/panel/PanelTexts.h"
#include "model/Preset.h"
#include "model/PresetCollection.h"
#include "ui/tabs/TabControl.h"
#include "ui/tabs/BarImage.h"
#include "WizardDriver.h"
#include <QTest>

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/FilterData.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "domain/AppServices.h"
#include "views/base/DisplayServices.h"
#include "platform/base/RegisterTopWindow.h"
#include "model/ApplicationModel.h"
#include "model/ControlPanelModel.h"
#include "model/ModelAppServices.h"
#include "platform/base/AccessControl.h"
#include "platform/base/BitmapPixels.h"
#include "platform/gui/BitmapTable.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/System.h"
#include "platform/util/ui/TransparentBitmap.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/MyMemoryBlock.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/util/AppConfig.h"
#include "platform/util/ui/TORVELApp.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>
#include <boost/scope_exit.hpp>

#include <functional>
#include <utility>

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

namespace
{
// A logged-in user without any right.
class NoRights : public AccessControl
{
public:
    // Rights are being enforced, and each one asked for is refused. A test must install this
    // before the first Panel() call or before RebuildButtons, since the buttons are chosen when
    // they are built.
    bool IsActive() const override { return true; }
    bool UserHasAccessRight(const std::string&) const override { return false; }
};

// Keeps the last text written to each status item. The tests read item 3 for the sample counter
// and item 5 for the filter; an item not yet written reads as an empty text.
class StatusFrame : public RecordingFrame
{
public:
    void SetStatusText(int axItem, const String& rxText) override { amTexts[axItem] = rxText; }
    std::map<int, String> amTexts;
};

// The bars are built by the first Panel() call and not in SetUp, so a test can install rights or
// write settings first. Resetting pmBars makes the next Panel() build them again under the
// settings of that moment.
class PanelTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        // Loaded before any bar is built, because the tests compare button hints, status texts and
        // window titles with the wording of this resource.
        Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
        // The panel reaches the model as the program's installed one.
        ApplicationModel::Install(boost::shared_ptr<TintWardenModel>(pmModel.get(), [](TintWardenModel*) {}));
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
        pmStatus = boost::make_shared<StatusFrame>();
        FrameServices::Install(pmStatus);
        pmParent = std::make_unique<WorkWindow>(nullptr, 0);
        pmParent->SetOutputSizePixel(Size(1100, 400));
    }
    void TearDown() override
    {
        // The bars were built on pmParent and the model, so they go first, then the window. The
        // installed services are cleared before the base class takes down what they refer to.
        pmBars.reset();
        pmParent.reset();
        AppServices::Install({});
        ApplicationModel::Install({});
        JobHandlerTest::TearDown();
    }
    ControlPannel& Panel()
    {
        // A reference obtained from Panel() is valid until pmBars is reset; after that, buttons
        // and controls have to be fetched again.
        if (!pmBars)
            pmBars = std::make_unique<MainBars>(*pmParent, *pmModel);
        return pmBars->GetControlPanel();
    }
    std::vector<uint16_t> ButtonIds()
    {
        std::vector<uint16_t> alIds;
        // The ids come bar by bar and in button order within a bar, so a comparison with this list
        // also checks the arrangement.
        for (int i = 0; i < 4; ++i)
            for (uint16_t j = 0; j < Panel().GetBar(i).GetButtonCount(); ++j)
                alIds.push_back(Panel().GetBar(i).GetButton(j)->GetId());
        return alIds;
    }
    // False for a button that is missing as well as for one that is disabled. Tests that need to
    // tell the two apart ask SearchButton themselves.
    bool Enabled(uint16_t axId) { return Panel().SearchButton(axId) && Panel().SearchButton(axId)->IsEnabled(); }
    // How many pixels of the button as shown differ from the bitmap as the
    // panel shows it (its key colour on the panel's grey); -1 without the button.
    int PixelsUnlike(uint16_t axButton, uint32_t axBitmap, const char* pxGrab)
    {
        const TOBitmapButton* plButton = Panel().SearchButton(axButton);
        QWidget* plWidget = plButton ? guiqt::FrameOf(plButton) : nullptr;
        if (!plWidget)
            return -1;
        const QImage alGrab = plWidget->grab().toImage();
        const BitmapPixels alExpected =
            BitmapTable::GetPixels(TransparentBitmap(ResId(axBitmap), Panel(), Point(0, 0), Point(0, 0)));
        // The loops below run over 68 x 68 pixels; this reports a bitmap of another size, for
        // which the count would mean little.
        EXPECT_EQ(alExpected.GetSizePixel(), Size(68, 68));
        int alDiffer = 0;
        for (int y = 0; y < 68; ++y)
            for (int x = 0; x < 68; ++x)
            {
                const Color alColor = alExpected.GetPixel(x, y);
                // The picture is centred in height within the button: in a grab 74 pixels high,
                // row y is compared with row y + 3. The colour parts are shifted right by 8
                // because they are 16 bits wide and QColor takes 8.
                alDiffer += QColor(alGrab.pixel(x, y + (alGrab.height() - 68) / 2)) !=
                            QColor(alColor.GetRed() >> 8, alColor.GetGreen() >> 8, alColor.GetBlue() >> 8);
            }
        // The grab is saved only on a difference, so that a failed comparison leaves a picture to
        // look at.
        if (alDiffer)
            alGrab.save(QString("grabs/%1.png").arg(pxGrab));
        return alDiffer;
    }
    // One-based like the counter in the status line, and taken from the first series only.
    int Position() { return pmModel->GetCurrentJob()->GetSeries()[0]->GetCurSamplePos() + 1; }
    // The job "Batch" of two samples open with its second sample current,
    // the panel shown; the sample name field as the user types into it.
    QLineEdit* OpenBatchAtItsSecondSample(boost::shared_ptr<Auftrag>& rxJob)
    {
        rxJob = OpenJobWithSamples("Batch", {2});
        // Index 1 is the second sample, so a rename that hit the first one by mistake would show.
        rxJob->SetCurSamplePosInAllSeries(1);
        Panel().Refresh();
        pmParent->Show();
        // Null if the field's widget is not a line edit, which is why the callers assert the
        // result before typing.
        return qobject_cast<QLineEdit*>(guiqt::FrameOf(&Panel().GetNavigationControl().GetSampleNameField()));
    }

    boost::shared_ptr<StatusFrame> pmStatus;
    std::unique_ptr<WorkWindow> pmParent;
    std::unique_ptr<MainBars> pmBars;
};

TEST_F(PanelTest, AUserWithoutRightsSeesOpenFilterAndQuickCompare)
{
    // Installed before ButtonIds, whose first Panel() call builds the buttons under this user.
    AccessControl::Install(boost::make_shared<NoRights>());
    EXPECT_EQ(ButtonIds(), (std::vector<uint16_t>{2, 7, 11}));
    EXPECT_EQ(GetControlPanel(), &Panel());
}

TEST_F(PanelTest, TheTooltipsShowTheirTextsWithoutTheMenusMnemonicMark)
{
    TOBitmapButton* plQuickCompare = Panel().SearchButton(11);
    ASSERT_TRUE(plQuickCompare);
    EXPECT_EQ(plQuickCompare->GetQuickHelpText(), String("QuickCompare"));
    for (uint16_t alId : ButtonIds())
        if (TOBitmapButton* plButton = Panel().SearchButton(alId))
        {
            // The menu texts mark their mnemonic with '~'; a button's hint must come without it.
            EXPECT_EQ(plButton->GetQuickHelpText().ToStdString().find('~'), std::string::npos) << alId;
        }
}

TEST_F(PanelTest, WithoutAJobTheSampleButtonsAreDisabledAndTheNavigationHidden)
{
    // Id 10 is absent because no partner program is configured here; it appears only in the test
    // that configures one.
    EXPECT_EQ(ButtonIds(), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    for (uint16_t alId : {3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(Enabled(alId)) << alId;
    EXPECT_FALSE(Panel().GetNavigationControl().IsVisible());
}

TEST_F(PanelTest, TheOpenButtonOpensTheJobChosenInTheCardIndex)
{
    const int alJob = StoredJob("A", 1)->GetDbId("Job");
    ASSERT_TRUE(Enabled(2));
    pmEditors->amAccept = true;
    // The scripted card index has its choice ready before the click, since it is asked while the
    // click is being handled.
    pmEditors->amChosenJobs = {Reloaded(alJob)};
    Panel().SearchButton(2)->Click();
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alJob);
}

TEST_F(PanelTest, ADisconnectSetsAudit3AndTheInstrumentButtonShowsBitmap1010)
{
    ControlPanelModel& rlModel = *pmModel->GetControlPanelModel();
    // A status is set while connected, so that the change to status 3 below can come only from the
    // disconnect.
    rlModel.SetInstrumentConnected(true);
    rlModel.SetAuditrixStatus(AuditrixStatus1);
    // Builds the bars while the instrument is still connected, so the disconnect has to reach a
    // button that already exists.
    Panel();
    rlModel.SetInstrumentConnected(false);
    EXPECT_EQ(rlModel.GetAuditrixStatus(), AuditrixStatus3);
    EXPECT_EQ(PixelsUnlike(9, 1010, "instrument-button"), 0);
}

TEST_F(PanelTest, Message44WithAnEmptyBlockReadsNothingAndAnnounces)
{
    ControlPanelModel& rlModel = *pmModel->GetControlPanelModel();
    CountingView alView(rlModel);
    MyMemoryBlock alEmpty;
    EXPECT_EQ(rlModel.HandleMessage44(alEmpty), 0);
    EXPECT_EQ(alEmpty.Remaining(), 0u);
    // At least one notice is asked for, not exactly one: what matters is that the views hear of
    // the message even though it carried no data.
    EXPECT_GE(alView.amCount, 1);
}

TEST_F(PanelTest, StatusTextsOfAnOpenJob)
{
    OpenJobWithSamples("Batch", {20});
    // Positions are zero-based, the text counts from one: index 2 reads "Sample 3 of 20".
    pmModel->GetCurrentJob()->SetCurSamplePosInAllSeries(2);
    Panel().Refresh();
    EXPECT_EQ(pmStatus->amTexts[3].ToStdString(), "Sample 3 of 20");
    EXPECT_EQ(pmStatus->amTexts[5].ToStdString(), "All samples");
    EXPECT_TRUE(Panel().GetNavigationControl().IsVisible());
    EXPECT_TRUE(Enabled(6));

    // A filter that takes none of the samples: position 0 of the 20, nothing to delete.
    FilterData& rlFilter = pmModel->GetCurrentJob()->GetEinstellung().GetFilterData();
    rlFilter.FilterMode = F_Date;
    // No sample of the job has this date. The counter then falls to 0 while the total remains the
    // 20 of the whole series, and Delete has nothing to act on.
    rlFilter.FilterDate = PtDate(2001, 1, 1);
    Panel().Refresh();
    EXPECT_EQ(pmStatus->amTexts[3].ToStdString(), "Sample 0 of 20");
    EXPECT_FALSE(Enabled(6));
}

TEST_F(PanelTest, DeleteSampleSettingKeepsButton6Disabled)
{
    OpenJobWithSamples("Batch", {3});
    // Written before the first Panel() call, so the button is both built and refreshed with the
    // setting in place.
    UserConfig::Instance()->WriteKey(String("DisabledFunctions"), String("DeleteSample"), String("1"));
    Panel().Refresh();
    EXPECT_FALSE(Enabled(6));
}

TEST_F(PanelTest, TheDeleteSampleKeyIsReadAsAnIntegerAndOnlyZeroIsWrittenBack)
{
    // Each row gives the stored text, whether Delete is offered, and the text found afterwards.
    // "no" and "000" both count as zero, so Delete is enabled and a plain "0" is written back.
    // "2", "-1" and the numbers beyond the integer range count as non-zero: Delete is disabled and
    // their text stays untouched.
    const struct
    {
        const char* amValue; // nullptr: missing
        bool amEnabled;
        const char* amAfter;
    } alCases[] = {
        {nullptr, true, "0"},
        {"0", true, "0"},
        {"-1", false, "-1"},
        {"99999999999999999999", false, "99999999999999999999"},
        {"-99999999999999999999", false, "-99999999999999999999"},
        {"2", false, "2"},
        {"000", true, "0"},
        {"no", true, "0"},
    };
    OpenJobWithSamples("Batch", {3});
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amValue ? rlCase.amValue : "missing");
        // The whole group is emptied, because writing an empty text would not be the same as the
        // missing key of the first row.
        UserConfig::Instance()->EmptyGroup(String("DisabledFunctions"));
        if (rlCase.amValue)
            UserConfig::Instance()->WriteKey(String("DisabledFunctions"), String("DeleteSample"), String(rlCase.amValue));
        // The bars are built anew for each row, so the key is read again and no state carries over
        // from the row before.
        pmBars.reset();
        // The numbers of twenty digits and the text without digits must be dealt with when the
        // panel is built, not escape as an exception.
        EXPECT_NO_THROW(Panel());
        EXPECT_EQ(Enabled(6), rlCase.amEnabled);
        EXPECT_EQ(UserConfig::Instance()->ReadKey(String("DisabledFunctions"), String("DeleteSample"), String("missing")),
                  String(rlCase.amAfter));
    }
}

TEST_F(PanelTest, TheQuickCompareButtonShowsItsPressedImageWhileItsWizardRuns)
{
    const auto lPixels = [this](const Bitmap& rxBitmap) { return BitmapTable::GetPixels(rxBitmap).Rgb(); };
    TOBitmapButton* plButton = Panel().SearchButton(11);
    ASSERT_TRUE(plButton);
    const auto alNormal = lPixels(BarImage(1030, Panel()));
    const auto alPressed = lPixels(BarImage(1330, Panel()));
    // If the two images were equal, the comparisons below would prove nothing.
    ASSERT_NE(alNormal, alPressed);
    ASSERT_EQ(lPixels(plButton->GetShownBitmap()), alNormal);
    bool alSeen = false;
    // The callback is set up before the click, as the wizard runs inside it. The image has to be
    // read there, while the wizard is open; afterwards the button is back to normal.
    InWizard([&](Wizard& rxWizard) {
        alSeen = lPixels(plButton->GetShownBitmap()) == alPressed;
        rxWizard.GetCancelButton().Click();
    });
    QWidget* plWidget = guiqt::FrameOf(plButton);
    ASSERT_TRUE(plWidget);
    // (34, 34) is the middle of the 68 x 68 picture, so the click surely lands on it.
    QTest::mouseClick(plWidget, Qt::LeftButton, Qt::NoModifier, QPoint(34, 34));
    EXPECT_TRUE(alSeen) << "image 1330 while the wizard is open";
    EXPECT_FALSE(pmModel->IsQuickCompareJob());
    EXPECT_EQ(lPixels(plButton->GetShownBitmap()), alNormal) << "cancelled: the normal image again";
}

TEST_F(PanelTest, FilterTextsByMode)
{
    const TextSegment alTexts(String("ControlPannel"));
    FilterData alFilter;
    alFilter.FilterMode = F_FromDateTimeToDateTime;
    alFilter.FromDate = PtDate(2026, 3, 5);
    // Both ends on the same day: the date is written once, and only the time follows "to". With
    // the next day as the end, the second text repeats the date.
    alFilter.ToDate = PtDate(2026, 3, 5);
    alFilter.FromTime = PtTime(7, 5, 0);
    alFilter.ToTime = PtTime(9, 30, 0);
    EXPECT_EQ(MakeFilterText(alTexts, alFilter).ToStdString(), "05.03.26 07:05 to 09:30");
    alFilter.ToDate = PtDate(2026, 3, 6);
    EXPECT_EQ(MakeFilterText(alTexts, alFilter).ToStdString(), "05.03.26 07:05 to 06.03.26 09:30");
    alFilter.FilterMode = F_FromNrToNr;
    alFilter.FromNr = 2;
    alFilter.ToNr = 9;
    EXPECT_EQ(MakeFilterText(alTexts, alFilter).ToStdString(), "Samples 2 to 9");
    // A mode without a text of its own gives an empty string rather than the text of another mode.
    alFilter.FilterMode = FilterMode(9);
    EXPECT_TRUE(MakeFilterText(alTexts, alFilter).IsEmpty());
    EXPECT_EQ(MakeCounterText(alTexts, 0, 5, false).ToStdString(), "Sample 0 of 5");
    // The last argument turns the two numbers round: 2 and 5 give "Sample 5 of 2".
    EXPECT_EQ(MakeCounterText(alTexts, 2, 5, true).ToStdString(), "Sample 5 of 2");
}

TEST_F(PanelTest, CtrlKeysMoveAndTheNumberEntryBeepsOutsideTheWindow)
{
    OpenJobWithSamples("Batch", {100});
    // Index 49 is position 50 of 100.
    pmModel->GetCurrentJob()->SetCurSamplePosInAllSeries(49);
    NavigationControl& rlNavigation = Panel().GetNavigationControl();
    Accelerator& rlKeys = rlNavigation.GetAccelerator();
    rlKeys.Select();  // no current item: nothing
    EXPECT_EQ(Position(), 50);
    EXPECT_TRUE(rlNavigation.Navigate(NavigationCommand::Next));
    EXPECT_EQ(Position(), 51);
    // A page is a fifth of the 100 samples, so 51 goes back by 20 to 31.
    EXPECT_TRUE(rlNavigation.Navigate(NavigationCommand::PageBack));
    EXPECT_EQ(Position(), 31);
    EXPECT_EQ(pmStatus->amTexts[3].ToStdString(), "Sample 31 of 100");

    // The beeps are counted from here, since earlier steps may have beeped already.
    const int alBeeps = amBeeps;
    rlNavigation.GetSampleNumberField().SetText(String("0"));
    // SetText alone only fills the field; the call to Modify stands for the change a user makes by
    // typing.
    rlNavigation.GetSampleNumberField().Modify();
    EXPECT_EQ(amBeeps, alBeeps + 1);
    // The 0 is below the first sample: it beeps and moves to position 1. The "x1" entered next is
    // no number; it beeps as well and leaves the position where it is.
    EXPECT_EQ(Position(), 1);
    rlNavigation.GetSampleNumberField().SetText(String("x1"));
    rlNavigation.GetSampleNumberField().Modify();
    EXPECT_EQ(amBeeps, alBeeps + 2);
    EXPECT_EQ(Position(), 1);
}

TEST_F(PanelTest, TheMainWindowsBarsLookRight)
{
    OpenJobWithSamples("Batch", {12, 3});
    Einstellung& rlSettings = pmModel->GetCurrentJob()->GetEinstellung();
    rlSettings.ClearOpenDisplays();
    // Five displays are opened, so that the tab control has tabs to draw and to count.
    for (short alDisplay : {0, 1, 3, 4, 5})
        rlSettings.AddOpenDisplay(alDisplay);
    pmModel->GetCurrentJob()->SetCurrentDisplay(3);
    Panel().Refresh();
    pmBars->GetTabControl().Refresh();
    pmParent->Show();
    EXPECT_TRUE(GrabPicture(*pmParent, "main-window-bars").size() > 0);
    EXPECT_GT(pmBars->GetTabControl().GetTabCount(), 0u);
}
} // namespace

namespace
{
// A job that another workstation holds is shown, but its samples stay as
// they are: Delete and a rename are offered, and each is told that the job
// is in use elsewhere.
TEST_F(PanelTest, DeleteAndRenameActOnlyOnAJobLockedHere)
{
    const int alJob = StoredJob("Held", 1)->GetDbId("Job");
    HoldInOtherWorkstation(alJob);
    pmModel->SetCurrentJob(Reloaded(alJob));
    const boost::shared_ptr<Auftrag> plJob = pmModel->GetCurrentJob();
    ASSERT_TRUE(plJob);
    // Added to the loaded job in memory, so that there is a sample to delete and rename without
    // storing anything in a job held elsewhere.
    boost::shared_ptr<Sample> plSample = boost::make_shared<Sample>(LabMeasurement(50, 0, 0, "first"));
    plJob->GetSeries()[0]->AddSample(plSample);
    plJob->SetCurSamplePosInAllSeries(0);
    Panel().Refresh();
    ASSERT_TRUE(Enabled(6));
    const std::string alInUse = "Held is in use at another workstation. Try again?";
    // Cancel declines the offer to try again; the deletion then ends with the sample still in the
    // series.
    pmBoxes->Expect(RET_CANCEL);
    Panel().SearchButton(6)->Click();
    // The whole list of texts is compared, so a second box, such as a question before deleting,
    // would fail here as well.
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector{alInUse});
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);
    NavigationControl& rlNavigation = Panel().GetNavigationControl();
    // The field stays open for typing; the lock is found missing only when a change is made.
    EXPECT_FALSE(rlNavigation.GetSampleNameField().IsReadOnly());
    pmBoxes->Expect(RET_CANCEL);
    rlNavigation.GetSampleNameField().SetText(String("renamed"));
    rlNavigation.GetSampleNameField().Modify();
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector{alInUse, alInUse}));
    EXPECT_EQ(plSample->GetBezeichnung().ToStdString(), "first");
    // The typed text is taken back too, so that the field does not show a name the sample does not
    // have.
    EXPECT_EQ(rlNavigation.GetSampleNameField().GetText().ToStdString(), "first");
}
} // namespace

namespace
{
TEST_F(PanelTest, TheInfoButtonsOpenTheSeriesDialogAndTheInformationWindow)
{
    NavigationControl& rlNavigation = Panel().GetNavigationControl();
    // Without a job there is neither a series nor a sample to tell about, so both buttons have to
    // be off.
    Panel().UpdateSampleInfo();
    EXPECT_FALSE(rlNavigation.GetSeriesInfoButton().IsEnabled());
    EXPECT_FALSE(rlNavigation.GetValueInfoButton().IsEnabled());
    OpenJobWithSamples("Batch", {3});
    Panel().UpdateSampleInfo();
    EXPECT_TRUE(rlNavigation.GetSeriesInfoButton().IsEnabled());
    EXPECT_TRUE(rlNavigation.GetValueInfoButton().IsEnabled());

    // The window lives on this test's stack while it is registered globally. The registration has
    // to be cleared before the test ends, or it would point to a destroyed window.
    MessWertInfoModeless alWindow(pmParent.get(), {}, String(), String());
    SetMeasurementInfoWindow(&alWindow);
    DisplayServices::Install(boost::make_shared<PanelDisplayServices>());
    rlNavigation.GetValueInfoButton().Click();
    EXPECT_TRUE(alWindow.IsVisible());
    EXPECT_EQ(alWindow.GetText().ToStdString(), "Measured values");
    EXPECT_EQ(alWindow.GetControl(1).GetText().ToStdString(), "Current sample");
    const auto plSerie = pmModel->GetCurrentJob()->GetCurrentSerie();
    boost::shared_ptr<Sample> plSample;
    ASSERT_EQ(plSerie->GetCurSample(plSample), 0);
    // The objects themselves are compared, not their contents: the window must hold the very
    // sample that is current.
    EXPECT_EQ(alWindow.GetBoundObject(), plSample);

    // A move refreshes the window through the window list's display services.
    ASSERT_TRUE(rlNavigation.Navigate(plSerie->GetCurSamplePos() == 0 ? NavigationCommand::Next
                                                                     : NavigationCommand::First));
    // Fetched again, because the move made another sample current and plSample still held the
    // earlier one.
    ASSERT_EQ(plSerie->GetCurSample(plSample), 0);
    EXPECT_EQ(alWindow.GetBoundObject(), plSample);
    EXPECT_EQ(alWindow.GetControl(2).GetText(), plSample->GetBezeichnung());

    std::string alTitle;
    // The series dialog blocks inside the click, so its closing is arranged beforehand. The title
    // is copied while the dialog exists and compared afterwards.
    QTimer::singleShot(0, [&] {
        if (auto* plDialog = dynamic_cast<SerieInfo*>(RegisterTopWindow::GetActiveTopWindow()))
        {
            alTitle = plDialog->GetText().ToStdString();
            plDialog->EndDialog(0);
        }
    });
    rlNavigation.GetSeriesInfoButton().Click();
    EXPECT_EQ(alTitle, "Series information");
    DisplayServices::Install({});
    SetMeasurementInfoWindow(nullptr);
}
} // namespace

namespace
{
// Pixels of the colour in the picture's box.
int CountColour(const QImage& rxPicture, const QRect& rxBox, QRgb axColour)
{
    int alCount = 0;
    for (int y = rxBox.top(); y <= rxBox.bottom(); ++y)
        for (int x = rxBox.left(); x <= rxBox.right(); ++x)
            alCount += (rxPicture.pixel(x, y) & 0xFFFFFF) == (axColour & 0xFFFFFF);
    return alCount;
}

// Pressed with the mouse, each info button shows its own pressed image; let go
// off the button it runs nothing and shows its normal image again.
TEST_F(PanelTest, TheInfoButtonsShowTheirPressedImageWhilePressed)
{
    const auto lPixels = [](uint32_t axId) { return BitmapTable::GetPixels(Bitmap(ResId(axId))).Rgb(); };
    const auto lShown = [](const TOBitmapButton& rxButton) { return BitmapTable::GetPixels(rxButton.GetShownBitmap()).Rgb(); };
    // The pressed image has to differ from the normal one, or the test could not see a change.
    ASSERT_NE(lPixels(3001), lPixels(2801));
    ASSERT_NE(lPixels(3001), lPixels(2901));
    NavigationControl& rlNavigation = Panel().GetNavigationControl();
    Panel().UpdateSampleInfo();
    // The enabled buttons show 2801 below, so this also proves that the image follows the state
    // once a job is open.
    EXPECT_EQ(lShown(rlNavigation.GetSeriesInfoButton()), lPixels(3101)) << "disabled without a job";
    OpenJobWithSamples("Batch", {3});
    Panel().UpdateSampleInfo();
    MessWertInfoModeless alWindow(pmParent.get(), {}, String(), String());
    SetMeasurementInfoWindow(&alWindow);
    DisplayServices::Install(boost::make_shared<PanelDisplayServices>());
    // The pressed image's dark face, found in no other image of the buttons.
    const QRgb alPressedFace = qRgb(0x40, 0x40, 0x40);
    for (TOBitmapButton* plButton : {&rlNavigation.GetSeriesInfoButton(), &rlNavigation.GetValueInfoButton()})
    {
        SCOPED_TRACE(plButton == &rlNavigation.GetSeriesInfoButton() ? "series info" : "value info");
        ASSERT_TRUE(plButton->IsEnabled());
        QWidget* plWidget = guiqt::FrameOf(plButton);
        ASSERT_TRUE(plWidget);
        const QImage alNormal = GrabImage(*pmParent, "info-normal");
        // The button's place within the parent's picture, as the whole window is grabbed and only
        // this part of it may be counted.
        const QRect alBox = BoxIn(*pmParent, *plButton);
        ASSERT_FALSE(alBox.isEmpty());
        EXPECT_EQ(lShown(*plButton), lPixels(2801));
        // None of the dark face before the press, so whatever is counted after it comes from the
        // pressed image.
        EXPECT_EQ(CountColour(alNormal, alBox, alPressedFace), 0);

        QTest::mousePress(plWidget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(lShown(*plButton), lPixels(3001));
        // The button's own bitmap was compared just above; this checks that the screen really
        // shows it.
        EXPECT_GT(CountColour(GrabImage(*pmParent, "info-pressed"), alBox, alPressedFace), 100);

        // A series dialog opened by mistake is closed and noted, not waited for.
        bool alDialog = false;
        // Local to the loop's pass: leaving the pass destroys the timer, so its callback cannot
        // run later with a reference to an alDialog that is gone.
        QTimer alGuard;
        alGuard.setSingleShot(true);
        QObject::connect(&alGuard, &QTimer::timeout, [&] {
            if (auto* plDialog = dynamic_cast<SerieInfo*>(RegisterTopWindow::GetActiveTopWindow()))
            {
                alDialog = true;
                plDialog->EndDialog(0);
            }
        });
        alGuard.start(0);
        // Released at (40, 40), outside the button, where the press at (10, 10) was inside: the
        // click is abandoned.
        QTest::mouseRelease(plWidget, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        // Lets the guard and anything the release may have queued run now, before the checks that
        // nothing has opened.
        QCoreApplication::processEvents();
        EXPECT_EQ(lShown(*plButton), lPixels(2801));
        EXPECT_FALSE(alDialog) << "let go off the button: no dialog";
        EXPECT_FALSE(alWindow.IsVisible()) << "let go off the button: no window";
    }
    DisplayServices::Install({});
    SetMeasurementInfoWindow(nullptr);
}
} // namespace

TEST_F(PanelTest, TheFormulationButtonIsThereWithAPartnerAndConnectsToIt)
{
    // No partner is configured yet, so the button is missing altogether and not merely disabled.
    EXPECT_FALSE(Panel().SearchButton(10));
    AppConfig::Instance()->WriteKey(String("Communication"), String("RecipeForge"), String("no-such-program"));
    // The bars go before the application object they were built under. The next Panel() then
    // builds them with the partner key in place.
    pmBars.reset();
    pmApp.reset();
    {
        class PartnerApp : public TORVELApp
        {
        public:
            void Main(int, char*[]) override {}
        } alApp;
        // This first call builds the new bars, now with button 10, while alApp is the running
        // application.
        ASSERT_TRUE(Enabled(10));
        // The configured program cannot be started, so the click ends in one box instead of a
        // connection.
        pmBoxes->Expect(RET_OK);
        Panel().SearchButton(10)->Click();
        ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
        EXPECT_EQ(pmBoxes->ShownTexts()[0], "Application not found");
        // Still inside the block, so that the bars are destroyed before alApp.
        pmBars.reset();
    }
    // The fixture gets an application again for its tear-down, and the key is emptied below so
    // that later tests build no button 10.
    pmApp = std::make_unique<TestApplication>();
    AppConfig::Instance()->WriteKey(String("Communication"), String("RecipeForge"), String());
}

namespace
{
// Records the job edits the panel opens.
class JobEditRecorder : public ScriptedEditors
{
public:
    bool EditJob(Window*, const String& rxTitle, int axHelpId, bool axReadOnly, Auftrag& rxJob) override
    {
        amEdits.push_back({rxJob.GetBezeichnung().ToStdString(), axHelpId, axReadOnly});
        amTitle = rxTitle;
        // Answers as if the user had cancelled, so the panel has no edit to store and the recorded
        // arguments are all that matters.
        return false;
    }
    struct Edit
    {
        std::string amJob;
        int amHelpId;
        bool amReadOnly;
    };
    std::vector<Edit> amEdits;
    String amTitle;
};

// Button 3 edits the open job, read-only when another workstation holds it.
TEST_F(PanelTest, TheEditButtonOpensTheJobEditorOnTheOpenJob)
{
    auto plEditors = boost::make_shared<JobEditRecorder>();
    // Takes the place of the fixture's editors; the panel asks for them when a button is clicked.
    Editors::Install(plEditors);
    EXPECT_TRUE(Enabled(1));
    EXPECT_FALSE(Enabled(3)) << "no job";

    const int alFree = StoredJob("Free", 1)->GetDbId("Job");
    pmModel->SetCurrentJob(Reloaded(alFree));
    Panel().Refresh();
    ASSERT_TRUE(Enabled(3));
    Panel().SearchButton(3)->Click();

    const int alHeld = StoredJob("Held", 1)->GetDbId("Job");
    HoldInOtherWorkstation(alHeld);
    pmModel->SetCurrentJob(Reloaded(alHeld));
    Panel().Refresh();
    ASSERT_TRUE(Enabled(3));
    // The job held elsewhere first raises the box about its lock. With that cancelled the editor
    // still opens, but read-only, as the second entry shows.
    pmBoxes->Expect(RET_CANCEL);
    Panel().SearchButton(3)->Click();

    ASSERT_EQ(plEditors->amEdits.size(), 2u);
    EXPECT_EQ(plEditors->amEdits[0].amJob, "Free");
    EXPECT_FALSE(plEditors->amEdits[0].amReadOnly);
    EXPECT_EQ(plEditors->amEdits[0].amHelpId, 37);
    EXPECT_EQ(plEditors->amEdits[1].amJob, "Held");
    EXPECT_TRUE(plEditors->amEdits[1].amReadOnly);
    // The title is read from the same text resource, so a change of wording there does not break
    // this check.
    EXPECT_EQ(plEditors->amTitle, TextSegment(String("MyApp"))[5]);
}
} // namespace

namespace
{
// Right-clicks the window's output and answers the ids of the context menu
// as it is shown, then closes it.
std::vector<uint16_t> RightClickMenuIds(Window& rxWindow)
{
    std::vector<uint16_t> alIds;
    bool alShown = false;
    // The menu keeps control while it is open, so the timer is set before the event is sent. The
    // callback reads the ids as they are shown and closes the popup, without which sendEvent would
    // not return.
    QTimer::singleShot(0, [&] {
        if (QWidget* plPopup = QApplication::activePopupWidget())
        {
            alShown = true;
            if (PopupMenu* plMenu = rxWindow.GetContextMenu())
                for (uint16_t alPos = 0; alPos < plMenu->GetItemCount(); ++alPos)
                    alIds.push_back(plMenu->GetItemId(alPos));
            plPopup->close();
        }
    });
    QWidget* plOutput = guiqt::OutputOf(&rxWindow);
    // The event carries the point both in the widget's own coordinates and on the screen, as a
    // real right click does.
    QContextMenuEvent alEvent(QContextMenuEvent::Mouse, QPoint(5, 5), plOutput->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(plOutput, &alEvent);
    // Tells "no menu" apart from "a menu without items", as both would return an empty list.
    EXPECT_TRUE(alShown) << "no menu came up";
    return alIds;
}
} // namespace

// The presets button's context menu is filled anew each time it opens; a
// user without the display right has neither the button nor the menu.
TEST_F(PanelTest, ARightClickOnThePresetsButtonOpensThePresetsAsTheyAreNow)
{
    NavigationControl& rlNavigation = Panel().GetNavigationControl();
    TOBitmapButton* plPresets = rlNavigation.GetModeBar().SearchButton(NavigationControl::PresetsButton);
    ASSERT_TRUE(plPresets);
    ASSERT_TRUE(rlNavigation.GetPresetsMenu());
    pmParent->Show();
    QCoreApplication::processEvents();
    PresetCollection& rlPresets = pmModel->GetPresets();
    // The collection is changed behind the panel's back and nothing is refreshed, so the ids below
    // can only come from filling the menu at the click.
    rlPresets.GetPresets().clear();
    // With no presets there is neither a preset entry nor a separator before Manage.
    EXPECT_EQ(RightClickMenuIds(*plPresets), (std::vector<uint16_t>{MenuPresets::NoPreset, MenuPresets::Manage}));
    auto plPreset = boost::make_shared<Preset>();
    plPreset->SetName(String("Two windows"));
    rlPresets.GetPresets().push_back(plPreset);
    // The 0 is the id of the separator that sets the presets apart from Manage.
    EXPECT_EQ(RightClickMenuIds(*plPresets),
              (std::vector<uint16_t>{MenuPresets::NoPreset, MenuPresets::FirstPreset, 0, MenuPresets::Manage}))
        << "the preset added since";
    EXPECT_EQ(rlNavigation.GetPresetsMenu()->GetItemText(MenuPresets::FirstPreset), String("Two windows"));

    // The buttons are chosen when they are built, so the bars are dropped before the rights change
    // and plPresets must not be used from here on.
    pmBars.reset();
    AccessControl::Install(boost::make_shared<NoRights>());
    NavigationControl& rlWithout = Panel().GetNavigationControl();
    EXPECT_FALSE(rlWithout.GetModeBar().SearchButton(NavigationControl::PresetsButton));
    EXPECT_FALSE(rlWithout.GetPresetsMenu());

    // A user change rebuilds the buttons: the right given back brings the menu with the button.
    AccessControl::Install(boost::shared_ptr<AccessControl>());
    rlWithout.RebuildButtons();
    // Searched for again, because RebuildButtons has just made the buttons anew.
    TOBitmapButton* plRebuilt = rlWithout.GetModeBar().SearchButton(NavigationControl::PresetsButton);
    ASSERT_TRUE(plRebuilt);
    ASSERT_TRUE(rlWithout.GetPresetsMenu());
    // The preset is there again although the bars were rebuilt: it belongs to the model's
    // collection, not to the menu.
    EXPECT_EQ(RightClickMenuIds(*plRebuilt),
              (std::vector<uint16_t>{MenuPresets::NoPreset, MenuPresets::FirstPreset, 0, MenuPresets::Manage}));
    AccessControl::Install(boost::make_shared<NoRights>());
    rlWithout.RebuildButtons();
    EXPECT_FALSE(rlWithout.GetPresetsMenu());
}

// The panel's least size: 740 x 127 on a screen below 900 x 750 or with
// "SmallScreen" on, else 1012 x 127; the setting is read on large screens only.
TEST_F(PanelTest, TheLayoutIsNarrowOnASmallScreenOrWhenAskedForAndWideOtherwise)
{
    // 899 and 749 each miss the limit by one pixel and give the narrow layout, while 900 x 750
    // exactly is already large. On a large screen "1" asks for the narrow layout; "yes" does not.
    const struct
    {
        Size amScreen;
        const char* pmSmallScreen;
        long amWidth;
    } alCases[] = {{Size(1024, 700), "0", 740},  {Size(899, 1024), "0", 740}, {Size(1280, 749), "0", 740},
                   {Size(1280, 1024), "1", 740}, {Size(1280, 1024), "0", 1012}, {Size(900, 750), "0", 1012},
                   {Size(900, 750), "yes", 1012}, {Size(1024, 700), "1", 740}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(std::to_string(rlCase.amScreen.Width()) + "x" + std::to_string(rlCase.amScreen.Height()) +
                     " SmallScreen " + rlCase.pmSmallScreen);
        System::SetScreenSizeForTest(rlCase.amScreen);
        UserConfig::Instance()->WriteKey(String("Settings"), String("SmallScreen"), String(rlCase.pmSmallScreen));
        // Smaller than either layout in both directions, so Resize has to raise it to the full
        // minimum of the case.
        Panel().SetSizePixel(Size(600, 40));
        Panel().Resize();
        EXPECT_EQ(Panel().GetSizePixel(), Size(rlCase.amWidth, 127));
        // Wider than 1012 and higher than 127, so both layouts have to leave it alone.
        Panel().SetSizePixel(Size(1300, 150));
        Panel().Resize();
        EXPECT_EQ(Panel().GetSizePixel(), Size(1300, 150)) << "a larger panel keeps its size";
    }
    // The screen size and the setting outlive this test, so both are put back for the tests that
    // follow.
    System::SetScreenSizeForTest(Size());
    UserConfig::Instance()->WriteKey(String("Settings"), String("SmallScreen"), String("0"));
}

// The QuickCompare button: clicked, it runs the QuickCompare setup; while
// the mode holds it shows its pressed image 1330, after it 1030 again.
TEST_F(PanelTest, TheQuickCompareButtonEntersTheModeAndShowsItsPressedImage)
{
    pmParent->Show();
    EXPECT_EQ(PixelsUnlike(11, 1030, "quickcompare-button"), 0);
    // Prepares the standard that the QuickCompare setup started by the click works with.
    MeasureQuickCompareStandard();
    Panel().SearchButton(11)->Click();
    ASSERT_TRUE(pmModel->IsQuickCompareJob());
    Panel().Refresh();
    EXPECT_EQ(PixelsUnlike(11, 1330, "quickcompare-button-on"), 0);
    // The same button ends the mode, and the QuickCompare job goes with it.
    Panel().SearchButton(11)->Click();
    EXPECT_FALSE(pmModel->HasJob());
    Panel().Refresh();
    EXPECT_EQ(PixelsUnlike(11, 1030, "quickcompare-button-off"), 0);
}

namespace
{
// Runs a call the first time the panel writes the sample counter, as a
// nested event loop would let another key in.
class NestingFrame : public StatusFrame
{
public:
    void SetStatusText(int axItem, const String& rxText) override
    {
        StatusFrame::SetStatusText(axItem, rxText);
        // std::exchange empties the member before the call runs, so the counter that the nested
        // call may write does not start it again. The empty member also tells the test that the
        // call took place.
        if (axItem == 3 && amNested)
            std::exchange(amNested, {})();
    }
    std::function<void()> amNested;
};
} // namespace

// The six Ctrl keys move through the series as the user presses them; a key
// that comes while the previous one still runs is ignored.
TEST_F(PanelTest, TheCtrlKeysMoveAndAKeyDuringTheLastOneIsIgnored)
{
    OpenJobWithSamples("Batch", {100});
    // Index 49, position 50: the table below starts from here.
    pmModel->GetCurrentJob()->SetCurSamplePosInAllSeries(49);
    Panel().Refresh();
    pmParent->Show();
    QWidget* plWindow = guiqt::FrameOf(pmParent.get());
    ASSERT_TRUE(plWindow);
    QApplication::setActiveWindow(plWindow);
    // Keys are delivered to the active window, so the test waits until the platform has really
    // activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(plWindow));
    // Each row starts where the row before ended: 50 to 51, back to 50, a page of 20 down to 30
    // and up to 50, then to the end at 100. Right at 100 and Left at 1 do not move and do not wrap
    // round.
    const struct
    {
        Qt::Key amKey;
        int amPosition;
    } alCases[] = {{Qt::Key_Right, 51}, {Qt::Key_Left, 50},   {Qt::Key_PageUp, 30}, {Qt::Key_PageDown, 50},
                   {Qt::Key_End, 100},  {Qt::Key_Right, 100}, {Qt::Key_Home, 1},    {Qt::Key_Left, 1}};
    for (const auto& rlCase : alCases)
    {
        QTest::keyClick(plWindow, rlCase.amKey, Qt::ControlModifier);
        EXPECT_EQ(Position(), rlCase.amPosition) << QKeySequence(rlCase.amKey).toString().toStdString();
    }

    auto plNesting = boost::make_shared<NestingFrame>();
    FrameServices::Install(plNesting);
    // The second Ctrl+Right is sent from inside the first one, at the moment the first writes the
    // counter. The position is 1 here, so 2 afterwards means that only one of them counted.
    plNesting->amNested = [plWindow] { QTest::keyClick(plWindow, Qt::Key_Right, Qt::ControlModifier); };
    QTest::keyClick(plWindow, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_FALSE(plNesting->amNested) << "the second key came while the first ran";
    EXPECT_EQ(Position(), 2) << "the second Ctrl+Right was ignored";
    QTest::keyClick(plWindow, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Position(), 3) << "and the next one counts again";
    // The panel writes to the fixture's frame again.
    FrameServices::Install(pmStatus);

    // With the job closed, End has no series to move in; the key must neither crash nor bring up a
    // job.
    pmModel->CloseJob();
    QTest::keyClick(plWindow, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(pmModel->HasJob()) << "no job: the keys do nothing";
}

// The move buttons of the bar and the two mode buttons, clicked.
TEST_F(PanelTest, TheMoveAndModeButtonsOfTheBarMoveAndSwitch)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Batch", {100, 1});
    plJob->SetCurSamplePosInAllSeries(49);
    Panel().Refresh();
    NavigationControl& rlNavigation = Panel().GetNavigationControl();
    // The rows build on each other from position 50: 51, 50, a page back to 30, forward to 50,
    // then 100 and 1.
    const struct
    {
        uint16_t amButton;
        int amPosition;
    } alCases[] = {{NavigationControl::NextButton, 51},        {NavigationControl::PreviousButton, 50},
                   {NavigationControl::PageBackButton, 30},    {NavigationControl::PageForwardButton, 50},
                   {NavigationControl::LastButton, 100},       {NavigationControl::FirstButton, 1}};
    for (const auto& rlCase : alCases)
    {
        // The table does not say which bar holds a button, so the back bar is searched first and
        // then the forward bar.
        TOBitmapButton* plButton = rlNavigation.GetBackBar().SearchButton(rlCase.amButton);
        if (!plButton)
            plButton = rlNavigation.GetForwardBar().SearchButton(rlCase.amButton);
        ASSERT_TRUE(plButton) << rlCase.amButton;
        plButton->Click();
        EXPECT_EQ(Position(), rlCase.amPosition) << rlCase.amButton;
    }

    // The id of a mode button is also the number of its mode. The job starts in mode 0, so 1 comes
    // first; the sequence then switches back and forth once more.
    for (int alMode : {1, 0, 1})
    {
        SCOPED_TRACE(alMode);
        TOBitmapButton* plMode = rlNavigation.GetModeBar().SearchButton(uint16_t(alMode));
        ASSERT_TRUE(plMode);
        ASSERT_TRUE(plMode->IsEnabled()) << "the other mode is offered";
        plMode->Click();
        EXPECT_EQ(int(plJob->GetEditingMode()), alMode);
        EXPECT_FALSE(plMode->IsEnabled()) << "the mode now held is not offered";
    }
}

namespace
{
// The bar image on the window with the overlay's pixels, all but those of its
// key colour at (0, 0), drawn from x on the left and bottom pixels above the
// lower edge; no overlay for 0.
std::vector<uint32_t> WithOverlay(const Window& rxWindow, uint32_t axImage, uint32_t axOverlay, long axX,
                                  long axBottom)
{
    BitmapPixels alImage = BitmapTable::GetPixels(BarImage(axImage, rxWindow));
    // An overlay of 0 leaves the bar image as it is, which is the picture expected for a status
    // without an overlay.
    if (axOverlay)
    {
        const BitmapPixels alOverlay = BitmapTable::GetPixels(Bitmap(ResId(axOverlay)));
        const Size alSize = alOverlay.GetSizePixel();
        // The lower margin is turned into a top row: an overlay 10 high on an image 68 high with 6
        // pixels below it starts at row 52.
        const long alTop = alImage.GetSizePixel().Height() - alSize.Height() - axBottom;
        for (long y = 0; y < alSize.Height(); ++y)
            for (long x = 0; x < alSize.Width(); ++x)
                if (!(alOverlay.GetPixel(x, y) == alOverlay.GetPixel(0, 0)))
                    alImage.SetPixel(axX + x, alTop + y, alOverlay.GetPixel(x, y));
    }
    return alImage.Rgb();
}

std::vector<uint32_t> PixelsOf(const Bitmap& rxBitmap) { return BitmapTable::GetPixels(rxBitmap).Rgb(); }
} // namespace

// Clicked, the instrument button asks the measurement server forward and
// reads the instrument again. Connected, its four images are 1040 to 1340
// with the audit overlay drawn in: 1350 for status 1, 1351 for status 2, 6
// pixels from the left and lower edges (7 and 5 in the pressed image); any
// other status draws none.
TEST_F(PanelTest, TheInstrumentButtonShowsTheInstrumentsAuditStatus)
{
    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String("Orvana"));
    // Runs on each way out, including a failed ASSERT that returns early, so the key does not stay
    // set for later tests.
    BOOST_SCOPE_EXIT_ALL(&) { AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String()); };
    // The two overlays must differ, or the cases could not tell status 1 from status 2.
    ASSERT_NE(PixelsOf(Bitmap(ResId(1350))), PixelsOf(Bitmap(ResId(1351))));
    pmParent->Show();
    TOBitmapButton* plButton = Panel().SearchButton(9);
    ASSERT_TRUE(plButton);
    QWidget* plWidget = guiqt::FrameOf(plButton);
    ASSERT_TRUE(plWidget);
    // Status 1 comes again at the end: after two states without an overlay, it has to be drawn in
    // again.
    const struct
    {
        AuditrixStatus amStatus;
        uint32_t amOverlay;
    } alCases[] = {{AuditrixStatus1, 1350}, {AuditrixStatus2, 1351}, {AuditrixStatus0, 0}, {AuditrixStatus3, 0},
                   {AuditrixStatus1, 1350}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(int(rlCase.amStatus));
        // Only the simulated instrument gets the new status; the model learns it through the click
        // that follows.
        pmBackend->SetAuditrixStatus(rlCase.amStatus);
        const size_t alSent = pmStatus->amMessages.size();
        QTest::mouseClick(plWidget, Qt::LeftButton, Qt::NoModifier, QPoint(34, 34));
        // One message for each click, counted from the number before it, and its code is 49.
        EXPECT_EQ(pmStatus->amMessages.size(), alSent + 1);
        EXPECT_EQ(pmStatus->amMessages.back(), 49);
        EXPECT_EQ(pmModel->GetControlPanelModel()->GetAuditrixStatus(), rlCase.amStatus);

        EXPECT_EQ(PixelsOf(plButton->GetShownBitmap()), WithOverlay(Panel(), 1040, rlCase.amOverlay, 6, 6))
            << "normal";
        plButton->SetActivated(true);
        EXPECT_EQ(PixelsOf(plButton->GetShownBitmap()), WithOverlay(Panel(), 1140, rlCase.amOverlay, 6, 6))
            << "activated";
        // Each state is ended before the next is set, as the button shows one image at a time and
        // the next check needs the disabled one alone.
        plButton->SetActivated(false);
        plButton->Disable();
        EXPECT_EQ(PixelsOf(plButton->GetShownBitmap()), WithOverlay(Panel(), 1240, rlCase.amOverlay, 6, 6))
            << "disabled";
        plButton->Enable();
        // Only pressed, not released, to read the pressed image. Its overlay sits one pixel
        // further right and lower than in the others: 7 from the left instead of 6, 5 from the
        // bottom instead of 6.
        QTest::mousePress(plWidget, Qt::LeftButton, Qt::NoModifier, QPoint(34, 34));
        EXPECT_EQ(PixelsOf(plButton->GetShownBitmap()), WithOverlay(Panel(), 1340, rlCase.amOverlay, 7, 5))
            << "pressed";
        // Let go off the button: no click.
        QTest::mouseRelease(plWidget, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        // The count has not moved since the first click, so the press let go outside sent no
        // second message.
        EXPECT_EQ(pmStatus->amMessages.size(), alSent + 1);
    }
}

// The audit indicator follows the current sample: picture 1350 for status 1,
// 1351 for status 2, empty and hidden for any other status and while the
// filter window holds no sample.
TEST_F(PanelTest, TheAuditIndicatorShowsTheCurrentSamplesAuditStatus)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Batch", {4});
    // One status for each of the four samples: the two with a picture come first, so the indicator
    // also has to be cleared when the third sample becomes current.
    const AuditrixStatus alStatus[] = {AuditrixStatus1, AuditrixStatus2, AuditrixStatus0, AuditrixStatus3};
    for (size_t i = 0; i < 4; ++i)
        plJob->GetSeries()[0]->GetSamples()[i]->SetAuditrixStatus(alStatus[i]);
    plJob->SetCurSamplePosInAllSeries(0);
    Panel().Refresh();
    NavigationControl& rlNavigation = Panel().GetNavigationControl();
    const FixedBitmap& rlIndicator = rlNavigation.GetAuditIndicator();
    // Built with the navigation control as the window, unlike the instrument button's images,
    // which take the panel.
    const std::vector<uint32_t> alPicture1 = PixelsOf(BarImage(1350, rlNavigation));
    const std::vector<uint32_t> alPicture2 = PixelsOf(BarImage(1351, rlNavigation));
    TOBitmapButton* plNext = rlNavigation.GetForwardBar().SearchButton(NavigationControl::NextButton);
    ASSERT_TRUE(plNext);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(int(alStatus[i]));
        // The first sample is already current after Refresh; from the second on, each step goes
        // through the Next button.
        if (i > 0)
            plNext->Click();
        ASSERT_EQ(Position(), int(i) + 1);
        if (alStatus[i] == AuditrixStatus1 || alStatus[i] == AuditrixStatus2)
        {
            EXPECT_TRUE(rlIndicator.IsVisible());
            EXPECT_EQ(PixelsOf(rlIndicator.GetBitmap()), alStatus[i] == AuditrixStatus1 ? alPicture1 : alPicture2);
        }
        else
        {
            EXPECT_FALSE(rlIndicator.IsVisible());
            EXPECT_TRUE(rlIndicator.GetBitmap().IsEmpty());
        }
    }

    // Back to a sample with status 1, whose picture is visible, so that the filter alone can
    // explain why it disappears below.
    ASSERT_TRUE(rlNavigation.Navigate(NavigationCommand::First));
    ASSERT_TRUE(rlIndicator.IsVisible());
    FilterData& rlFilter = plJob->GetEinstellung().GetFilterData();
    rlFilter.FilterMode = F_Date;
    rlFilter.FilterDate = PtDate(2001, 1, 1);
    Panel().UpdateSampleInfo();
    EXPECT_FALSE(rlIndicator.IsVisible()) << "no sample in the filter window";
    EXPECT_TRUE(rlIndicator.GetBitmap().IsEmpty());
}

// Typed into the sample name field, each change renames the current sample
// and stores it at once; a sample of a series that is not stored is renamed
// in memory only.
TEST_F(PanelTest, EachChangeOfTheSampleNameRenamesTheSampleAndStoresIt)
{
    boost::shared_ptr<Auftrag> plJob;
    QLineEdit* plField = OpenBatchAtItsSecondSample(plJob);
    ASSERT_TRUE(plField);
    const boost::shared_ptr<Sample> plSample = plJob->GetSeries()[0]->GetSamples()[1];
    // Counts the stored rows of that name, so the test sees what reached the database and not only
    // the object in memory.
    const auto lStored = [this](const char* pxName) {
        return Committed().Count("ObjectInfo", std::string("Name = '") + pxName + "'");
    };
    plField->clear();
    QTest::keyClicks(plField, "P");
    EXPECT_EQ(plSample->GetBezeichnung().ToStdString(), "P");
    EXPECT_EQ(lStored("P"), 1);
    QTest::keyClicks(plField, "7");
    EXPECT_EQ(plSample->GetBezeichnung().ToStdString(), "P7");
    EXPECT_EQ(lStored("P7"), 1);
    // The count for the former name falls to 0, so the same row was changed and no second one
    // added.
    EXPECT_EQ(lStored("P"), 0) << "stored again at the second change";
    EXPECT_EQ(plJob->GetSeries()[0]->GetSamples()[0]->GetBezeichnung().ToStdString(), "s") << "the other sample";

    // A series of this session that was never stored.
    auto plNew = boost::make_shared<Serie>();
    auto plUnstored = boost::make_shared<Sample>(LabMeasurement(50, 0, 0, "unstored"));
    // The point of this half: the series has no row of its own yet, so its sample has none to
    // update.
    ASSERT_FALSE(plNew->IsInDatabase());
    plNew->AddSample(plUnstored);
    plJob->AddSerie(plNew);
    // The new series was added last and is made current, so the name field shows its sample once
    // the panel is updated.
    plJob->SetCurrentSeriePos(int(plJob->GetSeries().size()) - 1);
    plJob->SetCurSamplePosInAllSeries(0);
    Panel().UpdateSampleInfo();
    ASSERT_EQ(plField->text().toStdString(), "unstored");
    QTest::keyClicks(plField, "q");
    EXPECT_EQ(plUnstored->GetBezeichnung().ToStdString(), "unstoredq");
    // The name changed in memory just above, but no row was made for it.
    EXPECT_EQ(lStored("unstoredq"), 0);
}

// The job of a group the user may only read (never written since his login):
// the row as stored refuses the rename, the box says so and the field and the
// sample get their name back.
TEST_F(PanelTest, ARenameTheJobsStoredGroupRefusesIsToldAndTheOldNameComesBack)
{
    boost::shared_ptr<Auftrag> plJob;
    QLineEdit* plField = OpenBatchAtItsSecondSample(plJob);
    ASSERT_TRUE(plField);
    const boost::shared_ptr<Sample> plSample = plJob->GetSeries()[0]->GetSamples()[1];
    const std::string alFormer = plSample->GetBezeichnung().ToStdString();
    // The field starts with the sample's name, so the later comparison shows it restored and not
    // merely unchanged from something else.
    ASSERT_EQ(plField->text().toStdString(), alFormer);
    // The group is changed directly in the database, so the job in memory does not know of it. The
    // refusal can come only from looking at the stored row.
    Committed().Execute("UPDATE ObjectInfo SET OwnerGroup = 'Lab' WHERE ID = " +
                        std::to_string(pmModel->GetCurrentJobId()->GetDbId("ObjectInfo")));
    // Installed after the panel was built and filled, so the name field is still open for typing
    // when the rights change.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{"Lab"},
                                                                  std::vector<std::string>{}, std::set<std::string>{}));
    pmBoxes->Expect(RET_OK);
    QTest::keyClicks(plField, "x");
    // Taken back before the checks, so that a failing one cannot leave this user installed.
    AccessControl::Install({});
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{
                                         "Batch: you may not write its group Lab; nothing was stored or deleted."}));
    EXPECT_EQ(plSample->GetBezeichnung().ToStdString(), alFormer);
    EXPECT_EQ(plField->text().toStdString(), alFormer);
    // The name with the typed letter reached no row, which the restored field alone would not
    // prove.
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = '" + alFormer + "x'"), 0);
}
