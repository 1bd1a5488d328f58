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
#include <QMenu>
#include <QMenuBar>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace
{
class AppWindowTest : public UiTest
{
protected:
    void SetUp() override
    {
        AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", ApplicationVersion(1, 0, 3, 1, "2026-12-15"));
        pmModel = boost::make_shared<TintWardenModel>();
        ApplicationModel::Install(pmModel);
        pmWindow = std::make_unique<AppWindow>(*pmModel, 4);
    }
    void TearDown() override
    {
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
    EXPECT_EQ(alTitle.rfind("TintWarden 1.0  -  [", 0), 0u) << alTitle;
    EXPECT_EQ(alTitle.back(), ']');
}

// q = width / 12: items 4 and 2 get 3q - 5, the others 2q - 5, standing 4, 3, 5, 2, 1.
TEST_F(AppWindowTest, TheStatusBarSplitsTheWidthIntoFiveItems)
{
    pmWindow->SetStatusText(1, String("lost")) ;
    EXPECT_EQ(pmWindow->GetStatusBar().GetItemCount(), 0) << "no items before the first layout";
    pmWindow->Show();
    pmWindow->SetOutputSizePixel(Size(1012, 600));
    Process();
    pmWindow->Resize();
    const StatusBar& rlBar = pmWindow->GetStatusBar();
    ASSERT_EQ(rlBar.GetItemCount(), 5);
    const struct
    {
        uint16_t amItem;
        long amWidth;
        uint16_t amPos;
    } alCases[] = {{4, 247, 0}, {3, 163, 1}, {5, 163, 2}, {2, 247, 3}, {1, 163, 4}};
    for (const auto& rlCase : alCases)
    {
        EXPECT_EQ(rlBar.GetItemRect(rlCase.amItem).GetWidth(), rlCase.amWidth) << rlCase.amItem;
        EXPECT_EQ(rlBar.GetItemPos(rlCase.amItem), rlCase.amPos) << rlCase.amItem;
    }

    pmWindow->SetStatusText(2, String("job"));
    pmWindow->SetOutputSizePixel(Size(800, 600));
    Process();
    pmWindow->Resize();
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
    const auto plJob = boost::make_shared<Auftrag>();
    plJob->AddSerie(boost::make_shared<Serie>());
    plJob->AddSerie(boost::make_shared<Serie>());
    plJob->ClearJobModeWindows();
    plJob->SetCurrentDisplay(1);
    plJob->AddJobModeWindow(1, 0);
    plJob->AddJobModeWindow(1, 1);
    pmModel->SetQuickCompareJob(plJob);
    Process();
    EXPECT_EQ(GetWindowList().GetWindows().size(), 2u);
    EXPECT_EQ(pmWindow->GetMDIWindows().size(), 2u);
    EXPECT_FALSE(GrabPicture(*pmWindow, "main-window-two-statistics").empty());
    // Each display window keeps its caption bar: its output lies below it.
    for (MDIWindow* plChild : pmWindow->GetMDIWindows())
    {
        const QWidget* plFrame = guiqt::FrameOf(plChild);
        const QWidget* plOutput = plChild->GetWindowImpl()->pmOutput;
        EXPECT_GE(plOutput->y(), 16);
        EXPECT_LT(plOutput->height(), plFrame->height() - 16);
    }

    pmWindow->SetStatusText(2, String("measured"));
    pmModel->SetQuickCompareJob({});
    Process();
    EXPECT_TRUE(GetWindowList().GetWindows().empty());
    EXPECT_TRUE(pmWindow->GetMDIWindows().empty());
    EXPECT_TRUE(pmWindow->GetStatusText(2).IsEmpty());
    EXPECT_EQ(pmWindow->GetText().ToStdString().back(), ']');
}

// The menu bar above the work area; a bar replaced after a login is deleted later.
TEST_F(AppWindowTest, TheBarStandsAboveTheWindowAndAReplacedBarIsDeletedLater)
{
    pmWindow->Show();
    pmWindow->SetOutputSizePixel(Size(1012, 400));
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
    plFirst->GetAuftragMenu().Activate();
    plJobMenu->adjustSize();
    EXPECT_TRUE(plJobMenu->grab().save(QStringLiteral("grabs/job-menu-no-job.png")));

    // A login builds a new bar; the old one goes once the dispatch is over.
    auto* plSecond = new MainMenu;
    Application::ChangeAppMenu(plSecond);
    EXPECT_EQ(Application::GetAppMenu(), plSecond);
    Process();
    EXPECT_EQ(guiqt::FrameOf(pmWindow.get())->findChildren<QMenuBar*>().size(), 1);

    Application::ChangeAppMenu(nullptr);
    Process();
}
