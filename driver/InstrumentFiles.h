#pragma once
// The instrument's files, grouped in areas: the names in an area, and one
// file copied to a local file and back. The caller holds the session lock.

#include "driver/CInstrument.h"
#include "driver/LocalFiles.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kivex
{
constexpr std::size_t FILE_CHUNK_BYTES = 8000;
constexpr int FILE_LIST_MAX_PAGES = 1000;

// What one instrument holds bounds every file the driver sends to it or
// takes back (at most MAX_REFERENCES references and MAX_JOBS jobs); each
// figure below is about twice what it has to hold.
//
// One reference as the library transfer sends it: a name
// and GUID, up to four sets of 31 reflectance values, its colour spaces and
// tolerances, a note and a calibration standard come to under 2 KiB.
constexpr std::uint64_t REFERENCE_BYTES = 4096;
// One job: a header, up to 500 section items of fixed-width
// fields (under 1 KiB each) and its tags come to under 512 KiB.
constexpr std::uint64_t JOB_BYTES = 1u << 20;
// The instrument's other files (settings, tools, user profiles,
// certification data, screens) with room to spare.
constexpr std::uint64_t OTHER_AREAS_BYTES = 32u << 20;
constexpr std::uint64_t OTHER_AREAS_FILES = 1000;
// The largest file: one library holding every reference (125 MiB). "File
// Set", "File Get" and each entry of a restore are bounded by it.
constexpr std::uint64_t MAX_INSTRUMENT_FILE_BYTES = std::uint64_t(MAX_REFERENCES) * REFERENCE_BYTES;
// Everything at once: every reference, every job and the other areas (257 MiB).
constexpr std::uint64_t MAX_INSTRUMENT_BYTES =
    MAX_INSTRUMENT_FILE_BYTES + std::uint64_t(MAX_JOBS) * JOB_BYTES + OTHER_AREAS_BYTES;
// At most one file for each reference and each job, and the other areas'.
constexpr std::uint64_t MAX_INSTRUMENT_FILES = std::uint64_t(MAX_REFERENCES) + MAX_JOBS + OTHER_AREAS_FILES;

// The stop request of local work in an operation on the session: the
// session's stop (a Disconnect or the unload, as the exchanges see it) sets
// 20481 "FAILED <axWhat>: Not connected"; on the text-command worker, and in
// a "File Get", backup or restore on a host's thread, also the abort, which
// sets 20508 "User aborted the operation". True when the work is to end.
bool LocalWorkStopped(CInstrument& rxSession, const char* pxWhat);
// Abort was asked for while the worker, or work on a host's thread, runs.
bool WorkAborted(CInstrument& rxSession);

// An area or file name that may go into a command: printable, no blank,
// no "|" or "\", no "..", at most 255 characters.
bool IsValidInstrumentName(const std::string& rxName);

// The names of the area ("File List" page by page); false with the error
// set, and the list empty, when a page fails.
bool FileList(CInstrument& rxSession, const std::string& rxArea, std::vector<std::string>& rxNames);
// The process-wide list the "filelist" text command answers from.
std::vector<std::string>& LastFileList();

int FileGet(CInstrument& rxSession, const std::string& rxArea, const std::string& rxName,
            const std::string& rxLocalPath);
int FilePut(CInstrument& rxSession, const std::string& rxArea, const std::string& rxName,
            const std::string& rxLocalPath);
} // namespace Kivex
