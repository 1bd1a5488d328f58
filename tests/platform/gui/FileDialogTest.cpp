/*
 * Checks file dialogs from the request they make to the path and type they report back. A
 * FileDialog hands its request to the installed runner: the scripted one answers from a queue and
 * records what it was shown, while the Qt one opens a real QFileDialog that the tests operate from
 * inside its modal loop. Answers must be queued before the Execute call that uses them, and steps
 * for a Qt dialog must be scheduled before Execute blocks. The runner and the default folder are
 * shared by all dialogs, so the fixture resets both after each test.
 */
#include "tests/platform/gui/GuiTest.h"

#include "platform/gui/FileDialog.h"
#include "platform/gui/FileDialogModel.h"

#include "tests/platform/util/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace
{
class FileDialogTest : public GuiTest
{
protected:
    // Without this reset a runner or default folder from one test would still apply to the dialogs
    // of the next.
    ~FileDialogTest() override
    {
        FileDialogRunner::Install({});
        FileDialog::SetDefaultFolder("");
    }

    static FileDialog Save()
    {
        FileDialog alDialog(nullptr, FILEDIALOG_SAVE);
        alDialog.SetText(String("Back up"));
        alDialog.SetDefaultExt("twbx");
        alDialog.AddFilter(String("Database backup (*.twbx)"), "*.twbx");
        alDialog.SetCurFilter(String("Database backup (*.twbx)"));
        alDialog.SetPath("dbtw.twbx");
        return alDialog;
    }
    // An export offering two versions of one extension and CxF.
    static FileDialog Export(const std::string& rxPath = "")
    {
        // The first two types share one pattern, so the extension alone cannot tell them apart;
        // only GetCurFilter shows which was chosen.
        FileDialog alDialog(nullptr, FILEDIALOG_SAVE);
        alDialog.AddFilter(String("Jobs V6"), "*.twjx");
        alDialog.AddFilter(String("Jobs V5"), "*.twjx");
        alDialog.AddFilter(String("CxF file"), "*.cxf");
        alDialog.SetCurFilter(String("Jobs V6"));
        alDialog.SetDefaultExt("twjx");
        alDialog.SetPath(rxPath);
        return alDialog;
    }
};
} // namespace

TEST_F(FileDialogTest, ScriptedAnswersAreTakenInOrderAndASaveGetsTheDefaultExtension)
{
    // This runs before a runner is installed, so it does not appear in the Shown list checked
    // below.
    FileDialog alNoRunner = Save();
    EXPECT_EQ(alNoRunner.Execute(), 0) << "without a runner every dialog is cancelled";
    EXPECT_EQ(alNoRunner.GetPath(), "dbtw.twbx");

    auto plRunner = ScriptedFileDialogRunner::InstallNew();
    // The queue holds a path, a cancel (nullopt) and another path. The fourth Execute below finds
    // it empty, returns 0 and is counted as unexpected, yet it is still recorded, which gives four
    // shown requests.
    plRunner->Expect("/tmp/backup");
    plRunner->Expect(std::nullopt);
    plRunner->Expect("/tmp/other.data");
    FileDialog alFirst = Save();
    ASSERT_EQ(alFirst.Execute(), 1);
    // The answer "/tmp/backup" has no extension, so the save adds the default "twbx".
    EXPECT_EQ(alFirst.GetPath(), "/tmp/backup.twbx");
    FileDialog alCancelled = Save();
    EXPECT_EQ(alCancelled.Execute(), 0);
    EXPECT_EQ(alCancelled.GetPath(), "dbtw.twbx");
    FileDialog alOpen(nullptr, FILEDIALOG_OPEN);
    alOpen.SetDefaultExt("twbx");
    ASSERT_EQ(alOpen.Execute(), 1);
    EXPECT_EQ(alOpen.GetPath(), "/tmp/other.data") << "an opened file keeps its name";
    EXPECT_EQ(alOpen.Execute(), 0);
    EXPECT_EQ(plRunner->Unexpected(), 1);
    ASSERT_EQ(plRunner->Shown().size(), 4u);
    const FileDialogRequest& rlShown = plRunner->Shown().front();
    EXPECT_EQ(rlShown.amTitle.ToStdString(), "Back up");
    EXPECT_TRUE(rlShown.IsSave());
    EXPECT_EQ(rlShown.amPath, "dbtw.twbx");
    ASSERT_EQ(rlShown.amFilters.size(), 1u);
    EXPECT_EQ(rlShown.amFilters[0].second, "*.twbx");
}

TEST_F(FileDialogTest, QtRunnerShowsTheTitleFilterAndProposedName)
{
    QtFileDialogRunner::Install();
    QString alTitle, alFilter;
    // Starts with the opposite of the expected mode, so the check at the end passes only if the
    // dialog's own mode was read.
    QFileDialog::AcceptMode alMode = QFileDialog::AcceptOpen;
    // Scheduled before Execute, which blocks until the dialog closes; the steps run inside the
    // dialog's own event loop. Rejecting the dialog ends that loop and makes Execute return 0.
    Later([&] {
        auto* plDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(plDialog);
        alTitle = plDialog->windowTitle();
        alFilter = plDialog->selectedNameFilter();
        alMode = plDialog->acceptMode();
        plDialog->reject();
    });
    FileDialog alDialog = Save();
    EXPECT_EQ(alDialog.Execute(), 0);
    EXPECT_EQ(alTitle, "Back up");
    EXPECT_EQ(alFilter, "Database backup (*.twbx)");
    EXPECT_EQ(alMode, QFileDialog::AcceptSave);
}

TEST_F(FileDialogTest, ModelsViewOffersItsTypesAndKeepsTheChosenFileOnlyWhenConfirmed)
{
    auto plRunner = ScriptedFileDialogRunner::InstallNew();
    // The first ExecuteView is cancelled and must leave the file name empty even though a path is
    // set; the second takes the file.
    plRunner->Expect(std::nullopt);
    plRunner->Expect("/jobs/in/red.cxf");
    FileDialogModel alModel(FileDialogModel::OPEN);
    alModel.SetFileTypes({{"Text", "txt"}, {"Color eXchange Format", "cxf"}});
    alModel.SetFilter("cxf");
    alModel.SetPath("/jobs/in/");
    {
        // The view counts as one of the model's views only while it lives, so the block ends
        // before GetNrOfViews is expected to be 0.
        FileDialogView alView(alModel);
        EXPECT_FALSE(alView.ExecuteView());
        EXPECT_EQ(alModel.GetFileName(), "");
        EXPECT_TRUE(alView.ExecuteView());
    }
    EXPECT_EQ(alModel.GetFileName(), "/jobs/in/red.cxf");
    EXPECT_EQ(alModel.GetNrOfViews(), 0u);
    ASSERT_EQ(plRunner->Shown().size(), 2u);
    const FileDialogRequest& rlShown = plRunner->Shown().back();
    EXPECT_FALSE(rlShown.IsSave());
    EXPECT_EQ(rlShown.amPath, "/jobs/in/");
    ASSERT_EQ(rlShown.amFilters.size(), 2u);
    EXPECT_EQ(rlShown.amFilters[1].second, "*.cxf");
    // The model's filter was set by extension, "cxf", but the request names the type by its
    // description; the extension became the pattern "*.cxf".
    EXPECT_EQ(rlShown.amCurFilter.ToStdString(), "Color eXchange Format");

    plRunner->Expect("/out/saved");
    FileDialogModel alSave(FileDialogModel::SAVE);
    alSave.SetFileTypes({{"Color eXchange Format", "cxf"}});
    alSave.SetFilter("cxf");
    EXPECT_TRUE(FileDialogView(alSave).ExecuteView());
    EXPECT_EQ(alSave.GetFileName(), "/out/saved.cxf") << "a save gets the filter's extension";
}

TEST_F(FileDialogTest, TheTypeChosenIsReportedAndGivesABareNameItsExtension)
{
    struct Case
    {
        const char* amAnswer;
        const char* amFilter;
        const char* amPath;
        const char* amChosen;
    };
    // The extension comes from the type chosen: "/out/jobs" with "CxF file" becomes
    // "/out/jobs.cxf". An empty type keeps the dialog's current one, "Jobs V6", and so gives
    // ".twjx". A name that already has an extension, such as "/out/jobs.xml", stays as it is even
    // when another type is chosen.
    const Case alCases[] = {
        {"/out/jobs", "CxF file", "/out/jobs.cxf", "CxF file"},
        {"/out/jobs", "Jobs V5", "/out/jobs.twjx", "Jobs V5"},
        {"/out/jobs", "", "/out/jobs.twjx", "Jobs V6"},
        {"/out/jobs.xml", "CxF file", "/out/jobs.xml", "CxF file"},
    };
    auto plRunner = ScriptedFileDialogRunner::InstallNew();
    for (const Case& rlCase : alCases)
    {
        plRunner->Expect(std::string(rlCase.amAnswer), String(rlCase.amFilter));
        // Each case needs a fresh dialog, because a chosen type stays in the dialog and would be
        // the starting type of the next case.
        FileDialog alDialog = Export();
        ASSERT_EQ(alDialog.Execute(), 1) << rlCase.amFilter;
        EXPECT_EQ(alDialog.GetPath(), rlCase.amPath) << rlCase.amFilter;
        EXPECT_EQ(alDialog.GetCurFilter().ToStdString(), rlCase.amChosen);
    }
    // "Text" is not among the types Export adds, so the answer is refused: the dialog counts as
    // cancelled and the runner notes it as unexpected.
    plRunner->Expect(std::string("/out/jobs"), String("Text"));
    FileDialog alUnoffered = Export();
    EXPECT_EQ(alUnoffered.Execute(), 0) << "a type the dialog does not offer";
    EXPECT_EQ(plRunner->Unexpected(), 1);
}

TEST_F(FileDialogTest, ADialogWithoutAFolderOfItsOwnStartsInTheDefaultFolder)
{
    auto plRunner = ScriptedFileDialogRunner::InstallNew();
    FileDialog::SetDefaultFolder("/data/tw");
    for (int i = 0; i < 4; ++i)
        plRunner->Expect(std::nullopt);
    FileDialog alBare = Save();
    EXPECT_EQ(alBare.Execute(), 0);
    EXPECT_EQ(alBare.GetPath(), "dbtw.twbx") << "cancelled: the dialog's own path stays";
    Export().Execute();
    Export("/jobs/in/").Execute();
    Export("sub/name.twjx").Execute();
    ASSERT_EQ(plRunner->Shown().size(), 4u);
    // The default folder is put in front of relative paths only: "dbtw.twbx" becomes
    // "/data/tw/dbtw.twbx", an empty path becomes the folder with a closing slash, and
    // "sub/name.twjx" keeps its subfolder. The absolute "/jobs/in/" is passed on unchanged.
    EXPECT_EQ(plRunner->Shown()[0].amPath, "/data/tw/dbtw.twbx");
    EXPECT_EQ(plRunner->Shown()[1].amPath, "/data/tw/");
    EXPECT_EQ(plRunner->Shown()[2].amPath, "/jobs/in/") << "a folder of its own stays";
    EXPECT_EQ(plRunner->Shown()[3].amPath, "/data/tw/sub/name.twjx");

    FileDialog::SetDefaultFolder("");
    plRunner->Expect(std::nullopt);
    Save().Execute();
    EXPECT_EQ(plRunner->Shown().back().amPath, "dbtw.twbx") << "no default folder: the working folder";
}

TEST_F(FileDialogTest, QtRunnerStartsInTheDefaultFolderAndReportsTheTypeChosen)
{
    // A real folder is needed here, as the Qt dialog has to be able to open it.
    TempDir alFolder;
    FileDialog::SetDefaultFolder(alFolder.Path().string());
    QtFileDialogRunner::Install();
    QString alShownFolder, alShownName;
    Later([&] {
        auto* plDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(plDialog);
        alShownFolder = plDialog->directory().absolutePath();
        // These are the object names inside Qt's own dialog widget. A native system dialog would
        // have no such children, and the lookups would return null.
        auto* plName = plDialog->findChild<QLineEdit*>("fileNameEdit");
        auto* plTypes = plDialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(plName && plTypes);
        alShownName = plName->text();
        // The third type, CxF, by the keyboard; then a bare name.
        QTest::keyClick(plTypes, Qt::Key_Down);
        // Two steps down from the preset "Jobs V6" pass "Jobs V5" and reach "CxF file".
        QTest::keyClick(plTypes, Qt::Key_Down);
        plName->clear();
        QTest::keyClicks(plName, "jobs");
        auto* plButtons = plDialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_TRUE(plButtons && plButtons->button(QDialogButtonBox::Save));
        QTest::mouseClick(plButtons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    FileDialog alDialog = Export("export.twjx");
    ASSERT_EQ(alDialog.Execute(), 1);
    // Both paths go through QDir, so differences in how they are written do not matter.
    EXPECT_EQ(alShownFolder, QDir(QString::fromStdString(alFolder.Path().string())).absolutePath());
    EXPECT_EQ(alShownName, "export.twjx");
    EXPECT_EQ(alDialog.GetCurFilter().ToStdString(), "CxF file");
    // The bare name "jobs" gets the extension of the type picked in the dialog, not the default
    // "twjx" set by Export.
    EXPECT_EQ(alDialog.GetPath(), (alFolder.Path() / "jobs.cxf").string());
}
