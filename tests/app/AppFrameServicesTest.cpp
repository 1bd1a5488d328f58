// The program's frame services behind the job menu: the print items run in
// the started program and print into its data folder.

#include "InProcessStart.h"

#include "app/AppFrameServices.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "tests/platform/gui/PdfInfo.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"
#include "views/frame/MyMDIWindowList.h"

#include <boost/make_shared.hpp>

namespace fs = std::filesystem;

namespace
{
std::vector<fs::path> PrintedFiles(const fs::path& rxBase)
{
    std::vector<fs::path> alFiles;
    for (const auto& rlEntry : fs::recursive_directory_iterator(rxBase))
        if (rlEntry.is_regular_file() && rlEntry.path().extension() == ".pdf")
            alFiles.push_back(rlEntry.path());
    std::sort(alFiles.begin(), alFiles.end());
    return alFiles;
}
} // namespace

TEST_F(InProcessStart, ThePrintItemsOfTheJobMenuPrintOneWindowOnOnePage)
{
    MyApp alApp;
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    bool alProgramsFrame = false;
    size_t alWindows = 0;
    // The files there after each print item, in the order they were chosen.
    const uint16_t clItems[] = {DruckenMenu::ScreenCopy, DruckenMenu::AllWindows};
    std::vector<std::vector<fs::path>> alAfter;
    std::vector<std::function<void()>> alSteps = {[&] {
        plBoxes = ScriptedBoxRunner::InstallNew();
        const auto plJob = boost::make_shared<Auftrag>();
        plJob->AddSerie(boost::make_shared<Serie>());
        plJob->ClearJobModeWindows();
        plJob->SetCurrentDisplay(1);
        plJob->AddJobModeWindow(1, 0);
        alApp.GetModel().SetQuickCompareJob(plJob);
    }};
    for (const uint16_t alItem : clItems)
        alSteps.push_back([&, alItem] {
            alProgramsFrame = dynamic_cast<AppFrameServices*>(&FrameServices::Get()) != nullptr;
            alWindows = GetWindowList().GetWindows().size();
            if (MainMenu* plBar = alApp.GetMainMenu())
                plBar->GetAuftragMenu().GetDruckenMenu().SelectItem(alItem);
            alAfter.push_back(PrintedFiles(amBase));
        });
    alSteps.push_back([&] { alApp.GetModel().SetQuickCompareJob({}); });
    RunWithCommands(alApp, alSteps, amBase);

    EXPECT_TRUE(alProgramsFrame);
    EXPECT_EQ(alWindows, 1u);
    ASSERT_EQ(alAfter.size(), 2u);
    ASSERT_EQ(alAfter[0].size(), 1u) << "the screen copy";
    ExpectPdfPages(alAfter[0][0].string(), 1);
    ASSERT_EQ(alAfter[1].size(), 2u) << "every window";
    for (const fs::path& rlFile : alAfter[1])
        if (rlFile != alAfter[0][0])
            ExpectPdfPages(rlFile.string(), 1);
    ASSERT_TRUE(plBoxes);
    EXPECT_TRUE(plBoxes->ShownTexts().empty());
}
