/*
 * Keeps a list of SQL texts by standing in for SQLite's prepare function. A test calls Clear, runs
 * a load and counts what Holding returns. One mutex guards the list against use from several
 * threads.
 */
#include "PreparedStatements.h"

#include <sqlite3.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace
{
std::mutex agMutex;
std::vector<std::string> agPrepared;
} // namespace

// Stands before the library's own function, which it calls: every statement
// of the program passes here.
extern "C" int sqlite3_prepare_v2(sqlite3* pxDb, const char* pxText, int axBytes, sqlite3_stmt** ppxStatement,
                                  const char** ppxTail)
{
    using Prepare = int (*)(sqlite3*, const char*, int, sqlite3_stmt**, const char**);
    // RTLD_NEXT looks for the definition after this one; calling the function by its name would
    // come back here without end.
    static const Prepare agLibrary = reinterpret_cast<Prepare>(::dlsym(RTLD_NEXT, "sqlite3_prepare_v2"));
    if (pxText)
    {
        std::lock_guard<std::mutex> alLock(agMutex);
        // A negative length means the text runs to its terminating zero; otherwise just the given
        // bytes count, for example 6 of a longer buffer.
        agPrepared.emplace_back(pxText, axBytes < 0 ? std::strlen(pxText) : size_t(axBytes));
    }
    return agLibrary(pxDb, pxText, axBytes, ppxStatement, ppxTail);
}

void PreparedStatements::Clear()
{
    std::lock_guard<std::mutex> alLock(agMutex);
    agPrepared.clear();
}

std::vector<std::string> PreparedStatements::Holding(const std::string& rxPart)
{
    std::lock_guard<std::mutex> alLock(agMutex);
    std::vector<std::string> alFound;
    for (const std::string& rlText : agPrepared)
        if (rlText.find(rxPart) != std::string::npos)
            alFound.push_back(rlText);
    return alFound;
}
