#pragma once
// Comma lists of ids and texts for the "IN(...)" of the mappers' statements,
// and the facade switch of the list loads.

#include <set>
#include <string>
#include <vector>

class SQLHelperCommands
{
public:
    // Appends to a comma-separated list.
    static void ConcatIDs(int axID, std::string& rxList);
    static void ConcatStrings(const std::string& rxText, std::string& rxList);
    // The ids of a comma list.
    static std::set<int> SplitIDs(const std::string& rxList);

    // For each wanted column, in the order asked, the comma list of its
    // values (NULLs left out) in the rows of rxTable whose rxColumn is one
    // of the ids of rxIDList. An empty id list runs no statement.
    static std::vector<std::string> GetIDs(const std::string& rxTable, const std::string& rxColumn,
                                           const std::string& rxIDList, const std::vector<std::string>& rxWanted);

    // The rows of the tables together. Throws DBServerException for a name
    // that is not a table name.
    static unsigned long GetNumberOfRows(const std::vector<std::string>& rxTables);

    // What the innermost living UseFacadeOnly says; false without one.
    static bool GetUseFacadeOnly();
};
