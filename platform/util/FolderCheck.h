#pragma once
// Whether a folder the user named can serve: it exists, is a folder (a link
// to one counts) and can be read, and with axWrite also written.

#include <string>

bool IsUsableFolder(const std::string& rxPath, bool axWrite);
