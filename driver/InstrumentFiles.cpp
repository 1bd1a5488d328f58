/*
 * Lists the files of an instrument area and copies single files between the instrument and the
 * local disk, with text commands sent through the session. Both copies go in chunks: each message
 * carries a remaining count, then a "|", then the raw bytes, and a count of 0 marks the last one.
 * Names are checked before they go into a copy command, and stop and abort requests are looked at
 * before each chunk. Failures found here set the driver error and give false or 0.
 */
#include "driver/InstrumentFiles.h"

#include "driver/CInstrument.h"
#include "driver/CUnzipper.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "platform/winapi/TempFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kivex
{
namespace
{
// Allowed for the command of each chunk, not for the whole upload.
constexpr int FILE_PUT_TIMEOUT_MS = 5000;

// Adds the names of one page behind those already in rxNames. The text counts only up to its first
// ".", so the "..." of a continued page never becomes a name: "A1 B2\r\n..." adds A1 and B2.
// Without a "." the whole text is taken.
void AppendNames(const std::string& rxData, std::vector<std::string>& rxNames)
{
    const std::string alNames = rxData.substr(0, rxData.find('.'));
    std::size_t alStart = 0;
    while (alStart < alNames.size())
    {
        const std::size_t alEnd = alNames.find_first_of(" \r\n", alStart);
        const std::size_t alStop = alEnd == std::string::npos ? alNames.size() : alEnd;
        // Two separators in a row, such as "\r\n", have nothing between them and must not add an
        // empty name.
        if (alStop > alStart)
            rxNames.push_back(alNames.substr(alStart, alStop - alStart));
        alStart = alStop + 1;
    }
}
} // namespace

// The stop is looked at first, so when a stop and an abort are both pending the error is "Not
// connected". The error is already set on true, and the callers just give up.
bool LocalWorkStopped(CInstrument& rxSession, const char* pxWhat)
{
    if (rxSession.StopRequested())
    {
        SetDriverError(KIVEX_ERR_SEND_NOT_CONNECTED, std::string("FAILED ") + pxWhat + ": Not connected");
        return true;
    }
    if (WorkAborted(rxSession))
    {
        SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted the operation");
        return true;
    }
    return false;
}

bool WorkAborted(CInstrument& rxSession)
{
    return (rxSession.WorkerRunning() || rxSession.HostWorkRunning()) && rxSession.AbortRequested();
}

// Commands separate their fields with blanks and start the data with "|", so a name holding either
// would shift the fields. Bytes of 128 and above are refused too, as they lie above "~".
bool IsValidInstrumentName(const std::string& rxName)
{
    if (rxName.empty() || rxName.size() > 255 || rxName.find("..") != std::string::npos)
        return false;
    for (unsigned char c : rxName)
        if (c <= ' ' || c > '~' || c == '|' || c == '\\')
            return false;
    return true;
}

std::vector<std::string>& LastFileList()
{
    static std::vector<std::string> agList;
    return agList;
}

bool FileList(CInstrument& rxSession, const std::string& rxArea, std::vector<std::string>& rxNames)
{
    rxNames.clear();
    std::string alReply;
    if (rxSession.DoSeriesCommand("File List " + rxArea, alReply) != 0)
        return false;
    AppendNames(GetReplyData(alReply), rxNames);
    // The instrument ends a page that continues with "...".
    for (int alPage = 1; alReply.find("...") != std::string::npos; ++alPage)
    {
        // The first request carries no page number and the next ones count from 1, so at most 1001
        // requests go out to an instrument that keeps answering "...".
        if (alPage > FILE_LIST_MAX_PAGES)
        {
            rxNames.clear();
            SetDriverError(KIVEX_ERR_INVALID_DATA, "FAILED FileList: Too many pages");
            return false;
        }
        if (rxSession.DoSeriesCommand("File List " + rxArea + " " + std::to_string(alPage), alReply) != 0)
        {
            rxNames.clear();
            return false;
        }
        AppendNames(GetReplyData(alReply), rxNames);
    }
    return true;
}

int FileGet(CInstrument& rxSession, const std::string& rxArea, const std::string& rxName,
            const std::string& rxLocalPath)
{
    if (!IsValidInstrumentName(rxArea) || !IsValidInstrumentName(rxName))
    {
        SetDriverError(KIVEX_ERR_INVALID_ARGUMENT, "FAILED FileGet: Invalid Name");
        return 0;
    }
    if (!EnsureFolders(rxLocalPath))
    {
        SetDriverError(KIVEX_ERR_FILE_IO, "FAILED FileGet: CreateDirectory");
        return 0;
    }
    // Written beside the target and renamed over it when whole, so that a
    // failed transfer leaves the old file as it was; only a regular file
    // or nothing is replaced.
    LocalOutput alOutput;
    // Opened before the first command, so a local path that cannot be written fails with nothing
    // sent.
    if (!alOutput.Create(rxLocalPath))
    {
        SetDriverError(KIVEX_ERR_FILE_IO, LocalWriteFailureText("FileGet", "fopen", rxLocalPath));
        return 0;
    }
    std::FILE* plFile = alOutput.Stream();
    const std::string alCommand = "File Get " + rxArea + " " + rxName;
    std::string alReply;
    int alResult = rxSession.DoCommand(alCommand + " !", alReply) == 0 ? 1 : 0;
    // The remaining count must fall with every chunk and every chunk before
    // the last bring data, so the loop ends within the file's bound; the
    // stop, and the abort, end it between two chunks.
    std::uint64_t alWritten = 0;
    // The starting values let the first request through: -1 means there is no earlier count to
    // compare with. Counts of 2, 1, 0 take three requests; 2 followed by 2 fails at the second.
    for (long alRemaining = 1, alBefore = -1; alResult == 1 && alRemaining >= 1;)
    {
        if (LocalWorkStopped(rxSession, "FileGet") || rxSession.DoCommand(alCommand, alReply) != 0)
        {
            alResult = 0;
            break;
        }
        // The first "|" ends the header, so the data may hold more of them. Data lengths come from
        // the size of the reply, so zero bytes are kept.
        const std::size_t alBar = alReply.find('|');
        // A failed check sets its error and falls through to alResult = 0; only a chunk that
        // passed them all reaches continue. The size is added up before fwrite, so a chunk that
        // breaks the bound is not written.
        if (std::sscanf(alReply.c_str(), "%*s %*s %ld", &alRemaining) != 1 ||
            (alBefore >= 0 && alRemaining >= alBefore) || alRemaining < 0)
            SetDriverError(KIVEX_ERR_INVALID_DATA, "FAILED FileGet: sscanf");
        else if (alBar == std::string::npos)
            SetDriverError(KIVEX_ERR_INVALID_DATA, "FAILED FileGet: missing '|'");
        else if (alBar + 1 == alReply.size() && alRemaining != 0)
            SetDriverError(KIVEX_ERR_INVALID_DATA, "FAILED FileGet: Empty chunk");
        else if ((alWritten += alReply.size() - alBar - 1) > MAX_INSTRUMENT_FILE_BYTES)
            SetDriverError(KIVEX_ERR_INVALID_DATA, "FAILED FileGet: File too large");
        else if (std::fwrite(alReply.data() + alBar + 1, 1, alReply.size() - alBar - 1, plFile) !=
                 alReply.size() - alBar - 1)
            SetDriverError(KIVEX_ERR_INVALID_DATA, "FAILED FileGet: fwrite");
        else
        {
            alBefore = alRemaining;
            continue;
        }
        alResult = 0;
    }
    if (alResult == 1 && !alOutput.Commit())
    {
        SetDriverError(KIVEX_ERR_FILE_IO, LocalWriteFailureText("FileGet", "rename", rxLocalPath));
        alResult = 0;
    }
    return alResult;
}

int FilePut(CInstrument& rxSession, const std::string& rxArea, const std::string& rxName,
            const std::string& rxLocalPath)
{
    if (!IsValidInstrumentName(rxArea) || !IsValidInstrumentName(rxName))
    {
        SetDriverError(KIVEX_ERR_INVALID_ARGUMENT, "FAILED FileSet: Invalid Name");
        return 0;
    }
    // Its size is known before anything is sent, and it is read chunk by
    // chunk as it goes out.
    LocalInput alFile;
    switch (alFile.Open(rxLocalPath, LocalKind::INSTRUMENT_FILE))
    {
    case LocalInput::OK: break;
    case LocalInput::NOT_A_FILE: SetDriverError(KIVEX_ERR_FILE_IO, "FAILED FileSet: Not a file"); return 0;
    case LocalInput::TOO_LARGE: SetDriverError(KIVEX_ERR_FILE_IO, "FAILED FileSet: File too large"); return 0;
    default: SetDriverError(KIVEX_ERR_FILE_IO, "FAILED FileSet: fopen"); return 0;
    }
    // This is the count sent with the first chunk, and the loop runs once more than that. 20000
    // bytes give 2: chunks of 8000, 8000 and 4000 bytes go out with 2, 1 and 0. Exactly 16000
    // bytes also give 2 and end with an empty chunk; an empty file sends one command with 0.
    const std::uint64_t alChunks = alFile.Size() / FILE_CHUNK_BYTES;
    std::string alReply;
    for (std::uint64_t k = 0; k <= alChunks; ++k)
    {
        // Between two chunks the stop, and on the worker its abort, end the
        // upload, not only the next file: one file may take minutes.
        if (LocalWorkStopped(rxSession, "FileSet"))
            return 0;
        std::string alCommand = "File Put " + rxArea + " " + rxName + " " + std::to_string(alChunks - k) +
                                (k == 0 ? " ! |" : " |");
        // The chunk is added behind the "|" already in alCommand, so header and data leave as one
        // message.
        if (alFile.Read(alCommand, FILE_CHUNK_BYTES) != LocalInput::OK)
        {
            SetDriverError(KIVEX_ERR_FILE_IO, "FAILED FileSet: fread");
            return 0;
        }
        if (rxSession.DoCommand(alCommand, alReply, FILE_PUT_TIMEOUT_MS, int(alCommand.size())) != 0)
            return 0;
    }
    return 1;
}
} // namespace Kivex
