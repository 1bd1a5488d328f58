#pragma once
// What the fuzz harnesses share: a check that stops the run on a finding,
// and a private folder for inputs that go through a file.

#include <cstdio>
#include <cstdlib>
#include <string>

// A broken promise of the code under test: told, then the run stops.
#define FUZZ_CHECK(axCondition)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(axCondition))                                                                                            \
        {                                                                                                              \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #axCondition);                    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace FuzzFolder
{
// A folder of this process, removed at its end.
const std::string& Path();
// Writes the bytes to a file of that name in the folder; its path.
std::string Write(const std::string& rxName, const void* pxData, std::size_t axSize);
} // namespace FuzzFolder
