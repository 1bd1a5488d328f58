/*
 * Maps a standard to a row that joins two things: a sample with tolerance kept on the same object
 * and a customer kept as an object of its own. Writing checks the customer, stores the sample with
 * tolerance and then fills the two link columns; reading follows those columns back. A list load
 * first reads all rows, gathering the linked ids, and then loads samples and customers in one call
 * each. Deleting takes the sample with tolerance along and leaves the customer in place.
 */
#include "sql/StandardSQL.h"

#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "sql/BulkLoadRows.h"
#include "sql/KundeSQL.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/TableInfos.h"

#include <map>

namespace
{
const char* const cgStandardSQLFile = "StandardSQL";
const char* const cgTableName = "Standard";
const char* const clID = "ID";
const char* const clSampleWithToleranceID = "SampleWithToleranceID";
const char* const clCustomerID = "CustomerID";

const char* const cgIDStatement = "SELECT   ID FROM   Standard WHERE   ID IN(R-IDs-R)";
const char* const cgListStatement =
    "SELECT   ID,   SampleWithToleranceID,   CustomerID FROM   Standard WHERE   ID IN(R-IDs-R)";
} // namespace

StandardSQL::StandardSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    for (const char* plField : {clID, clSampleWithToleranceID, clCustomerID})
        AddField(plField, true);
}

void StandardSQL::WriteFields(RecordSet& rxRecordSet)
{
    boost::shared_ptr<Kunde> plKunde;
    pmObject->GetKundeLink().Load(plKunde);
    // Checked before anything is written: a standard always names a stored
    // customer.
    if (!plKunde || !KundeSQL::IsStored(plKunde->GetDbId("Customer")))
        throw DBServerException("The standard's customer is not stored.");
    // Stored before the columns are filled, because its id is what the row has to name.
    CreateSQLFor(ClassIDs::SampleMitToleranz)->Store();
    TW_DATA_ASSERT(pmObject->GetDbId("SampleWithTolerance") != 0, cgStandardSQLFile);
    // A column that is still NULL takes the id; a filled one is left alone and must already hold
    // it. A row naming sample 12 therefore cannot be turned to sample 15 by a write, as the
    // assertion below fails.
    if (rxRecordSet.IsNULL(clSampleWithToleranceID))
        rxRecordSet.SetValue<int>(clSampleWithToleranceID, pmObject->GetDbId("SampleWithTolerance"));
    TW_DATA_ASSERT(rxRecordSet.Get<int>(clSampleWithToleranceID) == pmObject->GetDbId("SampleWithTolerance"), cgStandardSQLFile);
    // The same rule as for the sample with tolerance: the first write sets the customer, and a
    // later write with another customer fails instead of changing it.
    if (rxRecordSet.IsNULL(clCustomerID))
        rxRecordSet.SetValue<int>(clCustomerID, plKunde->GetDbId("Customer"));
    TW_DATA_ASSERT(plKunde->GetDbId("Customer") == rxRecordSet.Get<int>(clCustomerID), cgStandardSQLFile);
}

void StandardSQL::ReadFields(RecordSet& rxRecordSet)
{
    const std::string& rlE = amFieldNameExtension;
    TW_DATA_ASSERT(rxRecordSet.Get<int>(rlE + clSampleWithToleranceID) != 0, cgStandardSQLFile);
    // Set before Load, which works on this same object and needs the id to find the row.
    pmObject->SetDbId("SampleWithTolerance", rxRecordSet.Get<int>(rlE + clSampleWithToleranceID));
    CreateSQLFor(ClassIDs::SampleMitToleranz)->Load();
    // Each single read makes a customer object of its own, which gets its id, is loaded and is
    // then linked.
    boost::shared_ptr<Kunde> plKunde(new Kunde);
    TW_DATA_ASSERT(rxRecordSet.Get<int>(rlE + clCustomerID) != 0, cgStandardSQLFile);
    plKunde->SetDbId("Customer", rxRecordSet.Get<int>(rlE + clCustomerID));
    CreateSQL(plKunde)->Load();
    pmObject->GetKundeLink().Set(plKunde);
}

void StandardSQL::Load()
{
    LoadAsList(*this, pmObject);
}

std::optional<std::string> StandardSQL::StoredOwnerGroup()
{
    // The joins lead from the standard over its sample with tolerance and the measured value to
    // the object info. Being left joins, they keep the standard's row in the result even where one
    // of these steps finds nothing.
    return OwnerGroupThrough(" LEFT JOIN SampleWithTolerance ON (Standard.SampleWithToleranceID = SampleWithTolerance.ID)"
                             " LEFT JOIN Measurement ON (SampleWithTolerance.SampleID = Measurement.ID)"
                             " LEFT JOIN ObjectInfo ON (Measurement.ObjectInfoID = ObjectInfo.ID)");
}

void StandardSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    try
    {
        const std::vector<std::string> alIDs =
            SQLHelperCommands::GetIDs(cgTableName, rxColumn, rxIDs, {clID, clSampleWithToleranceID});
        if (alIDs[0].empty())
            return;
        // The ids of the samples with tolerance were read together with those of the standards, so
        // both deletions work from lists already in hand.
        CreateSQLFor(ClassIDs::SampleMitToleranz)->DeleteByIDs(clID, alIDs[1]);
        DeleteWhereIn(cgTableName, clID, alIDs[0]);
    }
    catch (...)
    {
        // Undone before the exception travels on, so a failure between the two deletions leaves no
        // standard whose sample with tolerance is gone.
        alGuard.Rollback();
        throw;
    }
}

int StandardSQL::LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly)
{
    return LoadAllByQuery<StandardQuery>(rxObjects, axFacadeOnly);
}

std::vector<boost::shared_ptr<objectId>> StandardSQL::GetExistingObjects(const std::string& rxIDs)
{
    return LoadExistingObjects<Standard>(*this, amState, WithIDs(cgIDStatement, rxIDs), cgTableName, !rxIDs.empty(),
                                         cgStandardSQLFile);
}

void StandardSQL::BulkLoad(const std::vector<Standard*>& rxObjects)
{
    const std::string alSampleTable = TableInfos::GetTableName(ClassIDs::SampleMitToleranz);
    const std::string alCustomerTable = TableInfos::GetTableName(ClassIDs::Kunde);
    std::vector<objectId*> alSamples;
    std::vector<objectId*> alCustomers;
    std::map<int, boost::shared_ptr<Kunde>> alMapIDtoKunde;
    BulkLoadRows(
        rxObjects, [](const std::string& rxIDs) { return WithIDs(cgListStatement, rxIDs); },
        [&](Standard& rxStandard, const RecordSet& rxRow) {
            // Columns are taken by their position in cgListStatement, 1 for the sample with
            // tolerance and 2 for the customer, so the order there and the numbers here must
            // change together.
            rxStandard.SetDbId(alSampleTable, rxRow.Get<int>(1));
            alSamples.push_back(&rxStandard);
            // The map makes an empty pointer for a customer id it has not seen, and only then is a
            // customer created and queued. Standards with the customers 4, 4 and 9 give two
            // objects, the first used twice. It has to be a reference, or the new object would not
            // reach the map.
            boost::shared_ptr<Kunde>& rlKunde = alMapIDtoKunde[rxRow.Get<int>(2)];
            if (!rlKunde)
            {
                rlKunde.reset(new Kunde);
                rlKunde->SetDbId(alCustomerTable, rxRow.Get<int>(2));
                alCustomers.push_back(rlKunde.get());
            }
            // At this point the customer has only its id; the list load at the end fills in the
            // rest.
            rxStandard.GetKundeLink().Set(rlKunde);
            rxStandard.SetIsStored(true);
        },
        "alIterator != alMapIDtoStandard.end()", cgStandardSQLFile);
    if (!alSamples.empty())
        CreateSQLFor(ClassIDs::SampleMitToleranz)->LoadObjects(alSamples);
    if (!alCustomers.empty())
        CreateSQLFor(ClassIDs::Kunde)->LoadObjects(alCustomers);
}

unsigned long CreateStandardTable()
{
    DBServer::ExecuteSQLNoResult("CREATE TABLE Standard (ID INTEGER PRIMARY KEY, SampleWithToleranceID "
                                 "INTEGER,"
                                 " CustomerID INTEGER);"
                                 "CREATE INDEX StandardCustomer ON Standard (CustomerID);",
                                 true);
    return 0;
}

void RegisterStandardSQL()
{
    static SQLFactoryRegistrar agStandard(ClassIDs::Standard, &CreateMapper<StandardSQL>, cgTableName);
    ObjectFactory::Register(ClassIDs::Standard, &CreateStandard);
    if (!DBServer::IsUpdateStepRegistered(eStepStandard))
        DBServer::RegisterDatabaseUpdateStep(eStepStandard, &CreateStandardTable);
}
