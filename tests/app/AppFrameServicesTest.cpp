// The program's frame services behind the job menu and the panel: their
// print commands run in the started program and print into its data folder.

#include "InProcessStart.h"
#include "OpenQuickCompareJob.h"
#include "PrintedFiles.h"

#include "app/AppFrameServices.h"
#include "app/AppWindow.h"
#include "domain/Auftrag.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/Serie.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objui/HueRelay.h"
#include "platform/util/FlagSet.h"
#include "tests/platform/gui/PdfInfo.h"
#include "tests/support/FileSizeLimit.h"
#include "ui/menu/AuftragMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/base/MyMDIWindow.h"
#include "platform/gui/WindowImpl.h"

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
    // Makes a command for one print item. The number is copied into it because the parameter is
    // gone when the command runs, and the menu bar is looked up only then, since this list is
    // built before the program starts. Without a bar the command does nothing, and the missing
    // file fails the test later.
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
             // A missing panel or button is passed over here; it shows afterwards as a command
             // without a new file.
             if (ControlPannel* plPanel = GetControlPanel())
                 if (TOBitmapButton* plButton = plPanel->SearchButton(8))
                     plButton->Click();
         }},
    };
    // The files there after each command.
    std::vector<std::vector<fs::path>> alAfter;
    // The status line's item 1 after each command.
    std::vector<std::string> alStatus;
    // A step is an action alone or a condition with an action that waits for it. The opening step
    // has no condition, as nothing is there yet to wait for.
    std::vector<CommandStep> alSteps = {[&] {
        plBoxes = ScriptedBoxRunner::InstallNew();
        OpenQuickCompareJob(alApp);
    }};
    // Each command once the job's window is there and active.
    const auto lWindowShown = [&] { return alApp.GetMainMenu() && GetWindowList().GetActiveWindow(); };
    // Capturing rlCommand by reference holds beyond the loop: it refers to an element of
    // clCommands, which is still there while RunWithCommands runs the steps.
    for (const auto& rlCommand : clCommands)
        alSteps.emplace_back(lWindowShown, [&] {
            alProgramsFrame = dynamic_cast<AppFrameServices*>(&FrameServices::Get()) != nullptr;
            alWindows = GetWindowList().GetWindows().size();
            rlCommand.amChoose();
            // The whole listing is kept; which file a command added is worked out after the run
            // from two neighbouring listings.
            alAfter.push_back(PrintedFiles(amBase));
            alStatus.push_back(alApp.GetMainWindow() ? alApp.GetMainWindow()->GetStatusText(1).ToStdString() : "");
        });
    alSteps.push_back([&] { alApp.GetModel().SetQuickCompareJob({}); });
    RunWithCommands(alApp, alSteps, amBase);

    EXPECT_TRUE(alProgramsFrame);
    EXPECT_EQ(alWindows, 1u);
    // A step that did not run leaves fewer entries than commands. The check also keeps the index
    // below valid for alAfter, alStatus and clCommands, as the first two grow together.
    ASSERT_EQ(alAfter.size(), std::size(clCommands));
    std::vector<fs::path> alBefore;
    for (size_t i = 0; i < alAfter.size(); ++i)
    {
        SCOPED_TRACE(clCommands[i].amName);
        std::vector<fs::path> alNew;
        // set_difference needs both listings sorted, so this relies on the order PrintedFiles
        // returns. For the first command alBefore is empty: its print must then be the only file
        // listed.
        std::set_difference(alAfter[i].begin(), alAfter[i].end(), alBefore.begin(), alBefore.end(),
                            std::back_inserter(alNew));
        ASSERT_EQ(alNew.size(), 1u);
        ExpectPdfPages(alNew[0].string(), 1);
        // "Printed to <name> in <folder>": the name first, where the status line shows it whole.
        const std::string clPrefix = "Printed to " + alNew[0].filename().string() + " in ";
        // rfind with position 0 looks at the start only, so this is a prefix test.
        ASSERT_EQ(alStatus[i].rfind(clPrefix, 0), 0u) << alStatus[i] << ": the status line names the file";
        std::error_code alError;
        // The rest of the status text is taken as a folder. equivalent compares the folders
        // themselves, not their spelling, and with the error code a path that does not exist gives
        // false instead of an exception.
        EXPECT_TRUE(fs::equivalent(alStatus[i].substr(clPrefix.size()), alNew[0].parent_path(), alError)) << alStatus[i];
        alBefore = alAfter[i];
    }
    ASSERT_TRUE(plBoxes);
    // No box was announced to the runner, and none may have come up during the four prints.
    EXPECT_TRUE(plBoxes->ShownTexts().empty());
}

// The print menu's active window into a printer folder whose disk is full:
// the error box, the status line says it was not printed, and no file of the
// print is left, under its name or a temporary one.
TEST_F(InProcessStart, APrintIntoAFullDiskIsToldAndLeavesNoFile)
{
    MyApp alApp;
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    // Looks through the data folder with its subfolders and takes the mark anywhere in the file
    // name, so a temporary file with something added before or after it counts too.
    const auto lPrintFiles = [&] {
        std::vector<fs::path> alFiles;
        for (const auto& rlEntry : fs::recursive_directory_iterator(amBase))
            if (rlEntry.is_regular_file() && rlEntry.path().filename().string().find("TintWard-") != std::string::npos)
                alFiles.push_back(rlEntry.path());
        return alFiles;
    };
    std::vector<fs::path> alBefore, alAfter;
    std::string alStatus;
    RunWithCommands(alApp,
                    {[&] {
                         plBoxes = ScriptedBoxRunner::InstallNew();
                         // The answer for the one error box the print is to bring up.
                         plBoxes->Expect(RET_OK);
                         OpenQuickCompareJob(alApp);
                     },
                     {[&] { return alApp.GetMainMenu() && GetWindowList().GetActiveWindow(); },
                      [&] {
                          alBefore = lPrintFiles();
                          {
                              // The inner block keeps the limit to the print command; the listing,
                              // the status text and the closing of the job come after it.
                              FileSizeLimit alFullDisk(2048);
                              alApp.GetMainMenu()->GetAuftragMenu().GetDruckenMenu().SelectItem(DruckenMenu::ActiveWindow);
                          }
                          alAfter = lPrintFiles();
                          alStatus = alApp.GetMainWindow()->GetStatusText(1).ToStdString();
                      }},
                     [&] { alApp.GetModel().SetQuickCompareJob({}); }},
                    amBase);
    ASSERT_TRUE(plBoxes);
    EXPECT_EQ(plBoxes->ShownTexts(),
              std::vector<std::string>{"The print job could not be written, and nothing of it was kept. Check that the "
                                       "printer folder has room and can be written."});
    EXPECT_EQ(alStatus, "Not printed: the print job could not be written");
    // Compared with the listing before the print, not with an empty one, so files that were there
    // already do not matter.
    EXPECT_EQ(alAfter, alBefore);
}

// A display window closed by its frame leaves the window list: printing every
// window then prints the one left.
TEST_F(InProcessStart, AClosedDisplayWindowLeavesTheListAndIsNotPrinted)
{
    MyApp alApp;
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    std::vector<fs::path> alBefore, alAfter;
    size_t alLeft = 0;
    RunWithCommands(
        alApp,
        {[&] {
             plBoxes = ScriptedBoxRunner::InstallNew();
             // Two series give two windows, so that one is left to print when the other is closed.
             alApp.GetModel().SetQuickCompareJob(JobWithOneWindowPerSerie(2));
         },
         {[&] { return GetWindowList().GetWindows().size() == 2; },
          [&] { guiqt::FrameOf(GetWindowList().GetWindows()[0].get())->close(); }},
         {[&] { return GetWindowList().GetWindows().size() < 2; },
          [&] {
              // The step waits until the list has fallen below two; a print sent sooner could
              // still meet the closing window.
              alLeft = GetWindowList().GetWindows().size();
              alBefore = PrintedFiles(amBase);
              alApp.GetMainMenu()->GetAuftragMenu().GetDruckenMenu().SelectItem(DruckenMenu::AllWindows);
              alAfter = PrintedFiles(amBase);
          }},
         [&] { alApp.GetModel().SetQuickCompareJob({}); }},
        amBase);
    EXPECT_EQ(alLeft, 1u);
    std::vector<fs::path> alNew;
    std::set_difference(alAfter.begin(), alAfter.end(), alBefore.begin(), alBefore.end(), std::back_inserter(alNew));
    // A closed window that was still printed would show as a second file or a second page.
    ASSERT_EQ(alNew.size(), 1u);
    ExpectPdfPages(alNew[0].string(), 1);
}

// The colour-data service is asked once for measured values and standards,
// as many as the user chooses; what is no measured value stays an empty entry.
TEST(AppFrameServicesColourData, TheServiceHandsAListOfMeasuredValuesAndStandards)
{
    // This test has no fixture that starts the program, so it sees to the Qt application itself
    // before it makes the program's objects.
    guiqt::EnsureQtApplication();
    MyApp alApp;
    AppFrameServices alServices(alApp);
    std::vector<FlagSet> alAsked;
    // The customer stands in the middle on purpose: were it dropped instead of left empty, the
    // standard would move from index 2 to 1.
    const std::vector<boost::shared_ptr<objectId>> alOffered = {
        boost::make_shared<TPtMesswert>(), boost::make_shared<Kunde>(), boost::make_shared<Standard>()};
    HueRelay::Instance().SetChooser(
        [&](Window*, const FlagSet& rxTypes, std::vector<boost::shared_ptr<objectId>>& rxChosen) {
            // Each question is recorded, so that a service asking once per object would show more
            // than one entry.
            alAsked.push_back(rxTypes);
            rxChosen = alOffered;
            return true;
        });
    std::vector<boost::shared_ptr<TPtMesswert>> alValues;
    const bool alTaken = alServices.RequestColourData(alValues);
    // Taken out before the first ASSERT can leave the test: the relay is shared, and the chooser
    // refers to locals of this function.
    HueRelay::Instance().SetChooser({});
    ASSERT_TRUE(alTaken);
    ASSERT_EQ(alAsked.size(), 1u);
    EXPECT_EQ(alAsked[0].GetSize(), 41u);
    // The & tests a single flag by its number; 20 is checked as well, so a set with all flags on
    // would fail.
    EXPECT_TRUE(alAsked[0] & 6u);
    EXPECT_TRUE(alAsked[0] & 19u);
    EXPECT_FALSE(alAsked[0] & 20u);
    ASSERT_EQ(alValues.size(), 3u);
    EXPECT_EQ(alValues[0], alOffered[0]);
    EXPECT_FALSE(alValues[1]) << "a customer is no measured value";
    // The pointers are equal, so the standard is handed on as the very object offered, seen as a
    // TPtMesswert, and not as a copy.
    EXPECT_EQ(alValues[2], alOffered[2]);

    HueRelay::Instance().SetChooser([](Window*, const FlagSet&, std::vector<boost::shared_ptr<objectId>>&) {
        return false;
    });
    // Emptied first, so that the list being empty afterwards shows that a cancelled choice adds
    // nothing.
    alValues.clear();
    EXPECT_FALSE(alServices.RequestColourData(alValues)) << "cancelled";
    EXPECT_TRUE(alValues.empty());
    HueRelay::Instance().SetChooser({});
}
