#pragma once
// The names of the tables objects have ids in, each kept once for the
// process and known by a number (1 to 255), so that an object's ids need
// not carry a copy of their tables' names.

#include <cstdint>
#include <string>

namespace TableNames
{
// The name's number, given on first use; throws std::length_error past 255 names.
uint8_t Number(const std::string& rxName);
// The name of a number Number gave.
const std::string& Name(uint8_t axNumber);
} // namespace TableNames
