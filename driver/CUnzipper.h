#pragma once
// Reads a zip archive and extracts its entries (minizip), creating folders
// and restoring file times. Names are given with "\" between their parts.

#include <cstdint>
#include <functional>
#include <string>

namespace Kivex
{
// Bit 0 of an entry's flags: its data is encrypted.
constexpr unsigned ZIP_FLAG_ENCRYPTED = 0x01;
// The longest name and comment of an entry.
constexpr std::size_t ZIP_NAME_MAX = 259;
constexpr std::size_t ZIP_COMMENT_MAX = 254;

struct ZipEntryInfo
{
    std::string amName; // "/" read as "\"; at most ZIP_NAME_MAX bytes
    std::string amComment; // at most ZIP_COMMENT_MAX bytes
    unsigned amVersionMadeBy = 0, amVersionNeeded = 0, amFlags = 0, amMethod = 0;
    unsigned amDosDateTime = 0; // date in the high 16 bits
    unsigned amCrc = 0;
    std::uint64_t amCompressedSize = 0, amUncompressedSize = 0; // zip64 sizes whole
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

    // At most INT_MAX.
    int GetFileCount();
    // With an extension (no dot), entries ending otherwise are passed over.
    bool GotoFirstFile(const std::string& rxExtension = {});
    bool GotoNextFile(const std::string& rxExtension = {});
    bool GotoFile(int axIndex);
    bool GotoFile(const std::string& rxName);

    // True when another directory header follows the current entry's, as
    // when the directory holds more entries than the archive's count. The
    // current entry is lost: GotoFirstFile starts again.
    bool MoreInDirectory();

    // False for an entry whose name or comment is longer than the maximum.
    bool GetFileInfo(ZipEntryInfo& rxInfo);
    bool GetFileInfo(int axIndex, ZipEntryInfo& rxInfo);

    // Bounds of every extraction from now on: an entry larger than
    // axMaxBytes (as its directory says or as it unpacks) is not extracted,
    // and the extraction ends, failing, once axStop answers true (it is
    // asked before every chunk). Unbounded and never stopped by default.
    void SetExtractLimits(std::uint64_t axMaxBytes, std::function<bool()> axStop = {});

    // The current entry to the path; false also when its CRC does not match.
    // A failed extraction leaves no file at the path.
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
    std::uint64_t amMaxBytes = UINT64_MAX;
    std::function<bool()> amStop;
};

// Makes every missing folder on the path up to its last "/".
bool EnsureFolders(const std::string& rxPath);
// False for an absolute name, one with a ".." part ("\" or "/"), a drive
// (":") or a zero byte.
bool IsSafeEntryName(const std::string& rxName);
} // namespace Kivex
