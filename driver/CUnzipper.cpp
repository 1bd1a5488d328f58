#include "driver/CUnzipper.h"

#include "platform/winapi/TempFolder.h"

#include <unzip.h>

#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kivex
{
namespace
{
constexpr unsigned FOLDER_ATTRIBUTE = 0x10;
constexpr unsigned CHUNK = 2048;

std::time_t FromDosDateTime(unsigned axDosDateTime)
{
    const unsigned alDate = axDosDateTime >> 16, alTime = axDosDateTime & 0xFFFF;
    std::tm alLocal{};
    alLocal.tm_year = int((alDate >> 9) & 0x7F) + 80;
    alLocal.tm_mon = int((alDate >> 5) & 0x0F) - 1;
    alLocal.tm_mday = int(alDate & 0x1F);
    alLocal.tm_hour = int((alTime >> 11) & 0x1F);
    alLocal.tm_min = int((alTime >> 5) & 0x3F);
    alLocal.tm_sec = int(alTime & 0x1F) * 2;
    alLocal.tm_isdst = -1;
    return std::mktime(&alLocal);
}

// "\" between the parts of an entry name becomes "/" on disk.
std::string DiskName(const std::string& rxEntry)
{
    std::string alName = rxEntry;
    for (char& c : alName)
        if (c == '\\')
            c = '/';
    return alName;
}
} // namespace

bool EnsureFolders(const std::string& rxPath)
{
    if (rxPath.empty())
        return false;
    const std::size_t alLast = rxPath.rfind('/');
    if (alLast == std::string::npos || alLast == 0)
        return true;
    const std::string alFolder = rxPath.substr(0, alLast);
    if (IsFolder(alFolder))
        return true;
    for (std::size_t alAt = alFolder.find('/', 1);; alAt = alFolder.find('/', alAt + 1))
    {
        const std::string alLevel = alFolder.substr(0, alAt);
        if (!IsFolder(alLevel) && ::mkdir(alLevel.c_str(), 0700) != 0)
            return false;
        if (alAt == std::string::npos)
            return true;
    }
}

bool IsSafeEntryName(const std::string& rxName)
{
    const std::string alName = DiskName(rxName);
    if (alName.empty() || alName[0] == '/' || alName.find(':') != std::string::npos)
        return false;
    std::size_t alStart = 0;
    while (alStart <= alName.size())
    {
        std::size_t alEnd = alName.find('/', alStart);
        if (alEnd == std::string::npos)
            alEnd = alName.size();
        if (alName.compare(alStart, alEnd - alStart, "..") == 0 && alEnd - alStart == 2)
            return false;
        alStart = alEnd + 1;
    }
    return true;
}

CUnzipper::CUnzipper(const std::string& rxArchive)
{
    if (!rxArchive.empty())
        OpenZip(rxArchive);
}

CUnzipper::~CUnzipper()
{
    CloseZip();
}

bool CUnzipper::OpenZip(const std::string& rxArchive)
{
    CloseZip();
    if (rxArchive.empty())
        return false;
    std::error_code alError;
    const std::filesystem::path alPath = std::filesystem::absolute(rxArchive, alError);
    if (alError)
        return false;
    pmArchive = unzOpen(alPath.c_str());
    if (!pmArchive)
        return false;
    amOutputFolder = std::filesystem::path(alPath).replace_extension().string();
    return true;
}

bool CUnzipper::CloseZip()
{
    amOutputFolder.clear();
    if (!pmArchive)
        return true;
    unzCloseCurrentFile(pmArchive);
    const bool alOk = unzClose(pmArchive) == UNZ_OK;
    pmArchive = nullptr;
    return alOk;
}

bool CUnzipper::SetOutputFolder(const std::string& rxFolder)
{
    if (std::filesystem::exists(rxFolder) && !IsFolder(rxFolder))
        return false;
    amOutputFolder = rxFolder;
    return EnsureFolders(rxFolder + "/");
}

int CUnzipper::GetFileCount()
{
    unz_global_info alInfo{};
    if (!pmArchive || unzGetGlobalInfo(pmArchive, &alInfo) != UNZ_OK)
        return 0;
    return int(alInfo.number_entry);
}

bool CUnzipper::Matches(const std::string& rxExtension)
{
    if (rxExtension.empty())
        return true;
    ZipEntryInfo alInfo;
    if (!GetFileInfo(alInfo))
        return false;
    const std::size_t alDot = alInfo.amName.rfind('.');
    return alDot != std::string::npos && strcasecmp(alInfo.amName.c_str() + alDot + 1, rxExtension.c_str()) == 0;
}

bool CUnzipper::GotoFirstFile(const std::string& rxExtension)
{
    if (!pmArchive || unzGoToFirstFile(pmArchive) != UNZ_OK)
        return false;
    return Matches(rxExtension) || GotoNextFile(rxExtension);
}

bool CUnzipper::GotoNextFile(const std::string& rxExtension)
{
    if (!pmArchive)
        return false;
    while (unzGoToNextFile(pmArchive) == UNZ_OK)
        if (Matches(rxExtension))
            return true;
    return false;
}

bool CUnzipper::GotoFile(int axIndex)
{
    if (!pmArchive || axIndex < 0 || axIndex >= GetFileCount() || unzGoToFirstFile(pmArchive) != UNZ_OK)
        return false;
    for (int i = 0; i < axIndex; ++i)
        if (unzGoToNextFile(pmArchive) != UNZ_OK)
            return false;
    return true;
}

bool CUnzipper::GotoFile(const std::string& rxName)
{
    if (!pmArchive || !GotoFirstFile())
        return false;
    do
    {
        ZipEntryInfo alInfo;
        if (GetFileInfo(alInfo) && strcasecmp(alInfo.amName.c_str(), rxName.c_str()) == 0)
            return true;
    } while (GotoNextFile());
    return false;
}

bool CUnzipper::GetFileInfo(ZipEntryInfo& rxInfo)
{
    if (!pmArchive)
        return false;
    unz_file_info alInfo{};
    char alName[260] = {}, alComment[255] = {};
    if (unzGetCurrentFileInfo(pmArchive, &alInfo, alName, sizeof alName, nullptr, 0, alComment, sizeof alComment) !=
        UNZ_OK)
        return false;
    rxInfo.amName = alName;
    for (char& c : rxInfo.amName)
        if (c == '/')
            c = '\\';
    rxInfo.amComment = alComment;
    rxInfo.amVersionMadeBy = unsigned(alInfo.version);
    rxInfo.amVersionNeeded = unsigned(alInfo.version_needed);
    rxInfo.amFlags = unsigned(alInfo.flag);
    rxInfo.amMethod = unsigned(alInfo.compression_method);
    rxInfo.amDosDateTime = unsigned(alInfo.dosDate);
    rxInfo.amCrc = unsigned(alInfo.crc);
    rxInfo.amCompressedSize = unsigned(alInfo.compressed_size);
    rxInfo.amUncompressedSize = unsigned(alInfo.uncompressed_size);
    rxInfo.amInternalAttributes = unsigned(alInfo.internal_fa);
    rxInfo.amExternalAttributes = unsigned(alInfo.external_fa);
    rxInfo.amIsFolder = (alInfo.external_fa & FOLDER_ATTRIBUTE) != 0;
    return true;
}

bool CUnzipper::GetFileInfo(int axIndex, ZipEntryInfo& rxInfo)
{
    return GotoFile(axIndex) && GetFileInfo(rxInfo);
}

bool CUnzipper::UnzipFile(const std::string& rxTarget)
{
    ZipEntryInfo alInfo;
    if (!pmArchive || rxTarget.empty() || !GetFileInfo(alInfo))
        return false;
    if (alInfo.amIsFolder)
        return EnsureFolders(rxTarget + "/");
    if (!EnsureFolders(rxTarget))
        return false;
    const int alFd = CreateExclusiveFile(rxTarget, true);
    if (alFd < 0)
        return false;
    if (unzOpenCurrentFile(pmArchive) != UNZ_OK)
    {
        ::close(alFd);
        return false;
    }
    bool alOk = true;
    char alChunk[CHUNK];
    for (int alRead; alOk && (alRead = unzReadCurrentFile(pmArchive, alChunk, CHUNK)) != 0;)
        alOk = alRead > 0 && ::write(alFd, alChunk, std::size_t(alRead)) == alRead;
    // A CRC that does not match fails the extraction.
    alOk = unzCloseCurrentFile(pmArchive) == UNZ_OK && alOk;
    alOk = ::close(alFd) == 0 && alOk;
    if (alOk)
        SetLastWriteTime(rxTarget, FromDosDateTime(alInfo.amDosDateTime));
    return alOk;
}

bool CUnzipper::ExtractTo(const std::string& rxFolder)
{
    ZipEntryInfo alInfo;
    if (!GetFileInfo(alInfo) || !IsSafeEntryName(alInfo.amName))
        return false;
    return UnzipFile(rxFolder + "/" + DiskName(alInfo.amName));
}

bool CUnzipper::UnzipFile(int axIndex, const std::string& rxFolder)
{
    return GotoFile(axIndex) && ExtractTo(rxFolder.empty() ? amOutputFolder : rxFolder);
}

bool CUnzipper::UnzipAll(const std::string& rxFolder)
{
    const std::string alFolder = rxFolder.empty() ? amOutputFolder : rxFolder;
    if (!SetOutputFolder(alFolder) || GetFileCount() < 1 || !GotoFirstFile())
        return false;
    do
    {
        if (!ExtractTo(alFolder))
            return false;
    } while (GotoNextFile());
    return true;
}
} // namespace Kivex
