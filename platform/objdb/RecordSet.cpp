/*
 * Keeps a statement's rows in memory as optional texts and turns changes to them into INSERT and
 * UPDATE statements on DBServer's connection. Reads go through Current and FindColumn, writes
 * through ColumnForWrite and RowForWrite, and Update then picks Insert or Rewrite for the current
 * row. The value and change-mark lists of a row run parallel to amColumns, so whatever adds a
 * column must widen every row. Const reads may still alter the mutable parts: the name index, the
 * last found position and a freshly inserted row that is due to be read back.
 */
#include "platform/objdb/RecordSet.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/DBConnection.h"

#include <strings.h>

namespace
{
bool SameName(const std::string& rxLeft, const std::string& rxRight)
{
    return strcasecmp(rxLeft.c_str(), rxRight.c_str()) == 0;
}
} // namespace

RecordSet::RecordSet(const std::string& rxStatement, const std::string& rxTable, const SQLParameters& rxParameters)
{
    // The table is checked first, so an unknown name throws before the statement runs.
    if (!rxTable.empty())
        SetTable(rxTable);
    SQLResult alResult = DBServer::Connection().Query(rxStatement, rxParameters);
    amColumns = std::move(alResult.amColumns);
    // Only an updatable record set looks for the ID column. Without it the rows carry no row id,
    // and Rewrite then depends on the keys from AddPrimaryKey.
    int alIDColumn = amTable.empty() ? -1 : FindColumn("ID");
    amRows.reserve(alResult.amRows.size());
    for (SQLRow& rlValues : alResult.amRows)
    {
        Row alRow;
        alRow.amChanged.assign(rlValues.size(), false);
        if (alIDColumn >= 0 && rlValues[alIDColumn])
            alRow.amRowId = std::stoll(*rlValues[alIDColumn]);
        // The move empties rlValues, so the size and the id must be taken from it before this.
        alRow.amValues = std::move(rlValues);
        amRows.push_back(std::move(alRow));
    }
}

RecordSet::RecordSet(const std::string& rxTable)
{
    SetTable(rxTable);
    amColumns = amTableColumns;
    pmShared = IndexOf(amTable, amColumns);
}

std::shared_ptr<const RecordSet::SharedIndex> RecordSet::IndexOf(const std::string& rxTable,
                                                                 const std::vector<std::string>& rxColumns)
{
    // One map per thread, so no lock is needed. The entry is replaced when the table's columns
    // differ from the remembered ones; record sets still holding the former index keep it alive
    // through their shared_ptr.
    thread_local std::unordered_map<std::string, std::shared_ptr<const SharedIndex>> tgIndexes;
    std::shared_ptr<const SharedIndex>& rlKnown = tgIndexes[rxTable];
    if (rlKnown && rlKnown->amColumns == rxColumns)
        return rlKnown;
    auto plIndex = std::make_shared<SharedIndex>();
    plIndex->amColumns = rxColumns;
    // emplace refuses a name that is already there, and its result becomes the first-of-name mark.
    // Columns "ID", "Name", "id" give true, true, false, and "id" leads to position 0.
    for (std::size_t i = 0; i < rxColumns.size(); ++i)
        plIndex->amFirstOfName.push_back(plIndex->amIndex.emplace(rxColumns[i], int(i)).second);
    rlKnown = plIndex;
    return rlKnown;
}

void RecordSet::SetTable(const std::string& rxTable)
{
    amTableColumns = DBServer::Connection().TableColumns(rxTable);
    // An empty column list counts as a missing table. amTable is assigned only after this check,
    // since a non-empty amTable is what makes the record set updatable.
    if (amTableColumns.empty())
        throw DBServerException("There is no table \"" + rxTable + "\"");
    amTable = rxTable;
}

bool RecordSet::MoveFirst()
{
    amCurrent = 0;
    return IsRecordValid();
}

bool RecordSet::MoveNext()
{
    // The position stops at amRows.size(), so further calls at the end keep returning false
    // without running on.
    if (amCurrent < amRows.size())
        ++amCurrent;
    return IsRecordValid();
}

bool RecordSet::IsRecordValid() const
{
    return amCurrent < amRows.size();
}

// Column names are plain ASCII: case folds by one bit on letters. Names of
// one record set often share a long prefix (the table's), so the length and
// the last characters make the hash.
std::size_t RecordSet::NameHash::operator()(const std::string& rxName) const
{
    constexpr std::size_t cgTail = 12;
    std::size_t alHash = 14695981039346656037ull ^ rxName.size();
    // A name of 20 characters is hashed from position 8 on; one of 12 or fewer is hashed whole.
    const std::size_t alStart = rxName.size() > cgTail ? rxName.size() - cgTail : 0;
    for (std::size_t i = alStart; i < rxName.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(rxName[i]);
        // Capitals are folded here because NameEqual ignores case: names that compare equal must
        // hash equal, or the map would miss them.
        alHash = (alHash ^ std::size_t(c >= 'A' && c <= 'Z' ? c | 0x20 : c)) * 1099511628211ull;
    }
    return alHash;
}

bool RecordSet::NameEqual::operator()(const std::string& rxLeft, const std::string& rxRight) const
{
    if (rxLeft.size() != rxRight.size())
        return false;
    for (std::size_t i = 0; i < rxLeft.size(); ++i)
    {
        const unsigned char l = static_cast<unsigned char>(rxLeft[i]), r = static_cast<unsigned char>(rxRight[i]);
        // Differing by the case bit is not enough: "@" and "`" do so too, yet are no letters. The
        // range test on the folded character keeps such pairs unequal.
        if (l != r && ((l | 0x20) != (r | 0x20) || (l | 0x20) < 'a' || (l | 0x20) > 'z'))
            return false;
    }
    return true;
}

int RecordSet::FindColumn(const std::string& rxColumn) const
{
    // Mappers mostly read the columns in their order: the one after the
    // last found is tried first.
    const std::size_t alNext = std::size_t(amLastFound + 1);
    // The shared index fits only while no column was added. Once ColumnForWrite appends one, the
    // sizes differ and this record set goes over to an index of its own.
    if (pmShared && pmShared->amColumns.size() == amColumns.size())
    {
        // The guess must be the first column of its name. Otherwise a repeated name would give a
        // different position depending on what was read before.
        if (alNext < amColumns.size() && pmShared->amFirstOfName[alNext]
            && amColumnIndex.key_eq()(amColumns[alNext], rxColumn))
            return amLastFound = int(alNext);
        auto alFound = pmShared->amIndex.find(rxColumn);
        if (alFound == pmShared->amIndex.end())
            return -1;
        return amLastFound = alFound->second;
    }
    pmShared.reset();
    if (alNext < amIndexedColumns && amFirstOfName[alNext] && amColumnIndex.key_eq()(amColumns[alNext], rxColumn))
        return amLastFound = int(alNext);
    // Enters only the columns added since the last run. amFirstOfName grows in step with
    // amIndexedColumns, which is why the shortcut above tests against that count and not against
    // amColumns.
    for (; amIndexedColumns < amColumns.size(); ++amIndexedColumns)
        amFirstOfName.push_back(amColumnIndex.emplace(amColumns[amIndexedColumns], int(amIndexedColumns)).second);
    auto alFound = amColumnIndex.find(rxColumn);
    if (alFound == amColumnIndex.end())
        return -1;
    return amLastFound = alFound->second;
}

int RecordSet::RequireColumn(const std::string& rxColumn) const
{
    int alIndex = FindColumn(rxColumn);
    if (alIndex < 0)
        throw DBServerException("The record set has no column \"" + rxColumn + "\"");
    return alIndex;
}

const RecordSet::Row& RecordSet::Current() const
{
    if (!IsRecordValid())
        throw DBServerException("The record set stands on no record");
    // Reading back is put off until here, so an inserted row that nobody reads costs no extra
    // SELECT.
    Row& rlRow = amRows[amCurrent];
    if (rlRow.amReadBack)
        Reread(rlRow);
    return rlRow;
}

std::string RecordSet::GetValue(const std::string& rxColumn) const
{
    return Current().amValues[RequireColumn(rxColumn)].value_or(std::string());
}

std::string RecordSet::GetValue(int axPosition) const
{
    const Row& rlRow = Current();
    if (axPosition < 0 || axPosition >= int(rlRow.amValues.size()))
        throw DBServerException("The record set has no column " + std::to_string(axPosition));
    return rlRow.amValues[axPosition].value_or(std::string());
}

bool RecordSet::IsNULL(const std::string& rxColumn) const
{
    return !Current().amValues[RequireColumn(rxColumn)];
}

bool RecordSet::IsAvailable(const std::string& rxColumn) const
{
    return FindColumn(rxColumn) >= 0;
}

// Gives the position of a column to be written. A column of the table that the statement did not
// select is appended, so it can be written all the same; positions handed out earlier stay valid
// because it goes to the end.
int RecordSet::ColumnForWrite(const std::string& rxColumn)
{
    int alIndex = FindColumn(rxColumn);
    if (alIndex >= 0)
        return alIndex;
    for (const std::string& rlName : amTableColumns)
        if (SameName(rlName, rxColumn))
        {
            amColumns.push_back(rlName);
            // Every row grows, not just the current one. The new column is NULL and unchanged in
            // each, so no Update writes it until it is set.
            for (Row& rlRow : amRows)
            {
                rlRow.amValues.emplace_back();
                rlRow.amChanged.push_back(false);
            }
            return int(amColumns.size()) - 1;
        }
    throw DBServerException("Table \"" + amTable + "\" has no column \"" + rxColumn + "\"");
}

RecordSet::Row& RecordSet::RowForWrite()
{
    // A record set without rows writes a row given by its keys alone.
    if (!IsRecordValid() && !amTable.empty() && amRows.empty())
    {
        // This row is not marked new and has no row id, so Update takes it to Rewrite, which needs
        // a key from AddPrimaryKey. When rows exist but the position is past the end, nothing is
        // made and the check below throws.
        Row alRow;
        alRow.amValues.resize(amColumns.size());
        alRow.amChanged.assign(amColumns.size(), false);
        amRows.push_back(std::move(alRow));
        amCurrent = 0;
    }
    if (!IsRecordValid())
        throw DBServerException("The record set stands on no record");
    return amRows[amCurrent];
}

void RecordSet::SetValue(const std::string& rxColumn, const std::string& rxText)
{
    // A read-only record set accepts only columns it already has; the change then stays in memory,
    // as Update throws without a table.
    int alIndex = amTable.empty() ? RequireColumn(rxColumn) : ColumnForWrite(rxColumn);
    Row& rlRow = RowForWrite();
    rlRow.amValues[alIndex] = rxText;
    rlRow.amChanged[alIndex] = true;
    // The row still awaits its read back, so the column is noted for Reread to leave alone. The
    // list is grown on demand: setting column 4 first makes it five long.
    if (rlRow.amReadBack)
    {
        if (rlRow.amSetSinceInsert.size() <= std::size_t(alIndex))
            rlRow.amSetSinceInsert.resize(std::size_t(alIndex) + 1, false);
        rlRow.amSetSinceInsert[std::size_t(alIndex)] = true;
    }
}

void RecordSet::AddPrimaryKey(const std::string& rxColumn, int axID)
{
    if (amTable.empty())
        throw DBServerException("The record set is read-only");
    // The name is taken as amColumns spells it, so "id" and "ID" name one key, and the second call
    // replaces the first one's id.
    const std::string alName = amColumns[ColumnForWrite(rxColumn)];
    for (auto& rlKey : amKeys)
        if (rlKey.first == alName)
        {
            rlKey.second = axID;
            return;
        }
    amKeys.emplace_back(alName, axID);
}

bool RecordSet::HasChanges(const Row& rxRow) const
{
    for (bool alChanged : rxRow.amChanged)
        if (alChanged)
            return true;
    return false;
}

void RecordSet::AddNew()
{
    if (amTable.empty())
        throw DBServerException("The record set is read-only");
    // Writes the current row if it is new, even with no column set, or if it has changes.
    if (IsRecordValid() && (amRows[amCurrent].amIsNew || HasChanges(amRows[amCurrent])))
        Update();
    Row alRow;
    alRow.amValues.resize(amColumns.size());
    alRow.amChanged.assign(amColumns.size(), false);
    alRow.amIsNew = true;
    amRows.push_back(std::move(alRow));
    amCurrent = amRows.size() - 1;
    // The keys go last, because the Update above may still need them for the row being left. Until
    // then they apply to each Rewrite, also after a move to another row.
    amKeys.clear();
}

void RecordSet::Update()
{
    if (amTable.empty())
        throw DBServerException("The record set is read-only");
    Row& rlRow = RowForWrite();
    // An unchanged row that is not new causes no statement at all.
    if (rlRow.amIsNew)
        Insert(rlRow);
    else if (HasChanges(rlRow))
        Rewrite(rlRow);
}

// With columns A, B, C, of which A and C are changed, and the suffix " = ?", the list reads A = ?,
// C = ? with the names quoted, and two values come back in that order.
SQLParameters RecordSet::ChangedColumns(const Row& rxRow, const char* pxSuffix, std::string& rxList) const
{
    SQLParameters alValues;
    alValues.reserve(amColumns.size());
    const DBConnection& rlConnection = DBServer::Connection();
    for (std::size_t i = 0; i < amColumns.size(); ++i)
        if (rxRow.amChanged[i])
        {
            if (!alValues.empty())
                rxList += ", ";
            rxList += rlConnection.QuoteName(amColumns[i]);
            rxList += pxSuffix;
            alValues.push_back(rxRow.amValues[i] ? SQLValue(*rxRow.amValues[i]) : SQLValue());
        }
    return alValues;
}

void RecordSet::Insert(Row& rxRow)
{
    std::string alNames;
    SQLParameters alValues = ChangedColumns(rxRow, "", alNames);
    rxRow.amRowId = DBServer::Connection().Insert(amTable, alNames, alValues);
    // Reached only when the insert did not throw; after a throw the row is still new with its
    // changes marked, so Update can try again.
    rxRow.amIsNew = false;
    // Without a row id there is nothing to read the row back by, so amReadBack stays unset and
    // GetNewID keeps its earlier value.
    if (!rxRow.amRowId)
    {
        rxRow.amChanged.assign(amColumns.size(), false);
        return;
    }
    amNewID = int(*rxRow.amRowId);
    // What was written is known: the row is read back only when it is read.
    rxRow.amChanged.assign(amColumns.size(), false);
    rxRow.amReadBack = true;
    rxRow.amSetSinceInsert.clear();
}

// Values are bound by position: first those of the SET list, then the keys. Two changed columns
// and one key make three parameters, the key last.
void RecordSet::Rewrite(Row& rxRow)
{
    std::string alSet, alWhere;
    SQLParameters alValues = ChangedColumns(rxRow, " = ?", alSet);
    for (const auto& [rlName, alID] : amKeys)
    {
        alWhere += (alWhere.empty() ? "" : " AND ") + DBServer::Connection().QuoteName(rlName) + " = ?";
        alValues.push_back(alID);
    }
    // Given keys take precedence; the row's own id serves only when there are none.
    if (amKeys.empty())
    {
        if (!rxRow.amRowId)
            throw DBServerException("No key for the update of table \"" + amTable + "\"");
        alWhere = DBServer::Connection().RowKey() + " = ?";
        alValues.push_back(*rxRow.amRowId);
    }
    DBServer::Connection().Query("UPDATE " + DBServer::Connection().QuoteName(amTable) + " SET " + alSet + " WHERE " + alWhere, alValues);
    // Cleared after the statement, so a throw keeps the marks for another Update.
    rxRow.amChanged.assign(rxRow.amChanged.size(), false);
}

// Reads an inserted row back, so that the defaults of the table show; a
// column set since the insert keeps its new value.
void RecordSet::Reread(Row& rxRow) const
{
    rxRow.amReadBack = false;
    std::string alNames;
    // Maps the result back to the row: entry k is the position of the k-th selected column. If
    // column 1 of three was set since the insert, this holds 0 and 2, and the second result value
    // goes to position 2.
    std::vector<std::size_t> alRead;
    for (std::size_t i = 0; i < amColumns.size(); ++i)
    {
        if (i < rxRow.amSetSinceInsert.size() && rxRow.amSetSinceInsert[i])
            continue;
        // Columns that are not the table's own are left out of the SELECT and keep their value.
        for (const std::string& rlName : amTableColumns)
            if (SameName(rlName, amColumns[i]))
            {
                alNames += (alRead.empty() ? "" : ", ") + DBServer::Connection().QuoteName(rlName);
                alRead.push_back(i);
                break;
            }
    }
    rxRow.amSetSinceInsert.clear();
    if (alRead.empty())
        return;
    // amRowId has a value here, since Insert sets amReadBack only after it received one.
    SQLResult alResult = DBServer::Connection().Query(
        "SELECT " + alNames + " FROM " + DBServer::Connection().QuoteName(amTable) + " WHERE " + DBServer::Connection().RowKey() + " = ?", {SQLValue(*rxRow.amRowId)});
    // If the row is no longer found, the values in memory stay as they are.
    if (alResult.amRows.empty())
        return;
    for (std::size_t i = 0; i < alRead.size(); ++i)
        rxRow.amValues[alRead[i]] = alResult.amRows.front()[i];
}
