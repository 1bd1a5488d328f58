#include "platform/objdb/RowInsert.h"

#include "platform/objdb/DBConnection.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"

#include <strings.h>

RowInsert::RowInsert(std::string axTable, std::vector<std::string> axColumns)
    : amTable(std::move(axTable)), amColumns(std::move(axColumns))
{
}

DBConnection::InsertStatement& RowInsert::Statement()
{
    DBConnection& rlConnection = DBServer::Connection();
    const std::uint64_t alConnection = DBServer::ConnectionNumber();
    if (amConnection == alConnection)
        return amStatement;
    // The table's own spelling of each name, refused as a record set refuses it.
    const std::vector<std::string> alTableColumns = rlConnection.TableColumns(amTable);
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
    amConnection = alConnection;
    return amStatement;
}

std::optional<long long> RowInsert::Insert(const SQLParameters& rxValues)
{
    if (rxValues.size() != amColumns.size())
        throw DBServerException("SQL error: " + std::to_string(rxValues.size()) + " values for the "
                                + std::to_string(amColumns.size()) + " columns of \"" + amTable + "\"");
    DBConnection::InsertStatement& rlStatement = Statement();
    return DBServer::Connection().RunInsert(rlStatement, rxValues);
}
