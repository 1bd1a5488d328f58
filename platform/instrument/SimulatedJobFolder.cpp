/*
 * Plays an instrument's file system in memory: one drive with one folder, a list of files and at
 * most one open file. A client selects the drive, then the folder, creates a file, starts access,
 * moves whole blocks and ends access; a step out of order answers false. Each of these operations
 * takes the mutex and passes through Enter, which records the call and can make it fail as FailAt
 * planned. PutFile and the getters work beside this, without a record or a planned failure.
 */
#include "platform/instrument/SimulatedJobFolder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
using Lock = std::lock_guard<std::mutex>;

// Indexed by Operation, so the order must stay that of the enumeration.
constexpr const char* OPERATION_NAMES[]
    = {"drive", "dir", "count", "entry", "create", "start", "write", "size", "read", "end"};

std::string Upper(std::string axText)
{
    // toupper is defined only for unsigned char values and EOF, hence the cast of a char that may
    // be negative.
    for (char& rlChar : axText)
        rlChar = char(std::toupper(static_cast<unsigned char>(rlChar)));
    return axText;
}

// A DOS 8.3 name: 1 to 8 characters, optionally a "." and up to 3 more, none
// of them a separator, a wildcard or a blank.
bool IsDosName(const std::string& rxName)
{
    // Without a dot, find gives npos and the whole name is the base. "ABCDEFGH.TXT" passes with a
    // base of 8 and 12 - 8 - 1 = 3 after the dot; ".TXT" fails with a base of 0 and "A.B.C" on its
    // second dot.
    const size_t alDot = rxName.find('.');
    const size_t alBase = std::min(alDot, rxName.size());
    if (alBase == 0 || alBase > 8)
        return false;
    if (alDot != std::string::npos
        && (rxName.size() - alDot - 1 > 3 || rxName.find('.', alDot + 1) != std::string::npos))
        return false;
    return std::none_of(rxName.begin(), rxName.end(), [](char axChar) {
        const unsigned char alChar = static_cast<unsigned char>(axChar);
        return alChar <= ' ' || alChar >= 0x7F || std::strchr("\\/:*?\"<>|", axChar) != nullptr;
    });
}
} // namespace

bool SimulatedJobFolder::Enter(Operation axOperation, const std::string& rxName)
{
    // Recorded before any check, so refused calls appear in GetCalls too. The caller must hold the
    // mutex.
    amCalls.push_back(std::string(OPERATION_NAMES[axOperation]) + " " + rxName);
    auto alFailure = amFailures.find(axOperation);
    if (alFailure == amFailures.end())
        return true;
    // Counts down to the planned call: after FailAt with 3, two calls pass, the third fails, and
    // with the entry erased later ones pass again.
    if (--alFailure->second > 0)
        return true;
    amFailures.erase(alFailure);
    return false;
}

SimulatedJobFolder::File* SimulatedJobFolder::Find(const std::string& rxName)
{
    // Names are stored in upper case, so the search ignores case. No lock is taken here, because
    // the callers already hold the mutex and it cannot be locked twice.
    const std::string alName = Upper(rxName);
    auto alFile = std::find_if(amFiles.begin(), amFiles.end(),
                               [&alName](const File& rxFile) { return rxFile.amName == alName; });
    return alFile == amFiles.end() ? nullptr : &*alFile;
}

const SimulatedJobFolder::File* SimulatedJobFolder::Find(const std::string& rxName) const
{
    return const_cast<SimulatedJobFolder*>(this)->Find(rxName);
}

bool SimulatedJobFolder::ChangeDriveTo(const std::string& rxDrive)
{
    Lock alLock(amMutex);
    if (!Enter(ChangeDrive, rxDrive))
        return false;
    // Selecting a drive leaves the folder, even when it is the same drive; ChangeDirTo has to
    // follow again.
    amOnDrive = Upper(rxDrive) == Drive;
    amInFolder = false;
    return amOnDrive;
}

bool SimulatedJobFolder::ChangeDirTo(const std::string& rxDirectory)
{
    Lock alLock(amMutex);
    if (!Enter(ChangeDir, rxDirectory) || !amOnDrive)
        return false;
    // A wrong directory also leaves the folder that was selected before.
    amInFolder = Upper(rxDirectory) == Folder;
    return amInFolder;
}

bool SimulatedJobFolder::CountEntries(unsigned short& rxCount)
{
    Lock alLock(amMutex);
    if (!Enter(EntryCount, std::string()) || !InFolder())
        return false;
    // Two more than the files, for "." and "..", matching GetEntry: with three files the count is
    // 5, and index 4 is the last file.
    rxCount = static_cast<unsigned short>(amFiles.size() + 2);
    return true;
}

bool SimulatedJobFolder::GetEntry(unsigned short axIndex, std::string& rxName, unsigned char& rxType)
{
    Lock alLock(amMutex);
    if (!Enter(Entry, std::to_string(axIndex)) || !InFolder() || axIndex >= amFiles.size() + 2)
        return false;
    rxName = axIndex == 0 ? "." : axIndex == 1 ? ".." : amFiles[axIndex - 2].amName;
    rxType = axIndex < 2 ? 0x10 : 0x20;
    return true;
}

bool SimulatedJobFolder::CreateFile(const std::string& rxName, int axWriteType, unsigned long axSizeHint)
{
    Lock alLock(amMutex);
    // Enter stands first in the condition, so the call is recorded and counted whatever the other
    // tests say.
    if (!Enter(Create, rxName) || !InFolder() || axWriteType != 1 || !IsDosName(rxName) || !amOpenFile.empty())
        return false;
    amLastSizeHint = axSizeHint;
    // An existing file is emptied but keeps its place, and so its entry index. The size hint
    // becomes the size that GetSize reports.
    if (File* plFile = Find(rxName))
        *plFile = {plFile->amName, std::string(), axSizeHint};
    else
        amFiles.push_back({Upper(rxName), std::string(), axSizeHint});
    return true;
}

bool SimulatedJobFolder::StartAccess(const std::string& rxName, int axAccess)
{
    Lock alLock(amMutex);
    if (!Enter(AccessStart, rxName) || !InFolder() || !amOpenFile.empty() || !Find(rxName)
        || (axAccess != 0 && axAccess != 1))
        return false;
    // Opening for writing does not empty the file; only CreateFile does, and Write appends.
    amOpenFile = Upper(rxName);
    amOpenAccess = axAccess;
    amReadPos = 0;
    return true;
}

bool SimulatedJobFolder::Write(const std::string& rxName, const unsigned char* pxBlock)
{
    Lock alLock(amMutex);
    if (!Enter(WriteBlock, rxName) || amOpenFile != Upper(rxName) || amOpenAccess != 0)
        return false;
    amLastBlock.assign(reinterpret_cast<const char*>(pxBlock), BlockSize);
    // Find cannot fail here: StartAccess opens only a stored file, and no operation here removes
    // one.
    Find(rxName)->amContent.append(amLastBlock);
    return true;
}

bool SimulatedJobFolder::GetSize(const std::string& rxName, unsigned long& rxSize)
{
    Lock alLock(amMutex);
    const File* plFile = Find(rxName);
    if (!Enter(Size, rxName) || !InFolder() || !plFile)
        return false;
    // The size given by CreateFile or PutFile, not the length of the content; writing does not
    // change it.
    rxSize = plFile->amReportedSize;
    return true;
}

bool SimulatedJobFolder::Read(const std::string& rxName, unsigned char* pxBlock, bool& rxEnd)
{
    Lock alLock(amMutex);
    if (!Enter(ReadBlock, rxName) || amOpenFile != Upper(rxName) || amOpenAccess != 1)
        return false;
    const std::string& rlContent = Find(rxName)->amContent;
    // The rest of the content, at most one block; the inner min keeps the unsigned subtraction
    // from wrapping. A file one byte longer than a block takes two reads, the second with 1 byte
    // and zeros behind it.
    const size_t alCount = std::min(BlockSize, rlContent.size() - std::min(amReadPos, rlContent.size()));
    std::memset(pxBlock, 0, BlockSize);
    std::memcpy(pxBlock, rlContent.data() + amReadPos, alCount);
    amReadPos += alCount;
    // Set together with the last data, so a file of exactly one block, or an empty one, ends on
    // the first read.
    rxEnd = amReadPos >= rlContent.size();
    return true;
}

bool SimulatedJobFolder::EndAccess(const std::string& rxName)
{
    Lock alLock(amMutex);
    // The result is kept, not returned at once, so that a planned failure still closes the file
    // below.
    const bool alEntered = Enter(AccessEnd, rxName);
    if (amOpenFile != Upper(rxName))
        return false;
    // Closed even when the instrument reports a failure.
    if (amOpenAccess == 0)
    {
        std::string& rlContent = Find(rxName)->amContent;
        // Removes the zeros that filled up the last block. If nothing else is there,
        // find_last_not_of gives npos, and npos + 1 is 0, so the whole content goes.
        rlContent.erase(rlContent.find_last_not_of('\0') + 1);
    }
    amOpenFile.clear();
    amOpenAccess = -1;
    return alEntered;
}

void SimulatedJobFolder::PutFile(const std::string& rxName, const std::string& rxContent,
                                 std::optional<unsigned long> axReportedSize)
{
    Lock alLock(amMutex);
    // Without a given size, the length divided by 4.5 and cut to a whole number: 900 bytes report
    // 200, 10 bytes report 2.
    const unsigned long alSize = axReportedSize.value_or(static_cast<unsigned long>(double(rxContent.size()) / 4.5));
    if (File* plFile = Find(rxName))
        *plFile = {plFile->amName, rxContent, alSize};
    else
        amFiles.push_back({Upper(rxName), rxContent, alSize});
}

void SimulatedJobFolder::FailAt(Operation axOperation, int axNth)
{
    Lock alLock(amMutex);
    // Counting starts now; a new plan for the same operation replaces the old one, and 0 or less
    // means the next call.
    amFailures[axOperation] = std::max(axNth, 1);
}

std::vector<std::string> SimulatedJobFolder::GetFileNames() const
{
    Lock alLock(amMutex);
    std::vector<std::string> alNames;
    for (const File& rlFile : amFiles)
        alNames.push_back(rlFile.amName);
    return alNames;
}

std::string SimulatedJobFolder::GetFile(const std::string& rxName) const
{
    Lock alLock(amMutex);
    const File* plFile = Find(rxName);
    // A missing file and an empty one both give an empty text; HasFile tells them apart.
    return plFile ? plFile->amContent : std::string();
}

bool SimulatedJobFolder::HasFile(const std::string& rxName) const
{
    Lock alLock(amMutex);
    return Find(rxName) != nullptr;
}

unsigned long SimulatedJobFolder::GetLastSizeHint() const
{
    Lock alLock(amMutex);
    return amLastSizeHint;
}

std::string SimulatedJobFolder::GetOpenFile() const
{
    Lock alLock(amMutex);
    return amOpenFile;
}

std::string SimulatedJobFolder::GetLastBlock() const
{
    Lock alLock(amMutex);
    return amLastBlock;
}

std::vector<std::string> SimulatedJobFolder::GetCalls() const
{
    Lock alLock(amMutex);
    // A copy made under the lock, so the caller can go through it while other threads add calls.
    return amCalls;
}
