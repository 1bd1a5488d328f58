#pragma once
// The mapper of samples (class 112): the measured-value mapper's table and
// columns, making Samples where it makes objects (a loaded address, a whole
// table).

#include "domain/Sample.h"
#include "platform/objdb/BaseObjectIdSQL.h"

class SampleSQL : public BaseObjectIdSQL<SampleSQL, Sample>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Sample;

    explicit SampleSQL(objectId* pxObject);
    void ReadOwnFields(RecordSet& rxRecordSet) override;
    void WriteOwnFields(RecordSet& rxRecordSet) override;
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // The jobs that hold a series the sample is in.
    std::vector<StoredHolder> StoredHolders() override;
    void BulkLoad(const std::vector<Sample*>& rxObjects) override;
};

// Registers the mapper and the factory creator of samples; once.
void RegisterSampleSQL();
