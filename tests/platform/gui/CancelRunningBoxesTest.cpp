// Boxes and dialogs that run when the program is asked to end are cancelled,
// and the work waits until the handler that ran them has returned.

#include "GuiTest.h"

#include "platform/base/Boxes.h"
#include "platform/gui/CancelRunningBoxes.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/QtBoxRunner.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <memory>

namespace
{
// A dialog whose Cancel asks again every time.
class EverRefusingDialog : public ModalDialog
{
public:
    using ModalDialog::ModalDialog;
    bool Close() override
    {
        ++amAsked;
        return false;
    }
    int amAsked = 0;
};
} // namespace

TEST_F(GuiTest, RunningAndFollowingBoxesAreCancelledBeforeTheWorkRunsOnce)
{
    QtBoxRunner::Install();
    std::vector<std::string> alSteps;
    const auto alWork = [&] {
        alSteps.push_back("work");
        Application::Quit();
    };
    // A handler as a menu command's: a dialog, then a box once it is gone.
    Later([&] {
        guiqt::Safely([&] {
            Later([&] {
                CancelRunningBoxesThen(alWork);
                CancelRunningBoxesThen(alWork);
            });
            ModalDialog alDialog(nullptr);
            alSteps.push_back("dialog " + std::to_string(alDialog.Execute()));
            alSteps.push_back("box " + std::to_string(QueryBox(nullptr, WB_YES_NO_CANCEL, String("Store?")).Execute()));
            alSteps.push_back("handler ends");
        });
    });
    Application::Execute();
    BoxRunner::Install({});
    EXPECT_EQ(alSteps, (std::vector<std::string>{"dialog 0", "box 0", "handler ends", "work"}));
}

TEST_F(GuiTest, ADialogWhoseCancelRefusesIsEndedAfterAWhile)
{
    auto alDialog = std::make_unique<EverRefusingDialog>(nullptr);
    bool alDone = false;
    Later([&] {
        guiqt::Safely([&] {
            Later([&] { CancelRunningBoxesThen([&] {
                alDone = true;
                Application::Quit();
            }); });
            EXPECT_EQ(alDialog->Execute(), 0);
        });
    });
    Application::Execute();
    EXPECT_TRUE(alDone);
    EXPECT_GT(alDialog->amAsked, 1) << "asked as Escape does first";
}

// A call made while the work of an earlier one runs a box cancels that box,
// and its own work runs once the earlier work has returned.
TEST_F(GuiTest, ACallWhileTheWorkRunsABoxCancelsThatBox)
{
    QtBoxRunner::Install();
    std::vector<std::string> alSteps;
    // Far past the cancel's ticks: only a box nobody cancels is still there then.
    QTimer alHung;
    alHung.setSingleShot(true);
    QObject::connect(&alHung, &QTimer::timeout, [&] {
        alSteps.push_back("hung");
        if (auto* plBox = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            plBox->reject();
        Later([] { Application::Quit(); });
    });
    Later([&] {
        CancelRunningBoxesThen([&] {
            Later([&] {
                CancelRunningBoxesThen([&] {
                    alSteps.push_back("second work");
                    Application::Quit();
                });
            });
            alHung.start(30000);
            alSteps.push_back("box " + std::to_string(QueryBox(nullptr, WB_YES_NO_CANCEL, String("Store?")).Execute()));
            alSteps.push_back("first work ends");
        });
    });
    Application::Execute();
    alHung.stop();
    BoxRunner::Install({});
    EXPECT_EQ(alSteps, (std::vector<std::string>{"box 0", "first work ends", "second work"}));
}
