/*
 * Runs a file dialog through whichever runner is installed and turns its answer into a final path.
 * FileDialog collects a request; Execute copies it, places a relative path in the default folder,
 * passes it to the runner's Run, and writes the chosen type and path back on success. The scripted
 * runner answers from a queue, the Qt runner from a QFileDialog. Both the Qt runner and Execute
 * take a save's extension from ExtensionFor, so the name the user is asked about and the name
 * returned agree.
 */
#include "platform/gui/FileDialog.h"

#include "platform/base/LogFile.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace
{
// Created at first use, so a runner can be installed during static initialisation of another
// source file.
boost::shared_ptr<FileDialogRunner>& Runner()
{
    static boost::shared_ptr<FileDialogRunner> agRunner;
    return agRunner;
}

// Guards agDefaultFolder; the getter returns a copy, so no reference outlives the lock.
std::mutex agFolderMutex;
std::string agDefaultFolder;

// The extension of a pattern of one plain extension ("*.cxf"); else empty.
std::string PatternExtension(const std::string& rxPattern)
{
    // Three characters are the least that leave an extension after the "*.".
    if (rxPattern.size() < 3 || rxPattern.compare(0, 2, "*.") != 0)
        return {};
    const std::string alExtension = rxPattern.substr(2);
    // "*.cxf" gives "cxf"; "*.*", "*.tar.gz" and "*.jpg;*.jpeg" give an empty string, as a
    // wildcard, dot or separator remains after the first two characters.
    return alExtension.find_first_of("*?;. []") == std::string::npos ? alExtension : std::string();
}

// The extension a saved bare name gets under the filter.
std::string ExtensionFor(const FileDialogRequest& rxRequest, const String& rxFilter)
{
    // A matching filter without a single plain extension does not end the search: a later one of
    // the same name may still supply it, before the default is used.
    for (const auto& rlFilter : rxRequest.amFilters)
        if (rlFilter.first == rxFilter)
        {
            const std::string alExtension = PatternExtension(rlFilter.second);
            if (!alExtension.empty())
                return alExtension;
        }
    return rxRequest.amDefaultExt;
}

bool IsOffered(const FileDialogRequest& rxRequest, const String& rxFilter)
{
    return std::any_of(rxRequest.amFilters.begin(), rxRequest.amFilters.end(),
                       [&rxFilter](const auto& rxOffered) { return rxOffered.first == rxFilter; });
}

// A file's type and icon told by its name alone: the dialog reads none of
// the files it lists, as the database files the program holds open.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& rxInfo) const override
    {
        // Folders, drives and names that do not exist keep Qt's own icon.
        if (!rxInfo.isFile())
            return QFileIconProvider::icon(rxInfo);
        // An icon theme may lack the type's icon; the generic file icon then stands in.
        const QIcon alIcon = QIcon::fromTheme(TypeOf(rxInfo).iconName());
        return alIcon.isNull() ? QFileIconProvider::icon(QAbstractFileIconProvider::File) : alIcon;
    }
    QString type(const QFileInfo& rxInfo) const override
    {
        return rxInfo.isFile() ? TypeOf(rxInfo).comment() : QFileIconProvider::type(rxInfo);
    }

private:
    static QMimeType TypeOf(const QFileInfo& rxInfo)
    {
        // MatchExtension keeps Qt from opening the file to inspect its content, which the default
        // match mode may do.
        return QMimeDatabase().mimeTypeForFile(rxInfo, QMimeDatabase::MatchExtension);
    }
};

QString FilterText(const std::pair<String, std::string>& rxFilter)
{
    // A name that shows its pattern already is taken as it stands.
    const QString alName = guiqt::ToQ(rxFilter.first);
    const QString alPattern = QString::fromStdString(rxFilter.second);
    // "Drawings" with "*.cxf" becomes "Drawings (*.cxf)"; a name already containing "(*.cxf)" is
    // not given it twice.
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

void FileDialog::SetDefaultFolder(const std::string& rxFolder)
{
    std::lock_guard alLock(agFolderMutex);
    agDefaultFolder = rxFolder;
}

std::string FileDialog::GetDefaultFolder()
{
    std::lock_guard alLock(agFolderMutex);
    return agDefaultFolder;
}

short FileDialog::Execute()
{
    // This copy keeps the runner alive during Run, even if another one is installed meanwhile.
    boost::shared_ptr<FileDialogRunner> plRunner = Runner();
    if (!plRunner)
    {
        LogFile::Instance().Write("File dialog \"" + amRequest.amTitle.ToStdString() + "\" cancelled: no runner",
                                  "GUI");
        return 0;
    }
    // The default folder goes into a copy, so a cancelled dialog leaves the caller's path as it
    // was set.
    FileDialogRequest alShown = amRequest;
    const std::string alFolder = GetDefaultFolder();
    // An empty path also counts as relative: with the folder "data", "" becomes "data/" and
    // "plan.cxf" becomes "data/plan.cxf".
    if (!alFolder.empty() && std::filesystem::path(alShown.amPath).is_relative())
        alShown.amPath = (std::filesystem::path(alFolder) / alShown.amPath).string();
    std::optional<FileDialogAnswer> alChosen = plRunner->Run(alShown);
    if (!alChosen || alChosen->amPath.empty())
        return 0;
    // Must come before the extension is chosen below, which depends on the current filter. An
    // empty or unknown type leaves the preselected one in place.
    if (!alChosen->amFilter.IsEmpty() && IsOffered(amRequest, alChosen->amFilter))
        amRequest.amCurFilter = alChosen->amFilter;
    std::filesystem::path alPath(alChosen->amPath);
    // "plan" saved under "*.cxf" becomes "plan.cxf", but "plan.v2" stays, since ".v2" counts as
    // its extension. The dot is added here, so the default extension is given without one.
    if (amRequest.IsSave() && alPath.extension().empty())
    {
        const std::string alExtension = ExtensionFor(amRequest, amRequest.amCurFilter);
        if (!alExtension.empty())
            alPath += "." + alExtension;
    }
    amRequest.amPath = alPath.string();
    return 1;
}

boost::shared_ptr<ScriptedFileDialogRunner> ScriptedFileDialogRunner::InstallNew()
{
    boost::shared_ptr<ScriptedFileDialogRunner> plRunner(new ScriptedFileDialogRunner);
    FileDialogRunner::Install(plRunner);
    return plRunner;
}

void ScriptedFileDialogRunner::Expect(std::optional<std::string> axPath, const String& rxFilter)
{
    if (axPath)
        amAnswers.push_back(FileDialogAnswer{std::move(*axPath), rxFilter});
    else
        amAnswers.push_back(std::nullopt);
}

std::optional<FileDialogAnswer> ScriptedFileDialogRunner::Run(const FileDialogRequest& rxRequest)
{
    // Recorded before any answer is looked up, so unexpected dialogs appear in Shown() too.
    amShown.push_back(rxRequest);
    if (amAnswers.empty())
    {
        ++amUnexpected;
        return std::nullopt;
    }
    std::optional<FileDialogAnswer> alAnswer = amAnswers.front();
    amAnswers.pop_front();
    // The answer has already left the queue here, so a rejected one does not shift the answers of
    // later dialogs.
    if (alAnswer && !alAnswer->amFilter.IsEmpty() && !IsOffered(rxRequest, alAnswer->amFilter))
    {
        ++amUnexpected;
        return std::nullopt;
    }
    return alAnswer;
}

std::optional<FileDialogAnswer> QtFileDialogRunner::Run(const FileDialogRequest& rxRequest)
{
    guiqt::EnsureQtApplication();
    QWidget* plParent = guiqt::TopLevelOf(rxRequest.pmParent);
    if (!plParent)
        plParent = QApplication::activeWindow();
    // Declared before the dialog so that it is destroyed after it: QFileDialog does not take
    // ownership of its icon provider.
    NameOnlyIconProvider alIcons;
    QFileDialog alDialog(plParent, guiqt::ToQ(rxRequest.amTitle));
    alDialog.setIconProvider(&alIcons);
    alDialog.setAcceptMode(rxRequest.IsSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    alDialog.setFileMode(rxRequest.IsSave() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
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
    // A bare name gets the extension of the type chosen, so that the
    // question about an existing file asks about the file written.
    const auto FilterOf = [&](const QString& rxText) {
        // alFilters has the same order as amFilters, so the index of a shown text leads back to
        // the name as added. Without a match the name is empty, and ExtensionFor normally falls
        // back to the default extension.
        const qsizetype alAt = alFilters.indexOf(rxText);
        return alAt < 0 ? String() : rxRequest.amFilters[size_t(alAt)].first;
    };
    const auto TakeSuffix = [&](const QString& rxText) {
        alDialog.setDefaultSuffix(QString::fromStdString(ExtensionFor(rxRequest, FilterOf(rxText))));
    };
    // Called once by hand for the type selected at the start; the signal covers later changes by
    // the user.
    TakeSuffix(alDialog.selectedNameFilter());
    QObject::connect(&alDialog, &QFileDialog::filterSelected, &alDialog, TakeSuffix);
    if (!rxRequest.amPath.empty())
    {
        const std::filesystem::path alPath(rxRequest.amPath);
        std::error_code alError;
        // The error_code overload does not throw: a path that is missing or cannot be examined is
        // treated as a file name, split into its folder and its last part.
        if (std::filesystem::is_directory(alPath, alError))
            alDialog.setDirectory(QString::fromStdString(alPath.string()));
        else
        {
            if (alPath.has_parent_path())
                alDialog.setDirectory(QString::fromStdString(alPath.parent_path().string()));
            alDialog.selectFile(QString::fromStdString(alPath.filename().string()));
        }
    }
    int alResult = QDialog::Rejected;
    {
        // The callback may hold on to the guard longer than the dialog lives; QPointer turns null
        // when the dialog is destroyed, and reject is then skipped.
        QPointer<QFileDialog> alGuard(&alDialog);
        guiqt::LoopScope alScope([alGuard] {
            if (alGuard)
                alGuard->reject();
        });
        alResult = alDialog.exec();
    }
    // Runs after the loop scope has ended and before the result is read, so an exception from here
    // leaves without an answer.
    guiqt::RethrowStored();
    if (alResult != QDialog::Accepted || alDialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileDialogAnswer{alDialog.selectedFiles().front().toStdString(), FilterOf(alDialog.selectedNameFilter())};
}

void QtFileDialogRunner::Install()
{
    FileDialogRunner::Install(boost::shared_ptr<FileDialogRunner>(new QtFileDialogRunner));
}
