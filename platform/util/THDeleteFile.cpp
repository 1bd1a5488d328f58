/*
 * Removes a file after refusing an empty path and a folder.
 */
#include "platform/util/THDeleteFile.h"

#include <filesystem>
#include <system_error>

bool THDeleteFile(const String& rxPath)
{
    const std::filesystem::path alPath(rxPath.ToStdString());
    std::error_code alError;
    // symlink_status does not follow links, so a link to a folder is removed itself.
    if (rxPath.IsEmpty() || std::filesystem::is_directory(std::filesystem::symlink_status(alPath, alError)))
        return false;
    return std::filesystem::remove(alPath, alError) && !alError;
}
