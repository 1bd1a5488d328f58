// The program's frame services behind the job menu and the panel: their
// print commands run in the started program and print into its data folder.

#include "InProcessStart.h"
#include "OpenQuickCompareJob.h"
#include "PrintedFiles.h"

#include "app/AppFrameServices.h"
#include "app/AppWindow.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "tests/platform/gui/PdfInfo.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "views/frame/MyMDIWindowList.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <iterator>

namespace fs = std::filesystem;

TEST_F(InProcessStart, ThePrintCommandsPrintOneWindowOnOnePage)
{
    MyApp alApp;
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    bool alProgramsFrame = false;
    size_t alWindows = 0;
    const auto lMenuItem = [&](uint16_t axItem) {
        return [&, axItem] {
            if (MainMenu* plBar = alApp.GetMainMenu())
                plBar->GetAuftragMenu().GetDruckenMenu().SelectItem(axItem);
        };
    };
    const struct
    {
        const char* amName;
        std::function<void()> amChoose;
    } clCommands[] = {
        {"print item 1, the screen copy", lMenuItem(DruckenMenu::ScreenCopy)},
        {"print item 2, the active window", lMenuItem(DruckenMenu::ActiveWindow)},
        {"print item 3, every window", lMenuItem(DruckenMenu::AllWindows)},
        {"the panel's print button", [] {
             if (ControlPannel* plPanel = GetControlPanel())
                 if (TOBitmapButton* plButton = plPanel->SearchButton(8))
                     plButton->Click();
         }},
    };
    // The files there after each command.
    std::vector<std::vector<fs::path>> alAfter;
    // The status line's item 1 after each command.
    std::vector<std::string> alStatus;
    std::vector<CommandStep> alSteps = {[&] {
        plBoxes = ScriptedBoxRunner::InstallNew();
        OpenQuickCompareJob(alApp);
    }};
    // Each command once the job's window is there and active.
    const auto lWindowShown = [&] { return alApp.GetMainMenu() && GetWindowList().GetActiveWindow(); };
    for (const auto& rlCommand : clCommands)
        alSteps.emplace_back(lWindowShown, [&] {
            alProgramsFrame = dynamic_cast<AppFrameServices*>(&FrameServices::Get()) != nullptr;
            alWindows = GetWindowList().GetWindows().size();
            rlCommand.amChoose();
            alAfter.push_back(PrintedFiles(amBase));
            alStatus.push_back(alApp.GetMainWindow() ? alApp.GetMainWindow()->GetStatusText(1).ToStdString() : "");
        });
    alSteps.push_back([&] { alApp.GetModel().SetQuickCompareJob({}); });
    RunWithCommands(alApp, alSteps, amBase);

    EXPECT_TRUE(alProgramsFrame);
    EXPECT_EQ(alWindows, 1u);
    ASSERT_EQ(alAfter.size(), std::size(clCommands));
    std::vector<fs::path> alBefore;
    for (size_t i = 0; i < alAfter.size(); ++i)
    {
        SCOPED_TRACE(clCommands[i].amName);
        std::vector<fs::path> alNew;
        std::set_difference(alAfter[i].begin(), alAfter[i].end(), alBefore.begin(), alBefore.end(),
                            std::back_inserter(alNew));
        ASSERT_EQ(alNew.size(), 1u);
        ExpectPdfPages(alNew[0].string(), 1);
        // "Printed to <name> in <folder>": the name first, where the status line shows it whole.
        const std::string clPrefix = "Printed to " + alNew[0].filename().string() + " in ";
        ASSERT_EQ(alStatus[i].rfind(clPrefix, 0), 0u) << alStatus[i] << ": the status line names the file";
        std::error_code alError;
        EXPECT_TRUE(fs::equivalent(alStatus[i].substr(clPrefix.size()), alNew[0].parent_path(), alError)) << alStatus[i];
        alBefore = alAfter[i];
    }
    ASSERT_TRUE(plBoxes);
    EXPECT_TRUE(plBoxes->ShownTexts().empty());
}
