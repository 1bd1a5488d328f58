/*
 * Translates the model into a FileDialog, runs it, and on confirmation stores the path through
 * SetFileName, which notifies with "FileName". A cancelled run leaves the model unchanged.
 */
#include "platform/gui/FileDialogModel.h"

#include "platform/gui/FileDialog.h"

void FileDialogModel::SetFileName(const std::string& rxFile)
{
    amFileName = rxFile;
    ModelChanged("FileName");
}

FileDialogView::FileDialogView(FileDialogModel& rxModel, Window* pxParent)
    : AbstractModalView(rxModel), rmModel(rxModel), pmParent(pxParent)
{
}

bool FileDialogView::ExecuteView()
{
    FileDialog alDialog(pmParent, rmModel.GetMode() == FileDialogModel::SAVE ? FILEDIALOG_SAVE : FILEDIALOG_OPEN);
    alDialog.SetText(String(rmModel.GetTitle()));
    alDialog.SetDefaultExt(rmModel.GetFilter());
    for (const auto& [rlDescription, rlExtension] : rmModel.GetFileTypes())
    {
        alDialog.AddFilter(String(rlDescription), "*." + rlExtension);
        // Types are matched by extension but preselected by description; if two share the
        // extension, the later one is preselected.
        if (rlExtension == rmModel.GetFilter())
            alDialog.SetCurFilter(String(rlDescription));
    }
    alDialog.SetPath(rmModel.GetPath());
    if (!alDialog.Execute())
        return false;
    rmModel.SetFileName(alDialog.GetPath());
    return true;
}
