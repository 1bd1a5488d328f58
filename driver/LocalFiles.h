#pragma once
// The one way the driver reads and writes a local file a caller names.
// Reading takes what resolves to a regular file (a link is followed),
// opened without waiting, within the bound of its kind, so that a device
// such as /dev/zero or a FIFO ends with an error at once. Writing goes to
// "<path>.part" and renames it over the path only while the path names a
// regular file or nothing: a device, FIFO, socket, folder or link there is
// left as it is and the write fails.

#include "platform/base/RegularFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Kivex
{
// The kinds of local file the driver reads whole or sends on.
enum class LocalKind
{
    PROFILE,         // a certification profile, read from its start
    JOB_FILE,        // a job, job template or library added for a transfer
    SETTINGS,        // Kivex.ini
    ARCHIVE,         // a backup file given to a restore
    INSTRUMENT_FILE, // one file given to "File Set"
};
// The largest file of the kind that is taken (for a profile, the part read).
std::uint64_t LocalBound(LocalKind axKind);

// A local file read by parts: opened without waiting (a FIFO with no writer
// does not hold the caller), taken only when it is a regular file of at
// most the bound.
class LocalInput : public RegularFileInput
{
public:
    using RegularFileInput::Open;
    Result Open(const std::string& rxPath, LocalKind axKind) { return Open(rxPath, LocalBound(axKind)); }
};

// The whole file of the kind into rxBytes (a profile: its first
// LocalBound bytes, whatever its size); rxBytes is empty unless OK.
LocalInput::Result ReadLocalFile(const std::string& rxPath, LocalKind axKind, std::string& rxBytes);

// "FAILED <what>: <reason> - <path>" for a result other than OK.
std::string LocalFailureText(const char* pxWhat, LocalInput::Result axResult, const std::string& rxPath);

// True when the path names nothing or a regular file, itself no link.
bool IsReplaceableTarget(const std::string& rxPath);

// A local file written whole: into "<path>.part" (made anew, mode 0600,
// never through a link), renamed over the path by Commit. Anything not
// committed is removed when the object goes.
class LocalOutput
{
public:
    LocalOutput() = default;
    ~LocalOutput();
    LocalOutput(const LocalOutput&) = delete;
    LocalOutput& operator=(const LocalOutput&) = delete;

    // False, nothing made, when the path or its part file names anything
    // but a regular file or nothing, or the part file cannot be made.
    bool Create(const std::string& rxPath);
    // The part file's stream while it is open.
    std::FILE* Stream() const { return pmFile; }
    bool Write(const char* pxBytes, std::size_t axCount);
    // Closes the part file and renames it over the path, which is looked at
    // again first; false (the part removed, the path as it was) on failure.
    bool Commit();

private:
    void Discard();

    std::string amPath;
    std::FILE* pmFile = nullptr;
};

// "FAILED <what>: Not a file - <path>" for a path that is no replaceable
// target, else "FAILED <what>: <step> - <path>".
std::string LocalWriteFailureText(const char* pxWhat, const char* pxStep, const std::string& rxPath);

// The driver's log opened to append one line (see OpenRegularFileToAppend):
// -1 where it is no regular file, so that the line is dropped.
int OpenLogToAppend(const std::string& rxPath);
} // namespace Kivex
