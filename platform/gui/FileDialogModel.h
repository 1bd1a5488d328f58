#pragma once
// The file dialog as a model and its view: the model holds what the dialog
// offers (mode, file types, the preselected type, the folder) and, after a
// confirmed run, the chosen file; the view runs the FileDialog on it.

#include "platform/util/AbstractModalView.h"
#include "platform/util/AbstractModel.h"

#include <string>
#include <utility>
#include <vector>

class Window;

class FileDialogModel : public AbstractModel
{
public:
    // Mode 0 opens a file, 1 saves one.
    enum Mode { OPEN = 0, SAVE = 1 };
    // (description, extension without the dot)
    using FileTypes = std::vector<std::pair<std::string, std::string>>;

    explicit FileDialogModel(int axMode = OPEN) : amMode(axMode) {}

    int GetMode() const { return amMode; }
    void SetTitle(const std::string& rxTitle) { amTitle = rxTitle; }
    const std::string& GetTitle() const { return amTitle; }
    void SetFileTypes(const FileTypes& rxTypes) { amFileTypes = rxTypes; }
    const FileTypes& GetFileTypes() const { return amFileTypes; }
    // The extension of the type preselected, also a save's default one.
    void SetFilter(const std::string& rxExtension) { amFilter = rxExtension; }
    const std::string& GetFilter() const { return amFilter; }
    // The folder the dialog starts in.
    void SetPath(const std::string& rxFolder) { amPath = rxFolder; }
    const std::string& GetPath() const { return amPath; }
    // The chosen file; empty until a run was confirmed.
    const std::string& GetFileName() const { return amFileName; }
    void SetFileName(const std::string& rxFile);

private:
    int amMode;
    std::string amTitle;
    FileTypes amFileTypes;
    std::string amFilter;
    std::string amPath;
    std::string amFileName;
};

class FileDialogView : public AbstractModalView
{
public:
    explicit FileDialogView(FileDialogModel& rxModel, Window* pxParent = nullptr);
    // True when the user chose a file, which the model then holds.
    bool ExecuteView() override;

protected:
    void ModelChanged() override {}

private:
    FileDialogModel& rmModel;
    Window* pmParent;
};
