/*
 * Maps open-window records to their table, one row each. Single and bulk reading share ReadWindow,
 * which mirrors the columns and number types of WriteFields, so a change to one needs the same
 * change in the other. GetExistingObjects first finds which ids have rows, makes a record for each
 * and then has them filled together.
 */
#include "sql/OpenWindowSQL.h"

#include "sql/BulkLoadRows.h"

#include "platform/base/Assertion.h"
#include "platform/base/EnumConverter.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/util/StringHelpers.h"
#include "sql/JobHolders.h"

#include <boost/make_shared.hpp>

namespace
{
const char* const cgOpenWindowSQLFile = "OpenWindowSQL";
const char* const cgID = "ID";
const char* const cgDisplay = "Display";
const char* const cgSeriePos = "SeriePos";
const char* const cgWidth = "WinSizeWidth";
const char* const cgHeight = "WinSizeHeight";
const char* const cgX = "WinPosX";
const char* const cgY = "WinPosY";
const char* const cgWindowState = "WindowState";

// A template whose marked words SelectStatement replaces; a marker renamed here must be renamed
// there too.
const char* const cgStatement = "SELECT   O-SelectFieldName-O FROM   T-TableName-T WHERE   O-IDFieldName-O IN(O-IDs-O)";
// Display kinds above this are no kinds at all and are stored as 0.
constexpr uint32_t cgMaxDisplay = 1000;

// The statement on the rows of the listed ids.
std::string SelectStatement(const std::string& rxTable, const std::string& rxColumns, const std::string& rxIDs)
{
    // The list is pasted into the statement as text, not bound as a value, so it must be a list of
    // ids before it gets there.
    TW_DATA_ASSERT(SQLHelperQuery::IsIDList(rxIDs), cgOpenWindowSQLFile);
    std::string alStatement = cgStatement;
    StringHelpers::Replace(alStatement, "T-TableName-T", rxTable);
    StringHelpers::Replace(alStatement, "O-SelectFieldName-O", rxColumns);
    StringHelpers::Replace(alStatement, "O-IDFieldName-O", cgID);
    StringHelpers::Replace(alStatement, "O-IDs-O", rxIDs);
    return alStatement;
}

// The record's columns, each name after the prefix.
void ReadWindow(OpenWindow& rxWindow, const RecordSet& rxRecordSet, const std::string& rxPrefix)
{
    // Display and series position are read as unsigned and cast back, the reverse of WriteFields:
    // a series position of -1 is stored as 4294967295 and comes back as -1.
    rxWindow.SetDisplay(int32_t(rxRecordSet.Get<unsigned int>(rxPrefix + cgDisplay)));
    rxWindow.SetSeriePos(int32_t(rxRecordSet.Get<unsigned int>(rxPrefix + cgSeriePos)));
    rxWindow.SetSize(Size(rxRecordSet.Get<short>(rxPrefix + cgWidth), rxRecordSet.Get<short>(rxPrefix + cgHeight)));
    rxWindow.SetPosition(Point(rxRecordSet.Get<short>(rxPrefix + cgX), rxRecordSet.Get<short>(rxPrefix + cgY)));
    rxWindow.SetWindowState(EnumConverter<WindowState>(rxRecordSet.GetValue(rxPrefix + cgWindowState)).ToEnum());
}
} // namespace

OpenWindowSQL::OpenWindowSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    for (const char* plField : {cgID, cgDisplay, cgSeriePos, cgWidth, cgHeight, cgX, cgY, cgWindowState})
        AddField(plField, true);
}

OpenWindowSQL::~OpenWindowSQL() = default;

void OpenWindowSQL::WriteFields(RecordSet& rxRecordSet)
{
    // The cast makes a negative kind a large number, so one comparison covers both ends: 1000 is
    // kept, while 1001 and -1 become 0. The object itself is changed, so it agrees with its row.
    if (uint32_t(pmObject->GetDisplay()) > cgMaxDisplay)
        pmObject->SetDisplay(0);
    rxRecordSet.SetValue<unsigned int>(cgDisplay, uint32_t(pmObject->GetDisplay()));
    rxRecordSet.SetValue<unsigned int>(cgSeriePos, uint32_t(pmObject->GetSeriePos()));
    const Size alSize = pmObject->GetSize();
    const Point alPosition = pmObject->GetPosition();
    rxRecordSet.SetValue<short>(cgWidth, short(alSize.Width()));
    rxRecordSet.SetValue<short>(cgHeight, short(alSize.Height()));
    rxRecordSet.SetValue<short>(cgX, short(alPosition.X()));
    rxRecordSet.SetValue<short>(cgY, short(alPosition.Y()));
    rxRecordSet.SetValue(cgWindowState, EnumConverter<WindowState>(pmObject->GetWindowState()).ToString());
}

void OpenWindowSQL::ReadFields(RecordSet& rxRecordSet)
{
    // The extension goes before each column name, so the same reader serves a record set whose
    // columns carry a prefix.
    ReadWindow(*pmObject, rxRecordSet, amFieldNameExtension);
}

void OpenWindowSQL::Load()
{
    TW_DATA_ASSERT(pmObject != 0, cgOpenWindowSQLFile);
    TransactionGuardSQL alGuard;
    try
    {
        // A failure rolls the transaction back and is passed on, so the caller learns that the
        // record was not loaded.
        LoadObjects(std::vector<objectId*>{pmObject});
    }
    catch (...)
    {
        alGuard.Rollback();
        throw;
    }
}

std::vector<boost::shared_ptr<objectId>> OpenWindowSQL::GetExistingObjects(const std::string& rxIDs)
{
    TW_DATA_ASSERT(amState == eIdle, cgOpenWindowSQLFile);
    std::vector<boost::shared_ptr<objectId>> alResult;
    // "IN()" is no statement: an empty list has no records.
    if (rxIDs.empty())
        return alResult;
    // The state stays eLoadIDs until the records are filled; a nested call in that time would
    // break the assertion above.
    amState = eLoadIDs;
    // Only the id column is selected, which is why position 0 holds the id below.
    RecordSet alRecordSet = DBServer::ExecuteSQL(SelectStatement(amTableName, cgID, rxIDs), "");
    std::vector<objectId*> alWindows;
    for (bool alValid = alRecordSet.MoveFirst(); alValid; alValid = alRecordSet.MoveNext())
    {
        auto alWindow = boost::make_shared<OpenWindow>();
        alWindow->SetDbId(amTableName, alRecordSet.Get<int>(0));
        alResult.push_back(alWindow);
        // alResult owns the windows; this list only borrows them, because LoadObjects takes plain
        // pointers.
        alWindows.push_back(alWindow.get());
    }
    LoadObjects(alWindows);
    amState = eIdle;
    return alResult;
}

void OpenWindowSQL::BulkLoad(const std::vector<OpenWindow*>& rxObjects)
{
    // The two callbacks are the part special to this table: one makes the statement from the id
    // list, the other fills a record from its row.
    BulkLoadRows(
        rxObjects, [this](const std::string& rxIDs) { return SelectStatement(amTableName, "*", rxIDs); },
        [](OpenWindow& rxWindow, const RecordSet& rxRecordSet) { ReadWindow(rxWindow, rxRecordSet, ""); },
        "alIterator != alMapIDtoOpenWindow.end()", cgOpenWindowSQLFile);
}

// The column names must equal the constants at the top, by which rows are written and read. Sizes
// and positions are TEXT here, and the typed Get calls in ReadWindow ask for them as numbers.
unsigned long CreateOpenWindowTable()
{
    // ID comes first: the bulk load selects every column and reads the id at position 0.
    DBServer::ExecuteSQLNoResult("CREATE TABLE OpenWindow (ID INTEGER PRIMARY KEY, Display TEXT, SeriePos TEXT,"
                                 " WinSizeWidth TEXT, WinSizeHeight TEXT, WinPosX TEXT, WinPosY TEXT,"
                                 " WindowState TEXT NOT NULL);",
                                 true);
    return 0;
}

std::vector<StoredHolder> OpenWindowSQL::StoredHolders()
{
    // Without an object the holders of id 0 are asked for, the id that stands for an unstored
    // record.
    return JobHolders::Of(JobHolders::Held::Window, pmObject ? pmObject->GetDbId(amTableName) : 0);
}
