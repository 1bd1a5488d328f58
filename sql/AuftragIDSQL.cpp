/*
 * Keeps a job identity in step with its row in Job, handing most of the work to the mappers of the
 * body, the customer and the object information. Store lets the body's mapper write the row first
 * and then updates CustomerID in it, because the link needs a row and an ID to go to. Reading runs
 * from the row outwards: ReadFields passes the row's ID to the body and its CustomerID to the
 * customer, and their mappers load the rest. BulkLoad does this for many identities, collecting
 * the objects to fill and loading each kind in one call.
 */
#include "sql/AuftragIDSQL.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "sql/BulkLoadRows.h"
#include "sql/KundeSQL.h"

#include "platform/base/AccessControl.h"
#include "platform/instrument/ReadOnlyIgnorer.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/TableInfos.h"
#include "sql/JobHolders.h"

#include <map>

namespace
{
const char* const cgAuftragIDSQLFile = "AuftragIDSQL";
const char* const cgTableName = "Job";
const char* const clID = "ID";
const char* const clCustomerID = "CustomerID";

const char* const cgIDStatement = "SELECT   ID FROM   Job WHERE   ID IN(R-IDs-R)";
// BulkLoad reads these columns by position (0 ID, 1 CustomerID, 2 ObjectInfoID), so a change of
// their order must be made there too.
const char* const cgListStatement = "SELECT   ID,   CustomerID,   ObjectInfoID FROM   Job WHERE   ID IN(R-IDs-R)";

// Used in both directions: identity to body before a store, body to identity after a load. The
// owner group is not copied here, since StoreJobBody decides on it separately.
void CopyDescription(const objectId& rxFrom, objectId& rxTo)
{
    rxTo.SetBezeichnung(rxFrom.GetBezeichnung());
    rxTo.SetZusatzInfo(rxFrom.GetZusatzInfo());
    rxTo.SetDate(rxFrom.GetDate());
    rxTo.SetTime(rxFrom.GetTime());
}
} // namespace

AuftragIDSQL::AuftragIDSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    AddField(clID, true);
    AddField(clCustomerID, true);
}

void AuftragIDSQL::Store()
{
    boost::shared_ptr<Kunde> plKunde = pmObject->GetKunde();
    // An ID of 0 marks a customer that was never stored, which can be refused before a transaction
    // is opened.
    if (!plKunde || plKunde->GetDbId("Customer") == 0)
        throw DBServerException("The job's customer is not stored.");
    TransactionGuardSQL alGuard;
    try
    {
        // A stored job whose customer went was deleted with it.
        if (!KundeSQL::IsStored(plKunde->GetDbId("Customer")))
            throw DBServerException("The job's customer is not stored.",
                                    pmObject->GetDbId(cgTableName) != 0 ? DBFault::Gone : DBFault::Failed);
        // Must run before StoreCustomerLink, which asserts that the identity has an ID and looks
        // for the row under it.
        StoreJobBody();
        StoreCustomerLink();
    }
    catch (...)
    {
        // Body and link are undone together, so a failing link leaves no new job row without its
        // customer; the caller still gets the original exception.
        alGuard.Rollback();
        throw;
    }
}

void AuftragIDSQL::StoreJobBody()
{
    boost::shared_ptr<Auftrag> plAuftrag;
    pmObject->GetAuftragLink().Load(plAuftrag);
    TW_DATA_ASSERT(plAuftrag.get() != 0, cgAuftragIDSQLFile);
    if (!plAuftrag)
        throw DBServerException("The job's data could not be loaded.");
    CopyDescription(*pmObject, *plAuftrag);
    // The identity and its body share one information row, which the body
    // writes. A group set on the identity (it differs from the row as stored,
    // or from the group a new job gets) is the one stored; PtObject::Store has
    // checked that the user may write it and the stored one.
    const std::optional<std::string> alStored = StoredOwnerGroup();
    // With group A stored, an identity set to B passes B on to the body, while an identity still
    // at A leaves the body's own group alone. A job with no stored group is compared with the
    // default group instead.
    const std::string alBaseline =
        alStored ? *alStored : AccessControl::Get().GetDefaultOwnerGroup();
    if (pmObject->GetOwnerGroup() != alBaseline)
        plAuftrag->SetOwnerGroup(pmObject->GetOwnerGroup());
    CreateSQL(plAuftrag)->Store();
    // Copied back so that identity and body name the same group after the store, also where the
    // body kept its own.
    pmObject->SetOwnerGroup(plAuftrag->GetOwnerGroup());
    // A new identity takes over the ID of the body's row; one that has an ID keeps it, and the
    // assertion below compares the two.
    if (pmObject->GetDbId(cgTableName) == 0)
        pmObject->SetDbId(cgTableName, plAuftrag->GetDbId(cgTableName));
    TW_DATA_ASSERT(pmObject->GetDbId("Job") != 0, cgAuftragIDSQLFile);
    TW_DATA_ASSERT(pmObject->GetDbId("Job") == plAuftrag->GetDbId("Job"), cgAuftragIDSQLFile);
}

void AuftragIDSQL::StoreCustomerLink()
{
    boost::shared_ptr<Kunde> plKunde = pmObject->GetKunde();
    TW_DATA_ASSERT(plKunde.get() != 0, cgAuftragIDSQLFile);
    TW_DATA_ASSERT(pmObject->GetDbId(amTableName) != 0, cgAuftragIDSQLFile);
    if (!plKunde)
        return;
    RecordSet alRow("SELECT ID, CustomerID FROM Job WHERE ID = " + std::to_string(pmObject->GetDbId(amTableName)),
                    cgTableName);
    // The row can be missing although the identity has an ID, when the job was deleted in the
    // meantime.
    if (!alRow.MoveFirst())
        throw DBServerException("Object is no longer in DB.", DBFault::Gone);
    alRow.SetValue<int>(clCustomerID, plKunde->GetDbId("Customer"));
    alRow.Update();
}

void AuftragIDSQL::ReadFields(RecordSet& rxRecordSet)
{
    ReadJobBody(rxRecordSet);
    ReadCustomer(rxRecordSet);
}

void AuftragIDSQL::ReadJobBody(RecordSet& rxRecordSet)
{
    const int alID = rxRecordSet.Get<int>(amFieldNameExtension + clID);
    boost::shared_ptr<Auftrag> plAuftrag;
    pmObject->GetAuftragLink().Load(plAuftrag);
    if (!plAuftrag)
    {
        plAuftrag.reset(new Auftrag);
        pmObject->GetAuftragLink().Set(plAuftrag);
    }
    // The body's mapper finds the row by this ID, so it has to be set before Load. A body that
    // already carries another ID belongs to a different row, which the assertion reports.
    if (plAuftrag->GetDbId("Job") == 0)
        plAuftrag->SetDbId("Job", alID);
    TW_DATA_ASSERT(plAuftrag->GetDbId("Job") == alID, cgAuftragIDSQLFile);
    CreateSQL(plAuftrag)->Load();
    pmObject->GetAuftragLink().Set(plAuftrag);
    CopyDescription(*plAuftrag, *pmObject);
}

void AuftragIDSQL::ReadCustomer(RecordSet& rxRecordSet)
{
    const int alID = rxRecordSet.Get<int>(amFieldNameExtension + clCustomerID);
    boost::shared_ptr<Kunde> plKunde = pmObject->GetKunde();
    // A customer object that is already there is filled again and not replaced, so whoever shares
    // it sees the loaded values.
    if (!plKunde)
    {
        plKunde.reset(new Kunde);
        pmObject->SetKunde(plKunde);
    }
    if (plKunde->GetDbId("Customer") == 0)
        plKunde->SetDbId("Customer", alID);
    TW_DATA_ASSERT(plKunde->GetDbId("Customer") == alID, cgAuftragIDSQLFile);
    CreateSQL(plKunde)->Load();
    pmObject->SetKunde(plKunde);
}

void AuftragIDSQL::Load()
{
    const ReadOnlyIgnorer alIgnorer;
    LoadAsList(*this, pmObject);
    // An identity with ID 0 has no row that could be missing and passes without the check.
    if (pmObject->GetDbId(cgTableName) != 0 && !ExistsInDB())
        throw DBServerException("Object is no longer in DB.", DBFault::Gone);
}

std::optional<std::string> AuftragIDSQL::StoredOwnerGroup()
{
    // The left join keeps the job's row in the result even when no information row matches it.
    return OwnerGroupThrough(" LEFT JOIN ObjectInfo ON (Job.ObjectInfoID = ObjectInfo.ID)");
}

std::vector<StoredHolder> AuftragIDSQL::StoredHolders()
{
    return JobHolders::Of(JobHolders::Held::Job, pmObject ? pmObject->GetDbId(cgTableName) : 0);
}

void AuftragIDSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    try
    {
        // The body's mapper removes the shared row and what hangs on it; its own guard then runs
        // inside this one.
        CreateSQLFor(ClassIDs::Auftrag)->DeleteByIDs(rxColumn, rxIDs);
    }
    catch (...)
    {
        alGuard.Rollback();
        throw;
    }
}

int AuftragIDSQL::LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly)
{
    return LoadAllByQuery<JobQuery>(rxObjects, axFacadeOnly);
}

std::vector<boost::shared_ptr<objectId>> AuftragIDSQL::GetExistingObjects(const std::string& rxIDs)
{
    const ReadOnlyIgnorer alIgnorer;
    return LoadExistingObjects<AuftragId>(*this, amState, WithIDs(cgIDStatement, rxIDs), cgTableName, !rxIDs.empty(),
                                          cgAuftragIDSQLFile);
}

void AuftragIDSQL::BulkLoad(const std::vector<AuftragId*>& rxObjects)
{
    const std::string alInfoTable = TableInfos::GetTableName(ClassIDs::ObjectInfo);
    const bool alFacadeOnly = SQLHelperCommands::GetUseFacadeOnly();
    std::vector<objectId*> alIdentities;
    std::vector<objectId*> alBodies;
    std::vector<objectId*> alCustomers;
    // Customers seen so far, by ID: three jobs with the CustomerIDs 5, 5 and 7 lead to two Kunde
    // objects, and each is loaded once.
    std::map<int, boost::shared_ptr<Kunde>> alMapIDtoKunde;
    BulkLoadRows(
        rxObjects, [](const std::string& rxIDs) { return WithIDs(cgListStatement, rxIDs); },
        [&](AuftragId& rxJob, const RecordSet& rxRow) {
            // LoadObjects for the object information works on the identities after the loop, so
            // each needs the ID of its information row by then.
            rxJob.SetDbId(alInfoTable, rxRow.Get<int>(2));
            alIdentities.push_back(&rxJob);
            boost::shared_ptr<Auftrag> plAuftrag(new Auftrag);
            plAuftrag->SetDbId(cgTableName, rxRow.Get<int>(0));
            rxJob.GetAuftragLink().Set(plAuftrag);
            if (alFacadeOnly)
            {
                // Only named: the body loads when it is first asked for.
                const String alURL = rxJob.GetAuftragLink().GetFileName();
                // The name has to be taken while the link still holds the body with its ID;
                // assigning the fresh link drops that body.
                rxJob.GetAuftragLink() = ondemand<Auftrag>();
                rxJob.GetAuftragLink().SetFileName(alURL);
            }
            else
                alBodies.push_back(plAuftrag.get());
            boost::shared_ptr<Kunde>& rlKunde = alMapIDtoKunde[rxRow.Get<int>(1)];
            if (!rlKunde)
            {
                rlKunde.reset(new Kunde);
                rlKunde->SetDbId("Customer", rxRow.Get<int>(1));
                alCustomers.push_back(rlKunde.get());
            }
            rxJob.SetKunde(rlKunde);
            rxJob.SetIsStored(true);
        },
        "alIterator != alMapIDtoAuftragId.end()", cgAuftragIDSQLFile);
    // Names, descriptions, dates and owners of all in one statement.
    if (!alIdentities.empty())
        SQLFactory::Instance().CreateSQL(ClassIDs::ObjectInfo, alIdentities.front())->LoadObjects(alIdentities);
    // The lists hold raw pointers. The map and the jobs' links own the customers and bodies, and
    // both outlive these calls.
    if (!alCustomers.empty())
        CreateSQLFor(ClassIDs::Kunde)->LoadObjects(alCustomers);
    if (!alBodies.empty())
        CreateSQLFor(ClassIDs::Auftrag)->LoadObjects(alBodies);
}

void RegisterAuftragIDSQL()
{
    // The local static is built on the first call and stays until the program ends.
    static SQLFactoryRegistrar agAuftragId(ClassIDs::AuftragId, &CreateMapper<AuftragIDSQL>, cgTableName);
    ObjectFactory::Register(ClassIDs::AuftragId, &CreateAuftragId);
}
