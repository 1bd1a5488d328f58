// Commands of the started program through the widgets a user clicks: a
// display window closed by its frame, the measurement filter from the sample
// menu and the panel, the series and display activation from the job menu
// and the navigation bar.

#include "InProcessStart.h"
#include "UserClicks.h"
#include "ModalAnswer.h"

#include "app/AppWindow.h"
#include "dialogs/MDFilter.h"
#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/FilterData.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/panel/NavigationControl.h"
#include "ui/settings/MyModalDialogSADIAG.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <QListWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace
{
// An unstored job of the series, in job mode, with a window of each kind
// on series 0.
boost::shared_ptr<Auftrag> OpenJobWithWindows(MyApp& rxApp, int axSeries, const std::vector<int>& rxKinds)
{
    // The job must be complete before the model gets it: series first, then the windows that refer
    // to them, then the mode.
    const auto plJob = boost::make_shared<Auftrag>();
    for (int i = 0; i < axSeries; ++i)
        plJob->AddSerie(boost::make_shared<Serie>());
    // Cleared before the additions, so that the records counted later are the ones added here: for
    // the kinds {1}, RecordSeries answers {0}.
    plJob->ClearJobModeWindows();
    // The first kind becomes the current display, so rxKinds must not be empty; front() on an
    // empty vector is undefined.
    plJob->SetCurrentDisplay(short(rxKinds.front()));
    // Each window goes on series 0, which needs axSeries to be at least 1. A test that wants a
    // window on another series adds it itself.
    for (int alKind : rxKinds)
        plJob->AddJobModeWindow(alKind, 0);
    plJob->SetEditingMode(AuftragModus);
    rxApp.GetModel().SetQuickCompareJob(plJob);
    return plJob;
}

// The series position of each open-window record, in the order the job answers them. Positions are
// not made unique: two windows on series 0 give {0, 0}.
std::vector<int> RecordSeries(Auftrag& rxJob)
{
    std::vector<int> alSeries;
    for (const auto& rlRecord : rxJob.GetOpenWindows(false))
        alSeries.push_back(rlRecord->GetSeriePos());
    return alSeries;
}

// Clicks the bar's button of the kind. A missing button is a test failure that does not stop the
// caller, and the dialog then gets no click from here.
void Press(TOBottomBitmapButtonBar& rxBar, uint32_t axKind)
{
    if (PushButton* plButton = rxBar.GetButton(axKind))
        plButton->Click();
    else
        ADD_FAILURE() << "no button " << axKind;
}

// A click on the check mark of the list's entry.
void ClickMark(ListBox& rxList, int axRow)
{
    // The cast is unchecked, so the list box must be drawn by a QListWidget.
    auto* plList = static_cast<QListWidget*>(guiqt::OutputOf(&rxList));
    // The assertion leaves this helper alone; the caller's next statements still run. An axRow
    // outside the list gives a null item and ends here.
    ASSERT_TRUE(plList && plList->item(axRow));
    const QRect alRect = plList->visualItemRect(plList->item(axRow));
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself. Six pixels from the left edge lie on the check mark, and the height is
    // the row's middle: a row at left 0, top 20, 20 pixels high is clicked at (6, 29).
    QTest::mouseClick(plList->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(alRect.left() + 6, alRect.center().y()));
}
} // namespace

// Closing a display window by its frame takes it out of the window list;
// the other window stays listed and the job keeps only its record.
TEST_F(InProcessStart, ClosingADisplayWindowTakesItOutOfTheWindowList)
{
    MyApp alApp;
    // The steps fill these variables while the program runs; the expectations read them after it
    // has shut down, when the windows are gone.
    boost::shared_ptr<Auftrag> plJob;
    std::vector<size_t> alListed;
    boost::shared_ptr<OpenWindow> plClosed, plKept;
    boost::weak_ptr<MyMDIWindow> alClosing;
    std::vector<boost::shared_ptr<OpenWindow>> alRecords;
    // A step is either an action alone or a pair of a condition and the action that needs it
    // fulfilled.
    RunWithCommands(alApp,
                    {[&] {
                         plJob = OpenJobWithWindows(alApp, 2, {1});
                         // The helper opened one window on series 0; this adds one on series 1.
                         // The same job is then set again, and the next step needs both windows in
                         // the list.
                         plJob->AddJobModeWindow(1, 1);
                         alApp.GetModel().SetQuickCompareJob(plJob);
                     },
                     {[] { return GetWindowList().GetWindows().size() == 2; },
                      [&] {
                          alListed.push_back(GetWindowList().GetWindows().size());
                          const boost::shared_ptr<MyMDIWindow> plClosing = GetWindowList().GetWindows()[1];
                          plClosed = plClosing->GetOpenWindow();
                          // Held weakly, so that the test does not keep the window alive: the
                          // strong pointer ends with this step, and the next condition can see the
                          // window destroyed.
                          alClosing = plClosing;
                          // QWidget::close sends the close event that a click on the frame's close
                          // button sends too.
                          guiqt::FrameOf(plClosing.get())->close();
                      }},
                     // The window has closed: hidden, or gone already.
                     {[&] {
                          const boost::shared_ptr<MyMDIWindow> plWindow = alClosing.lock();
                          return !plWindow || !plWindow->IsVisible();
                      },
                      [&] {
                          alListed.push_back(GetWindowList().GetWindows().size());
                          // With an empty list the index would be invalid; plKept then stays null
                          // and the assertion after the run reports it.
                          if (!GetWindowList().GetWindows().empty())
                              plKept = GetWindowList().GetWindows()[0]->GetOpenWindow();
                          // Read here, before the last step takes the job from the model.
                          alRecords = plJob->GetOpenWindows(false);
                      }},
                     [&] { alApp.GetModel().SetQuickCompareJob({}); }},
                    amBase);
    EXPECT_EQ(alListed, (std::vector<size_t>{2, 1}));
    ASSERT_TRUE(plClosed);
    ASSERT_TRUE(plKept);
    // The window at index 1 was closed, so the one now at index 0 must carry a different record.
    EXPECT_NE(plKept, plClosed);
    EXPECT_EQ(alRecords, (std::vector<boost::shared_ptr<OpenWindow>>{plKept})) << "the job keeps the other record";
}

// The filter dialog from the sample menu's item and from the panel's button:
// OK takes the choice; after Cancel too the panel's filter text is refreshed.
TEST_F(InProcessStart, TheFilterDialogOpensFromTheSampleMenuAndThePanel)
{
    MyApp alApp;
    boost::shared_ptr<Auftrag> plJob;
    bool alOkAnswered = false, alCancelAnswered = false;
    int alModeAfterOk = -1, alModeAfterCancel = -1;
    std::string alStatusAfterCancel;
    RunWithCommands(
        alApp,
        {[&] { plJob = OpenJobWithWindows(alApp, 1, {1}); },
         {[&] { return alApp.GetMainMenu() && GetControlPanel() && GetWindowList().GetActiveWindow(); },
          [&] {
              // The answer has to be in place before the click: the modal dialog runs inside it,
              // and the click returns once the dialog has closed. Answered() can therefore be read
              // straight after.
              ModalAnswer<MDFilter> alAnswer([](MDFilter& rxDialog) {
                  rxDialog.GetModeButton(F_Today).Check();
                  Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
              });
              EXPECT_TRUE(ClickMenuItem(alApp.GetMainMenu()->GetAuftragMenu().GetSampleMenu(), SampleMenu::Filter));
              alOkAnswered = alAnswer.Answered();
              alModeAfterOk = plJob->GetEinstellung().GetFilterData().FilterMode;
          }},
         [&] {
             // A marker in the panel's filter text. It survives if nothing rewrites the field
             // after Cancel, which is how a missing refresh shows.
             alApp.GetMainWindow()->SetStatusText(5, String("stale"));
             // The dialog is left with F_All, unlike the F_Today that OK stored in the step
             // before, so a Cancel that took the choice would change the job's mode.
             ModalAnswer<MDFilter> alAnswer([](MDFilter& rxDialog) {
                 rxDialog.GetModeButton(F_All).Check();
                 Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_CANCEL);
             });
             // A missing button skips the click instead of dereferencing null; the dialog then
             // does not open.
             if (TOBitmapButton* plFilter = GetControlPanel()->SearchButton(7))
                 plFilter->Click();
             alCancelAnswered = alAnswer.Answered();
             alModeAfterCancel = plJob->GetEinstellung().GetFilterData().FilterMode;
             alStatusAfterCancel = alApp.GetMainWindow()->GetStatusText(5).ToStdString();
         },
         [&] { alApp.GetModel().SetQuickCompareJob({}); }},
        amBase);
    EXPECT_TRUE(alOkAnswered) << "the sample menu's item opens the dialog";
    EXPECT_EQ(alModeAfterOk, F_Today);
    EXPECT_TRUE(alCancelAnswered) << "the panel's button opens the dialog";
    EXPECT_EQ(alModeAfterCancel, F_Today) << "Cancel takes nothing";
    EXPECT_NE(alStatusAfterCancel, "stale") << "the panel is refreshed after Cancel";
    // An emptied field would also differ from the marker, so the text must hold something as well.
    EXPECT_FALSE(alStatusAfterCancel.empty());
}

// The activation from the job menu, cancelled after marks were clicked,
// leaves records and mode; from the navigation bar's button, a clicked mark
// and OK take the series.
TEST_F(InProcessStart, TheActivationOpensFromTheJobMenuAndTheNavigationBar)
{
    MyApp alApp;
    boost::shared_ptr<Auftrag> plJob;
    bool alMenuAnswered = false, alBarAnswered = false;
    std::vector<int> alAfterCancel, alAfterOk;
    // The expected mode is 0, so -1 makes the test fail when a step did not run.
    int alModeAfterCancel = -1, alModeAfterOk = -1;
    RunWithCommands(
        alApp,
        {[&] { plJob = OpenJobWithWindows(alApp, 3, {1}); },
         {[&] { return alApp.GetMainMenu() && GetControlPanel() && GetWindowList().GetActiveWindow(); },
          [&] {
              ModalAnswer<MyModalDialogSADIAG> alAnswer([](MyModalDialogSADIAG& rxDialog) {
                  ClickMark(rxDialog.GetSeriesPane().GetList(), 2);
                  // Checked before the button for all marks is clicked, since after that a tick on
                  // row 2 would prove nothing about the click on the mark.
                  EXPECT_TRUE(rxDialog.GetSeriesPane().GetList().IsChecked(2)) << "the click on the mark ticks";
                  rxDialog.GetSeriesPane().GetCheckAllButton().Click();
                  // The mode is changed as well, so that Cancel has both marks and mode to
                  // discard.
                  ClickControl(rxDialog.GetSeriesModeButton());
                  EXPECT_TRUE(rxDialog.GetSeriesModeButton().IsChecked());
                  Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_CANCEL);
              });
              EXPECT_TRUE(ClickMenuItem(alApp.GetMainMenu()->GetAuftragMenu(), AuftragMenu::Activation));
              alMenuAnswered = alAnswer.Answered();
              // Read at once, before the next step opens the dialog again and changes the records
              // with OK.
              alAfterCancel = RecordSeries(*plJob);
              alModeAfterCancel = int(plJob->GetEditingMode());
          }},
         [&] {
             ModalAnswer<MyModalDialogSADIAG> alAnswer([](MyModalDialogSADIAG& rxDialog) {
                 // Series 0 already has its window, so a tick on row 1 must lead to {0, 1}. A
                 // series 2 in the result would come from the marks of the cancelled dialog.
                 ClickMark(rxDialog.GetSeriesPane().GetList(), 1);
                 Press(rxDialog.GetBottomBar(), BOTTOMBUTTON_OK);
             });
             NavigationControl& rlBar = GetControlPanel()->GetNavigationControl();
             if (TOBitmapButton* plButton = rlBar.GetModeBar().SearchButton(NavigationControl::DisplaysButton))
                 plButton->Click();
             alBarAnswered = alAnswer.Answered();
             alAfterOk = RecordSeries(*plJob);
             alModeAfterOk = int(plJob->GetEditingMode());
         },
         [&] { alApp.GetModel().SetQuickCompareJob({}); }},
        amBase);
    EXPECT_TRUE(alMenuAnswered) << "the job menu's item opens the dialog";
    EXPECT_EQ(alAfterCancel, (std::vector<int>{0})) << "Cancel keeps the records";
    EXPECT_EQ(alModeAfterCancel, 0) << "and the mode";
    EXPECT_TRUE(alBarAnswered) << "the navigation bar's button opens the dialog";
    // Series 0 comes from the window the job was opened with, series 1 from the clicked mark.
    EXPECT_EQ(alAfterOk, (std::vector<int>{0, 1}));
    EXPECT_EQ(alModeAfterOk, 0);
}
