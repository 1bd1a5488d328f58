/*
 * Moves a measurement filter between its object and its row in FilterData. The single read and the
 * bulk load both end in ReadFilter, which differs between them only in the prefix put before the
 * column names, so a new column has to be added there, in the write, in the field list, in the
 * bulk statement and in the table. The start and the end of the range each have a date and a time
 * in the object but share one column in the row.
 */
#include "sql/FilterDataSQL.h"

#include "sql/BulkLoadRows.h"

#include "platform/base/EnumConverter.h"
#include "sql/JobHolders.h"

namespace
{
const char* const cgID = "ID";
const char* const cgFilterMode = "FilterMode";
const char* const cgFilterDate = "FilterDate";
const char* const cgFromDateTime = "FilterFromDateTime";
const char* const cgToDateTime = "FilterToDateTime";
const char* const cgLastN = "FilterLastN";
const char* const cgFromNr = "FilterFromNr";
const char* const cgToNr = "FilterToNr";
const char* const cgPlusMinus = "FilterPlusMinus";

const char* const cgBulkStatement = "SELECT   ID,   FilterMode,   FilterDate,   FilterFromDateTime,   "
                                    "FilterToDateTime,   FilterLastN,   FilterFromNr,   FilterToNr,   "
                                    "FilterPlusMinus FROM   FilterData WHERE   ID IN(R-IDs-R)";

// The filter's columns of a record, each name after the prefix.
void ReadFilter(FilterData& rxFilter, const RecordSet& rxRecordSet, const std::string& rxPrefix)
{
    // The mode is stored as the converter's text, not as a number, so changing those texts would
    // affect rows already written.
    rxFilter.FilterMode = EnumConverter<FilterMode>(rxRecordSet.GetValue(rxPrefix + cgFilterMode)).ToEnum();
    rxFilter.FilterDate = rxRecordSet.Get<PtDate>(rxPrefix + cgFilterDate);
    rxFilter.FromDate = rxRecordSet.Get<PtDate>(rxPrefix + cgFromDateTime);
    rxFilter.ToDate = rxRecordSet.Get<PtDate>(rxPrefix + cgToDateTime);
    // The times come from the same two columns as the dates above: each value is read once as
    // PtDate and once as PtTime.
    rxFilter.FromTime = rxRecordSet.Get<PtTime>(rxPrefix + cgFromDateTime);
    rxFilter.ToTime = rxRecordSet.Get<PtTime>(rxPrefix + cgToDateTime);
    rxFilter.LastN = rxRecordSet.Get<unsigned int>(rxPrefix + cgLastN);
    rxFilter.FromNr = rxRecordSet.Get<unsigned int>(rxPrefix + cgFromNr);
    rxFilter.ToNr = rxRecordSet.Get<unsigned int>(rxPrefix + cgToNr);
    rxFilter.PlusMinus = rxRecordSet.Get<unsigned int>(rxPrefix + cgPlusMinus);
}
} // namespace

FilterDataSQL::FilterDataSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    // These names are the ones the write and the prefixed read use; the bulk statement lists its
    // columns by itself.
    for (const char* plField : {cgID, cgFilterMode, cgFilterDate, cgFromDateTime, cgToDateTime, cgLastN, cgFromNr,
                                cgToNr, cgPlusMinus})
        AddField(plField, true);
}

FilterDataSQL::~FilterDataSQL() = default;

void FilterDataSQL::WriteFields(RecordSet& rxRecordSet)
{
    rxRecordSet.SetValue(cgFilterMode, EnumConverter<FilterMode>(pmObject->FilterMode).ToString());
    rxRecordSet.SetValue<PtDate>(cgFilterDate, pmObject->FilterDate);
    // Each of the two range columns is written twice, first with the date and then with the time.
    // The two halves belong together: whoever changes one of these calls must keep its partner and
    // the matching reads in ReadFilter.
    rxRecordSet.SetValue<PtDate>(cgFromDateTime, pmObject->FromDate);
    rxRecordSet.SetValue<PtDate>(cgToDateTime, pmObject->ToDate);
    rxRecordSet.SetValue<PtTime>(cgFromDateTime, pmObject->FromTime);
    rxRecordSet.SetValue<PtTime>(cgToDateTime, pmObject->ToTime);
    rxRecordSet.SetValue<unsigned int>(cgLastN, pmObject->LastN);
    rxRecordSet.SetValue<unsigned int>(cgFromNr, pmObject->FromNr);
    rxRecordSet.SetValue<unsigned int>(cgToNr, pmObject->ToNr);
    rxRecordSet.SetValue<unsigned int>(cgPlusMinus, pmObject->PlusMinus);
}

void FilterDataSQL::ReadFields(RecordSet& rxRecordSet)
{
    // The prefix tells the filter's columns apart when the record carries those of other tables
    // too.
    ReadFilter(*pmObject, rxRecordSet, amFieldNameExtension);
}

void FilterDataSQL::BulkLoad(const std::vector<FilterData*>& rxObjects)
{
    // Rows are matched to filters by the id at position 0, so the order of the result does not
    // matter. A filter whose row is absent is left as it was.
    BulkLoadRows(
        rxObjects,
        [](const std::string& rxIDs) { return WithIDs(cgBulkStatement, rxIDs); },
        [](FilterData& rxFilter, const RecordSet& rxRecordSet) { ReadFilter(rxFilter, rxRecordSet, ""); },
        "alIterator != alMapIDtoFilterData.end()", "FilterDataSQL");
}

unsigned long CreateFilterDataTable()
{
    // FilterMode is the one column that must have a value; WriteFields sets it on every write. The
    // numbers are kept as text and converted on reading.
    DBServer::ExecuteSQLNoResult("CREATE TABLE FilterData (ID INTEGER PRIMARY KEY, FilterMode TEXT NOT NULL,"
                                 " FilterDate TEXT, FilterFromDateTime TEXT, FilterToDateTime TEXT,"
                                 " FilterLastN TEXT, FilterFromNr TEXT, FilterToNr TEXT, FilterPlusMinus TEXT);",
                                 true);
    return 0;
}

std::vector<StoredHolder> FilterDataSQL::StoredHolders()
{
    // Without an object the id is 0, for which JobHolders::Of gives an empty list and runs no
    // query.
    return JobHolders::Of(JobHolders::Held::Filter, pmObject ? pmObject->GetDbId(amTableName) : 0);
}
