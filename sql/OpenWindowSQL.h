#pragma once
// An open-window record in the table OpenWindow. The rows that tie records
// to a job belong to the job's mapper, which loads, stores and deletes the
// records through this one.

#include "domain/OpenWindow.h"
#include "platform/objdb/SQLTemplate.h"

class OpenWindowSQL : public SQLTemplate<OpenWindowSQL, OpenWindow>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::OpenWindow;

    explicit OpenWindowSQL(objectId* pxObject);
    ~OpenWindowSQL() override;

    // Through the bulk load: a record without an id, or whose row is gone,
    // stays as it was.
    void Load() override;
    // One new loaded record per listed id that has a row, in row order.
    std::vector<boost::shared_ptr<objectId>> GetExistingObjects(const std::string& rxIDs) override;
    // One statement for the whole list; records without an id are skipped.
    void BulkLoad(const std::vector<OpenWindow*>& rxObjects) override;
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;
    // The job whose job or series windows the record is one of.
    std::vector<StoredHolder> StoredHolders() override;
};

// The schema of OpenWindow, an update step.
unsigned long CreateOpenWindowTable();
