#include "driver/LocalFiles.h"

#include "driver/CertificationProfile.h"
#include "driver/InstrumentBackup.h"
#include "driver/InstrumentFiles.h"
#include "platform/winapi/TempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kivex
{
namespace
{
// A settings file holds a few dozen keys; a mebibyte is far beyond any.
constexpr std::uint64_t SETTINGS_FILE_BYTES = 1u << 20;
} // namespace

std::uint64_t LocalBound(LocalKind axKind)
{
    switch (axKind)
    {
    case LocalKind::PROFILE: return PROFILE_MAX_BYTES;
    // A library of every reference the instrument holds is the largest.
    case LocalKind::JOB_FILE: return MAX_INSTRUMENT_FILE_BYTES;
    case LocalKind::SETTINGS: return SETTINGS_FILE_BYTES;
    case LocalKind::ARCHIVE: return RESTORE_MAX_BACKUP_BYTES;
    case LocalKind::INSTRUMENT_FILE: return MAX_INSTRUMENT_FILE_BYTES;
    }
    return 0;
}

LocalInput::Result ReadLocalFile(const std::string& rxPath, LocalKind axKind, std::string& rxBytes)
{
    if (axKind != LocalKind::PROFILE)
        return ReadRegularFile(rxPath, LocalBound(axKind), rxBytes);
    // A profile is read from its start up to the bound, whatever follows.
    rxBytes.clear();
    LocalInput alFile;
    LocalInput::Result alResult = alFile.Open(rxPath, UINT64_MAX);
    if (alResult == LocalInput::OK)
        alResult = alFile.Read(rxBytes, std::size_t(std::min(alFile.Size(), LocalBound(axKind))));
    if (alResult != LocalInput::OK)
        rxBytes.clear();
    return alResult;
}

std::string LocalFailureText(const char* pxWhat, LocalInput::Result axResult, const std::string& rxPath)
{
    const char* plReason = axResult == LocalInput::NOT_A_FILE  ? "Not a file"
                           : axResult == LocalInput::TOO_LARGE ? "File too large"
                           : axResult == LocalInput::READ_FAILED ? "Unable to read"
                                                                 : "Unable to open";
    return std::string("FAILED ") + pxWhat + ": " + plReason + " - " + rxPath;
}

bool IsReplaceableTarget(const std::string& rxPath)
{
    struct stat alStat{};
    if (::lstat(rxPath.c_str(), &alStat) != 0)
        return errno == ENOENT;
    return S_ISREG(alStat.st_mode);
}

LocalOutput::~LocalOutput()
{
    Discard();
}

bool LocalOutput::Create(const std::string& rxPath)
{
    Discard();
    const std::string alPart = rxPath + ".part";
    // A part file left by an earlier run goes; anything else there stays.
    if (!IsReplaceableTarget(rxPath) || !IsReplaceableTarget(alPart))
        return false;
    const int alFd = CreateExclusiveFile(alPart, true);
    pmFile = alFd < 0 ? nullptr : ::fdopen(alFd, "wb");
    if (!pmFile)
    {
        if (alFd >= 0)
        {
            ::close(alFd);
            ::unlink(alPart.c_str());
        }
        return false;
    }
    amPath = rxPath;
    return true;
}

bool LocalOutput::Write(const char* pxBytes, std::size_t axCount)
{
    return pmFile && std::fwrite(pxBytes, 1, axCount, pmFile) == axCount;
}

bool LocalOutput::Commit()
{
    if (!pmFile)
        return false;
    const bool alClosed = std::fclose(pmFile) == 0;
    pmFile = nullptr;
    // The path may have been made something else while the part was
    // written: rename replaces whatever is there, so it is looked at last.
    const std::string alPart = amPath + ".part";
    if (!alClosed || !IsReplaceableTarget(amPath) || std::rename(alPart.c_str(), amPath.c_str()) != 0)
    {
        Discard();
        return false;
    }
    amPath.clear();
    return true;
}

void LocalOutput::Discard()
{
    if (pmFile)
        std::fclose(pmFile);
    pmFile = nullptr;
    if (!amPath.empty())
        ::unlink((amPath + ".part").c_str());
    amPath.clear();
}

int OpenLogToAppend(const std::string& rxPath)
{
    return OpenRegularFileToAppend(rxPath, 0600);
}

std::string LocalWriteFailureText(const char* pxWhat, const char* pxStep, const std::string& rxPath)
{
    return std::string("FAILED ") + pxWhat + ": " + (IsReplaceableTarget(rxPath) ? pxStep : "Not a file") + " - " +
           rxPath;
}
} // namespace Kivex
