#include "tests/platform/gui/GuiTest.h"

#include "platform/gui/FileDialog.h"
#include "platform/gui/FileDialogModel.h"

#include <QApplication>
#include <QFileDialog>

namespace
{
class FileDialogTest : public GuiTest
{
protected:
    ~FileDialogTest() override { FileDialogRunner::Install({}); }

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
};
} // namespace

TEST_F(FileDialogTest, ScriptedAnswersAreTakenInOrderAndASaveGetsTheDefaultExtension)
{
    FileDialog alNoRunner = Save();
    EXPECT_EQ(alNoRunner.Execute(), 0) << "without a runner every dialog is cancelled";
    EXPECT_EQ(alNoRunner.GetPath(), "dbtw.twbx");

    auto plRunner = ScriptedFileDialogRunner::InstallNew();
    plRunner->Expect("/tmp/backup");
    plRunner->Expect(std::nullopt);
    plRunner->Expect("/tmp/other.data");
    FileDialog alFirst = Save();
    ASSERT_EQ(alFirst.Execute(), 1);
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
    QFileDialog::AcceptMode alMode = QFileDialog::AcceptOpen;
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
    plRunner->Expect(std::nullopt);
    plRunner->Expect("/jobs/in/red.cxf");
    FileDialogModel alModel(FileDialogModel::OPEN);
    alModel.SetFileTypes({{"Text", "txt"}, {"Color eXchange Format", "cxf"}});
    alModel.SetFilter("cxf");
    alModel.SetPath("/jobs/in/");
    {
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
    EXPECT_EQ(rlShown.amCurFilter.ToStdString(), "Color eXchange Format");

    plRunner->Expect("/out/saved");
    FileDialogModel alSave(FileDialogModel::SAVE);
    alSave.SetFileTypes({{"Color eXchange Format", "cxf"}});
    alSave.SetFilter("cxf");
    EXPECT_TRUE(FileDialogView(alSave).ExecuteView());
    EXPECT_EQ(alSave.GetFileName(), "/out/saved.cxf") << "a save gets the filter's extension";
}
