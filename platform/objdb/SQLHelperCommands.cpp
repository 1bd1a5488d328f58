/*
 * Builds and splits comma lists of ids, runs the small queries that give such lists or row counts,
 * and holds the facade switch. The switch is one variable that UseFacadeOnly objects set and
 * restore, and that GetUseFacadeOnly reads. Names and id lists are checked by SQLHelperQuery
 * before they become SQL text.
 */
#include "platform/objdb/SQLHelperCommands.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/UseFacadeOnly.h"
#include "platform/base/NumberText.h"

#include <algorithm>

namespace
{
bool agFacadeOnly = false;
} // namespace

UseFacadeOnly::UseFacadeOnly(bool axFacadeOnly) : amPrevious(agFacadeOnly)
{
    // The former value is kept in the object, so nested switches must end in the reverse order of
    // their creation, as scopes do.
    agFacadeOnly = axFacadeOnly;
}

UseFacadeOnly::~UseFacadeOnly()
{
    agFacadeOnly = amPrevious;
}

bool SQLHelperCommands::GetUseFacadeOnly()
{
    return agFacadeOnly;
}

void SQLHelperCommands::ConcatIDs(int axID, std::string& rxList)
{
    ConcatStrings(std::to_string(axID), rxList);
}

std::set<int> SQLHelperCommands::SplitIDs(const std::string& rxList)
{
    std::set<int> alIDs;
    for (std::size_t alFrom = 0; alFrom < rxList.size();)
    {
        // find gives npos after the last comma, and min turns that into the end of the text. "3,
        // 5,3" gives the pieces "3", " 5" and "3", hence the set {3, 5}; a piece that ToInt finds
        // no number in is skipped.
        const std::size_t alEnd = std::min(rxList.find(',', alFrom), rxList.size());
        std::string alPiece = rxList.substr(alFrom, alEnd - alFrom);
        std::erase(alPiece, ' ');
        if (const std::optional<long long> alID = NumberText::ToInt(alPiece))
            alIDs.insert(int(*alID));
        alFrom = alEnd + 1;
    }
    return alIDs;
}

void SQLHelperCommands::ConcatStrings(const std::string& rxText, std::string& rxList)
{
    // The comma depends on the list, not on the text: an empty text leaves an empty list empty,
    // but turns "a" into "a,".
    if (!rxList.empty())
        rxList += ",";
    rxList += rxText;
}

std::vector<std::string> SQLHelperCommands::GetIDs(const std::string& rxTable, const std::string& rxColumn,
                                                   const std::string& rxIDList,
                                                   const std::vector<std::string>& rxWanted)
{
    // Sized at once, so the caller gets one list per wanted column even when no row matches.
    std::vector<std::string> alLists(rxWanted.size());
    if (rxIDList.empty() || rxWanted.empty())
        return alLists;
    bool alNamesValid = SQLHelperQuery::IsIdentifier(rxTable) && SQLHelperQuery::IsIdentifier(rxColumn);
    std::string alSelect;
    for (const std::string& rlName : rxWanted)
    {
        alNamesValid = alNamesValid && SQLHelperQuery::IsIdentifier(rlName);
        ConcatStrings(rlName, alSelect);
    }
    if (!alNamesValid || !SQLHelperQuery::IsIDList(rxIDList))
        throw DBServerException("GetIDs: not a table, column or id list");
    RecordSet alRecords =
        DBServer::ExecuteSQL("SELECT " + alSelect + " FROM " + rxTable + " WHERE " + rxColumn + " IN(" + rxIDList + ")", "");
    // The SELECT names the columns in the order of rxWanted, so column i belongs to list i. Values
    // found in several rows stay in the list as often as they occur.
    for (bool alValid = alRecords.MoveFirst(); alValid; alValid = alRecords.MoveNext())
        for (std::size_t i = 0; i < rxWanted.size(); ++i)
            if (!alRecords.IsNULL(rxWanted[i]))
                ConcatStrings(alRecords.GetValue(int(i)), alLists[i]);
    return alLists;
}

unsigned long SQLHelperCommands::GetNumberOfRows(const std::vector<std::string>& rxTables)
{
    unsigned long alRows = 0;
    for (const std::string& rlTable : rxTables)
    {
        if (!SQLHelperQuery::IsIdentifier(rlTable))
            throw DBServerException("GetNumberOfRows: not a table name");
        RecordSet alCount = DBServer::ExecuteSQL("SELECT COUNT(*) FROM " + rlTable, "");
        if (alCount.MoveFirst())
            alRows += static_cast<unsigned long>(std::stoul(alCount.GetValue(0)));
    }
    return alRows;
}
