#pragma once
// The driver's built-in string table: the texts its resources carry.

#include <string>

// Text axNumber in the primary language's table, else in English; empty
// when no table has it.
std::string StringTableText(int axNumber, unsigned axPrimaryLanguage);
