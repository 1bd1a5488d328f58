#pragma once
// The mapper of a job identity: it shares the row in "Job" with the job
// body, whose mapper writes it; this one owns the row's "CustomerID" and
// loads the identity's object information, customer and body.

#include "platform/objdb/SQLTemplate.h"

#include <string>
#include <vector>

class AuftragId;

class AuftragIDSQL : public SQLTemplate<AuftragIDSQL, AuftragId>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::AuftragId;

    explicit AuftragIDSQL(objectId* pxObject);

    // The body, then the customer link, in one transaction. A job whose
    // customer was never stored is refused; a body that was never loaded is
    // not written.
    void Store() override;
    // An identity whose row was deleted is reported.
    void Load() override;
    std::optional<std::string> StoredOwnerGroup() override;
    // The job itself, as its body answers.
    std::vector<StoredHolder> StoredHolders() override;
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // The jobs the user may read; on a failure -1000 and the list as it was.
    int LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly) override;
    std::vector<boost::shared_ptr<objectId>> GetExistingObjects(const std::string& rxIDs) override;
    // Identities of one customer share one customer object; under
    // facade-only the bodies are only named and load on first use.
    void BulkLoad(const std::vector<AuftragId*>& rxObjects) override;
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet&) override {}

private:
    void StoreJobBody();
    void StoreCustomerLink();
    void ReadJobBody(RecordSet& rxRecordSet);
    void ReadCustomer(RecordSet& rxRecordSet);
};

// Registers the mapper and the factory creator of job identities; once.
void RegisterAuftragIDSQL();
