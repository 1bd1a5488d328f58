/*
 * Stores, loads and deletes a job's settings row and takes the linked filter along through the
 * filter's own mapper. A write stores the filter first so that its id can go into FilterDataID; a
 * read takes the id from the row and then loads the filter by it. Single reads go by column name
 * and the bulk load by position, and both turn the stored display list into the object's list
 * through the same helper. On every load the filter must have its id before its mapper is asked to
 * fill it.
 */
#include "sql/EinstellungSQL.h"

#include "sql/BulkLoadRows.h"

#include "platform/base/Assertion.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/TableInfos.h"
#include "sql/JobHolders.h"

namespace
{
const char* const cgEinstellungSQLFile = "EinstellungSQL";
const char* const cgID = "ID";
const char* const cgOpenDisplays = "OpenDisplays";
const std::string clFilterDataID = "FilterDataID";
const char* const cgCheckFactor = "CheckFactor";

// BulkLoad reads these columns by position: 1 is OpenDisplays, 4 is FilterDataID and 5 is
// CheckFactor. A column added or moved here shifts those numbers.
const char* const cgBulkStatement = "SELECT   ID,   OpenDisplays,   LastCyclSerie,   FirstCyclMeas,   "
                                    "FilterDataID,   CheckFactor FROM   JobSettings WHERE   ID IN(R-IDs-R)";

// The stored list replaces the settings' list; it is validated when next
// counted.
void ReadOpenDisplays(Einstellung& rxSettings, const std::string& rxText)
{
    // Without this, a second load into the same object would add the stored displays to those
    // already there.
    rxSettings.ClearOpenDisplays();
    const String alText(rxText);
    const uint16_t alCount = alText.GetTokenCount(u',');
    // The displays are added in the order of the text: "3,1,8" adds 3, then 1, then 8. Each number
    // is narrowed from long to short.
    for (uint16_t i = 0; i < alCount; ++i)
        rxSettings.AddOpenDisplay(short(alText.GetToken(i, u',').ToLong()));
}
} // namespace

EinstellungSQL::EinstellungSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    for (const std::string& rlField : {std::string(cgID), std::string(cgOpenDisplays), clFilterDataID,
                                       std::string(cgCheckFactor)})
        AddField(rlField, true);
}

EinstellungSQL::~EinstellungSQL() = default;

void EinstellungSQL::WriteFields(RecordSet& rxRecordSet)
{
    // The whole list goes into one text column in its present order; ReadOpenDisplays takes it
    // apart again at the commas.
    std::string alDisplays;
    for (short alID : pmObject->amOpenDisplays)
        SQLHelperCommands::ConcatIDs(alID, alDisplays);
    rxRecordSet.SetValue(cgOpenDisplays, alDisplays);
    // Storing comes first because a new filter has no id to link to until then.
    CreateSQL(&pmObject->aFilterData)->Store();
    // The link is entered only while the column is null. A row that already names a filter keeps
    // it, and the assertion checks that the object's filter is that one.
    if (rxRecordSet.IsNULL(clFilterDataID))
        rxRecordSet.SetValue<int>(clFilterDataID, pmObject->aFilterData.GetDbId("FilterData"));
    TW_DATA_ASSERT(pmObject->aFilterData.GetDbId("FilterData") == rxRecordSet.Get<int>(clFilterDataID), cgEinstellungSQLFile);
    rxRecordSet.SetValue<float>(cgCheckFactor, pmObject->GetCheckFactor());
}

void EinstellungSQL::ReadFields(RecordSet& rxRecordSet)
{
    ReadOpenDisplays(*pmObject, rxRecordSet.GetValue(amFieldNameExtension + cgOpenDisplays));
    // A filter that already has an id keeps it and must agree with the row: id 12 in the object
    // and 15 in the row fails the assertion.
    if (pmObject->aFilterData.GetDbId("FilterData") == 0)
        pmObject->aFilterData.SetDbId("FilterData", rxRecordSet.Get<int>(amFieldNameExtension + clFilterDataID));
    TW_DATA_ASSERT(pmObject->aFilterData.GetDbId("FilterData")
                       == rxRecordSet.Get<int>(amFieldNameExtension + clFilterDataID),
                   cgEinstellungSQLFile);
    CreateSQL(&pmObject->aFilterData)->Load();
    pmObject->SetCheckFactor(rxRecordSet.Get<float>(amFieldNameExtension + cgCheckFactor));
}

void EinstellungSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    try
    {
        // Both lists are read before anything is deleted, as the filter ids stand only in the
        // settings rows. They follow the order of the columns asked for: [0] the settings, [1] the
        // filters.
        const std::vector<std::string> alIDs =
            SQLHelperCommands::GetIDs(amTableName, rxColumn, rxIDs, {cgID, clFilterDataID});
        // The settings rows still name these filters at this point. The foreign key is deferred,
        // so it is checked at the commit, when both are gone.
        CreateSQLFor(ClassIDs::FilterData)->DeleteByIDs(cgID, alIDs[1]);
        DeleteWhereIn(amTableName, cgID, alIDs[0]);
    }
    catch (...)
    {
        alGuard.Rollback();
        throw;
    }
}

void EinstellungSQL::BulkLoad(const std::vector<Einstellung*>& rxObjects)
{
    const std::string alFilterTable = TableInfos::GetTableName(ClassIDs::FilterData);
    std::vector<objectId*> alFilters;
    BulkLoadRows(
        rxObjects,
        [](const std::string& rxIDs) { return WithIDs(cgBulkStatement, rxIDs); },
        [&](Einstellung& rxSettings, const RecordSet& rxRecordSet) {
            ReadOpenDisplays(rxSettings, rxRecordSet.GetValue(1));
            rxSettings.aFilterData.SetDbId(alFilterTable, rxRecordSet.Get<int>(4));
            // The pointer leads to the member inside the settings object, so the joint load below
            // fills each filter in place.
            alFilters.push_back(&rxSettings.aFilterData);
            rxSettings.SetCheckFactor(rxRecordSet.Get<float>(5));
        },
        "alIterator != alMapIDtoEinstellung.end()", cgEinstellungSQLFile);
    if (!alFilters.empty())
        CreateSQLFor(ClassIDs::FilterData)->LoadObjects(alFilters);
}

unsigned long CreateJobSettingsTable()
{
    DBServer::ExecuteSQLNoResult(
        "CREATE TABLE JobSettings (ID INTEGER PRIMARY KEY, OpenDisplays TEXT, LastCyclSerie TEXT,"
        " FirstCyclMeas TEXT,"
        " FilterDataID INTEGER REFERENCES FilterData (ID) DEFERRABLE INITIALLY DEFERRED, CheckFactor TEXT);",
        true);
    return 0;
}

std::vector<StoredHolder> EinstellungSQL::StoredHolders()
{
    return JobHolders::Of(JobHolders::Held::JobSettings, pmObject ? pmObject->GetDbId(amTableName) : 0);
}
