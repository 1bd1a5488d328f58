/*
 * Walks the rows of one statement on the database server's connection and hands out column values
 * by position. Next has to return true before a value can be read, and a failed or finished step
 * closes the values again. Every read passes its position through CheckedColumn, which turns a
 * wrong call into a DBServerException. ColumnPosition needs no current row, so a loader can look
 * up its positions once before the loop.
 */
#include "platform/objdb/RowCursor.h"

#include "platform/objdb/DBConnection.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RecordSet.h"

#include <limits>
#include <strings.h>

RowCursor::RowCursor(const std::string& rxStatement, const SQLParameters& rxParameters)
    : pmCursor(DBServer::Connection().Cursor(rxStatement, rxParameters))
{
}

// Defined here because the header only declares DBCursor, and unique_ptr needs the complete type
// to delete it.
RowCursor::~RowCursor() = default;

bool RowCursor::Next()
{
    // Cleared before the step, so that if the cursor throws, the reads are refused.
    amOnRow = false;
    // An engine may start the statement over once its rows ended.
    if (amEnded)
        return false;
    amOnRow = pmCursor->Next();
    amEnded = !amOnRow;
    return amOnRow;
}

int RowCursor::ColumnPosition(const std::string& rxColumn) const
{
    const std::vector<std::string>& rlColumns = pmCursor->Columns();
    for (std::size_t i = 0; i < rlColumns.size(); ++i)
        if (strcasecmp(rlColumns[i].c_str(), rxColumn.c_str()) == 0)
            return int(i);
    throw DBServerException("The record set has no column \"" + rxColumn + "\"");
}

int RowCursor::CheckedColumn(int axPosition) const
{
    if (!amOnRow)
        throw DBServerException("The record set stands on no record");
    if (axPosition < 0 || axPosition >= int(pmCursor->Columns().size()))
        throw DBServerException("The record set has no column " + std::to_string(axPosition));
    return axPosition;
}

bool RowCursor::IsNULL(int axPosition) const
{
    return pmCursor->IsNULL(CheckedColumn(axPosition));
}

std::string_view RowCursor::GetText(int axPosition) const
{
    return pmCursor->GetText(CheckedColumn(axPosition));
}

int RowCursor::GetInt(int axPosition) const
{
    // An integer that does not fit int falls through to the text, where FromText<int> saturates:
    // "3000000000" gives 2147483647. NULL reads as "" and so gives 0.
    if (const std::optional<long long> alValue = pmCursor->GetInteger(CheckedColumn(axPosition)))
        if (*alValue >= std::numeric_limits<int>::min() && *alValue <= std::numeric_limits<int>::max())
            return int(*alValue);
    return RecordSet::FromText<int>(std::string(GetText(axPosition)));
}
