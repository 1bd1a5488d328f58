// The program's database opened in its data folder, in a process of its own
// that a test may kill, with the program's own file dialog. Each line read
// from standard input is a command, answered by one line:
//   list   the dialog opens on the data folder, waits until it shows every
//          file there with its type and icon, and closes: "listed <names>",
//          then "opened <names>" of the files opened meanwhile
//   read   every file of the folder is opened, read and closed, as any code
//          of the process may: "read <names>"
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

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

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

// The names of the events of an inotify descriptor read without waiting.
std::string EventNames(int axWatch)
{
    std::string alNames;
    alignas(inotify_event) char alBuffer[4096];
    ssize_t alRead;
    while ((alRead = read(axWatch, alBuffer, sizeof alBuffer)) > 0)
        for (ssize_t i = 0; i < alRead;)
        {
            const auto* plEvent = reinterpret_cast<const inotify_event*>(alBuffer + i);
            if (plEvent->len > 0)
                alNames += std::string(" ") + plEvent->name;
            i += ssize_t(sizeof(inotify_event) + plEvent->len);
        }
    return alNames;
}

std::string ListInDialog(const fs::path& rxFolder)
{
    const int alOpens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(alOpens, rxFolder.c_str(), IN_OPEN);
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
    const std::string alOpened = EventNames(alOpens);
    close(alOpens);
    return "listed" + alShown + "\nopened" + alOpened;
}

std::string ReadEveryFile(const fs::path& rxFolder)
{
    std::string alNames;
    for (const auto& rlEntry : fs::directory_iterator(rxFolder))
    {
        const int alFd = open(rlEntry.path().c_str(), O_RDONLY | O_CLOEXEC);
        char alHead[64];
        if (alFd >= 0 && read(alFd, alHead, sizeof alHead) >= 0)
            alNames += " " + rlEntry.path().filename().string();
        if (alFd >= 0)
            close(alFd);
    }
    return "read" + alNames;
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
        else if (alCommand == "read")
            std::cout << ReadEveryFile(alFolder) << std::endl;
        else if (alCommand == "store")
            std::cout << StoreSample(++alStored) << std::endl;
    return 0;
}
