/*
 * Writes log lines to an optional file, a short in-memory history and registered listeners. Write
 * is the common path: under the mutex it formats the line, appends it to file and history and
 * copies the listener list, then calls the listeners with the mutex released. SetFile swaps the
 * file under the same mutex, and AutoLog sends its scope messages through the singleton.
 */
#include "platform/base/LogFile.h"

#include "platform/base/DateTime.h"
#include "platform/base/RegularFile.h"

#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace
{
constexpr std::size_t cgRecentLines = 200;

// The number with leading zeros to the width.
void AppendPadded(std::string& rxText, unsigned axValue, std::size_t axWidth)
{
    // Room for any 32-bit unsigned number, which has at most 10 digits. With width 2, 7 becomes
    // "07"; a number wider than asked is not cut.
    char alDigits[16];
    const auto alEnd = std::to_chars(alDigits, alDigits + sizeof alDigits, axValue).ptr;
    const std::size_t alCount = std::size_t(alEnd - alDigits);
    if (alCount < axWidth)
        rxText.append(axWidth - alCount, '0');
    rxText.append(alDigits, alCount);
}

// Fixed widths make stamps sort as text in time order, for example "2024-03-07 09:05:00".
std::string Stamp()
{
    const Date alDate = Date::Today();
    const Time alTime = Time::Now();
    std::string alStamp;
    AppendPadded(alStamp, alDate.GetYear(), 4);
    alStamp += '-';
    AppendPadded(alStamp, alDate.GetMonth(), 2);
    alStamp += '-';
    AppendPadded(alStamp, alDate.GetDay(), 2);
    alStamp += ' ';
    AppendPadded(alStamp, alTime.GetHour(), 2);
    alStamp += ':';
    AppendPadded(alStamp, alTime.GetMin(), 2);
    alStamp += ':';
    AppendPadded(alStamp, alTime.GetSec(), 2);
    return alStamp;
}
} // namespace

LogFile& LogFile::Instance()
{
    static LogFile agInstance;
    return agInstance;
}

bool LogFile::SetFile(const std::string& rxPath)
{
    {
        std::lock_guard alLock(amMutex);
        if (amFd >= 0)
            ::close(amFd);
        // Kept even when opening fails, so GetFile names the requested path and not necessarily
        // one being written.
        amPath = rxPath;
        amFd = rxPath.empty() ? -1 : OpenRegularFileToAppend(rxPath, 0600);
        if (rxPath.empty() || amFd >= 0)
            return true;
    }
    // amFd is negative here, so this message reaches the history and the listeners but no file.
    Write("The log " + rxPath + " is no regular file that can be written: its lines are dropped", "Log");
    return false;
}

void LogFile::Write(const std::string& rxText, const std::string& rxCategory)
{
    std::vector<boost::shared_ptr<LogInterface>> alListeners;
    {
        std::lock_guard alLock(amMutex);
        // Text "Start" with category "Main" becomes "[Main] Start". The file gets the stamp in
        // front, the history does not.
        std::string alLine = rxCategory.empty() ? rxText : "[" + rxCategory + "] " + rxText;
        // Every entry reaches the file at once, in one write, so that a
        // reader sees it now and two programs on one log do not interleave.
        // A failed write drops the line.
        if (amFd >= 0)
        {
            const std::string alText = Stamp() + ' ' + alLine + '\n';
            WriteAll(amFd, alText.data(), alText.size());
        }
        amRecent.push_back(alLine);
        if (amRecent.size() > cgRecentLines)
            amRecent.pop_front();
        // The copy keeps the listeners alive and the loop valid if one of them adds or removes
        // listeners. Calling them outside the lock also keeps a slow listener from blocking other
        // threads that log.
        alListeners = amListeners;
    }
    for (const auto& rlListener : alListeners)
        rlListener->Log(rxText, rxCategory);
}

void LogFile::Flush()
{
    // Every line reached the file when it was written.
}

bool LogFile::IsSwitchOn(const std::string& rxName) const
{
    std::lock_guard alLock(amMutex);
    // find instead of operator[], which would insert the name; a switch that was never set reads
    // as off.
    auto alIt = amSwitches.find(rxName);
    return alIt != amSwitches.end() && alIt->second;
}

void LogFile::SetSwitch(const std::string& rxName, bool axOn)
{
    std::lock_guard alLock(amMutex);
    amSwitches[rxName] = axOn;
}

void LogFile::AddLogListener(const boost::shared_ptr<LogInterface>& rxListener)
{
    std::lock_guard alLock(amMutex);
    if (rxListener)
        amListeners.push_back(rxListener);
}

void LogFile::RemoveListeners()
{
    std::lock_guard alLock(amMutex);
    amListeners.clear();
}

std::vector<std::string> LogFile::RecentLines() const
{
    std::lock_guard alLock(amMutex);
    return {amRecent.begin(), amRecent.end()};
}

void LogFile::ClearRecent()
{
    std::lock_guard alLock(amMutex);
    amRecent.clear();
}

// The text is copied because the destructor needs it again, when the caller's string may be gone.
AutoLog::AutoLog(const std::string& rxText, const std::string& rxCategory) : amText(rxText), amCategory(rxCategory)
{
    LogFile::Instance().Write("Enter " + amText, amCategory);
}

AutoLog::~AutoLog()
{
    LogFile::Instance().Write("Leave " + amText, amCategory);
}

void AutoLog::Log(const std::string& rxLine, const std::string& rxCategory)
{
    LogFile::Instance().Write(rxLine, rxCategory);
}
