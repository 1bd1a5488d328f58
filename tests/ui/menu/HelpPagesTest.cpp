// Which help page each dialog and setup step opens: the job editor by
// whether the job has series, the delete, filter, activation and preset
// dialogs, the device setup with its id, the series and standard editors,
// the options for measuring a standard, the check-box settings, the printer
// setup, and the job setup wizard's steps.

#include "JobHandlerFixture.h"

#include "dialogs/AuftragAendernWin.h"
#include "dialogs/DelFromTo.h"
#include "dialogs/EditSerie.h"
#include "dialogs/EditStandard.h"
#include "dialogs/StandardMessenOptions.h"
#include "dialogs/MDFilter.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "layouts/SettingsDialog.h"
#include "model/ApplicationModel.h"
#include "model/DelLastSample.h"
#include "model/JobSetupWizard.h"
#include "model/ManagePresetsDialog.h"
#include "platform/gui/PrinterSetupDialog.h"
#include "platform/gui/WindowImpl.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "ui/menu/FileMenu.h"
#include "ui/settings/MyModalDialogSADIAG.h"
#include "ui/settings/TORVELSetup.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ShownHelp = std::pair<uint32_t, std::string>;

// Pairs the numeric id with the page, so that one comparison checks both. The page is copied into
// a std::string and outlives a temporary window passed in.
ShownHelp HelpOf(const Window& rxWindow) { return {rxWindow.GetHelpId(), rxWindow.GetHelpPage().ToStdString()}; }

class HelpPagesTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        // The empty deleter makes this a non-owning pointer: the fixture's pmModel still owns the
        // model, and dropping the installed pointer frees nothing.
        ApplicationModel::Install(boost::shared_ptr<TintWardenModel>(pmModel.get(), [](TintWardenModel*) {}));
    }
    void TearDown() override
    {
        // The installed pointer does not keep the model alive, so it is withdrawn before the base
        // fixture tears down.
        ApplicationModel::Install({});
        JobHandlerTest::TearDown();
    }
    // The printer setup's help while it runs from the file menu.
    static ShownHelp PrinterSetupHelp()
    {
        // This preset stays if no printer setup is found, and the comparison then fails with a
        // readable text.
        ShownHelp alHelp{1, "not shown"};
        // SelectItem returns only after the modal dialog has closed, so the look at the dialog is
        // queued first and runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            if (auto* plDialog = dynamic_cast<PrinterSetupDialog*>(guiqt::WindowOf(QApplication::activeModalWidget())))
            {
                alHelp = HelpOf(*plDialog);
                // Without this the dialog would stay open and SelectItem would not return.
                plDialog->CancelHdl(nullptr);
            }
        });
        FileMenu().SelectItem(FileMenu::PrinterSetup);
        return alHelp;
    }
    // The editor's help while it runs on the job.
    static ShownHelp EditorHelp(boost::shared_ptr<Auftrag> axJob)
    {
        // The constructor is not given the job; Execute is. The help therefore has to be read
        // while the editor runs, from a timer queued before Execute. The timer's references to the
        // local variables hold because Execute is still on the stack when it fires.
        AuftragAendernWin alEditor(nullptr, String("Job"), 0);
        ShownHelp alHelp;
        QTimer::singleShot(0, [&] {
            alHelp = HelpOf(alEditor);
            alEditor.GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
        });
        alEditor.Execute(axJob);
        return alHelp;
    }
};
} // namespace

TEST_F(HelpPagesTest, TheJobEditorOpensTheSeriesPageUntilTheJobHasASeries)
{
    auto plJob = boost::make_shared<Auftrag>();
    EXPECT_EQ(EditorHelp(plJob), (ShownHelp{0, "Defining_a_new_series.html"}));
    // The same job now has one series, and a newly built editor has to choose the other page for
    // it.
    plJob->AddSerie(boost::make_shared<Serie>());
    EXPECT_EQ(EditorHelp(plJob), (ShownHelp{0, "Modifying_current_job.html"}));
}

TEST_F(HelpPagesTest, EachDialogOpensItsPage)
{
    OpenJobWithSamples("A", {2});
    const struct
    {
        const char* pmDialog;
        // A function rather than a ready value, so each dialog is built only when its case is
        // checked and is gone again before the next one.
        std::function<ShownHelp()> amHelp;
        ShownHelp amWant;
    } alCases[] = {
        {"delete a range", [] { return HelpOf(DelFromTo(nullptr)); }, {0, "Deleting_samples.html"}},
        {"delete the last", [] { return HelpOf(DelLastSample(nullptr)); }, {0, "Deleting_samples.html"}},
        {"filter", [this] { return HelpOf(MDFilter(*pmModel, nullptr)); },
         {0, "Selecting_the_sample_group_to_be_displayed.html"}},
        {"activation", [this] { return HelpOf(MyModalDialogSADIAG(nullptr, *pmModel)); },
         {0, "Selecting_the_type_of_display.html"}},
        {"presets", [] { return HelpOf(ManagePresetsDialog(nullptr)); }, {0, "Organizing_preset_settings.html"}},
        {"device setup", [] { return HelpOf(TORVELSetup(nullptr, false)); }, {83, "General_settings.html"}},
        {"series editor", [] { return HelpOf(EditSerie(nullptr, String("Series"))); }, {0, "Defining_a_new_series.html"}},
        {"standard editor", [] { return HelpOf(EditStandard(nullptr, String("Standard"))); },
         {0, "Defining_standards.html"}},
        {"options for measuring a standard", [] { return HelpOf(StandardMessenOptions(nullptr)); },
         {0, "Defining_the_settings_for_standards_registration.html"}},
        {"check-box settings", [] { return HelpOf(SettingsDialog(nullptr, String("Check"), String("Boxes"))); },
         {0, "Settings_check_area.html"}},
        {"printer setup", [] { return PrinterSetupHelp(); }, {0, "Printer_setup.html"}},
    };
    // The device setup is the one case with an id other than 0: it expects 83 together with its
    // page.
    for (const auto& rlCase : alCases)
        EXPECT_EQ(rlCase.amHelp(), rlCase.amWant) << rlCase.pmDialog;
}

TEST_F(HelpPagesTest, TheJobSetupStepsOpenTheirPages)
{
    // The wizard is not run. CreateSteps fills the list, and the pages are read in step order, so
    // a swapped or added step fails the comparison too.
    JobSetupWizard alWizard(pmModel->GetDefaultMeasuringCondition());
    alWizard.CreateSteps();
    std::vector<std::string> alPages;
    for (const auto& rlStep : alWizard.GetWizardSteps())
        alPages.push_back(rlStep->GetHelpIndex());
    // Customer, job information, measuring condition.
    EXPECT_EQ(alPages, (std::vector<std::string>{"Assigning_a_job_to_a_customer.html",
                                                 "Entering_job_designation_job_information.html",
                                                 "Defining_measuring_conditions.html"}));
}
