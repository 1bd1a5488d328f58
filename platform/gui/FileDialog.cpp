#include "platform/gui/FileDialog.h"

#include "platform/base/LogFile.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include <filesystem>

namespace
{
boost::shared_ptr<FileDialogRunner>& Runner()
{
    static boost::shared_ptr<FileDialogRunner> agRunner;
    return agRunner;
}

QString FilterText(const std::pair<String, std::string>& rxFilter)
{
    // A name that shows its pattern already is taken as it stands.
    const QString alName = guiqt::ToQ(rxFilter.first);
    const QString alPattern = QString::fromStdString(rxFilter.second);
    return alName.contains("(" + alPattern + ")") ? alName : alName + " (" + alPattern + ")";
}
} // namespace

void FileDialogRunner::Install(const boost::shared_ptr<FileDialogRunner>& rxRunner)
{
    Runner() = rxRunner;
}

boost::shared_ptr<FileDialogRunner> FileDialogRunner::Installed()
{
    return Runner();
}

FileDialog::FileDialog(Window* pxParent, long axStyle)
{
    amRequest.pmParent = pxParent;
    amRequest.amStyle = axStyle;
}

void FileDialog::AddFilter(const String& rxName, const std::string& rxPattern)
{
    amRequest.amFilters.emplace_back(rxName, rxPattern);
}

short FileDialog::Execute()
{
    boost::shared_ptr<FileDialogRunner> plRunner = Runner();
    if (!plRunner)
    {
        LogFile::Instance().Write("File dialog \"" + amRequest.amTitle.ToStdString() + "\" cancelled: no runner",
                                  "GUI");
        return 0;
    }
    std::optional<std::string> alChosen = plRunner->Run(amRequest);
    if (!alChosen || alChosen->empty())
        return 0;
    std::filesystem::path alPath(*alChosen);
    if (amRequest.IsSave() && !amRequest.amDefaultExt.empty() && alPath.extension().empty())
        alPath += "." + amRequest.amDefaultExt;
    amRequest.amPath = alPath.string();
    return 1;
}

boost::shared_ptr<ScriptedFileDialogRunner> ScriptedFileDialogRunner::InstallNew()
{
    boost::shared_ptr<ScriptedFileDialogRunner> plRunner(new ScriptedFileDialogRunner);
    FileDialogRunner::Install(plRunner);
    return plRunner;
}

std::optional<std::string> ScriptedFileDialogRunner::Run(const FileDialogRequest& rxRequest)
{
    amShown.push_back(rxRequest);
    if (amAnswers.empty())
    {
        ++amUnexpected;
        return std::nullopt;
    }
    std::optional<std::string> alAnswer = amAnswers.front();
    amAnswers.pop_front();
    return alAnswer;
}

std::optional<std::string> QtFileDialogRunner::Run(const FileDialogRequest& rxRequest)
{
    guiqt::EnsureQtApplication();
    QWidget* plParent = guiqt::TopLevelOf(rxRequest.pmParent);
    if (!plParent)
        plParent = QApplication::activeWindow();
    QFileDialog alDialog(plParent, guiqt::ToQ(rxRequest.amTitle));
    alDialog.setAcceptMode(rxRequest.IsSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    alDialog.setFileMode(rxRequest.IsSave() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    alDialog.setDefaultSuffix(QString::fromStdString(rxRequest.amDefaultExt));
    QStringList alFilters;
    QString alCurrent;
    for (const auto& rlFilter : rxRequest.amFilters)
    {
        alFilters << FilterText(rlFilter);
        if (rlFilter.first == rxRequest.amCurFilter)
            alCurrent = alFilters.back();
    }
    if (!alFilters.isEmpty())
        alDialog.setNameFilters(alFilters);
    if (!alCurrent.isEmpty())
        alDialog.selectNameFilter(alCurrent);
    if (!rxRequest.amPath.empty())
        alDialog.selectFile(QString::fromStdString(rxRequest.amPath));
    int alResult = QDialog::Rejected;
    {
        QPointer<QFileDialog> alGuard(&alDialog);
        guiqt::LoopScope alScope([alGuard] {
            if (alGuard)
                alGuard->reject();
        });
        alResult = alDialog.exec();
    }
    guiqt::RethrowStored();
    if (alResult != QDialog::Accepted || alDialog.selectedFiles().isEmpty())
        return std::nullopt;
    return alDialog.selectedFiles().front().toStdString();
}

void QtFileDialogRunner::Install()
{
    FileDialogRunner::Install(boost::shared_ptr<FileDialogRunner>(new QtFileDialogRunner));
}
