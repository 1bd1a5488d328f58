#pragma once
// Paths of this checkout and its build (the source tree, built programs and
// libraries), looked up by name. They live in one generated source of each test
// program (tw_test_path in cmake/TintWard.cmake), not on the compile line, so
// that the objects of two checkouts hash alike.

#include <string>
#include <string_view>

namespace TestPaths
{
struct Entry
{
    const char* pmName;
    const char* pmPath;
};
// The generated table, ended by a null name.
extern const Entry gEntries[];

// The path given the name at configure time; an unknown name ends the program
// with a message (a build fault, not a test failure).
const char* Of(std::string_view rxName);
// A file of the source tree, by its path relative to the source root.
std::string Source(std::string_view rxRelative);
// A file of tests/fixtures, by its path relative to that folder.
std::string Fixture(std::string_view rxRelative);
} // namespace TestPaths
