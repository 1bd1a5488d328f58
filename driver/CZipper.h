#pragma once
// Writes a zip archive from files and folders (minizip). Entry names use
// "\" between their parts, as the instrument backups always have.

#include <string>

namespace Kivex
{
struct ZipStatistics
{
    int amFiles = 0;
    int amFolders = 0;
    long long amBytes = 0;
};

class CZipper
{
public:
    CZipper() = default;
    CZipper(const std::string& rxArchive, const std::string& rxRoot = {}, bool axAppend = false);
    virtual ~CZipper();
    CZipper(const CZipper&) = delete;
    CZipper& operator=(const CZipper&) = delete;

    // A new archive, or one written after the file's content when appending
    // to a file that exists.
    bool OpenZip(const std::string& rxArchive, const std::string& rxRoot = {}, bool axAppend = false);
    bool CloseZip();
    ZipStatistics GetStatistics() const { return amStatistics; }

    // The file under the entry name; a name with a ":" fails, leading "\"
    // are dropped, and a folder entry for the part before the last "\"
    // comes first.
    bool AddFileToZip(const std::string& rxFile, const std::string& rxEntry);
    // The folder's files and folders below the relative name, recursively.
    bool AddFolderToZip(const std::string& rxFolder, const std::string& rxRelative);

private:
    bool AddFolderEntry(const std::string& rxName, const std::string& rxPath);

    void* pmArchive = nullptr;
    std::string amRoot;
    ZipStatistics amStatistics;
};
} // namespace Kivex
