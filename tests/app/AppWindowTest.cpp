/*
 * Drives the main window on a model of its own, without the full program start. Each test gets a
 * TintWardenModel, installed as the application's model before the AppWindow is built on it.
 * Changes mostly enter through SetQuickCompareJob, and the tests read the result from the window
 * list, the title, the status line and the bars. A new size takes effect in steps: Process lets
 * the pending events through, then Resize lays the window out. The closing tests queue Close and
 * run the event loop, which the close ends.
 */
#include "tests/platform/util/ui/UiTest.h"

#include "app/AppWindow.h"
#include "platform/gui/MDIWindow.h"
#include <QMdiSubWindow>
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"
#include "views/frame/MyMDIWindowList.h"
#include "platform/gui/Application.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/MainBars.h"
#include "OpenQuickCompareJob.h"
#include <QMenu>
#include <QMenuBar>
#include "platform/base/LogFile.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/AppConfig.h"
#include "platform/util/PostOffice.h"
#include "tests/platform/util/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace
{
class AppWindowTest : public UiTest
{
protected:
    void SetUp() override
    {
        // The title takes its start from these values: version 1, 0, 3, 1 appears there as
        // "TintWarden 1.0".
        AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", ApplicationVersion(1, 0, 3, 1, "2026-12-15"));
        pmModel = boost::make_shared<TintWardenModel>();
        ApplicationModel::Install(pmModel);
        pmWindow = std::make_unique<AppWindow>(*pmModel, 4);
    }
    void TearDown() override
    {
        // The window was built on a reference to the model, so it goes first, while the model is
        // still installed.
        pmWindow.reset();
        ApplicationModel::Install({});
    }

    boost::shared_ptr<TintWardenModel> pmModel;
    std::unique_ptr<AppWindow> pmWindow;
};
} // namespace

TEST_F(AppWindowTest, WithoutAJobTheTitleEndsWithTheDatabaseBracket)
{
    const std::string alTitle = pmWindow->GetText().ToStdString();
    // Only the start and the final bracket are fixed; the text between the brackets is left open.
    EXPECT_EQ(alTitle.rfind("TintWarden 1.0  -  [", 0), 0u) << alTitle;
    EXPECT_EQ(alTitle.back(), ']');
}

// q = width / 12: items 4 and 2 get 3q - 5, the others 2q - 5, standing 4, 3, 5, 2, 1.
TEST_F(AppWindowTest, TheStatusBarSplitsTheWidthIntoFiveItems)
{
    // A text set before the first layout must not create an item by itself.
    pmWindow->SetStatusText(1, String("lost")) ;
    EXPECT_EQ(pmWindow->GetStatusBar().GetItemCount(), 0) << "no items before the first layout";
    pmWindow->Show();
    // 1012 / 12 is 84 in whole numbers, which gives 3 * 84 - 5 = 247 and 2 * 84 - 5 = 163.
    pmWindow->SetOutputSizePixel(Size(1012, 600));
    Process();
    pmWindow->Resize();
    const StatusBar& rlBar = pmWindow->GetStatusBar();
    ASSERT_EQ(rlBar.GetItemCount(), 5);
    const struct
    {
        uint16_t amItem;
        long amWidth;
        // The place from the left, counted from 0; it is independent of the item's number, as item
        // 4 stands at 0.
        uint16_t amPos;
    } alCases[] = {{4, 247, 0}, {3, 163, 1}, {5, 163, 2}, {2, 247, 3}, {1, 163, 4}};
    for (const auto& rlCase : alCases)
    {
        EXPECT_EQ(rlBar.GetItemRect(rlCase.amItem).GetWidth(), rlCase.amWidth) << rlCase.amItem;
        EXPECT_EQ(rlBar.GetItemPos(rlCase.amItem), rlCase.amPos) << rlCase.amItem;
    }

    pmWindow->SetStatusText(2, String("job"));
    pmWindow->SetOutputSizePixel(Size(1200, 600));
    Process();
    pmWindow->Resize();
    // 1200 / 12 = 100, so 3 * 100 - 5 = 295.
    EXPECT_EQ(pmWindow->GetStatusBar().GetItemRect(4).GetWidth(), 295) << "laid out anew";
    EXPECT_EQ(pmWindow->GetStatusText(2).ToStdString(), "job") << "a new layout keeps the texts";
    pmWindow->ClearStatusTexts();
    EXPECT_TRUE(pmWindow->GetStatusText(2).IsEmpty());
}

// The window set follows the model: a job brings the windows of its
// records, closing it takes them away and clears the status line.
TEST_F(AppWindowTest, TheDisplayWindowsFollowTheOpenJob)
{
    pmWindow->Show();
    pmWindow->SetOutputSizePixel(Size(1012, 600));
    Process();
    pmWindow->Resize();
    pmModel->SetQuickCompareJob(JobWithOneWindowPerSerie(2));
    Process();
    // The program's own list and the frame's child windows are kept separately and have to agree.
    EXPECT_EQ(GetWindowList().GetWindows().size(), 2u);
    EXPECT_EQ(pmWindow->GetMDIWindows().size(), 2u);
    EXPECT_FALSE(GrabPicture(*pmWindow, "main-window-two-statistics").empty());
    // Each display window keeps its caption bar: its output lies below it.
    for (MDIWindow* plChild : pmWindow->GetMDIWindows())
    {
        const QWidget* plFrame = guiqt::FrameOf(plChild);
        const QWidget* plOutput = plChild->GetWindowImpl()->pmOutput;
        // The output starts at least 16 pixels down and is more than 16 pixels shorter than its
        // frame, so it cannot cover the caption.
        EXPECT_GE(plOutput->y(), 16);
        EXPECT_LT(plOutput->height(), plFrame->height() - 16);
    }

    // Set while the job is open; otherwise the empty text after closing would prove nothing.
    pmWindow->SetStatusText(2, String("measured"));
    pmModel->SetQuickCompareJob({});
    Process();
    EXPECT_TRUE(GetWindowList().GetWindows().empty());
    EXPECT_TRUE(pmWindow->GetMDIWindows().empty());
    EXPECT_TRUE(pmWindow->GetStatusText(2).IsEmpty());
    EXPECT_EQ(pmWindow->GetText().ToStdString().back(), ']');
}

// A change of the model refreshes the panel and the tabs before the display
// windows are rebuilt.
TEST_F(AppWindowTest, AModelChangeRefreshesTheBarsBeforeTheWindows)
{
    // Drops the lines logged while the window was built, so the order below comes from this change
    // alone.
    LogFile::Instance().ClearRecent();
    pmModel->SetQuickCompareJob(JobWithOneWindowPerSerie(1));
    std::vector<std::string> alOrder;
    for (const std::string& rlLine : LogFile::Instance().RecentLines())
        for (const char* plStep : {"Enter ControlPanel::Refresh", "Enter TabControl::Refresh", "Enter UpdateViews"})
            if (rlLine.find(plStep) != std::string::npos)
                alOrder.push_back(plStep);
    // Steps may be logged again later, so only the first three count; this check also keeps
    // begin() + 3 inside the vector.
    ASSERT_GE(alOrder.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(alOrder.begin(), alOrder.begin() + 3),
              (std::vector<std::string>{"Enter ControlPanel::Refresh", "Enter TabControl::Refresh", "Enter UpdateViews"}));
    pmModel->SetQuickCompareJob({});
}

TEST_F(AppWindowTest, ClosingLetsTheControlPanelGoAndTheWindowStillFollowsTheModel)
{
    pmWindow->Show();
    ASSERT_NE(GetControlPanel(), nullptr);
    bool alClosed = false;
    // Close is queued because it has to run inside the event loop that Execute starts; Execute
    // returns once the window has closed.
    Later([&] {
        pmWindow->SetClosingForExit(true);
        alClosed = pmWindow->Close();
    });
    Application::Execute();
    EXPECT_TRUE(alClosed);
    // The global access and the window's own bars must both have let the panel go, or a later
    // refresh would reach a deleted one.
    EXPECT_EQ(GetControlPanel(), nullptr);
    EXPECT_FALSE(pmWindow->GetBars().HasControlPanel());
    EXPECT_NE(GetTabControl(), nullptr) << "the tabs stay";
    // Changes after the close reach no panel.
    const auto plJob = boost::make_shared<Auftrag>();
    plJob->AddSerie(boost::make_shared<Serie>());
    pmModel->SetQuickCompareJob(plJob);
    // These last calls have no check of their own: model changes and a layout simply have to run
    // through without the panel.
    pmWindow->Resize();
    pmModel->SetQuickCompareJob({});
}

// The menu bar above the work area; a bar replaced after a login is deleted later.
TEST_F(AppWindowTest, TheBarStandsAboveTheWindowAndAReplacedBarIsDeletedLater)
{
    pmWindow->Show();
    pmWindow->SetOutputSizePixel(Size(1012, 400));
    // The test never deletes its bars: ChangeAppMenu takes them over, and a replaced one goes when
    // the pending events are processed.
    auto* plFirst = new MainMenu;
    Application::ChangeAppMenu(plFirst);
    plFirst->EnableEntries();
    Process();
    pmWindow->Resize();
    Process();
    const QMenuBar* plQtBar = pmWindow->GetWindowImpl() ? guiqt::FrameOf(pmWindow.get())->findChild<QMenuBar*>() : nullptr;
    ASSERT_TRUE(plQtBar);
    EXPECT_TRUE(plQtBar->isVisible());
    ASSERT_EQ(plQtBar->actions().size(), 8);
    EXPECT_EQ(plQtBar->actions()[2]->text().toStdString(), "&Job");
    EXPECT_TRUE(plQtBar->actions()[2]->isEnabled());
    EXPECT_TRUE(plQtBar->actions()[0]->isEnabled());
    EXPECT_FALSE(GrabPicture(*pmWindow, "main-window-menu-bar").empty());
    // The job menu as it opens with no job.
    QMenu* plJobMenu = plQtBar->actions()[2]->menu();
    ASSERT_TRUE(plJobMenu);
    // Activate sets the entries as opening the menu would. The menu is never popped up, so
    // adjustSize gives it its size before the grab.
    plFirst->GetAuftragMenu().Activate();
    plJobMenu->adjustSize();
    EXPECT_TRUE(plJobMenu->grab().save(QStringLiteral("grabs/job-menu-no-job.png")));

    // A login builds a new bar; the old one goes once the dispatch is over.
    auto* plSecond = new MainMenu;
    Application::ChangeAppMenu(plSecond);
    // The new bar counts at once, while the old one goes only in the Process that follows; after
    // it a single QMenuBar is left.
    EXPECT_EQ(Application::GetAppMenu(), plSecond);
    Process();
    EXPECT_EQ(guiqt::FrameOf(pmWindow.get())->findChildren<QMenuBar*>().size(), 1);

    Application::ChangeAppMenu(nullptr);
    Process();
}

// The window keeps room for the panel's buttons; minimised it lays out nothing.
TEST_F(AppWindowTest, TheOutputKeepsItsMinimumAndAMinimisedWindowKeepsItsLayout)
{
    pmWindow->Show();
    pmWindow->SetOutputSizePixel(Size(800, 100));
    Process();
    // Both directions are raised: 800 to 1012 and 100 to 145.
    EXPECT_EQ(pmWindow->GetOutputSizePixel(), Size(1012, 145));
    pmWindow->Resize();
    const StatusBar& rlBar = pmWindow->GetStatusBar();
    ASSERT_EQ(rlBar.GetItemCount(), 5);
    EXPECT_EQ(rlBar.GetItemRect(4).GetWidth(), 247);

    pmWindow->Minimize();
    Process();
    ASSERT_TRUE(pmWindow->IsMinimized());
    // If this width were laid out, item 4 would become 295 wide; it has to stay at 247.
    pmWindow->SetOutputSizePixel(Size(1200, 600));
    Process();
    pmWindow->Resize();
    EXPECT_EQ(rlBar.GetItemRect(4).GetWidth(), 247) << "no layout while minimised";
    pmWindow->Restore();
}

namespace
{
// The text messages the post office logs as received.
class ReceivedTexts : public LogInterface
{
public:
    void Log(const std::string& rxText, const std::string&) override
    {
        const std::string alMark = "text message \"";
        // The mark is 14 characters long and ends with the opening quote. For a line starting with
        // text message "end" the text begins at 14 and the closing quote is at 17, so 17 - 0 - 14
        // = 3 characters are taken. Lines without the mark are passed over.
        if (const auto alAt = rxText.find(alMark); alAt != std::string::npos)
            amTexts.push_back(rxText.substr(alAt + alMark.size(), rxText.find('"', alAt + alMark.size()) - alAt - alMark.size()));
    }
    std::vector<std::string> amTexts;
};
} // namespace

// A user's close tells the measurement server: 46 while measuring at the
// instrument is on, then the text "1"; the exit path tells it nothing. The
// program's own office stands in for the server and hears both.
TEST_F(AppWindowTest, AUsersCloseTellsTheMeasurementServer)
{
    TempDir alRuntime;
    // The runtime folder may be open to its owner only, and the variable must point to it before
    // the post office is created.
    std::filesystem::permissions(alRuntime.Path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", alRuntime.Path().c_str(), 1);
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward-test");
    ASSERT_TRUE(plOffice->IsRegistered());
    // The configured partner is the test's own office, so what the window sends on closing comes
    // back here.
    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String("tintward-test"));
    int alHeard46 = 0;
    plOffice->ChangeMessageHdl(46, [&alHeard46](TORVELEvent*) { return long(++alHeard46); }, 1);
    const auto alTexts = boost::make_shared<ReceivedTexts>();
    LogFile::Instance().AddLogListener(alTexts);
    SPMLib* plLib = SPMLib::CreateSPMLib(0);

    const struct
    {
        // Message 46 needs both a user's close and measuring at the instrument; the text "1" needs
        // only the user's close.
        bool amForExit;
        bool amMeasuringAtInstrument;
        int amWant46;
        std::vector<std::string> amWantTexts;
    } alCases[] = {{false, true, 1, {"1", "end"}}, {false, false, 0, {"1", "end"}}, {true, true, 0, {"end"}}};
    for (const auto& rlCase : alCases)
    {
        // Names the case by two digits: "01" is a user's close while measuring.
        SCOPED_TRACE(std::to_string(rlCase.amForExit) + std::to_string(rlCase.amMeasuringAtInstrument));
        alHeard46 = 0;
        alTexts->amTexts.clear();
        plLib->SetMessenAmSPM(rlCase.amMeasuringAtInstrument);
        bool alClosed = false;
        // Close ends the event loop it runs in.
        Later([&] {
            pmWindow->SetClosingForExit(rlCase.amForExit);
            alClosed = pmWindow->Close();
            // Put back inside the callback, so the flag does not stay set on the window after the
            // close.
            pmWindow->SetClosingForExit(false);
        });
        Application::Execute();
        EXPECT_TRUE(alClosed);
        EXPECT_EQ(alHeard46, rlCase.amWant46);
        // A last text after the close: once it is in, so is all that came before.
        ASSERT_TRUE(plOffice->Send("tintward-test", "end", MyMemoryBlock()));
        // The deadline keeps a lost "end" from hanging the test; the comparison below then fails
        // with the texts that did arrive.
        const auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((alTexts->amTexts.empty() || alTexts->amTexts.back() != "end") && std::chrono::steady_clock::now() < alEnd)
            plOffice->Poll(50);
        EXPECT_EQ(alTexts->amTexts, rlCase.amWantTexts);
    }
    // The library, the listeners, the key and the office are shared by the whole process; the
    // office also holds a handler that refers to the local alHeard46.
    SPMLib::DestroySPMLib();
    LogFile::Instance().RemoveListeners();
    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String());
    PostOffice::DestroyPostOffice();
}
