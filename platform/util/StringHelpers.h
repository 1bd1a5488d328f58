#pragma once
// Text replacement for messages and statement templates.

#include "platform/base/String.h"

#include <string>

namespace StringHelpers
{
// Replaces every occurrence of rxOld in rxText, left to right; replaced text
// is not searched again. An empty rxOld changes nothing.
void Replace(std::string& rxText, const std::string& rxOld, const std::string& rxNew);
void Replace(String& rxText, const String& rxOld, const String& rxNew);
// A copy of the text with every axOld replaced by axNew.
String ReplaceCharacter(const String& rxText, char16_t axOld, char16_t axNew);
// The text without the blanks and tabs around it.
std::string TrimBlanks(const std::string& rxText);
} // namespace StringHelpers
