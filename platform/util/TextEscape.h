#pragma once
// Backslash escapes that keep a value on one line of a text file:
// "\\" backslash, "\t" tab, "\n" line feed, "\r" carriage return.

#include <string>

namespace TextEscape
{
std::string Escape(const std::string& rxText);
// Undoes Escape; a backslash before any other character, or at the end,
// stays as it is.
std::string Unescape(const std::string& rxText);
} // namespace TextEscape
