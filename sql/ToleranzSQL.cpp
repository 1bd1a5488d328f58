/*
 * Maps a tolerance to one row holding its type and its values, all as text. The single read and
 * the list load both fetch plain texts and pass them to SetFromTexts, so one set of conversion
 * rules holds for both. Writing first puts the tolerance to ValueRules and refuses it on any
 * fault.
 */
#include "sql/ToleranzSQL.h"

#include "platform/base/Assertion.h"
#include "platform/base/EnumConverter.h"
#include "platform/instrument/ValueRules.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "sql/JobHolders.h"

#include <array>
#include <unordered_map>

namespace
{
const char* const cgToleranzSQLFile = "ToleranzSQL";
const char* const cgTable = "Tolerance";
const char* const cgToleranceType = "ToleranceType";
// The place of a column in this array is the index of its value in the tolerance. The list query
// and the table name the same columns in the same order, so a change here has to be made there
// too.
const std::array<const char*, CXFTolerance::NrOfValues> cgValueColumns = {"Value0", "Value1", "Value2",
                                                                          "Value3", "Value4", "Value5"};
const char* const cgListQuery = "SELECT   ID,   ToleranceType,   Value0,   Value1,   Value2,   Value3,   Value4,   "
                                "Value5 FROM   Tolerance WHERE   ID IN(R-IDs-R)";

// The type text and the six value texts; a text the converter or the
// number conversion does not take throws.
void SetFromTexts(Toleranz& rxTolerance, const std::string& rxType,
                  const std::array<std::string, CXFTolerance::NrOfValues>& rxValues)
{
    // The object is changed step by step: if the third value text throws, the type and the first
    // two values are already set.
    rxTolerance.SetToleranceModus(EnumConverter<ToleranceType>(rxType).ToEnum());
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        rxTolerance[i] = RecordSet::FromText<float>(rxValues[i]);
}

unsigned long CreateToleranceTable()
{
    DBServer::ExecuteSQLNoResult("CREATE TABLE Tolerance (ID INTEGER PRIMARY KEY, ToleranceType TEXT, Value0 TEXT,"
                                 " Value1 TEXT, Value2 TEXT, Value3 TEXT, Value4 TEXT, Value5 TEXT);",
                                 true);
    return 0;
}
} // namespace

ToleranzSQL::ToleranzSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    AddField("ID");
    AddField(cgToleranceType);
    for (const char* plColumn : cgValueColumns)
        AddField(plColumn);
}

void ToleranzSQL::WriteFields(RecordSet& rxRecordSet)
{
    // Checked before the first column is set, so a refused tolerance leaves the record as it was;
    // the fault found becomes part of the message.
    if (const std::string alFault = ValueRules::ToleranceFault(*pmObject); !alFault.empty())
        throw DBServerException("The tolerance cannot be stored: " + alFault);
    rxRecordSet.SetValue(cgToleranceType,
                         EnumConverter<ToleranceType>(ToleranceType(pmObject->GetToleranceModus())).ToString());
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        rxRecordSet.SetValue<float>(cgValueColumns[i], (*pmObject)[i]);
}

void ToleranzSQL::ReadFields(RecordSet& rxRecordSet)
{
    std::array<std::string, CXFTolerance::NrOfValues> alValues;
    // Fetched as text, not as numbers, so that the conversion is left to SetFromTexts.
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        alValues[i] = rxRecordSet.GetValue(amFieldNameExtension + cgValueColumns[i]);
    SetFromTexts(*pmObject, rxRecordSet.GetValue(amFieldNameExtension + cgToleranceType), alValues);
}

void ToleranzSQL::BulkLoad(const std::vector<Toleranz*>& rxObjects)
{
    std::string alIDs;
    std::unordered_map<int, Toleranz*> alMapIDtoToleranz;
    for (Toleranz* plTolerance : rxObjects)
        AddObjectToIDMap(plTolerance, alIDs, alMapIDtoToleranz);
    // With no ids there is nothing to look up, and the statement would end in an empty IN list.
    if (alIDs.empty())
        return;
    std::string alStatement = cgListQuery;
    SQLHelperQuery::SQLReplace(alStatement, "R-IDs-R", alIDs);
    RecordSet alRecordSet(alStatement, "");
    for (bool alValid = alRecordSet.MoveFirst(); alValid; alValid = alRecordSet.MoveNext())
    {
        // The loop runs over the rows found, not over the objects, so a tolerance whose id has no
        // row keeps its values. A row with an id that was not asked for fails the assertion.
        auto alIterator = alMapIDtoToleranz.find(alRecordSet.Get<int>(0));
        TW_DATA_ASSERT(alIterator != alMapIDtoToleranz.end(), cgToleranzSQLFile);
        std::array<std::string, CXFTolerance::NrOfValues> alValues;
        // The id and the type take columns 0 and 1, so Value0 is column 2 and Value5 is column 7.
        for (int i = 0; i < int(CXFTolerance::NrOfValues); ++i)
            alValues[std::size_t(i)] = alRecordSet.GetValue(2 + i);
        SetFromTexts(*alIterator->second, alRecordSet.GetValue(1), alValues);
    }
}

void RegisterToleranzSQL()
{
    static SQLFactoryRegistrar agToleranz(ClassIDs::Toleranz, &CreateMapper<ToleranzSQL>, cgTable);
    if (!DBServer::IsUpdateStepRegistered(eStepTolerance))
        DBServer::RegisterDatabaseUpdateStep(eStepTolerance, &CreateToleranceTable);
}

std::vector<StoredHolder> ToleranzSQL::StoredHolders()
{
    // Without an object the holders are asked for with id 0.
    return JobHolders::Of(JobHolders::Held::Tolerance, pmObject ? pmObject->GetDbId(amTableName) : 0);
}
