// The menu items of the printer setup, the formulation hand-over, the CxF
// browser and the communication settings: enabled, and each reaching its
// dialog or partner.

#include "JobHandlerFixture.h"
#include "MenuTestSupport.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/PdfPrinter.h"
#include "platform/gui/PrinterSetupDialog.h"
#include "platform/gui/WindowImpl.h"
#include "platform/objui/CommunicationSettingsDialogController.h"
#include "platform/util/AppConfig.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/ui/TORVELApp.h"
#include "tests/platform/util/TempDir.h"
#include "ui/menu/CxFMenu.h"
#include "ui/menu/FileMenu.h"
#include "ui/menu/SettingsMenu.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QTimer>

namespace
{
// Gives the test an application object of its own, since TORVELApp needs a Main. It is never run;
// it only has to exist while the formulation item is selected.
class PartnerApp : public TORVELApp
{
public:
    void Main(int, char*[]) override {}
};

// Runs when the dialog's own event loop runs.
void Later(std::function<void()> axCall)
{
    // The zero timer merely queues the call. It has to be queued before SelectItem, because a
    // modal dialog holds SelectItem until it is closed, and code placed after it could not close
    // the dialog.
    QTimer::singleShot(0, std::move(axCall));
}

template <class Dialog> Dialog* ModalDialogShown()
{
    // The cast yields null when the modal window is of another class, so callers test the result
    // before touching the dialog.
    return dynamic_cast<Dialog*>(guiqt::WindowOf(QApplication::activeModalWidget()));
}

class MenuDialogItemsTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        // Access control is active here and grants this one right, which is why item 2 shows up in
        // the file menus below.
        AccessControl::Install(boost::make_shared<GrantedRights>(std::set<std::string>{"TW_Settings_PrinterSetup"}));
    }
    void TearDown() override
    {
        // The configuration outlives the test. A partner left in it would add item 7 to the file
        // menus of later tests.
        AppConfig::Instance()->WriteKey(String("Communication"), String("RecipeForge"), String());
        AccessControl::Install({});
        FileDialogRunner::Install({});
        MyPrinter::SetInstance({});
        MyPrinter::SetFactory({});
        JobHandlerTest::TearDown();
    }
};
} // namespace

TEST_F(MenuDialogItemsTest, PrinterSetupRunsOnTheProgramsPrinter)
{
    TempDir alData;
    PdfPrinter::Install(alData.Path().string());
    FileMenu alMenu;
    ASSERT_TRUE(alMenu.IsItemEnabled(FileMenu::PrinterSetup));
    // Stays null unless the queued call finds the dialog, so the assertion after SelectItem tells
    // a dialog that never came up from one with a wrong printer.
    Printer* plSetUp = nullptr;
    Later([&] {
        if (auto* plDialog = ModalDialogShown<PrinterSetupDialog>())
        {
            plSetUp = plDialog->GetPrinter();
            EXPECT_EQ(plDialog->GetHelpId(), 0u);
            // Colour is switched off before OK, so the colour count of 2 checked at the end shows
            // that the dialog's choice reached the printer.
            plDialog->GetColourBox().Check(false);
            plDialog->OkHdl(nullptr);
        }
    });
    alMenu.SelectItem(FileMenu::PrinterSetup);
    ASSERT_NE(plSetUp, nullptr);
    // Compares addresses: the dialog must work on the program's printer itself, not on a copy.
    EXPECT_EQ(plSetUp, dynamic_cast<Printer*>(MyPrinter::Instance()));
    EXPECT_EQ(MyPrinter::Instance()->GetColorCount(), 2);
}

TEST_F(MenuDialogItemsTest, TheFormulationItemIsThereWithAPartnerAndConnectsToIt)
{
    EXPECT_EQ(Items(FileMenu()), (std::vector<std::string>{"2", "-", "6", "-", "1"}));
    pmHandler->StartFormulation();
    EXPECT_TRUE(pmBoxes->Shown().empty()) << "no partner named: nothing asked";

    AppConfig::Instance()->WriteKey(String("Communication"), String("RecipeForge"), String("no-such-program"));
    // The fixture's application makes way for PartnerApp and is built again once alApp has left
    // its block, so TearDown finds one as usual.
    pmApp.reset();
    {
        PartnerApp alApp;
        FileMenu alMenu;
        EXPECT_EQ(Items(alMenu), (std::vector<std::string>{"2", "-", "6", "-", "7", "-", "1"}));
        ASSERT_TRUE(alMenu.IsItemEnabled(FileMenu::Formulation));
        // The named program does not exist, so connecting ends in a message box. Its answer has to
        // be scripted before the item is selected.
        pmBoxes->Expect(RET_OK);
        alMenu.SelectItem(FileMenu::Formulation);
        ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
        EXPECT_EQ(pmBoxes->ShownTexts()[0], "Application not found");
    }
    pmApp = std::make_unique<TestApplication>();
}

TEST_F(MenuDialogItemsTest, TheCxFBrowserAsksForItsFile)
{
    const boost::shared_ptr<ScriptedFileDialogRunner> plFiles = ScriptedFileDialogRunner::InstallNew();
    // An empty answer stands for a dialog left without a file, so the test ends at the question
    // and needs no CxF file.
    plFiles->Expect(std::nullopt);
    CxFMenu alMenu;
    ASSERT_TRUE(alMenu.IsItemEnabled(CxFMenu::Browser));
    alMenu.SelectItem(CxFMenu::Browser);
    ASSERT_EQ(plFiles->Shown().size(), 1u);
    EXPECT_EQ(plFiles->Shown()[0].amFilters.at(0).second, "*.cxf");
}

TEST_F(MenuDialogItemsTest, TheCommunicationItemShowsTheJobInputFolder)
{
    TempDir alJobs;
    AppConfig::Instance()->WriteKey(String("Communication"), String("JobInputPath"), String(alJobs.Path().string()));
    SettingsMenu alMenu;
    ASSERT_TRUE(alMenu.IsItemEnabled(SettingsMenu::Communication));
    // Remains empty if the dialog never appears, and the comparison with the folder's path then
    // fails.
    String alShown;
    Later([&] {
        if (auto* plDialog = ModalDialogShown<CommunicationSettingsDialog>())
        {
            alShown = plDialog->GetFolderEdit().GetText();
            // Ends the dialog's loop so that SelectItem returns.
            plDialog->CancelHdl(nullptr);
        }
    });
    alMenu.SelectItem(SettingsMenu::Communication);
    EXPECT_EQ(alShown, String(alJobs.Path().string()));
}
