/*
 * Inserts rows into one table through statements that are built at first use and rebuilt when the
 * server's connection number changes. Statement checks the column names against the table and
 * prepares the single-row insert together with a series of multi-row inserts of falling size.
 * Insert binds one row; InsertRows cuts its flat list of values into the largest blocks that fit
 * and sends the rest row by row. The keys of a block are counted back from the one key its insert
 * returns.
 */
#include "platform/objdb/RowInsert.h"

#include "platform/objdb/DBConnection.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"

#include <algorithm>
#include <iterator>
#include <strings.h>

RowInsert::RowInsert(std::string axTable, std::vector<std::string> axColumns)
    : amTable(std::move(axTable)), amColumns(std::move(axColumns))
{
}

DBConnection::InsertStatement& RowInsert::Statement()
{
    DBConnection& rlConnection = DBServer::Connection();
    const std::uint64_t alConnection = DBServer::ConnectionNumber();
    // The statements belong to the connection they were made for; under another number the table's
    // columns are looked up again too.
    if (amConnection == alConnection)
        return amStatement;
    // The table's own spelling of each name, refused as a record set refuses it.
    const std::vector<std::string> alTableColumns = rlConnection.TableColumns(amTable);
    // An empty column list is taken to mean that the table does not exist.
    if (alTableColumns.empty())
        throw DBServerException("There is no table \"" + amTable + "\"");
    std::string alNames;
    for (const std::string& rlColumn : amColumns)
    {
        const std::string* plFound = nullptr;
        for (const std::string& rlName : alTableColumns)
            if (strcasecmp(rlName.c_str(), rlColumn.c_str()) == 0)
            {
                plFound = &rlName;
                break;
            }
        if (!plFound)
            throw DBServerException("Table \"" + amTable + "\" has no column \"" + rlColumn + "\"");
        if (!alNames.empty())
            alNames += ", ";
        alNames += rlConnection.QuoteName(*plFound);
    }
    amStatement = rlConnection.MakeInsert(amTable, alNames, amColumns.size());
    // A given ID makes the rows' keys free to be in any order, so they cannot be counted back from
    // the last one. Without multi-row statements, InsertRows then sends each row by itself.
    const bool alKeyGiven = std::any_of(amColumns.begin(), amColumns.end(), [](const std::string& rxColumn) {
        return strcasecmp(rxColumn.c_str(), "ID") == 0;
    });
    amRowsStatements.clear();
    // Sizes 32, 16, 8, 4 and 2. The list holds no size, only its order, and InsertRows halves in
    // step with it; an unsupported size must therefore end the list and not be skipped.
    for (std::size_t alRows = cgRowsAtOnce; !alKeyGiven && alRows > 1; alRows /= 2)
    {
        DBConnection::InsertStatement alRowsInsert =
            rlConnection.MakeRowsInsert(amTable, alNames, amColumns.size(), alRows);
        if (alRowsInsert.amText.empty())
            break;
        amRowsStatements.push_back(std::move(alRowsInsert));
    }
    // Set last: if a step above throws, the old number stays and the next call builds everything
    // again.
    amConnection = alConnection;
    return amStatement;
}

void RowInsert::RefuseCount(std::size_t axValues) const
{
    throw DBServerException("SQL error: " + std::to_string(axValues) + " values for the "
                            + std::to_string(amColumns.size()) + " columns of \"" + amTable + "\"");
}

std::optional<long long> RowInsert::Insert(const SQLParameters& rxValues)
{
    // The count is checked before the statement is made, so a wrong call does not reach the
    // database.
    if (rxValues.size() != amColumns.size())
        RefuseCount(rxValues.size());
    DBConnection::InsertStatement& rlStatement = Statement();
    return DBServer::Connection().RunInsert(rlStatement, rxValues);
}

std::vector<long long> RowInsert::InsertRows(SQLParameters axValues)
{
    if (axValues.empty())
        return {};
    const std::size_t alWidth = amColumns.size();
    // The zero width is tested first, as the remainder by 0 is undefined. With 3 columns, 7 values
    // are refused and 6 make two rows.
    if (alWidth == 0 || axValues.size() % alWidth != 0)
        RefuseCount(axValues.size());
    const std::size_t alRows = axValues.size() / alWidth;
    DBConnection& rlConnection = DBServer::Connection();
    DBConnection::InsertStatement& rlOne = Statement();
    std::vector<long long> alKeys;
    alKeys.reserve(alRows);
    SQLParameters alBlock;
    alBlock.reserve(alWidth * std::min(alRows, cgRowsAtOnce));
    std::size_t alRow = 0, alAtOnce = cgRowsAtOnce;
    // For 45 rows: one block of 32, none of 16 as 48 would exceed 45, one of 8, one of 4, none of
    // 2, and one row left for the last loop. With no multi-row statements that loop takes them
    // all.
    for (DBConnection::InsertStatement& rlInsert : amRowsStatements)
    {
        for (; alRow + alAtOnce <= alRows; alRow += alAtOnce)
        {
            const auto plFirst = axValues.begin() + std::ptrdiff_t(alRow * alWidth);
            // The values are moved out of the caller's list, which was taken by value; each row is
            // visited once, so no moved value is read again.
            alBlock.assign(std::make_move_iterator(plFirst),
                           std::make_move_iterator(plFirst + std::ptrdiff_t(alAtOnce * alWidth)));
            // The insert gives the key of its last row. For 4 rows and a last key of 110 the loop
            // adds 107, 108, 109 and 110; without a key each row gets 0.
            const long long alLast = rlConnection.RunInsert(rlInsert, alBlock).value_or(0);
            for (std::size_t i = alAtOnce; i > 0; --i)
                alKeys.push_back(alLast == 0 ? 0 : alLast - static_cast<long long>(i - 1));
        }
        alAtOnce /= 2;
    }
    for (; alRow < alRows; ++alRow)
    {
        const auto plFirst = axValues.begin() + std::ptrdiff_t(alRow * alWidth);
        alBlock.assign(std::make_move_iterator(plFirst), std::make_move_iterator(plFirst + std::ptrdiff_t(alWidth)));
        alKeys.push_back(rlConnection.RunInsert(rlOne, alBlock).value_or(0));
    }
    return alKeys;
}
