#pragma once
// The instrument's files, grouped in areas: the names in an area, and one
// file copied to a local file and back. The caller holds the session lock.

#include <string>
#include <vector>

namespace Kivex
{
class CInstrument;

constexpr std::size_t FILE_CHUNK_BYTES = 8000;
constexpr int FILE_LIST_MAX_PAGES = 1000;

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
