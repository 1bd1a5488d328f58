#pragma once
// The measurement-list filter in the table FilterData. A filter is always
// the member of a job's settings, whose mapper stores, loads and deletes it.

#include "domain/FilterData.h"
#include "platform/objdb/SQLTemplate.h"

class FilterDataSQL : public SQLTemplate<FilterDataSQL, FilterData>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::FilterData;

    explicit FilterDataSQL(objectId* pxObject);
    ~FilterDataSQL() override;

    // One statement for the whole list; filters without an id are skipped.
    void BulkLoad(const std::vector<FilterData*>& rxObjects) override;
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;
    // The job whose settings have the filter.
    std::vector<StoredHolder> StoredHolders() override;
};

// The schema of FilterData, an update step.
unsigned long CreateFilterDataTable();
