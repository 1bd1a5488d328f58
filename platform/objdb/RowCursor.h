#pragma once
// The rows of a statement read one by one straight from the database, for
// loads that turn many rows into objects and keep none of them. The values
// of the current row hold until the next step. Column names are found
// without regard to case, the first of a name wins.

#include "platform/objdb/SQLParameters.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DBCursor;

class RowCursor
{
public:
    // Prepares the statement on the open database; throws DBServerException.
    explicit RowCursor(const std::string& rxStatement, const SQLParameters& rxParameters = {});
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // Steps to the next row, the first one at the first call; false at the
    // end, and from then on. Throws DBServerException on an error.
    bool Next();

    // The position of a column; throws DBServerException without it.
    int ColumnPosition(const std::string& rxColumn) const;
    bool IsNULL(int axPosition) const;
    // The text of a column of the current row; NULL reads as "".
    std::string_view GetText(int axPosition) const;
    // An integer column as it is, any other read like RecordSet's Get<int>.
    int GetInt(int axPosition) const;

private:
    int CheckedColumn(int axPosition) const;

    std::unique_ptr<DBCursor> pmCursor;
    bool amOnRow = false;
    bool amEnded = false;
};
