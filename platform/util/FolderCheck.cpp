/*
 * Follows links through stat, then asks access for read and search rights, plus write rights on
 * request.
 */
#include "platform/util/FolderCheck.h"

#include <sys/stat.h>
#include <unistd.h>

bool IsUsableFolder(const std::string& rxPath, bool axWrite)
{
    struct stat alStat{};
    if (rxPath.empty() || ::stat(rxPath.c_str(), &alStat) != 0 || !S_ISDIR(alStat.st_mode))
        return false;
    return ::access(rxPath.c_str(), R_OK | X_OK | (axWrite ? W_OK : 0)) == 0;
}
