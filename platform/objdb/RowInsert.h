#pragma once
// Rows of one table inserted with a fixed list of columns, for a writer of
// many rows: the statement is made once for each connection and kept
// prepared by it, each row's values are bound and stepped without a record
// set, and the row's key comes from the insert. The rows, the transaction
// they join and the errors are those of a record set's AddNew and Update
// writing the same columns.

#include "platform/objdb/DBConnection.h"
#include "platform/objdb/SQLParameters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RowInsert
{
public:
    RowInsert(std::string axTable, std::vector<std::string> axColumns);

    // One row, its values in the order of the columns; gives its key as
    // DBConnection::Insert does. Throws DBServerException.
    std::optional<long long> Insert(const SQLParameters& rxValues);

private:
    std::string amTable;
    std::vector<std::string> amColumns;
    // The statement and the connection it was made for.
    std::uint64_t amConnection = 0;
    DBConnection::InsertStatement amStatement;

    DBConnection::InsertStatement& Statement();
};
