// The menu bar in the main window: installed, replaced after a login and
// shown above the window's work area.

#include "tests/platform/util/ui/UiTest.h"

#include "app/AppWindow.h"
#include "model/ApplicationModel.h"
#include "model/TintWardenModel.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuImpl.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"

#include <boost/make_shared.hpp>

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

namespace
{
// Gives each test a new model, installed as the application's, and a window built on that model.
class MainMenuTest : public UiTest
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
        // The menu is taken out and the events are processed while the window still stands, so a
        // bar whose deletion was put off goes first. The installed model is withdrawn last.
        Application::ChangeAppMenu(nullptr);
        Process();
        pmWindow.reset();
        ApplicationModel::Install({});
    }

    // Declared before the window built on it: members are destroyed in reverse order, so the model
    // outlives the window.
    boost::shared_ptr<TintWardenModel> pmModel;
    std::unique_ptr<AppWindow> pmWindow;
};
} // namespace

TEST_F(MainMenuTest, TheBarStandsAboveTheWindowAndAReplacedBarIsDeletedLater)
{
    pmWindow->Show();
    pmWindow->SetOutputSizePixel(Size(1012, 400));
    auto* plFirst = new MainMenu;
    Application::ChangeAppMenu(plFirst);
    plFirst->EnableEntries();
    Process();
    pmWindow->Resize();
    Process();
    // Without an implementation the pointer stays null, and the assertion below reports it.
    const QMenuBar* plQtBar = pmWindow->GetWindowImpl() ? guiqt::FrameOf(pmWindow.get())->findChild<QMenuBar*>() : nullptr;
    ASSERT_TRUE(plQtBar);
    EXPECT_TRUE(plQtBar->isVisible());
    // Ends the test on a wrong count, since entries 0 and 2 are indexed below.
    ASSERT_EQ(plQtBar->actions().size(), 8);
    EXPECT_EQ(plQtBar->actions()[2]->text().toStdString(), "&Job");
    EXPECT_TRUE(plQtBar->actions()[2]->isEnabled());
    EXPECT_FALSE(plQtBar->actions()[0]->isEnabled());
    EXPECT_FALSE(GrabPicture(*pmWindow, "main-window-menu-bar").empty());
    // The job menu as it opens with no job.
    QMenu* plJobMenu = plQtBar->actions()[2]->menu();
    ASSERT_TRUE(plJobMenu);
    // Nothing clicks the menu here, so Activate is called directly before the picture is taken.
    plFirst->GetAuftragMenu().Activate();
    plJobMenu->adjustSize();
    EXPECT_TRUE(plJobMenu->grab().save(QStringLiteral("grabs/job-menu-no-job.png")));

    // A login builds a new bar; the old one goes once the dispatch is over.
    auto* plSecond = new MainMenu;
    Application::ChangeAppMenu(plSecond);
    EXPECT_EQ(Application::GetAppMenu(), plSecond);
    Process();
    // Counting the bars finds an old one left beside the new one, which a search for a single
    // child would not show.
    EXPECT_EQ(guiqt::FrameOf(pmWindow.get())->findChildren<QMenuBar*>().size(), 1);
}
