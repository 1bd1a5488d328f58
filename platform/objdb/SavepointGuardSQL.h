#pragma once
// A savepoint inside the open transaction, or a transaction of its own when
// none is open. Its Rollback, or an exception leaving it, undoes only the
// work done since it began and any doom raised inside it; the transaction
// around it goes on. Ids given out inside a rolled-back savepoint are void.
// Left normally, its work joins the transaction around it.

#include <cstdint>

class SavepointGuardSQL
{
public:
    SavepointGuardSQL();
    ~SavepointGuardSQL();
    SavepointGuardSQL(const SavepointGuardSQL&) = delete;
    SavepointGuardSQL& operator=(const SavepointGuardSQL&) = delete;

    // Undoes the savepoint's work at once.
    void Rollback();
    // Ends the savepoint now, its work kept; false when it was undone.
    bool Release();

private:
    void End(bool axKeep);

    uint64_t amSavepoint = 0;
    bool amOwnTransaction = false;
    bool amDone = false;
    int amUncaught;
};
