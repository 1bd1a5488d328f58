// The dialogs the started program installs behind its seams: the standards
// card index measures its reference in the wizards' measurement dialog, the
// wizards' customer step gets the customer pane, and file dialogs start in
// the data folder.

#include "InProcessStart.h"
#include "tests/model/WizardDriver.h"

#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/StandardDBModel.h"
#include "domain/Editors.h"
#include "platform/objui/DBObjectInfoDialog.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/MeasurementStep.h"
#include "ui/menu/FileMenu.h"
#include "ui/menu/MainMenu.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

// Choosing the sort entry opens a wizard inside the handler's call. The answer registered before
// it notes the title and the kind of step, then cancels, and the reference is read once the
// handler has returned.
TEST_F(InProcessStart, TheStandardsSortAndTheCustomerStepGetTheProgramsDialogs)
{
    MyApp alApp;
    std::string alTitle, alExpectedTitle;
    bool alMeasurementStep = false;
    bool alPane = false;
    bool alRestored = false;
    RunWithCommands(alApp, {[&] {
                        // Read while the program runs. It is checked to be non-empty after the
                        // run, because two empty titles would compare equal.
                        alExpectedTitle = TextSegment("SelectObject")[18].ToStdString();
                        alPane = bool(Editors::Get().MakeCustomerInfoPane(nullptr));
                        StandardDBModel alModel;
                        SelectAndEditStandard alIndex(nullptr, alModel);
                        // Registered before the handler is called, which does not return until the
                        // wizard is closed.
                        InWizard([&](Wizard& rxWizard) {
                            alTitle = rxWizard.GetText().ToStdString();
                            // The cast gives null for a step of another type, so the flag tells
                            // the measurement step from the others.
                            alMeasurementStep = dynamic_cast<MeasurementStep*>(
                                                    rxWizard.GetModel().GetCurrentStep().get()) != nullptr;
                            rxWizard.GetCancelButton().Click();
                        });
                        alIndex.GetSortListBox().SelectEntryPos(2);
                        // The handler is called by hand, after the selection it is to act on.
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

// The menu item blocks in the file dialog until it is closed, so a timer reads the folder and the
// proposed name from within and then closes it.
TEST_F(InProcessStart, TheBackupsFileDialogStartsInTheDataFolder)
{
    MyApp alApp;
    QString alFolder, alName;
    RunWithCommands(alApp, {[&] {
                        // Started before the item is selected: the dialog's own event loop
                        // delivers the timeout. A timer started afterwards would wait for a dialog
                        // that nobody closes.
                        QTimer::singleShot(0, [&] {
                            auto* plDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                            ASSERT_TRUE(plDialog);
                            alFolder = plDialog->directory().absolutePath();
                            // "fileNameEdit" is the object name Qt gives the name field of its own
                            // file dialog. If it is not found, alName stays empty and the
                            // comparison fails.
                            if (auto* plName = plDialog->findChild<QLineEdit*>("fileNameEdit"))
                                alName = plName->text();
                            plDialog->reject();
                        });
                        ASSERT_TRUE(alApp.GetMainMenu());
                        alApp.GetMainMenu()->GetFileMenu().GetBackupMenu().SelectItem(DBBackupMenu::Backup);
                    }},
                    amBase);
    // Both sides go through QDir::absolutePath, so that they are spelled alike.
    EXPECT_EQ(alFolder, QDir(QString::fromStdString((amBase / "data").string())).absolutePath());
    EXPECT_EQ(alName, "dbtw.twbx");
}
