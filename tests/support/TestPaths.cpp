/*
 * Finds configured paths by name in a table that ends with a null name, and builds source and
 * fixture paths on that lookup; an unknown name ends the program.
 */
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <cstdlib>

namespace TestPaths
{
const char* Of(std::string_view rxName)
{
    for (const Entry* plEntry = gEntries; plEntry->pmName != nullptr; ++plEntry)
        if (rxName == plEntry->pmName)
            return plEntry->pmPath;
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "no test path named \"%.*s\" was configured\n", static_cast<int>(rxName.size()),
                 rxName.data());
    std::abort();
}

std::string Source(std::string_view rxRelative)
{
    std::string alPath = Of("source");
    alPath += '/';
    alPath += rxRelative;
    return alPath;
}

std::string Fixture(std::string_view rxRelative)
{
    std::string alPath = Source("tests/fixtures/");
    alPath += rxRelative;
    return alPath;
}
} // namespace TestPaths
