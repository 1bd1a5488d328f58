#pragma once
// Opens a transaction or joins the open one. Only the guard that opened it
// ends it. A Rollback, or any guard left by an exception, dooms the whole
// transaction, even when a caller catches the exception and goes on: the
// opening guard then rolls back instead of committing.

#include <cstdint>

class TransactionGuardSQL
{
public:
    TransactionGuardSQL();
    // A transaction that only reads (a listing): opened, it waits for no
    // writer; a guard for writing inside it takes the writer's turn.
    struct ForReading
    {
    };
    explicit TransactionGuardSQL(ForReading);
    ~TransactionGuardSQL();
    TransactionGuardSQL(const TransactionGuardSQL&) = delete;
    TransactionGuardSQL& operator=(const TransactionGuardSQL&) = delete;

    // Dooms the transaction; the opening guard rolls back at once.
    void Rollback();
    // The opening guard ends the transaction now; a joined guard only asks.
    // True when the work is (or can still be) committed.
    bool Commit();
    bool IsOutermost() const { return amOpened; }

private:
    uint64_t amTransaction;
    bool amOpened;
    bool amDone = false;
    int amUncaught;
};
