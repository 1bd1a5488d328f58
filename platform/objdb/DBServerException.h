#pragma once
// The failure of the database server and of the mappers: a missing row, a
// statement the database refused, a connection that is not there.

#include <exception>
#include <string>

// What a failure means for the one who asked, where it is more than "failed".
enum class DBFault
{
    Failed,
    // The object's row (or one it hangs on) is no longer in the database.
    Gone,
    // A stored row belongs to a group the user may not change.
    NoAccess,
    // Another workstation holds the object.
    InUse,
    // The disk (or the server's) has no room for the change.
    DiskFull,
};

class DBServerException : public std::exception
{
public:
    explicit DBServerException(std::string axWhat, DBFault axFault = DBFault::Failed)
        : amWhat(std::move(axWhat)), amFault(axFault)
    {
    }
    const char* what() const noexcept override { return amWhat.c_str(); }
    void SetWhat(const std::string& rxWhat) { amWhat = rxWhat; }
    DBFault GetFault() const { return amFault; }

private:
    std::string amWhat;
    DBFault amFault;
};

// The lock file beside an SQLite database cannot be used: the text names
// that file, the database itself is not at fault.
class DBLockFileException : public DBServerException
{
public:
    using DBServerException::DBServerException;
};

// The fault of any exception: Failed for one that is not the database's.
inline DBFault FaultOf(const std::exception& rxError)
{
    const auto* plError = dynamic_cast<const DBServerException*>(&rxError);
    return plError ? plError->GetFault() : DBFault::Failed;
}

// The text of an error as a user may see it: the engine's message of a
// statement that failed, without the statement (the log keeps it whole).
inline std::string UserText(const std::exception& rxError)
{
    std::string alText = rxError.what();
    if (alText.rfind("SQL error: ", 0) == 0)
        if (const std::size_t alAt = alText.find(" in \""); alAt != std::string::npos)
            alText.resize(alAt);
    return alText;
}
