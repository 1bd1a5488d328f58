#pragma once
// The mapper of a standard: its row in "Standard" links the standard's
// sample with tolerance, stored on the same object, and its customer, which
// is only named, never stored or deleted through a standard.

#include "platform/objdb/SQLTemplate.h"

#include <string>
#include <vector>

class Standard;

class StandardSQL : public SQLTemplate<StandardSQL, Standard>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Standard;

    explicit StandardSQL(objectId* pxObject);

    // A standard without a row stays as it was.
    void Load() override;
    std::optional<std::string> StoredOwnerGroup() override;
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // The standards the user may read; on a failure -1000 and the list as it was.
    int LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly) override;
    std::vector<boost::shared_ptr<objectId>> GetExistingObjects(const std::string& rxIDs) override;
    // Standards of one customer share one customer object.
    void BulkLoad(const std::vector<Standard*>& rxObjects) override;
    void ReadFields(RecordSet& rxRecordSet) override;
    // A standard whose customer is not stored is refused.
    void WriteFields(RecordSet& rxRecordSet) override;
};

// The table "Standard", an update step.
unsigned long CreateStandardTable();
// Registers the mapper, the factory creator and the update step of
// standards; once.
void RegisterStandardSQL();
