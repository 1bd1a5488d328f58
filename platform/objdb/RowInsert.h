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
    // Rows, their values one row after another, each row in the order of
    // the columns; gives each row's key (0 for none), in their order. Where
    // the engine keys the rows of one insert in turn, and no column is the
    // key, up to cgRowsAtOnce rows go in one insert: rows of the table and
    // keys as one Insert a row would give, and a failure leaves none of an
    // insert's rows.
    std::vector<long long> InsertRows(SQLParameters axValues);
    static constexpr std::size_t cgRowsAtOnce = 32;

private:
    std::string amTable;
    std::vector<std::string> amColumns;
    // The statements and the connection they were made for.
    std::uint64_t amConnection = 0;
    DBConnection::InsertStatement amStatement;
    // Inserts of cgRowsAtOnce rows, then of half as many each, down to 2.
    std::vector<DBConnection::InsertStatement> amRowsStatements;

    DBConnection::InsertStatement& Statement();
    [[noreturn]] void RefuseCount(std::size_t axValues) const;
};
