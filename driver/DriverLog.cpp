/*
 * Keeps the driver's last error, the values of the last exchange and the log settings in
 * process-wide variables, and writes timestamped lines to a size-capped log file. Error, exchange
 * and profile lines are built, masked and handed to AppendToLog, which opens, writes and closes
 * the file per call and trims it once it outgrows the cap. Errors set on a thread with a live
 * PrivateErrorState go to that object instead, though they are still logged. AppendToLog takes
 * agStateMutex itself, so a caller must have released it first.
 */
#include "driver/DriverLog.h"

#include "driver/LocalFiles.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <locale.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Kivex
{
namespace
{
std::mutex agStateMutex; // error state, diagnostics values, configuration
std::mutex agFileMutex;  // one append or trim at a time
DriverLogConfig agConfig;
int agErrorCode = 0;
// The innermost live PrivateErrorState of this thread, or null. Being per thread, it is read and
// changed without a lock.
thread_local PrivateErrorState* pgPrivateErrors = nullptr;
std::string agErrorText;
std::string agLastSent, agLastReceived;
uint32_t agTimeout = 0, agElapsed = 0;
uint64_t agLastMark = 0;

template <typename T> void Put(T& rxField, const T& rxValue)
{
    std::lock_guard alLock(agStateMutex);
    rxField = rxValue;
}

template <typename T> T Take(const T& rxField)
{
    std::lock_guard alLock(agStateMutex);
    return rxField;
}

// Formats on the stack first; snprintf returns the full length even when it cuts the text. Up to
// 511 characters fit, while 512 or more take a second pass into a buffer with one extra byte for
// the terminator.
std::string Format(const char* pxFormat, auto... axArgs)
{
    char alShort[512];
    int alSize = std::snprintf(alShort, sizeof alShort, pxFormat, axArgs...);
    if (alSize < 0)
        return {};
    if (std::size_t(alSize) < sizeof alShort)
        return std::string(alShort, std::size_t(alSize));
    std::vector<char> alBuffer(std::size_t(alSize) + 1);
    std::snprintf(alBuffer.data(), alBuffer.size(), pxFormat, axArgs...);
    return std::string(alBuffer.data(), std::size_t(alSize));
}

// The local time as the C library's "%c" in the C locale.
std::string TimeText()
{
    static locale_t agCLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    std::time_t alNow = std::time(nullptr);
    std::tm alLocal{};
    localtime_r(&alNow, &alLocal);
    char alBuffer[64] = {};
    strftime_l(alBuffer, sizeof alBuffer, "%c", &alLocal, agCLocale);
    return alBuffer;
}

std::size_t FindIgnoringCase(const std::string& rxText, const std::string& rxWord)
{
    // Adding on the left avoids the unsigned wrap that subtracting a longer word from a shorter
    // text would cause.
    for (std::size_t i = 0; i + rxWord.size() <= rxText.size(); ++i)
    {
        std::size_t j = 0;
        while (j < rxWord.size() && std::tolower((unsigned char)rxText[i + j]) ==
                                        std::tolower((unsigned char)rxWord[j]))
            ++j;
        if (j == rxWord.size())
            return i;
    }
    return std::string::npos;
}

// A reply to a command that named a password keeps its word and status only.
std::string MaskReply(const std::string& rxSent, const std::string& rxReceived)
{
    if (FindIgnoringCase(rxSent, "Password") == std::string::npos)
        return MaskSecrets(rxReceived);
    // The cut falls after the second space, so "A 0 xyz" becomes "A 0 ****". A reply with fewer
    // than two spaces is returned whole.
    std::size_t alFirst = rxReceived.find(' ');
    std::size_t alSecond = alFirst == std::string::npos ? alFirst : rxReceived.find(' ', alFirst + 1);
    if (alSecond == std::string::npos)
        return rxReceived;
    return rxReceived.substr(0, alSecond + 1) + "****";
}

std::string StripLineBreaks(const std::string& rxText)
{
    std::string alText;
    for (char c : rxText)
        if (c != '\r' && c != '\n')
            alText += c;
    return alText;
}

// Rewrites the log with its last cap/2 bytes; the file lock is held. Only a
// regular file is read and replaced.
void TrimLocked(const DriverLogConfig& rxConfig)
{
    LocalInput alLog;
    if (alLog.Open(rxConfig.amPath, UINT64_MAX) != LocalInput::OK)
        return;
    // A cap of 64000 keeps the last 32000 bytes, so many lines fit before the next trim; a
    // negative cap counts as 0. The cut is by bytes, so the first line kept may be partial.
    const std::uint64_t alKeep = std::uint64_t(std::max(rxConfig.amCap / 2, 0));
    std::string alTail;
    if (alLog.Seek(alLog.Size() > alKeep ? alLog.Size() - alKeep : 0) != LocalInput::OK ||
        alLog.Read(alTail, std::size_t(alKeep)) != LocalInput::OK)
        return;
    LocalOutput alOut;
    // Commit is reached only when the whole tail was written.
    if (alOut.Create(rxConfig.amPath) && alOut.Write(alTail.data(), alTail.size()))
        alOut.Commit();
}

void MakeFolderOf(const std::string& rxPath)
{
    // The search starts at 1 to skip a leading slash: "/a/b/x.log" makes "/a", then "/a/b".
    // Results are ignored because a folder may already exist; the caller's second open shows
    // whether it worked.
    for (std::size_t alSlash = rxPath.find('/', 1); alSlash != std::string::npos;
         alSlash = rxPath.find('/', alSlash + 1))
        ::mkdir(rxPath.substr(0, alSlash).c_str(), 0700);
}
} // namespace

int DefaultLogCap(bool axDebug)
{
    return axDebug ? 2000000 : 64000;
}

void ConfigureDriverLog(const DriverLogConfig& rxConfig)
{
    std::lock_guard alLock(agStateMutex);
    agConfig = rxConfig;
}

DriverLogConfig GetDriverLogConfig()
{
    std::lock_guard alLock(agStateMutex);
    return agConfig;
}

// Logs the error with the exchange it belongs to, then stores code and text in the thread's
// private state or the shared one. The stored text is unmasked; masking applies to the log line
// only.
void SetDriverError(int axCode, const std::string& rxText)
{
    std::string alLine;
    {
        std::lock_guard alLock(agStateMutex);
        std::string alSent = MaskSecrets(agLastSent);
        std::string alText = MaskSecrets(rxText);
        // Without a reply there is no elapsed time to show, so "xx" stands in its place.
        if (agLastReceived.empty())
            alLine = Format("%s - xx/%u ms **ERROR** %s - SEND:%s\r\n", TimeText().c_str(), agTimeout,
                            alText.c_str(), alSent.c_str());
        else
            alLine = Format("%s - %u/%u ms **ERROR** %s - SEND:%s - RECV:%s\r\n", TimeText().c_str(),
                            agElapsed, agTimeout, alText.c_str(), alSent.c_str(),
                            MaskReply(agLastSent, agLastReceived).c_str());
    }
    AppendToLog(alLine);
    if (pgPrivateErrors)
    {
        pgPrivateErrors->amCode = axCode;
        pgPrivateErrors->amText = rxText;
        return;
    }
    std::lock_guard alLock(agStateMutex);
    agErrorCode = axCode;
    agErrorText = rxText;
}

void SetDriverErrorCode(int axCode)
{
    if (pgPrivateErrors)
        pgPrivateErrors->amCode = axCode;
    else
        Put(agErrorCode, axCode);
}

int DriverErrorCode()
{
    return pgPrivateErrors ? pgPrivateErrors->amCode : Take(agErrorCode);
}

std::string DriverErrorText()
{
    return pgPrivateErrors ? pgPrivateErrors->amText : Take(agErrorText);
}

// Objects nest: each remembers the one it covers and the destructor puts that back. They must
// therefore end in reverse order and on the thread that made them.
PrivateErrorState::PrivateErrorState() : pmOuter(pgPrivateErrors)
{
    pgPrivateErrors = this;
}

PrivateErrorState::~PrivateErrorState()
{
    pgPrivateErrors = pmOuter;
}

// Writes the shared variables directly, since SetDriverError would land in this very object while
// it lives.
void PrivateErrorState::Publish() const
{
    std::lock_guard alLock(agStateMutex);
    agErrorCode = amCode;
    agErrorText = amText;
}

namespace Diagnostics
{
void SetLastSent(const std::string& rxText) { Put(agLastSent, rxText); }
std::string LastSent() { return Take(agLastSent); }
void SetLastReceived(const std::string& rxText) { Put(agLastReceived, rxText); }
std::string LastReceived() { return Take(agLastReceived); }
void SetTimeout(uint32_t axMs) { Put(agTimeout, axMs); }
uint32_t Timeout() { return Take(agTimeout); }
void SetElapsed(uint32_t axMs) { Put(agElapsed, axMs); }
uint32_t Elapsed() { return Take(agElapsed); }
} // namespace Diagnostics

namespace
{
// Adds time and line end but does no masking. LogExchange masks its parts separately, because
// masking the finished line would cut everything after a password in the sent text, the reply
// included.
void WriteLine(const std::string& rxText)
{
    std::string alLine = TimeText() + " - " + rxText;
    if (alLine.size() < 2 || alLine.compare(alLine.size() - 2, 2, "\r\n") != 0)
        alLine += "\r\n";
    AppendToLog(alLine);
}
} // namespace

void WriteLog(const std::string& rxText)
{
    WriteLine(MaskSecrets(rxText));
}

void ProfileMark(const char* pxLabel)
{
    uint64_t alNow = Clock::Get().NowMs();
    uint64_t alSince;
    bool alProfile;
    {
        std::lock_guard alLock(agStateMutex);
        alProfile = agConfig.amProfile;
        alSince = alNow - agLastMark;
        // The mark moves only while profiling is on. A null label moves it without writing a line,
        // which starts a new measurement.
        if (alProfile)
            agLastMark = alNow;
    }
    if (alProfile && pxLabel)
        WriteLog(Format("%s: %d", pxLabel, int(alSince)));
}

void LogExchange()
{
    std::string alLine;
    {
        std::lock_guard alLock(agStateMutex);
        // The stripped texts are stored back, so LastSent and LastReceived also return them
        // without line breaks from here on.
        agLastSent = StripLineBreaks(agLastSent);
        agLastReceived = StripLineBreaks(agLastReceived);
        // 81 of 100 ms gives 81 and the warning, 80 of 100 does not. A timeout of 0 counts as 100
        // percent, which avoids the division and also warns.
        double alShare = agTimeout ? double(agElapsed) / double(agTimeout) * 100.0 : 100.0;
        const char* plFormat = alShare > 80 ? "%u/%u ms **RESPONSE TIME WARNING** SEND:%s - RECV:%s"
                                            : "%u/%u ms - SEND:%s - RECV:%s";
        alLine = Format(plFormat, agElapsed, agTimeout, MaskSecrets(agLastSent).c_str(),
                        MaskReply(agLastSent, agLastReceived).c_str());
    }
    WriteLine(alLine);
}

void AppendToLog(const std::string& rxText)
{
    if (rxText.empty())
        return;
    // Works on a copy of the settings, so agStateMutex is free again before the file lock is taken
    // and slow disk access does not hold up readers of the error state.
    DriverLogConfig alConfig = GetDriverLogConfig();
    if (alConfig.amPath.empty())
        return;
    std::lock_guard alLock(agFileMutex);
    // Never through a link, never waiting: a log that is no regular file
    // drops the line.
    int alFd = OpenLogToAppend(alConfig.amPath);
    // Only a missing file or folder is worth a second try, after making the folders; other
    // failures drop the line.
    if (alFd < 0 && errno == ENOENT)
    {
        MakeFolderOf(alConfig.amPath);
        alFd = OpenLogToAppend(alConfig.amPath);
    }
    if (alFd < 0)
        return;
    bool alWritten = ::write(alFd, rxText.data(), rxText.size()) == ssize_t(rxText.size());
    struct stat alStat{};
    // The size is taken after the write, so the file may pass the cap by one append before it is
    // cut.
    bool alTooLong = alWritten && ::fstat(alFd, &alStat) == 0 && alStat.st_size > alConfig.amCap;
    ::close(alFd);
    if (!alTooLong)
        return;
    TrimLocked(alConfig);
}

void TrimLog()
{
    DriverLogConfig alConfig = GetDriverLogConfig();
    if (alConfig.amPath.empty())
        return;
    std::lock_guard alLock(agFileMutex);
    TrimLocked(alConfig);
}

// Everything after the first "Password", in any letter case, is hidden, while blanks and equals
// signs behind it stay: "password = abc" gives "password = ****". A text with nothing after them
// is returned unchanged.
std::string MaskSecrets(const std::string& rxText)
{
    std::size_t alAt = FindIgnoringCase(rxText, "Password");
    if (alAt == std::string::npos)
        return rxText;
    std::size_t alRest = alAt + 8;
    while (alRest < rxText.size() && (rxText[alRest] == ' ' || rxText[alRest] == '='))
        ++alRest;
    if (alRest >= rxText.size())
        return rxText;
    return rxText.substr(0, alRest) + "****";
}
} // namespace Kivex
