/*
 * Maps an object that is a measurement with a tolerance to a row holding little more than the ids
 * of the two. Storing goes from the parts to the row, since the parts must have ids before the row
 * can name them; loading goes from the row to the parts. Deleting collects the part ids from the
 * rows before it removes anything. Single and bulk loading follow the same path, the latter with
 * one statement for all link rows.
 */
#include "sql/SampleMitToleranzSQL.h"

#include "platform/base/Assertion.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/TableInfos.h"

#include <unordered_map>

namespace
{
const char* const cgSampleMitToleranzSQLFile = "SampleMitToleranzSQL";
const char* const cgTable = "SampleWithTolerance";
const std::string clSampleID = "SampleID";
const std::string clToleranceID = "ToleranceID";
const char* const cgListQuery =
    "SELECT   ID,   SampleID,   ToleranceID FROM   SampleWithTolerance WHERE   ID IN(R-SampleWithToleranceIDs-R)";

unsigned long CreateSampleWithToleranceTable()
{
    DBServer::ExecuteSQLNoResult("CREATE TABLE SampleWithTolerance (ID INTEGER PRIMARY KEY, SampleID INTEGER,"
                                 " ToleranceID INTEGER);",
                                 true);
    return 0;
}
} // namespace

SampleMitToleranzSQL::SampleMitToleranzSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    AddField("ID");
    AddField(clSampleID);
    AddField(clToleranceID);
}

void SampleMitToleranzSQL::WriteFields(RecordSet& rxRecordSet)
{
    // The measurement is stored first, because the assertion and the column below need its id.
    CreateSQLFor(ClassIDs::Messwert)->Store();
    TW_DATA_ASSERT(pmObject->GetDbId("Measurement") != 0, cgSampleMitToleranzSQLFile);
    // Only an empty column is filled. In an existing row the id must already match: a row with 12
    // and an object with 15 break the assertion, and the row is not linked anew.
    if (rxRecordSet.IsNULL(clSampleID))
        rxRecordSet.SetValue<int>(clSampleID, pmObject->GetDbId("Measurement"));
    TW_DATA_ASSERT(rxRecordSet.Get<int>(clSampleID) == pmObject->GetDbId("Measurement"), cgSampleMitToleranzSQLFile);
    // The tolerance follows the same pattern: store it, fill an empty column, then compare.
    CreateSQL(&pmObject->aToleranz)->Store();
    if (rxRecordSet.IsNULL(clToleranceID))
        rxRecordSet.SetValue<int>(clToleranceID, pmObject->aToleranz.GetDbId("Tolerance"));
    TW_DATA_ASSERT(pmObject->aToleranz.GetDbId("Tolerance") == rxRecordSet.Get<int>(clToleranceID), cgSampleMitToleranzSQLFile);
}

void SampleMitToleranzSQL::ReadFields(RecordSet& rxRecordSet)
{
    TW_DATA_ASSERT(rxRecordSet.Get<int>(amFieldNameExtension + clSampleID) != 0, cgSampleMitToleranzSQLFile);
    // The id has to be set before the Load below, which finds the measurement by it.
    pmObject->SetDbId("Measurement", rxRecordSet.Get<int>(amFieldNameExtension + clSampleID));
    CreateSQLFor(ClassIDs::Messwert)->Load();
    // An id the object already has is kept and must equal the row's. With 7 in the row, 0 becomes
    // 7, 7 passes and 8 breaks the assertion.
    if (pmObject->aToleranz.GetDbId("Tolerance") == 0)
        pmObject->aToleranz.SetDbId("Tolerance", rxRecordSet.Get<int>(amFieldNameExtension + clToleranceID));
    TW_DATA_ASSERT(pmObject->aToleranz.GetDbId("Tolerance")
                       == rxRecordSet.Get<int>(amFieldNameExtension + clToleranceID),
                   cgSampleMitToleranzSQLFile);
    CreateSQL(&pmObject->aToleranz)->Load();
}

std::optional<std::string> SampleMitToleranzSQL::StoredOwnerGroup()
{
    // The row has no owner group of its own, so it is reached through the measurement's
    // ObjectInfo. The left joins keep the row even when no measurement matches.
    return OwnerGroupThrough(" LEFT JOIN Measurement ON (SampleWithTolerance.SampleID = Measurement.ID)"
                             " LEFT JOIN ObjectInfo ON (Measurement.ObjectInfoID = ObjectInfo.ID)");
}

void SampleMitToleranzSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    // The ids are read before any delete, since only these rows tell which parts belong to them.
    // The result follows the order of the column list: 0 is the row, 1 the measurement, 2 the
    // tolerance; the indexes below depend on it.
    const std::vector<std::string> alIDs =
        SQLHelperCommands::GetIDs(cgTable, rxColumn, rxIDs, {"ID", clSampleID, clToleranceID});
    CreateSQLFor(ClassIDs::Messwert)->DeleteByIDs("ID", alIDs[1]);
    CreateSQLFor(ClassIDs::Toleranz)->DeleteByIDs("ID", alIDs[2]);
    DeleteWhereIn(cgTable, "ID", alIDs[0]);
}

void SampleMitToleranzSQL::BulkLoad(const std::vector<SampleMitToleranz*>& rxObjects)
{
    if (rxObjects.empty())
        return;
    const std::string alTable = TableInfos::GetTableName(ClassIDs::SampleMitToleranz);
    std::string alIDs;
    std::unordered_map<int, SampleMitToleranz*> alIDtoSampleMitToleranz;
    // The id text and the map are filled together, so each row that comes back can be traced to
    // its object.
    for (SampleMitToleranz* plObject : rxObjects)
        AddObjectToIDMapIn(alTable, plObject, alIDs, alIDtoSampleMitToleranz);
    // Without any id the statement would end in an empty "IN()", so nothing is asked.
    if (alIDs.empty())
        return;
    std::string alStatement = cgListQuery;
    SQLHelperQuery::SQLReplace(alStatement, "R-SampleWithToleranceIDs-R", alIDs);
    RecordSet alRecordSet(alStatement, "");
    std::vector<objectId*> alMeasurements;
    std::vector<objectId*> alTolerances;
    for (bool alValid = alRecordSet.MoveFirst(); alValid; alValid = alRecordSet.MoveNext())
    {
        // Rows are matched by id, not by position in rxObjects. If objects 3 and 5 are asked for
        // and only 5 has a row, object 3 stays as it was and its parts are not loaded.
        auto alSampleMitToleranzIterator = alIDtoSampleMitToleranz.find(alRecordSet.Get<int>("ID"));
        TW_DATA_ASSERT(alSampleMitToleranzIterator != alIDtoSampleMitToleranz.end(), cgSampleMitToleranzSQLFile);
        SampleMitToleranz* plObject = alSampleMitToleranzIterator->second;
        // Here the row's ids replace those in the object, without the comparison that ReadFields
        // makes for the tolerance.
        plObject->SetDbId("Measurement", alRecordSet.Get<int>(clSampleID));
        alMeasurements.push_back(plObject);
        plObject->aToleranz.SetDbId("Tolerance", alRecordSet.Get<int>(clToleranceID));
        alTolerances.push_back(&plObject->aToleranz);
    }
    // The parts are loaded after the loop, each kind as one list, once their ids are set. The
    // pointers are borrowed: the tolerances are members of the caller's objects.
    CreateSQLFor(ClassIDs::Messwert)->LoadObjects(alMeasurements);
    CreateSQLFor(ClassIDs::Toleranz)->LoadObjects(alTolerances);
}

void RegisterSampleMitToleranzSQL()
{
    // The static registrar is constructed on the first call only, and the update step is
    // registered only if it is not yet known, so a repeated call adds nothing.
    static SQLFactoryRegistrar agSampleMitToleranz(ClassIDs::SampleMitToleranz,
                                                   &CreateMapper<SampleMitToleranzSQL>, cgTable);
    if (!DBServer::IsUpdateStepRegistered(eStepSampleWithTolerance))
        DBServer::RegisterDatabaseUpdateStep(eStepSampleWithTolerance, &CreateSampleWithToleranceTable);
}
