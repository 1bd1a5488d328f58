#pragma once
// The command line rebuilt from its words: the program path first, then
// the arguments, quoted ones joined by blanks with their quotes removed.
// An argument whose closing quote is missing is dropped.

#include <string>
#include <vector>

std::vector<std::string> BuildArgumentList(const std::string& rxProgram, const std::vector<std::string>& rxWords);
