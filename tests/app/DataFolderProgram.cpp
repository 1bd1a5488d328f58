// The program's database opened in its data folder, in a process of its own
// that a test may kill, with the program's own file dialog. Each line read
// from standard input is a command, answered by one line:
//   list   the dialog opens on the data folder, waits until it shows every
//          file there with its type and icon, and closes: "listed <names>"
//   store  a sample is stored: "stored <id>", "failed" when not
// Once the database is open it writes "open"; "failed" when it is not.

#include "domain/SampleMitToleranz.h"
#include "model/ProgramDatabase.h"
#include "platform/colour/LABVector.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/GuiQt.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/DBServerException.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The names of the folder that the dialog's view shows with a type and an
// icon, once it shows them all; none before.
std::string ShownNames(QFileDialog& rxDialog, const fs::path& rxFolder)
{
    const auto* plModel = rxDialog.findChild<QFileSystemModel*>();
    if (!plModel)
        return {};
    std::string alNames;
    for (const auto& rlEntry : fs::directory_iterator(rxFolder))
    {
        const QModelIndex alIndex = plModel->index(QString::fromStdString(rlEntry.path().string()));
        if (!alIndex.isValid() || plModel->type(alIndex).isEmpty() || plModel->fileIcon(alIndex).isNull())
            return {};
        alNames += " " + rlEntry.path().filename().string();
    }
    return alNames;
}

std::string ListInDialog(const fs::path& rxFolder)
{
    std::string alShown;
    QTimer alWatch;
    QObject::connect(&alWatch, &QTimer::timeout, [&] {
        auto* plDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!plDialog)
            return;
        alShown = ShownNames(*plDialog, rxFolder);
        if (!alShown.empty())
            plDialog->reject();
    });
    alWatch.start(20);
    FileDialog alDialog(nullptr, FILEDIALOG_OPEN);
    alDialog.SetText(String("Import"));
    alDialog.SetPath(rxFolder.string());
    alDialog.Execute();
    return "listed" + alShown;
}

std::string StoreSample(int axNumber)
{
    TPtMesswert alValue;
    alValue.SetLab(LABVector(52.25f, -12.5f, 33.125f, MeasuringCondition()));
    alValue.SetBezeichnung(String("Sample " + std::to_string(axNumber)));
    SampleMitToleranz alSample(alValue);
    try
    {
        if (alSample.Store() == PT_OK)
            return "stored " + std::to_string(alSample.GetDbId("SampleWithTolerance"));
    }
    catch (const DBServerException&)
    {
    }
    return "failed";
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const fs::path alFolder = argv[1];
    guiqt::EnsureQtApplication(argc, argv);
    QtFileDialogRunner::Install();
    if (!ConnectProgramDatabase({}, alFolder.string()))
    {
        std::cout << "failed" << std::endl;
        return 1;
    }
    std::cout << "open" << std::endl;
    int alStored = 0;
    for (std::string alCommand; std::getline(std::cin, alCommand);)
        if (alCommand == "list")
            std::cout << ListInDialog(alFolder) << std::endl;
        else if (alCommand == "store")
            std::cout << StoreSample(++alStored) << std::endl;
    return 0;
}
