/*
 * Builds a zip archive through minizip, one entry at a time, from single files or whole folder
 * trees. An archive has to be open before anything is added; without one the add methods return
 * false. Adding a folder writes its own entry, then walks its contents, calling itself for
 * subfolders and handing files to the file method, which copies them in small pieces. The counts
 * gathered on the way are reset when the archive is closed, so they have to be read before that.
 */
#include "driver/CZipper.h"

#include "driver/LocalFiles.h"
#include "platform/winapi/TempFolder.h"

#include <zip.h>

#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace Kivex
{
namespace
{
constexpr unsigned FOLDER_ATTRIBUTE = 0x10;
constexpr unsigned FILE_ATTRIBUTE = 0x20;
constexpr std::size_t CHUNK = 2048;

zip_fileinfo EntryInfo(const std::string& rxPath, unsigned axAttributes)
{
    zip_fileinfo alInfo{};
    std::time_t alTime = 0;
    GetLastWriteTime(rxPath, alTime);
    std::tm alLocal{};
    // A time still 0 counts as unknown. The entry is then dated 1 January 1980, the first day a
    // zip's DOS date can hold; the month needs no line, as tm_mon counts from 0 in both
    // structures.
    if (alTime != 0 && ::localtime_r(&alTime, &alLocal))
    {
        alInfo.tmz_date.tm_year = uInt(alLocal.tm_year + 1900);
        alInfo.tmz_date.tm_mon = uInt(alLocal.tm_mon);
        alInfo.tmz_date.tm_mday = uInt(alLocal.tm_mday);
        alInfo.tmz_date.tm_hour = uInt(alLocal.tm_hour);
        alInfo.tmz_date.tm_min = uInt(alLocal.tm_min);
        alInfo.tmz_date.tm_sec = uInt(alLocal.tm_sec);
    }
    else
    {
        alInfo.tmz_date.tm_year = 1980;
        alInfo.tmz_date.tm_mday = 1;
    }
    // With dosDate at 0 minizip takes the time from tmz_date; another value would override the
    // fields filled above.
    alInfo.dosDate = 0;
    alInfo.internal_fa = 0;
    alInfo.external_fa = axAttributes;
    return alInfo;
}

// Gives "a\b" for "\\a\b", and an empty string for a name made of backslashes alone, which the
// callers treat as no name.
std::string WithoutLeadingBackslashes(const std::string& rxName)
{
    std::size_t alFirst = rxName.find_first_not_of('\\');
    return alFirst == std::string::npos ? std::string() : rxName.substr(alFirst);
}
} // namespace

CZipper::CZipper(const std::string& rxArchive, const std::string& rxRoot, bool axAppend)
{
    if (!rxArchive.empty())
        OpenZip(rxArchive, rxRoot, axAppend);
}

CZipper::~CZipper()
{
    CloseZip();
}

bool CZipper::OpenZip(const std::string& rxArchive, const std::string& rxRoot, bool axAppend)
{
    // Ends an archive that is still open, whose handle would otherwise be lost, and starts the
    // counts at zero.
    CloseZip();
    if (rxArchive.empty())
        return false;
    std::error_code alError;
    const std::string alPath = std::filesystem::absolute(rxArchive, alError).string();
    if (alError)
        return false;
    const bool alAppend = axAppend && std::filesystem::exists(alPath, alError);
    pmArchive = zipOpen(alPath.c_str(), alAppend ? APPEND_STATUS_CREATEAFTER : APPEND_STATUS_CREATE);
    amRoot = rxRoot;
    return pmArchive != nullptr;
}

bool CZipper::CloseZip()
{
    amStatistics = {};
    if (!pmArchive)
        return true;
    const bool alOk = zipClose(pmArchive, nullptr) == ZIP_OK;
    pmArchive = nullptr;
    return alOk;
}

bool CZipper::AddFolderEntry(const std::string& rxName, const std::string& rxPath)
{
    zip_fileinfo alInfo = EntryInfo(rxPath, FOLDER_ATTRIBUTE);
    // The zeros for method and level store the entry uncompressed; it has no data and is closed at
    // once.
    if (zipOpenNewFileInZip(pmArchive, rxName.c_str(), &alInfo, nullptr, 0, nullptr, 0, nullptr, 0, 0) != ZIP_OK)
        return false;
    return zipCloseFileInZip(pmArchive) == ZIP_OK;
}

bool CZipper::AddFileToZip(const std::string& rxFile, const std::string& rxEntry)
{
    if (!pmArchive || rxEntry.find(':') != std::string::npos)
        return false;
    const std::string alEntry = WithoutLeadingBackslashes(rxEntry);
    if (alEntry.empty())
        return false;
    const std::size_t alLast = alEntry.rfind('\\');
    // For "a\b\c.txt" the entry "a\b" goes in first, dated by the file, since the file's path is
    // the one passed on.
    if (alLast != std::string::npos && alLast > 0 && !AddFolderEntry(alEntry.substr(0, alLast), rxFile))
        return false;

    LocalInput alFile;
    if (alFile.Open(rxFile, LocalKind::INSTRUMENT_FILE) != LocalInput::OK)
        return false;
    zip_fileinfo alInfo = EntryInfo(rxFile, FILE_ATTRIBUTE);
    bool alOk = zipOpenNewFileInZip(pmArchive, alEntry.c_str(), &alInfo, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
    if (alOk)
    {
        ++amStatistics.amFiles;
        std::string alChunk;
        for (std::uint64_t alLeft = alFile.Size(); alOk && alLeft > 0; alLeft -= alChunk.size())
        {
            alChunk.clear();
            alOk = alFile.Read(alChunk, CHUNK) == LocalInput::OK && !alChunk.empty() &&
                   zipWriteInFileInZip(pmArchive, alChunk.data(), unsigned(alChunk.size())) == ZIP_OK;
            amStatistics.amBytes += (long long)alChunk.size();
        }
        // Closing comes first in the expression so that it also runs after a failed write;
        // otherwise the entry would stay open in the archive.
        alOk = zipCloseFileInZip(pmArchive) == ZIP_OK && alOk;
    }
    return alOk;
}

bool CZipper::AddFolderToZip(const std::string& rxFolder, const std::string& rxRelative)
{
    if (!pmArchive)
        return false;
    ++amStatistics.amFolders;
    if (!WithoutLeadingBackslashes(rxRelative).empty() && !AddFolderEntry(rxRelative, rxFolder))
        return false;
    DIR* plDir = ::opendir(rxFolder.c_str());
    if (!plDir)
        return true;
    bool alOk = true;
    while (dirent* plEntry = ::readdir(plDir))
    {
        const std::string alName = plEntry->d_name;
        // Skipping names with a leading dot also drops "." and "..", which would make the
        // recursion go round without end.
        if (alName.empty() || alName[0] == '.')
            continue;
        const std::string alPath = rxFolder + "/" + alName;
        const std::string alRelative = rxRelative.empty() ? alName : rxRelative + "\\" + alName;
        if (IsFolder(alPath))
            alOk = AddFolderToZip(alPath, alRelative) && alOk;
        else
            alOk = AddFileToZip(alPath, alRelative) && alOk;
    }
    ::closedir(plDir);
    return true;
}
} // namespace Kivex
