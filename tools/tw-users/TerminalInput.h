#pragma once
// What the administrator types: a line from the terminal, with echo off for
// a secret, or from standard input as it comes when that is no terminal (a
// script or a test feeds it).

#include <optional>
#include <string>

// Writes the prompt to stderr and reads one line, its end of line removed;
// none at the end of the input. Lines longer than cgMaxInputLine are cut
// there (the rest of the line is read and dropped).
std::optional<std::string> ReadInputLine(const std::string& rxPrompt, bool axSecret);

// Whether standard input is a terminal (a person who may try again).
bool IsInteractive();

inline constexpr size_t cgMaxInputLine = 4096;
