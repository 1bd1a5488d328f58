#pragma once
// The prepared statements of one SQLite connection, kept by their text and
// lent out again after a reset, so that a statement run for every row is
// prepared once. Internal to SQLiteConnection.

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLParameters.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SQLiteStatements : public std::enable_shared_from_this<SQLiteStatements>
{
public:
    struct Entry;

    // A statement lent out with its parameters bound. When the lease ends
    // a kept statement is reset for its next use; one whose last step
    // failed is finalized and forgotten, as is one not kept.
    class Lease
    {
    public:
        Lease() = default;
        Lease(Lease&& rxOther) noexcept;
        Lease& operator=(Lease&& rxOther) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        sqlite3_stmt* Get() const { return pmStatement; }

    private:
        friend class SQLiteStatements;
        void End();

        std::shared_ptr<SQLiteStatements> pmOwner;
        sqlite3_stmt* pmStatement = nullptr;
        // The kept entry; null for a statement made for this lease alone.
        Entry* pmEntry = nullptr;
    };

    // The most statements kept; past it the idle ones are forgotten.
    static constexpr std::size_t cgMostKept = 256;

    explicit SQLiteStatements(sqlite3* pxDb);
    ~SQLiteStatements();
    SQLiteStatements(const SQLiteStatements&) = delete;
    SQLiteStatements& operator=(const SQLiteStatements&) = delete;

    // Exactly one statement (a closing ";" allowed), prepared or taken from
    // the kept ones, its parameters bound; throws DBServerException. A
    // statement already lent out is prepared anew for this lease alone, as
    // is a statement that changes the schema. Without axCopyValues the
    // texts of rxParameters are bound in place and must outlive the lease.
    Lease Take(const std::string& rxText, const SQLParameters& rxParameters, bool axCopyValues);
    // Where a kept statement was found, for finding it again without its
    // text; void once any kept statement was finalized since.
    struct Place
    {
        Entry* pmEntry = nullptr;
        std::uint64_t amGeneration = 0;
    };
    // As Take without a copy of the values, the statement looked up at
    // rxPlace while that holds, and rxPlace set where it was found.
    Lease TakeAt(Place& rxPlace, const std::string& rxText, const SQLParameters& rxParameters);
    // Finalizes the kept statements; those lent out when they come back.
    void Forget();
    // Forget, and from now on nothing is kept (the connection closes).
    void Close();
    std::size_t KeptCount() const { return amKept.size(); }

    struct Entry
    {
        sqlite3_stmt* pmStatement = nullptr;
        bool amLent = false;
        // Forgotten while lent out: finalized when it comes back.
        bool amForgotten = false;
    };

private:
    // The lease's statement marked lent and its parameters bound.
    Lease Lent(Lease axLease, const std::string& rxText, const SQLParameters& rxParameters, bool axCopyValues);
    void GiveBack(Lease& rxLease);

    sqlite3* pmDb;
    // Statements of one table share long beginnings: the length and the
    // text's ends make the hash, the comparison the rest.
    struct TextHash
    {
        std::size_t operator()(const std::string& rxText) const;
    };
    std::unordered_map<std::string, std::unique_ptr<Entry>, TextHash> amKept;
    // Entries forgotten while lent out.
    std::vector<std::unique_ptr<Entry>> amOrphans;
    bool amClosed = false;
    // Drawn anew at each finalizing of kept statements: a Place of another
    // generation, or of another connection, is void.
    std::uint64_t amGeneration;
};

// Whether a statement changes the schema (CREATE, DROP, ALTER).
// The failure of the last call on the connection as an exception: its
// message and statement, and what it means where that is more than a
// failure (a full disk).
DBServerException SQLiteFailure(sqlite3* pxDb, const std::string& rxStatement);
bool ChangesSchema(const std::string& rxText);
