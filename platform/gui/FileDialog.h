#pragma once
// The file dialog of opening and saving. Every dialog runs through one
// replaceable runner: the program installs the Qt runner, tests a scripted
// one. With no runner the dialog is cancelled. A dialog whose path is empty
// or relative starts in the default folder (the program installs its data
// folder).

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Window;

// Styles.
constexpr long FILEDIALOG_OPEN = 4100;
constexpr long FILEDIALOG_SAVE = 8196;

struct FileDialogRequest
{
    Window* pmParent = nullptr;
    long amStyle = FILEDIALOG_OPEN;
    String amTitle;
    std::string amDefaultExt;
    // (name, pattern) in the order added.
    std::vector<std::pair<String, std::string>> amFilters;
    String amCurFilter;
    std::string amPath;

    bool IsSave() const { return amStyle == FILEDIALOG_SAVE; }
};

// What the user chose: the file, and the file type chosen with it (its name
// as added; empty: the one preselected).
struct FileDialogAnswer
{
    std::string amPath;
    String amFilter;
};

class FileDialogRunner
{
public:
    virtual ~FileDialogRunner() = default;
    // The choice; none when cancelled.
    virtual std::optional<FileDialogAnswer> Run(const FileDialogRequest& rxRequest) = 0;
    // An empty runner restores the default (every dialog cancelled).
    static void Install(const boost::shared_ptr<FileDialogRunner>& rxRunner);
    static boost::shared_ptr<FileDialogRunner> Installed();
};

class FileDialog
{
public:
    FileDialog(Window* pxParent, long axStyle);

    void SetText(const String& rxTitle) { amRequest.amTitle = rxTitle; }
    const String& GetText() const { return amRequest.amTitle; }
    void SetDefaultExt(const std::string& rxExtension) { amRequest.amDefaultExt = rxExtension; }
    const std::string& GetDefaultExt() const { return amRequest.amDefaultExt; }
    void AddFilter(const String& rxName, const std::string& rxPattern);
    void SetCurFilter(const String& rxName) { amRequest.amCurFilter = rxName; }
    const String& GetCurFilter() const { return amRequest.amCurFilter; }
    void SetPath(const std::string& rxPath) { amRequest.amPath = rxPath; }
    // Non-zero when the user chose a file; GetCurFilter is then the file
    // type chosen. A save without an extension gets that type's extension,
    // or the default one where the type has no single extension.
    short Execute();
    const std::string& GetPath() const { return amRequest.amPath; }

    // The folder where a dialog without a folder of its own starts; empty:
    // the working folder.
    static void SetDefaultFolder(const std::string& rxFolder);
    static std::string GetDefaultFolder();

private:
    FileDialogRequest amRequest;
};

// A runner for tests: answers the dialogs in the order scripted (a path with
// the file type chosen, or none for Cancel) and records each one; an
// unexpected dialog, or a type the dialog does not offer, is cancelled and
// recorded in Unexpected().
class ScriptedFileDialogRunner : public FileDialogRunner
{
public:
    static boost::shared_ptr<ScriptedFileDialogRunner> InstallNew();
    void Expect(std::optional<std::string> axPath, const String& rxFilter = String());
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& rxRequest) override;
    const std::vector<FileDialogRequest>& Shown() const { return amShown; }
    int Unexpected() const { return amUnexpected; }
    bool AllAnswered() const { return amAnswers.empty(); }

private:
    std::deque<std::optional<FileDialogAnswer>> amAnswers;
    std::vector<FileDialogRequest> amShown;
    int amUnexpected = 0;
};

// The program's runner: a Qt file dialog.
class QtFileDialogRunner : public FileDialogRunner
{
public:
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& rxRequest) override;
    static void Install();
};
