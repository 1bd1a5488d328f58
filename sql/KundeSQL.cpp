/*
 * Maps customers to their rows and guards the deletion that takes their jobs and standards with
 * them. Loading goes through BulkLoad even for one customer: it fills the customer's own columns
 * first and then has the object information of all of them loaded together. Deleting first
 * collects the ids, then checks the group of every dependant and only then removes rows, all in
 * one transaction. The same dependant lists can be asked for from outside, and JobInUse searches
 * them for a job locked elsewhere.
 */
#include "sql/KundeSQL.h"

#include "domain/CustomerQuery.h"
#include "domain/Kunde.h"
#include "sql/BulkLoadRows.h"

#include "platform/base/AccessControl.h"
#include "platform/base/StoredText.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/TableInfos.h"
#include "platform/util/StringHelpers.h"

#include <utility>

namespace
{
const char* const cgKundeSQLFile = "KundeSQL";
const char* const cgTableName = "Customer";
const char* const clID = "ID";
const char* const clObjectInfoID = "ObjectInfoID";
const char* const clIsCustomer = "IsCustomer";
const char* const clAddress = "Address";
const char* const clDirectoryName = "DirectoryName";
const char* const clCustomerID = "CustomerID";

const char* const cgStatement =
    "SELECT   O-SelectFieldName-O FROM   T-TableName-T WHERE   O-IDFieldName-O IN(O-IDs-O)";
const char* const cgSelectField = "O-SelectFieldName-O";
const char* const cgTable = "T-TableName-T";
const char* const cgIDField = "O-IDFieldName-O";
const char* const cgIDs = "O-IDs-O";

// The rows of "Customer" whose ID is in the list, with the given columns.
std::string CustomerStatement(const std::string& rxColumns, const std::string& rxIDs)
{
    // The placeholders are replaced one after the other. Columns "ID" and ids "3,8" give a select
    // of ID from Customer where ID is in (3,8). The texts go in unescaped, so they must be column
    // names and numeric ids.
    std::string alStatement = cgStatement;
    StringHelpers::Replace(alStatement, cgTable, cgTableName);
    StringHelpers::Replace(alStatement, cgSelectField, rxColumns);
    StringHelpers::Replace(alStatement, cgIDField, clID);
    StringHelpers::Replace(alStatement, cgIDs, rxIDs);
    return alStatement;
}

// A customer's jobs and standards with the owner group of their object
// information; a dependant without information counts as open to all.
const char* const cgJobDependants =
    "SELECT Job.ID, ObjectInfo.OwnerGroup, ObjectInfo.Name FROM Job"
    " LEFT JOIN ObjectInfo ON (Job.ObjectInfoID = ObjectInfo.ID)"
    " WHERE Job.CustomerID = ? ORDER BY Job.ID";
// The owner group of a standard is reached over its sample and that sample's measurement. Left
// joins keep the standard in the list even where a link on this way is missing, so that no
// dependant is overlooked.
const char* const cgStandardDependants =
    "SELECT Standard.ID, ObjectInfo.OwnerGroup, ObjectInfo.Name FROM Standard"
    " LEFT JOIN SampleWithTolerance ON (Standard.SampleWithToleranceID = SampleWithTolerance.ID)"
    " LEFT JOIN Measurement ON (SampleWithTolerance.SampleID = Measurement.ID)"
    " LEFT JOIN ObjectInfo ON (Measurement.ObjectInfoID = ObjectInfo.ID)"
    " WHERE Standard.CustomerID = ? ORDER BY Standard.ID";

void AddDependants(const char* pxStatement, ClassIDTYPE axClassID, int axCustomerID,
                   std::vector<CustomerDependant>& rxDependants)
{
    // The address is the table name, a colon and the row id, such as "Job:12" for a table named
    // Job. JobInUse tells the kinds apart by this prefix, so both must keep the same form.
    const std::string alTable = TableInfos::GetTableName(axClassID);
    RecordSet alRows = DBServer::ExecuteSQL(pxStatement, "", {SQLValue(axCustomerID)});
    for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
        rxDependants.push_back(
            {alTable + ":" + alRows.GetValue(0), alRows.GetValue(1), alRows.Get<int>(0), alRows.GetValue(2)});
}

// The customers go with every job and standard they have: each must be of a
// group the user may change, by its stored row, read in the deletion's
// transaction.
void RefuseUnwriteableDependants(const std::string& rxCustomerIDs)
{
    const AccessControl& rlAccess = AccessControl::Get();
    // The first dependant that may not be changed ends the check with an exception, which
    // DeleteByIDs answers with a rollback. One such job or standard therefore keeps all customers
    // of the call.
    for (int alCustomerID : SQLHelperCommands::SplitIDs(rxCustomerIDs))
        for (const CustomerDependant& rlDependant : KundeSQL::GetDependants(alCustomerID))
            if (!rlAccess.CanWrite(rlDependant.amOwnerGroup))
                throw DBServerException("The customer " + std::to_string(alCustomerID) + " has " + rlDependant.amURL
                                            + " of the group " + rlDependant.amOwnerGroup
                                            + ", which may not be changed",
                                        DBFault::NoAccess);
}

const char* BoolText(bool axValue)
{
    return axValue ? "true" : "false";
}
} // namespace

KundeSQL::KundeSQL(objectId* pxObject) : BaseObjectIdSQL(pxObject)
{
    for (const char* plField : {clID, clObjectInfoID, clIsCustomer, clDirectoryName, clAddress})
        AddField(plField, true);
}

void KundeSQL::Load()
{
    // The list load ends in BulkLoad, so one customer and many are read by the same code.
    LoadAsList(*this, pmObject);
}

void KundeSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    try
    {
        // The ids are read up front because rxColumn may be any column, while the steps below need
        // the customer ids and the object information ids. [0] holds the former and [1] the
        // latter.
        const std::vector<std::string> alIDs =
            SQLHelperCommands::GetIDs(amTableName, rxColumn, rxIDs, {clID, clObjectInfoID});
        if (alIDs[0].empty())
            return;
        // This has to come before the first deletion and inside the transaction, so that the
        // groups checked are those of the rows about to go.
        RefuseUnwriteableDependants(alIDs[0]);
        CreateSQLFor(ClassIDs::ObjectInfo)->DeleteByIDs(clID, alIDs[1]);
        // Standards and jobs are found by their CustomerID, so their mappers get the customer ids
        // and not ids of their own. The customer rows go last, after everything that refers to
        // them.
        CreateSQLFor(ClassIDs::Standard)->DeleteByIDs(clCustomerID, alIDs[0]);
        CreateSQLFor(ClassIDs::Auftrag)->DeleteByIDs(clCustomerID, alIDs[0]);
        DeleteWhereIn(amTableName, clID, alIDs[0]);
    }
    catch (...)
    {
        alGuard.Rollback();
        throw;
    }
}

std::vector<CustomerDependant> KundeSQL::GetDependants(int axCustomerID)
{
    std::vector<CustomerDependant> alDependants;
    if (axCustomerID == 0)
        return alDependants;
    // One transaction spans both queries, so jobs and standards are read together. GetStandards
    // opens a guard of its own inside it, because it can also be called alone.
    TransactionGuardSQL alGuard;
    AddDependants(cgJobDependants, ClassIDs::AuftragId, axCustomerID, alDependants);
    for (CustomerDependant& rlStandard : GetStandards(axCustomerID))
        alDependants.push_back(std::move(rlStandard));
    return alDependants;
}

std::vector<CustomerDependant> KundeSQL::GetStandards(int axCustomerID)
{
    std::vector<CustomerDependant> alStandards;
    TransactionGuardSQL alGuard;
    if (axCustomerID != 0)
        AddDependants(cgStandardDependants, ClassIDs::Standard, axCustomerID, alStandards);
    return alStandards;
}

std::optional<CustomerDependant> KundeSQL::JobInUse(const std::vector<CustomerDependant>& rxDependants)
{
    const std::string alJobs = TableInfos::GetTableName(ClassIDs::AuftragId);
    const auto IsJob = [&](const CustomerDependant& rxDependant) {
        // The search is tied to position 0, and the colon belongs to the prefix: "Job:12" matches
        // the table Job, while "JobSettings:12" does not.
        return rxDependant.amURL.rfind(alJobs + ":", 0) == 0;
    };
    std::set<int> alIDs;
    for (const CustomerDependant& rlDependant : rxDependants)
        if (IsJob(rlDependant))
            alIDs.insert(rlDependant.amID);
    // The locks of all jobs are asked for in one call, not job by job.
    const std::set<int> alHeld = DBServer::LockedElsewhere(alJobs, alIDs);
    // The result follows the order of the given list, not of the ids: with jobs 4, 9, 7 and locks
    // on 7 and 9 it is job 9. The kind is tested again because a standard may have the same number
    // as a locked job.
    for (const CustomerDependant& rlDependant : rxDependants)
        if (IsJob(rlDependant) && alHeld.count(rlDependant.amID) > 0)
            return rlDependant;
    return std::nullopt;
}

bool KundeSQL::IsStored(int axCustomerID)
{
    TransactionGuardSQL alGuard;
    // An id of 0 is answered without a query; otherwise the first row, if there is one, decides.
    return axCustomerID != 0
           && DBServer::ExecuteSQL("SELECT ID FROM Customer WHERE ID = ?", "", {SQLValue(axCustomerID)}).MoveFirst();
}

int KundeSQL::LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly)
{
    return LoadAllByQuery<CustomerQuery>(rxObjects, axFacadeOnly);
}

std::vector<boost::shared_ptr<objectId>> KundeSQL::GetExistingObjects(const std::string& rxIDs)
{
    // The statement is built even for an empty list but not run then, as the flag tells the helper
    // that there are no ids. amState goes in by reference and is back to idle when the helper
    // ends, also after an exception.
    return LoadExistingObjects<Kunde>(*this, amState, CustomerStatement(clID, rxIDs), amTableName, !rxIDs.empty(),
                                      cgKundeSQLFile);
}

void KundeSQL::BulkLoad(const std::vector<Kunde*>& rxObjects)
{
    std::vector<objectId*> alInfos;
    // Selecting "*" relies on ID being the first column of the table, because BulkLoadRows takes
    // the id from position 0. The other columns are read by name.
    BulkLoadRows(
        rxObjects, [](const std::string& rxIDs) { return CustomerStatement("*", rxIDs); },
        [&](Kunde& rxCustomer, const RecordSet& rxRow) {
            // The customer is itself the object that the ObjectInfo mapper fills, so it needs that
            // row's id before the joint load below.
            rxCustomer.SetDbId("ObjectInfo", rxRow.Get<int>(clObjectInfoID));
            alInfos.push_back(&rxCustomer);
            rxCustomer.amDirectoryName = String(rxRow.GetValue(clDirectoryName));
            rxCustomer.amIsCustomer = rxRow.GetValue(clIsCustomer) == "true";
            rxCustomer.amAddress = rxRow.GetValue(clAddress);
            // Only customers whose row was found get here; the others keep their content and their
            // stored flag.
            rxCustomer.SetIsStored(true);
        },
        "alIterator != alMapIDtoRezept.end()", cgKundeSQLFile);
    // Names, descriptions, dates and owners of all in one statement.
    if (!alInfos.empty())
        SQLFactory::Instance().CreateSQL(ClassIDs::ObjectInfo, alInfos.front())->LoadObjects(alInfos);
}

void KundeSQL::WriteOwnFields(RecordSet& rxRecordSet)
{
    rxRecordSet.SetValue(clIsCustomer, BoolText(pmObject->amIsCustomer));
    const std::string alDirectory = pmObject->amDirectoryName.ToStdString();
    // Both texts are checked before either is put into the record. A fault ends the write with an
    // exception that names the customer and the reason.
    if (const std::string alFault =
            StoredText::FirstFault({{clDirectoryName, alDirectory}, {clAddress, pmObject->amAddress}});
        !alFault.empty())
        throw DBServerException("\"" + pmObject->GetBezeichnung().ToStdString() + "\" cannot be stored: " + alFault);
    rxRecordSet.SetValue(clDirectoryName, pmObject->amDirectoryName.ToStdString());
    rxRecordSet.SetValue(clAddress, pmObject->amAddress);
}

void KundeSQL::ReadOwnFields(RecordSet& rxRecordSet)
{
    const std::string& rlE = amFieldNameExtension;
    // The flag is stored as text, and anything other than exactly "true" reads as false. BoolText
    // writes the matching words.
    pmObject->amIsCustomer = rxRecordSet.GetValue(rlE + clIsCustomer) == "true";
    pmObject->amDirectoryName = String(rxRecordSet.GetValue(rlE + clDirectoryName));
    pmObject->amAddress = rxRecordSet.GetValue(rlE + clAddress);
}

unsigned long CreateCustomerTable()
{
    // ObjectInfoID is a plain number without a foreign key, so the database does not tie the two
    // rows together; DeleteByIDs removes the information row itself.
    DBServer::ExecuteSQLNoResult("CREATE TABLE Customer (ID INTEGER PRIMARY KEY, ObjectInfoID INTEGER,"
                                 " IsCustomer TEXT, DirectoryName TEXT, Address TEXT);",
                                 true);
    return 0;
}

void RegisterKundeSQL()
{
    // The static object is built on the first call only, and the query before the update step
    // keeps a further call from registering that step twice.
    static SQLFactoryRegistrar agKunde(ClassIDs::Kunde, &CreateMapper<KundeSQL>, cgTableName);
    ObjectFactory::Register(ClassIDs::Kunde, &CreateKunde);
    if (!DBServer::IsUpdateStepRegistered(eStepCustomer))
        DBServer::RegisterDatabaseUpdateStep(eStepCustomer, &CreateCustomerTable);
}
