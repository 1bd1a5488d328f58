/*
 * Helpers for the CxF exporters that deal with file names and with telling the user what went
 * wrong. One shortens a path to a base name, one turns a failed save into an exception with a
 * cause, and one lists omitted items in a box.
 */
#include "exchange/cxf/CxfFiles.h"

#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/util/TextSegment.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

std::string CxfFiles::BaseName(const std::string& rxPath)
{
    const std::string alName = fs::path(rxPath).filename().string();
    // Without a dot, find gives npos and the whole name is kept; a name such as ".cxf" gives an
    // empty string.
    return alName.substr(0, alName.find('.'));
}

void CxfFiles::ThrowSaveFailed(const std::string& rxPath)
{
    std::error_code alError;
    const fs::path alPath(rxPath);
    // A bare file name has no parent path; it lies in the current folder.
    const fs::path alFolder = alPath.has_parent_path() ? alPath.parent_path() : fs::path(".");
    std::string alCause = "it cannot be written";
    // The first cause that applies wins, from the path itself to its folder. The error_code
    // overloads keep these probes from throwing in place of the message built here.
    if (fs::is_directory(alPath, alError))
        alCause = "it is a folder";
    else if (!fs::is_directory(alFolder, alError))
        alCause = "the folder does not exist";
    else if (::access(alFolder.c_str(), W_OK) != 0)
        alCause = std::strerror(errno);
    throw std::runtime_error(rxPath + " (" + alCause + ")");
}

void CxfFiles::ShowLeftOut(int axIntro, const std::vector<std::string>& rxNames)
{
    if (rxNames.empty())
        return;
    String alText = TextSegment("CxFExport")[axIntro];
    for (const std::string& rlName : rxNames)
        alText += String("\n") + String(rlName);
    ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, alText).Execute();
}
