#pragma once
// Whole text files as UTF-8 lines.

#include "platform/base/RegularFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TextFile
{
// The most a text file of the program's own may hold.
constexpr std::uint64_t MAX_BYTES = std::uint64_t(64) << 20;

// The whole file, taken only when it is a regular file of at most MAX_BYTES
// (a FIFO or device there never holds the caller); empty unless OK.
RegularFileInput::Result Load(const std::string& rxPath, std::string& rxContent);
// True when Load answers OK.
bool Read(const std::string& rxPath, std::string& rxContent);
// False for bytes that no UTF-8 text holds: a NUL byte or a UTF-16 byte
// order mark (UTF-16 and UTF-32 text, binary data).
bool IsText(std::string_view axContent);
// Lines without their line breaks ("\n" or "\r\n"); a leading UTF-8 byte
// order mark is dropped; a final line break ends the last line.
std::vector<std::string> SplitLines(std::string_view axContent);
} // namespace TextFile
