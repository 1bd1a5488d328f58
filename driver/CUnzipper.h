#pragma once
// Reads a zip archive and extracts its entries (minizip), creating folders
// and restoring file times. Names are given with "\" between their parts.

#include <string>

namespace Kivex
{
struct ZipEntryInfo
{
    std::string amName; // "/" read as "\"
    std::string amComment;
    unsigned amVersionMadeBy = 0, amVersionNeeded = 0, amFlags = 0, amMethod = 0;
    unsigned amDosDateTime = 0; // date in the high 16 bits
    unsigned amCrc = 0, amCompressedSize = 0, amUncompressedSize = 0;
    unsigned amInternalAttributes = 0, amExternalAttributes = 0;
    bool amIsFolder = false; // bit 0x10 of the external attributes
};

class CUnzipper
{
public:
    CUnzipper() = default;
    explicit CUnzipper(const std::string& rxArchive);
    virtual ~CUnzipper();
    CUnzipper(const CUnzipper&) = delete;
    CUnzipper& operator=(const CUnzipper&) = delete;

    bool OpenZip(const std::string& rxArchive);
    bool CloseZip();
    bool SetOutputFolder(const std::string& rxFolder);
    const std::string& GetOutputFolder() const { return amOutputFolder; }

    int GetFileCount();
    // With an extension (no dot), entries ending otherwise are passed over.
    bool GotoFirstFile(const std::string& rxExtension = {});
    bool GotoNextFile(const std::string& rxExtension = {});
    bool GotoFile(int axIndex);
    bool GotoFile(const std::string& rxName);

    bool GetFileInfo(ZipEntryInfo& rxInfo);
    bool GetFileInfo(int axIndex, ZipEntryInfo& rxInfo);

    // The current entry to the path; false also when its CRC does not match.
    bool UnzipFile(const std::string& rxTarget);
    // Entry number axIndex into the folder (the output folder when empty)
    // under its own name.
    bool UnzipFile(int axIndex, const std::string& rxFolder = {});
    // Every entry into the folder; an absolute name or one with a ".."
    // part fails the extraction.
    bool UnzipAll(const std::string& rxFolder = {});

private:
    bool Matches(const std::string& rxExtension);
    bool ExtractTo(const std::string& rxFolder);

    void* pmArchive = nullptr;
    std::string amOutputFolder;
};

// Makes every missing folder on the path up to its last "/".
bool EnsureFolders(const std::string& rxPath);
// False for an absolute name and for one with a ".." part ("\" or "/").
bool IsSafeEntryName(const std::string& rxName);
} // namespace Kivex
