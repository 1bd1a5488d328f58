#pragma once
// Whole text files as UTF-8 lines.

#include <string>
#include <string_view>
#include <vector>

namespace TextFile
{
bool Read(const std::string& rxPath, std::string& rxContent);
// Lines without their line breaks ("\n" or "\r\n"); a leading UTF-8 byte
// order mark is dropped; a final line break ends the last line.
std::vector<std::string> SplitLines(std::string_view axContent);
} // namespace TextFile
