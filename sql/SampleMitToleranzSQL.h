#pragma once
// The mapper of samples with tolerance (class 110) and of the classes
// derived from them. Its table SampleWithTolerance links the measured value
// (table Measurement) and the tolerance (table Tolerance): the link row is
// written after both, read before them and deleted after them.

#include "domain/SampleMitToleranz.h"
#include "platform/objdb/SQLTemplate.h"

class SampleMitToleranzSQL : public SQLTemplate<SampleMitToleranzSQL, SampleMitToleranz>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::SampleMitToleranz;

    explicit SampleMitToleranzSQL(objectId* pxObject);
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;
    // The link rows whose column holds one of the ids, with their measured
    // values and tolerances.
    std::optional<std::string> StoredOwnerGroup() override;
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // One query on the link rows, then the list loads of the measured values
    // and of the tolerances.
    void BulkLoad(const std::vector<SampleMitToleranz*>& rxObjects) override;
};

// Registers the mapper and the update step of its table; once.
void RegisterSampleMitToleranzSQL();
