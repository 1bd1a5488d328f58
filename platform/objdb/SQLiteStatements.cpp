/*
 * Keeps one connection's prepared statements under their text and lends each to one user at a time
 * as a Lease, whose end hands it back. Take finds or prepares a statement by text, TakeAt goes
 * straight to the entry noted in a Place, and both bind the values in Lent. GiveBack resets a
 * statement for its next use, or finalizes it if it failed or was forgotten while lent. The
 * generation changes before an entry is freed, so a Place noted earlier no longer matches.
 */
#include "platform/objdb/SQLiteStatements.h"

#include "platform/objdb/DBServerException.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace
{
// Generations are drawn for every connection from one count, so that a place
// noted at one connection is void at any other.
std::atomic<std::uint64_t> tgGenerations{0};

std::uint64_t NextGeneration()
{
    return ++tgGenerations;
}

bool OnlyBlanksAndSemicolons(const char* pxText)
{
    // A null text passes too. The rest after "SELECT 1; ;" passes, the rest after "SELECT 1;
    // SELECT 2" does not.
    for (; pxText && *pxText; ++pxText)
        if (!std::strchr(" \t\r\n;", *pxText))
            return false;
    return true;
}

// Prepares exactly one statement; throws with the statement finalized.
sqlite3_stmt* PrepareOne(sqlite3* pxDb, const std::string& rxText)
{
    sqlite3_stmt* plStatement = nullptr;
    const char* plTail = nullptr;
    if (sqlite3_prepare_v2(pxDb, rxText.c_str(), int(rxText.size()), &plStatement, &plTail) != SQLITE_OK)
    {
        // A failed prepare leaves the statement null, for which this call does nothing, so
        // SQLiteFailure still reads the error of the prepare.
        sqlite3_finalize(plStatement);
        throw SQLiteFailure(pxDb, rxText);
    }
    // SQLite accepts an empty text or a bare comment and answers with a null statement.
    if (!plStatement || !OnlyBlanksAndSemicolons(plTail))
    {
        sqlite3_finalize(plStatement);
        throw DBServerException("SQL error: one statement expected in \"" + rxText + "\"");
    }
    return plStatement;
}

// Binds the parameters; throws with a text of the error.
void Bind(sqlite3* pxDb, sqlite3_stmt* pxStatement, const std::string& rxText, const SQLParameters& rxParameters,
          bool axCopyValues)
{
    // SQLite runs an unbound parameter as NULL without an error, so a wrong count is refused here.
    if (sqlite3_bind_parameter_count(pxStatement) != int(rxParameters.size()))
        throw DBServerException("SQL error: " + std::to_string(rxParameters.size())
                                + " values for the parameters of \"" + rxText + "\"");
    for (int i = 0; i < int(rxParameters.size()); ++i)
    {
        const SQLValue& rlValue = rxParameters[std::size_t(i)];
        // Parameters count from 1. With SQLITE_STATIC SQLite keeps pointing into the caller's
        // values, which must stay unchanged until the lease ends; SQLITE_TRANSIENT makes it take a
        // copy.
        const int alResult = rlValue.IsNull()      ? sqlite3_bind_null(pxStatement, i + 1)
                             : rlValue.IsInteger() ? sqlite3_bind_int64(pxStatement, i + 1, rlValue.GetInteger())
                                                   : sqlite3_bind_text(pxStatement, i + 1, rlValue.GetText().data(),
                                                                       int(rlValue.GetText().size()),
                                                                       axCopyValues ? SQLITE_TRANSIENT : SQLITE_STATIC);
        if (alResult != SQLITE_OK)
            throw SQLiteFailure(pxDb, rxText);
    }
}
} // namespace

DBServerException SQLiteFailure(sqlite3* pxDb, const std::string& rxStatement)
{
    // The connection may answer extended codes, whose low byte is the primary one: 778 (a failed
    // write) gives 10, SQLITE_IOERR, and so counts as Failed. Call this before anything else on
    // the connection replaces its error.
    const DBFault alFault = (sqlite3_errcode(pxDb) & 0xff) == SQLITE_FULL ? DBFault::DiskFull : DBFault::Failed;
    return DBServerException(std::string("SQL error: ") + sqlite3_errmsg(pxDb) + " in \"" + rxStatement + "\"", alFault);
}

bool ChangesSchema(const std::string& rxText)
{
    const std::size_t alStart = rxText.find_first_not_of(" \t\r\n(");
    if (alStart == std::string::npos)
        return false;
    for (const char* plWord : {"CREATE", "DROP", "ALTER"})
    {
        const std::size_t alLength = std::strlen(plWord);
        // A blank must follow the word: "  drop table t" matches at offset 2, "DROPS x" does not.
        // The size test comes first because strchr would also find the terminating zero.
        if (rxText.size() - alStart > alLength && strncasecmp(rxText.c_str() + alStart, plWord, alLength) == 0
            && std::strchr(" \t\r\n", rxText[alStart + alLength]))
            return true;
    }
    return false;
}

std::size_t SQLiteStatements::TextHash::operator()(const std::string& rxText) const
{
    // Up to 96 characters are hashed whole. Of a text of 200, characters 0 to 47 and 152 to 199
    // and the length count; texts that differ only in between share a hash and are told apart by
    // comparison.
    constexpr std::size_t cgEnd = 48;
    if (rxText.size() <= 2 * cgEnd)
        return std::hash<std::string_view>()(rxText);
    const std::string_view alText(rxText);
    return std::hash<std::string_view>()(alText.substr(0, cgEnd))
           ^ (std::hash<std::string_view>()(alText.substr(alText.size() - cgEnd)) * 31) ^ rxText.size();
}

SQLiteStatements::Lease::Lease(Lease&& rxOther) noexcept
    : pmOwner(std::move(rxOther.pmOwner)), pmStatement(rxOther.pmStatement), pmEntry(rxOther.pmEntry)
{
    rxOther.pmStatement = nullptr;
    rxOther.pmEntry = nullptr;
}

SQLiteStatements::Lease& SQLiteStatements::Lease::operator=(Lease&& rxOther) noexcept
{
    if (this != &rxOther)
    {
        // What this lease held goes back first; on self-assignment that would end the very
        // statement to be kept.
        End();
        pmOwner = std::move(rxOther.pmOwner);
        pmStatement = rxOther.pmStatement;
        pmEntry = rxOther.pmEntry;
        rxOther.pmStatement = nullptr;
        rxOther.pmEntry = nullptr;
    }
    return *this;
}

SQLiteStatements::Lease::~Lease()
{
    End();
}

void SQLiteStatements::Lease::End()
{
    // The shared owner keeps the cache alive until its last lease ends, even after the connection
    // has let go of it.
    if (pmOwner)
        pmOwner->GiveBack(*this);
    else if (pmStatement)
        sqlite3_finalize(pmStatement);
    pmOwner.reset();
    pmStatement = nullptr;
    pmEntry = nullptr;
}

SQLiteStatements::SQLiteStatements(sqlite3* pxDb) : pmDb(pxDb), amGeneration(NextGeneration())
{
}

SQLiteStatements::~SQLiteStatements()
{
    Close();
}

SQLiteStatements::Lease SQLiteStatements::Take(const std::string& rxText, const SQLParameters& rxParameters,
                                               bool axCopyValues)
{
    Lease alLease;
    alLease.pmOwner = shared_from_this();
    auto alFound = amKept.find(rxText);
    if (alFound != amKept.end() && !alFound->second->amLent)
    {
        alLease.pmEntry = alFound->second.get();
        alLease.pmStatement = alLease.pmEntry->pmStatement;
    }
    else
    {
        // Reached also when the kept statement is lent, as with two open cursors on one text. The
        // second statement then gets no entry and is finalized when given back.
        alLease.pmStatement = PrepareOne(pmDb, rxText);
        if (!amClosed && alFound == amKept.end() && !ChangesSchema(rxText))
        {
            // A full cache is emptied as a whole, before the new entry goes in.
            if (amKept.size() >= cgMostKept)
                Forget();
            auto plEntry = std::make_unique<Entry>();
            plEntry->pmStatement = alLease.pmStatement;
            alLease.pmEntry = plEntry.get();
            amKept.emplace(rxText, std::move(plEntry));
        }
    }
    return Lent(std::move(alLease), rxText, rxParameters, axCopyValues);
}

SQLiteStatements::Lease SQLiteStatements::Lent(Lease axLease, const std::string& rxText,
                                               const SQLParameters& rxParameters, bool axCopyValues)
{
    // Marked before binding: if Bind throws, the lease's end runs GiveBack, which finds
    // amForgotten set and removes the entry.
    if (axLease.pmEntry)
        axLease.pmEntry->amLent = true;
    try
    {
        Bind(pmDb, axLease.pmStatement, rxText, rxParameters, axCopyValues);
    }
    catch (...)
    {
        // Bound in part: not lent out again.
        if (axLease.pmEntry)
            axLease.pmEntry->amForgotten = true;
        throw;
    }
    return axLease;
}

SQLiteStatements::Lease SQLiteStatements::TakeAt(Place& rxPlace, const std::string& rxText,
                                                 const SQLParameters& rxParameters)
{
    // The pointer is followed only under an equal generation, since the entry may have been freed
    // otherwise.
    Entry* plEntry = rxPlace.amGeneration == amGeneration ? rxPlace.pmEntry : nullptr;
    if (!plEntry || plEntry->amLent)
    {
        Lease alLease = Take(rxText, rxParameters, false);
        // The generation is read after Take, which may have changed it. A statement without an
        // entry notes null, so the next call goes through Take again.
        rxPlace = {alLease.pmEntry, amGeneration};
        return alLease;
    }
    Lease alLease;
    alLease.pmOwner = shared_from_this();
    alLease.pmEntry = plEntry;
    alLease.pmStatement = plEntry->pmStatement;
    return Lent(std::move(alLease), rxText, rxParameters, false);
}

void SQLiteStatements::GiveBack(Lease& rxLease)
{
    Entry* plEntry = rxLease.pmEntry;
    // No entry means an extra statement, or a null one after a failed prepare, which finalize
    // ignores.
    if (!plEntry)
    {
        sqlite3_finalize(rxLease.pmStatement);
        return;
    }
    plEntry->amLent = false;
    // A step that failed leaves its error in the reset: such a statement
    // is not lent out again.
    const bool alSound = sqlite3_reset(plEntry->pmStatement) == SQLITE_OK;
    // A reset keeps the bindings, which may point into values that end after this run.
    sqlite3_clear_bindings(plEntry->pmStatement);
    if (alSound && !plEntry->amForgotten && !amClosed)
        return;
    amGeneration = NextGeneration();
    sqlite3_finalize(plEntry->pmStatement);
    plEntry->pmStatement = nullptr;
    // An entry forgotten while lent has moved to amOrphans; one whose bind or step failed may
    // still be in amKept.
    auto alOrphan = std::find_if(amOrphans.begin(), amOrphans.end(),
                                 [&](const std::unique_ptr<Entry>& rxOrphan) { return rxOrphan.get() == plEntry; });
    if (alOrphan != amOrphans.end())
    {
        amOrphans.erase(alOrphan);
        return;
    }
    for (auto alKept = amKept.begin(); alKept != amKept.end(); ++alKept)
        if (alKept->second.get() == plEntry)
        {
            amKept.erase(alKept);
            return;
        }
}

void SQLiteStatements::Forget()
{
    amGeneration = NextGeneration();
    for (auto& [rlText, rlEntry] : amKept)
    {
        if (rlEntry->amLent)
        {
            rlEntry->amForgotten = true;
            // The entry keeps its address when its pointer moves, so the lease's pmEntry stays
            // valid.
            amOrphans.push_back(std::move(rlEntry));
        }
        else
            sqlite3_finalize(rlEntry->pmStatement);
    }
    amKept.clear();
}

void SQLiteStatements::Close()
{
    Forget();
    // Take still works from here on but keeps nothing, and GiveBack finalizes what comes back.
    amClosed = true;
}
