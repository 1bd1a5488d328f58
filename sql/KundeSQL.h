#pragma once
// The mapper of a customer: its row in "Customer" (the customer flag, the
// directory name and the address) joined with its ObjectInfo row. Deleting
// customers deletes their object information, standards and jobs with them.

#include "platform/objdb/BaseObjectIdSQL.h"

#include <optional>
#include <string>
#include <vector>

class Kunde;

// A job or a standard of a customer: its address, its owner group, its row
// id and its name.
struct CustomerDependant
{
    std::string amURL;
    std::string amOwnerGroup;
    int amID = 0;
    std::string amName;
};

class KundeSQL : public BaseObjectIdSQL<KundeSQL, Kunde>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Kunde;

    explicit KundeSQL(objectId* pxObject);

    // A customer without a row keeps its content.
    void Load() override;
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // The customers the user may read; on a failure -1000 and the list as it was.
    int LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly) override;
    std::vector<boost::shared_ptr<objectId>> GetExistingObjects(const std::string& rxIDs) override;
    void BulkLoad(const std::vector<Kunde*>& rxObjects) override;
    void ReadOwnFields(RecordSet& rxRecordSet) override;
    void WriteOwnFields(RecordSet& rxRecordSet) override;

    // Every job and every standard of the customer, whether the user may
    // read them or not: the deletion of the customer takes them all. Jobs
    // first, each kind by id.
    static std::vector<CustomerDependant> GetDependants(int axCustomerID);
    // Its standards alone, likewise.
    static std::vector<CustomerDependant> GetStandards(int axCustomerID);
    // The first of these dependants that is a job another workstation
    // holds; empty when there is none.
    static std::optional<CustomerDependant> JobInUse(const std::vector<CustomerDependant>& rxDependants);
    // Whether the customer's row is there, read in the open transaction: a
    // job or standard is stored only under a stored customer.
    static bool IsStored(int axCustomerID);
};

// The table "Customer", an update step.
unsigned long CreateCustomerTable();
// Registers the mapper, the factory creator and the update step of
// customers; once.
void RegisterKundeSQL();
