// The dialogs the started program installs behind its seams: the standards
// card index measures its reference in the wizards' measurement dialog, and
// the wizards' customer step gets the customer pane.

#include "InProcessStart.h"
#include "tests/model/WizardDriver.h"

#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/StandardDBModel.h"
#include "domain/Editors.h"
#include "platform/objui/DBObjectInfoDialog.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/MeasurementStep.h"

TEST_F(InProcessStart, TheStandardsSortAndTheCustomerStepGetTheProgramsDialogs)
{
    MyApp alApp;
    std::string alTitle, alExpectedTitle;
    bool alMeasurementStep = false;
    bool alPane = false;
    bool alRestored = false;
    RunWithCommands(alApp, {[&] {
                        alExpectedTitle = TextSegment("SelectObject")[18].ToStdString();
                        alPane = bool(Editors::Get().MakeCustomerInfoPane(nullptr));
                        StandardDBModel alModel;
                        SelectAndEditStandard alIndex(nullptr, alModel);
                        InWizard([&](Wizard& rxWizard) {
                            alTitle = rxWizard.GetText().ToStdString();
                            alMeasurementStep = dynamic_cast<MeasurementStep*>(
                                                    rxWizard.GetModel().GetCurrentStep().get()) != nullptr;
                            rxWizard.GetCancelButton().Click();
                        });
                        alIndex.GetSortListBox().SelectEntryPos(2);
                        alIndex.SortSelectHdl(&alIndex.GetSortListBox());
                        alRestored = alIndex.GetReference()[0] == 1.0;
                    }},
                    amBase);
    EXPECT_FALSE(alExpectedTitle.empty());
    EXPECT_EQ(alTitle, alExpectedTitle);
    EXPECT_TRUE(alMeasurementStep);
    EXPECT_TRUE(alRestored) << "cancelled: the white reference stays";
    EXPECT_TRUE(alPane);
}
