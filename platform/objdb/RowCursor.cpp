#include "platform/objdb/RowCursor.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLiteConnection.h"

#include <sqlite3.h>
#include <limits>
#include <strings.h>

RowCursor::RowCursor(const std::string& rxStatement, const SQLParameters& rxParameters)
    : amStatement(rxStatement), pmStatement(DBServer::Connection().Prepare(rxStatement, rxParameters))
{
    const int alCount = sqlite3_column_count(pmStatement);
    amColumns.reserve(std::size_t(alCount));
    for (int i = 0; i < alCount; ++i)
        amColumns.emplace_back(sqlite3_column_name(pmStatement, i));
}

RowCursor::~RowCursor()
{
    sqlite3_finalize(pmStatement);
}

bool RowCursor::Next()
{
    const int alStep = sqlite3_step(pmStatement);
    amOnRow = alStep == SQLITE_ROW;
    if (!amOnRow && alStep != SQLITE_DONE)
        throw DBServerException(DBServer::Connection().ErrorFor(amStatement));
    return amOnRow;
}

int RowCursor::ColumnPosition(const std::string& rxColumn) const
{
    for (std::size_t i = 0; i < amColumns.size(); ++i)
        if (strcasecmp(amColumns[i].c_str(), rxColumn.c_str()) == 0)
            return int(i);
    throw DBServerException("The record set has no column \"" + rxColumn + "\"");
}

int RowCursor::CheckedColumn(int axPosition) const
{
    if (!amOnRow)
        throw DBServerException("The record set stands on no record");
    if (axPosition < 0 || axPosition >= int(amColumns.size()))
        throw DBServerException("The record set has no column " + std::to_string(axPosition));
    return axPosition;
}

bool RowCursor::IsNULL(int axPosition) const
{
    return sqlite3_column_type(pmStatement, CheckedColumn(axPosition)) == SQLITE_NULL;
}

std::string_view RowCursor::GetText(int axPosition) const
{
    const unsigned char* plText = sqlite3_column_text(pmStatement, CheckedColumn(axPosition));
    if (!plText)
        return {};
    return std::string_view(reinterpret_cast<const char*>(plText), std::size_t(sqlite3_column_bytes(pmStatement, axPosition)));
}

int RowCursor::GetInt(int axPosition) const
{
    if (sqlite3_column_type(pmStatement, CheckedColumn(axPosition)) == SQLITE_INTEGER)
    {
        const sqlite3_int64 alValue = sqlite3_column_int64(pmStatement, axPosition);
        if (alValue >= std::numeric_limits<int>::min() && alValue <= std::numeric_limits<int>::max())
            return int(alValue);
    }
    return RecordSet::FromText<int>(std::string(GetText(axPosition)));
}
