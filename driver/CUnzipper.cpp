/*
 * Walks the directory of a zip archive with minizip and writes entries to disk. Minizip reads
 * through the callbacks here, which serve it from a buffered window over a file descriptor. The
 * archive handle carries a current entry: the Goto methods move it, and GetFileInfo and extraction
 * act on wherever it stands, so an entry must be selected first. Extraction by index or of
 * everything goes through ExtractTo, which checks the entry's name before joining it to a folder;
 * UnzipFile with a target path uses the caller's path as given. Limits, stop function and output
 * folder are shared state that later extractions use.
 */
#include "driver/CUnzipper.h"

#include "platform/winapi/TempFolder.h"

#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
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

// Unpacks the two 16-bit halves into local time. For example 0x586F6DAF has date 0x586F, giving
// year 44 + 80 = 124 (2024), month 3 - 1 = 2 (March) and day 15, and time 0x6DAF, giving 13:45 and
// 15 * 2 = 30 seconds. Seconds are stored in steps of two, so odd ones are lost.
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
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    alLocal.tm_isdst = -1;
    return std::mktime(&alLocal);
}

// The archive read through a window of its own: minizip seeks before each
// 4 bytes of an entry's extra field, and a stdio stream turns each of those
// seeks into system calls, so that a crafted directory would cost millions
// of them. Within the window a seek and a read are only copies.
struct ArchiveInput
{
    static constexpr std::size_t WINDOW = 64 * 1024;
    int amFd = -1;
    std::uint64_t amSize = 0, amPos = 0, amWindowStart = 0;
    std::size_t amWindowLength = 0;
    bool amFailed = false;
    // Left uninitialised; only the first amWindowLength bytes hold file data, and they belong to
    // offset amWindowStart.
    unsigned char amWindow[WINDOW];
};

voidpf ZCALLBACK OpenInput(voidpf, const void* pxPath, int axMode)
{
    // Modes other than plain reading are refused, which matches WriteInput accepting no bytes.
    if ((axMode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    // Without waiting on a FIFO; only a regular file is an archive.
    const int alFd = ::open(static_cast<const char*>(pxPath), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat alStat{};
    if (alFd < 0 || ::fstat(alFd, &alStat) != 0 || !S_ISREG(alStat.st_mode))
    {
        if (alFd >= 0)
            ::close(alFd);
        return nullptr;
    }
    auto* plInput = new ArchiveInput;
    plInput->amFd = alFd;
    plInput->amSize = std::uint64_t(alStat.st_size);
    return plInput;
}

// Copies from the window and refills it at the current position whenever that lies outside. With a
// full window at 0 in a larger file, 4 bytes wanted at 65534 come as 2 from the old window and 2
// from a new one starting at 65536. A count below axSize means the end of the file or a failed
// read; InputError tells them apart.
uLong ZCALLBACK ReadInput(voidpf, voidpf pxStream, void* pxBuffer, uLong axSize)
{
    auto* plInput = static_cast<ArchiveInput*>(pxStream);
    auto* plOut = static_cast<unsigned char*>(pxBuffer);
    uLong alDone = 0;
    while (alDone < axSize)
    {
        if (plInput->amPos < plInput->amWindowStart ||
            plInput->amPos >= plInput->amWindowStart + plInput->amWindowLength)
        {
            if (plInput->amPos >= plInput->amSize)
                break;
            ssize_t alRead;
            do
                alRead = ::pread(plInput->amFd, plInput->amWindow, ArchiveInput::WINDOW, off_t(plInput->amPos));
            while (alRead < 0 && errno == EINTR);
            // Set even when the read failed: the length of 0 then marks the window empty, so old
            // bytes are not served for the new offset.
            plInput->amWindowStart = plInput->amPos;
            plInput->amWindowLength = alRead > 0 ? std::size_t(alRead) : 0;
            if (alRead <= 0)
            {
                plInput->amFailed = alRead < 0;
                break;
            }
        }
        const std::size_t alAt = std::size_t(plInput->amPos - plInput->amWindowStart);
        const std::size_t alCount = std::min<std::size_t>(plInput->amWindowLength - alAt, axSize - alDone);
        std::memcpy(plOut + alDone, plInput->amWindow + alAt, alCount);
        alDone += uLong(alCount);
        plInput->amPos += alCount;
    }
    return alDone;
}

uLong ZCALLBACK WriteInput(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellInput(voidpf, voidpf pxStream)
{
    return static_cast<ArchiveInput*>(pxStream)->amPos;
}

long ZCALLBACK SeekInput(voidpf, voidpf pxStream, ZPOS64_T axOffset, int axOrigin)
{
    auto* plInput = static_cast<ArchiveInput*>(pxStream);
    std::uint64_t alBase = 0;
    switch (axOrigin)
    {
    case ZLIB_FILEFUNC_SEEK_SET: break;
    case ZLIB_FILEFUNC_SEEK_CUR: alBase = plInput->amPos; break;
    case ZLIB_FILEFUNC_SEEK_END: alBase = plInput->amSize; break;
    default: return -1;
    }
    // As fseeko takes it: the offset is signed, the position may lie beyond
    // the end (reading there gives nothing) but not before the start.
    const std::int64_t alOffset = std::int64_t(axOffset);
    // The magnitude of a negative offset is taken as -(offset + 1) + 1, because negating INT64_MIN
    // directly would overflow. For -22 from the end of a 100-byte file it is 21 + 1 = 22, not
    // above 100, so the position becomes 78; -101 would be refused.
    if (alOffset < 0 ? std::uint64_t(-(alOffset + 1)) + 1 > alBase
                     : alBase > std::uint64_t(INT64_MAX) || std::uint64_t(alOffset) > std::uint64_t(INT64_MAX) - alBase)
        return -1;
    // A negative offset becomes a huge unsigned number, and the addition wraps modulo 2^64 to the
    // right lower position.
    plInput->amPos = alBase + std::uint64_t(alOffset);
    return 0;
}

// The stream made by OpenInput ends here: it is deleted even if closing the descriptor reports an
// error.
int ZCALLBACK CloseInput(voidpf, voidpf pxStream)
{
    auto* plInput = static_cast<ArchiveInput*>(pxStream);
    const int alResult = ::close(plInput->amFd);
    delete plInput;
    return alResult;
}

int ZCALLBACK InputError(voidpf, voidpf pxStream)
{
    return static_cast<ArchiveInput*>(pxStream)->amFailed ? 1 : 0;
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

// Only what precedes the last "/" is made, so "out/a/b.txt" yields "out" and "out/a", while
// "out/a/" yields the same two. Callers that want the last part to be a folder therefore append
// "/". A bare file name or one directly under the root needs nothing and succeeds.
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
    // Starts at 1 to step over the slash of an absolute path. When no slash is left, substr with
    // npos takes the full folder, so the last level is made before the loop returns.
    for (std::size_t alAt = alFolder.find('/', 1);; alAt = alFolder.find('/', alAt + 1))
    {
        const std::string alLevel = alFolder.substr(0, alAt);
        if (!IsFolder(alLevel) && ::mkdir(alLevel.c_str(), 0700) != 0)
            return false;
        if (alAt == std::string::npos)
            return true;
    }
}

// Compares whole parts, after "\" has become "/": "a\..\b" splits into "a", ".." and "b" and is
// refused, while "a..b" is one part and passes.
bool IsSafeEntryName(const std::string& rxName)
{
    const std::string alName = DiskName(rxName);
    if (alName.empty() || alName[0] == '/' || alName.find(':') != std::string::npos ||
        alName.find('\0') != std::string::npos)
        return false;
    std::size_t alStart = 0;
    // The bound includes size() so that an empty last part is handled too; alStart then becomes
    // size() + 1 and ends the loop.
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

// Any archive already open is closed first, even if the new one then fails to open. On success the
// output folder defaults to the archive's absolute path without its extension: "/data/x.zip" gives
// "/data/x".
bool CUnzipper::OpenZip(const std::string& rxArchive)
{
    CloseZip();
    if (rxArchive.empty())
        return false;
    std::error_code alError;
    const std::filesystem::path alPath = std::filesystem::absolute(rxArchive, alError);
    if (alError)
        return false;
    zlib_filefunc64_def alInput{OpenInput, ReadInput, WriteInput, TellInput, SeekInput, CloseInput, InputError, nullptr};
    pmArchive = unzOpen2_64(alPath.c_str(), &alInput);
    if (!pmArchive)
        return false;
    amOutputFolder = std::filesystem::path(alPath).replace_extension().string();
    return true;
}

// Clears the output folder as well, so one chosen with SetOutputFolder does not outlast the
// archive. With nothing open this succeeds.
bool CUnzipper::CloseZip()
{
    amOutputFolder.clear();
    if (!pmArchive)
        return true;
    // The result is ignored: an entry may not be open, and only unzClose decides the return value.
    unzCloseCurrentFile(pmArchive);
    const bool alOk = unzClose(pmArchive) == UNZ_OK;
    pmArchive = nullptr;
    return alOk;
}

bool CUnzipper::SetOutputFolder(const std::string& rxFolder)
{
    if (std::filesystem::exists(rxFolder) && !IsFolder(rxFolder))
        return false;
    // Taken over before the folders are made, so it stays set even if making them fails.
    amOutputFolder = rxFolder;
    return EnsureFolders(rxFolder + "/");
}

int CUnzipper::GetFileCount()
{
    unz_global_info64 alInfo{};
    if (!pmArchive || unzGetGlobalInfo64(pmArchive, &alInfo) != UNZ_OK)
        return 0;
    return int(std::min<ZPOS64_T>(alInfo.number_entry, INT_MAX));
}

// Compares what follows the last dot, ignoring case: "logs\RUN.TXT" matches "txt", and a name
// without a dot matches no extension. An empty extension matches before the entry is read, so
// entries whose details GetFileInfo refuses are still visited then.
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
    // Moves on before testing, so repeated calls advance instead of finding the same entry again.
    while (unzGoToNextFile(pmArchive) == UNZ_OK)
        if (Matches(rxExtension))
            return true;
    return false;
}

// Walks from the first entry, so the cost grows with the index; for a pass over everything
// GotoFirstFile and GotoNextFile are cheaper.
bool CUnzipper::GotoFile(int axIndex)
{
    if (!pmArchive || axIndex < 0 || axIndex >= GetFileCount() || unzGoToFirstFile(pmArchive) != UNZ_OK)
        return false;
    for (int i = 0; i < axIndex; ++i)
        if (unzGoToNextFile(pmArchive) != UNZ_OK)
            return false;
    return true;
}

// Names are compared in the form GetFileInfo gives, so rxName needs "\" between its parts. Case is
// ignored, and of several equal names the first in the directory wins.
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

bool CUnzipper::MoreInDirectory()
{
    // A directory header: 46 bytes, then its name, extra field and comment.
    constexpr ZPOS64_T HEADER_BYTES = 46;
    unz_file_info64 alInfo{};
    if (!pmArchive || unzGetCurrentFileInfo64(pmArchive, &alInfo, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The next header should start right behind this one: at offset 1000 with a 10-byte name, no
    // extra field and a 5-byte comment, that is 1061. Minizip accepts the offset only if it can
    // read a directory header there.
    const ZPOS64_T alNext = unzGetOffset64(pmArchive) + HEADER_BYTES + alInfo.size_filename +
                            alInfo.size_file_extra + alInfo.size_file_comment;
    return unzSetOffset64(pmArchive, alNext) == UNZ_OK;
}

bool CUnzipper::GetFileInfo(ZipEntryInfo& rxInfo)
{
    if (!pmArchive)
        return false;
    // The lengths first: minizip leaves a text that fills its buffer
    // unterminated, so each is read into a buffer of its own length.
    unz_file_info64 alInfo{};
    if (unzGetCurrentFileInfo64(pmArchive, &alInfo, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        alInfo.size_filename > ZIP_NAME_MAX || alInfo.size_file_comment > ZIP_COMMENT_MAX)
        return false;
    std::string alName(alInfo.size_filename, '\0'), alComment(alInfo.size_file_comment, '\0');
    // The lengths are compared again after this second read, so a directory that changed in
    // between fails instead of giving texts of the wrong length.
    if (unzGetCurrentFileInfo64(pmArchive, &alInfo, alName.data(), alName.size(), nullptr, 0, alComment.data(),
                                alComment.size()) != UNZ_OK ||
        alInfo.size_filename != alName.size() || alInfo.size_file_comment != alComment.size())
        return false;
    // rxInfo is first touched here, so a failed call leaves the caller's values as they were.
    rxInfo.amName = std::move(alName);
    for (char& c : rxInfo.amName)
        if (c == '/')
            c = '\\';
    rxInfo.amComment = std::move(alComment);
    rxInfo.amVersionMadeBy = unsigned(alInfo.version);
    rxInfo.amVersionNeeded = unsigned(alInfo.version_needed);
    rxInfo.amFlags = unsigned(alInfo.flag);
    rxInfo.amMethod = unsigned(alInfo.compression_method);
    rxInfo.amDosDateTime = unsigned(alInfo.dosDate);
    rxInfo.amCrc = unsigned(alInfo.crc);
    rxInfo.amCompressedSize = std::uint64_t(alInfo.compressed_size);
    rxInfo.amUncompressedSize = std::uint64_t(alInfo.uncompressed_size);
    rxInfo.amInternalAttributes = unsigned(alInfo.internal_fa);
    rxInfo.amExternalAttributes = unsigned(alInfo.external_fa);
    rxInfo.amIsFolder = (alInfo.external_fa & FOLDER_ATTRIBUTE) != 0;
    return true;
}

bool CUnzipper::GetFileInfo(int axIndex, ZipEntryInfo& rxInfo)
{
    return GotoFile(axIndex) && GetFileInfo(rxInfo);
}

// A folder entry only makes the folder. For a file, the target is created before the entry is
// opened, so each later failure has to remove it again.
bool CUnzipper::UnzipFile(const std::string& rxTarget)
{
    ZipEntryInfo alInfo;
    if (!pmArchive || rxTarget.empty() || !GetFileInfo(alInfo))
        return false;
    if (alInfo.amIsFolder)
        return EnsureFolders(rxTarget + "/");
    // Too large by its directory: nothing is made.
    if (alInfo.amUncompressedSize > amMaxBytes || !EnsureFolders(rxTarget))
        return false;
    const int alFd = CreateExclusiveFile(rxTarget, true);
    if (alFd < 0)
        return false;
    if (unzOpenCurrentFile(pmArchive) != UNZ_OK)
    {
        ::close(alFd);
        ::unlink(rxTarget.c_str());
        return false;
    }
    bool alOk = true;
    std::uint64_t alWritten = 0;
    char alChunk[CHUNK];
    // Ends on a stop request, a read error (negative), the end of the entry (0) or a failed write.
    for (int alRead; alOk && !(amStop && amStop()) && (alRead = unzReadCurrentFile(pmArchive, alChunk, CHUNK)) != 0;)
    {
        // minizip gives no more than the directory's size; counted all the same.
        alWritten += std::uint64_t(std::max(alRead, 0));
        // Checked before each write, so the file does not grow past the limit: with 5000 allowed,
        // chunks bring the count to 2048 and 4096, and the one reaching 6144 fails unwritten. A
        // short write counts as a failure too.
        alOk = alRead > 0 && alWritten <= amMaxBytes && ::write(alFd, alChunk, std::size_t(alRead)) == alRead;
    }
    // Stopped before the end: the entry is not whole.
    alOk = alOk && !(amStop && amStop()) && unzeof(pmArchive) == 1;
    // A CRC that does not match fails the extraction.
    alOk = unzCloseCurrentFile(pmArchive) == UNZ_OK && alOk;
    alOk = ::close(alFd) == 0 && alOk;
    // The time is set after the last write and the close, since writing would change it again.
    if (alOk)
        SetLastWriteTime(rxTarget, FromDosDateTime(alInfo.amDosDateTime));
    else
        ::unlink(rxTarget.c_str());
    return alOk;
}

// Replaces both bounds at once, so leaving out axStop drops an earlier stop function. Opening or
// closing an archive does not reset them.
void CUnzipper::SetExtractLimits(std::uint64_t axMaxBytes, std::function<bool()> axStop)
{
    amMaxBytes = axMaxBytes;
    amStop = std::move(axStop);
}

// The name is checked before it becomes part of a path. GetFileInfo gives it with "\", and
// DiskName turns that back into "/" so that the parts become folders.
bool CUnzipper::ExtractTo(const std::string& rxFolder)
{
    ZipEntryInfo alInfo;
    if (!GetFileInfo(alInfo) || !IsSafeEntryName(alInfo.amName))
        return false;
    return UnzipFile(rxFolder + "/" + DiskName(alInfo.amName));
}

bool CUnzipper::UnzipFile(int axIndex, const std::string& rxFolder)
{
    // A given folder serves this call only and leaves the output folder unchanged.
    return GotoFile(axIndex) && ExtractTo(rxFolder.empty() ? amOutputFolder : rxFolder);
}

// A given folder also becomes the output folder for later calls. An archive without entries fails.
// The first entry that cannot be extracted ends the run, and files already written before it stay
// on disk.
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
