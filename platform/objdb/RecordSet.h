#pragma once
// The rows of a statement's result, with a current row that holds every
// value as text. On a record set made for a table, SetValue changes the
// current row at once (a Get right after it reads the new value) and Update
// writes the changed columns: a row made by AddNew is inserted, any other
// row is updated by the keys given with AddPrimaryKey, else by the row it
// came from. AddNew first writes a new row that is still pending.

#include "platform/objdb/SQLParameters.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class PtDate;
class PtTime;

class RecordSet
{
public:
    // No rows, read-only.
    RecordSet() = default;
    // Runs the statement; rxTable names the table that Update writes, ""
    // makes the record set read-only. Stands on the first row.
    RecordSet(const std::string& rxStatement, const std::string& rxTable, const SQLParameters& rxParameters = {});

    bool MoveFirst();
    // False at the end.
    bool MoveNext();
    bool IsRecordValid() const;

    // The text of a column of the current row; NULL reads as "".
    std::string GetValue(const std::string& rxColumn) const;
    std::string GetValue(int axPosition) const;
    bool IsNULL(const std::string& rxColumn) const;
    // Whether the record set has the column.
    bool IsAvailable(const std::string& rxColumn) const;
    // The position of a column for GetValue(int); throws like GetValue.
    int ColumnPosition(const std::string& rxColumn) const { return RequireColumn(rxColumn); }
    void SetValue(const std::string& rxColumn, const std::string& rxText);
    void SetValue(const std::string& rxColumn, const char* pxText) { SetValue(rxColumn, std::string(pxText)); }

    void AddNew();
    void Update();
    // The id of the row this record set inserted last.
    int GetNewID() const { return amNewID; }
    // A key column of the row the next Update writes.
    void AddPrimaryKey(const std::string& rxColumn, int axID);

    // Typed access: int and short read like atoi (junk gives 0, never a
    // throw); long, the unsigned types and the floats read strictly and
    // throw boost::bad_lexical_cast, unsigned ones also on a sign. Floats
    // are written with 7 significant digits.
    template <typename T> T Get(const std::string& rxColumn) const { return FromText<T>(GetValue(rxColumn)); }
    template <typename T> T Get(int axPosition) const { return FromText<T>(GetValue(axPosition)); }
    template <typename T> void SetValue(const std::string& rxColumn, const T& rxValue);
    // A date-time column "YYYY-MM-DD HH:MM:SS" takes its date and its time
    // in two steps: each replaces its own part and keeps the other one.

    template <typename T> static T FromText(const std::string& rxText);

private:
    friend class DBServer;
    // An updatable record set on rxTable without rows.
    explicit RecordSet(const std::string& rxTable);

    struct Row
    {
        std::vector<std::optional<std::string>> amValues;
        std::vector<bool> amChanged;
        bool amIsNew = false;
        // The row in the table, once known.
        std::optional<long long> amRowId;
        // Inserted and not read back yet: the first read of the row reads
        // the table's values (its defaults) into the columns not set since.
        bool amReadBack = false;
        std::vector<bool> amSetSinceInsert;
    };

    void SetTable(const std::string& rxTable);
    int FindColumn(const std::string& rxColumn) const;
    int RequireColumn(const std::string& rxColumn) const;
    int ColumnForWrite(const std::string& rxColumn);
    // The current row for reading, read back first when it is due.
    const Row& Current() const;
    Row& RowForWrite();
    bool HasChanges(const Row& rxRow) const;
    // Joins the quoted names of the changed columns, each followed by
    // pxSuffix, and gives their values in the same order.
    SQLParameters ChangedColumns(const Row& rxRow, const char* pxSuffix, std::string& rxList) const;
    void Insert(Row& rxRow);
    void Rewrite(Row& rxRow);
    void Reread(Row& rxRow) const;

    std::string amTable;
    std::vector<std::string> amTableColumns;
    std::vector<std::string> amColumns;
    // Column names without regard to case, each under its first position;
    // FindColumn enters the columns added since it last ran.
    struct NameHash
    {
        std::size_t operator()(const std::string& rxName) const;
    };
    struct NameEqual
    {
        bool operator()(const std::string& rxLeft, const std::string& rxRight) const;
    };
    mutable std::unordered_map<std::string, int, NameHash, NameEqual> amColumnIndex;
    // The index of a table's columns, shared by the record sets made for
    // the table while its columns stay the same; FindColumn uses it until
    // a column is added.
    struct SharedIndex
    {
        std::vector<std::string> amColumns;
        std::unordered_map<std::string, int, NameHash, NameEqual> amIndex;
        std::vector<bool> amFirstOfName;
    };
    static std::shared_ptr<const SharedIndex> IndexOf(const std::string& rxTable,
                                                      const std::vector<std::string>& rxColumns);
    mutable std::shared_ptr<const SharedIndex> pmShared;
    mutable std::size_t amIndexedColumns = 0;
    // Whether a column is the first of its name, which FindColumn gives.
    mutable std::vector<bool> amFirstOfName;
    mutable int amLastFound = -1;
    // Mutable for the read back that a read may make.
    mutable std::vector<Row> amRows;
    std::size_t amCurrent = 0;
    std::vector<std::pair<std::string, int>> amKeys;
    int amNewID = 0;
};

template <> int RecordSet::FromText<int>(const std::string&);
template <> short RecordSet::FromText<short>(const std::string&);
template <> long RecordSet::FromText<long>(const std::string&);
template <> unsigned short RecordSet::FromText<unsigned short>(const std::string&);
template <> unsigned int RecordSet::FromText<unsigned int>(const std::string&);
template <> unsigned long RecordSet::FromText<unsigned long>(const std::string&);
template <> float RecordSet::FromText<float>(const std::string&);
template <> double RecordSet::FromText<double>(const std::string&);
template <> std::string RecordSet::FromText<std::string>(const std::string&);
template <> PtDate RecordSet::FromText<PtDate>(const std::string&);
template <> PtTime RecordSet::FromText<PtTime>(const std::string&);

template <> void RecordSet::SetValue<int>(const std::string&, const int&);
template <> void RecordSet::SetValue<short>(const std::string&, const short&);
template <> void RecordSet::SetValue<long>(const std::string&, const long&);
template <> void RecordSet::SetValue<unsigned short>(const std::string&, const unsigned short&);
template <> void RecordSet::SetValue<unsigned int>(const std::string&, const unsigned int&);
template <> void RecordSet::SetValue<unsigned long>(const std::string&, const unsigned long&);
template <> void RecordSet::SetValue<float>(const std::string&, const float&);
template <> void RecordSet::SetValue<double>(const std::string&, const double&);
template <> void RecordSet::SetValue<PtDate>(const std::string&, const PtDate&);
template <> void RecordSet::SetValue<PtTime>(const std::string&, const PtTime&);
