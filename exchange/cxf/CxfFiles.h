#pragma once
// What the CxF exporters share: the base name of a file, the error of a
// save that failed, and the one box that names what was left out.

#include <string>
#include <vector>

namespace CxfFiles
{
// The file-name component cut at its first "." ("/a/lab.set.cxf": "lab").
std::string BaseName(const std::string& rxPath);
// Throws std::runtime_error naming the file and why it cannot be written.
[[noreturn]] void ThrowSaveFailed(const std::string& rxPath);
// One error box listing the names, after the text of axIntro; none when the
// list is empty.
void ShowLeftOut(int axIntro, const std::vector<std::string>& rxNames);
} // namespace CxfFiles
