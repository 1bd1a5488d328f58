#pragma once
// Runs a program by its argument vector (no shell) and waits for it.

#include <string>
#include <vector>

// True when the program started and ended with status 0.
bool RunProgram(const std::vector<std::string>& rxArguments);
