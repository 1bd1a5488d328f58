#pragma once
// A job's settings in the table JobSettings, together with their filter in
// the table FilterData through the filter's mapper.

#include "domain/Einstellung.h"
#include "platform/objdb/SQLTemplate.h"

class EinstellungSQL : public SQLTemplate<EinstellungSQL, Einstellung>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Einstellung;

    explicit EinstellungSQL(objectId* pxObject);
    ~EinstellungSQL() override;

    // Deletes the settings rows whose column holds one of the ids, and their
    // filter rows first.
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // Two statements for the whole list: the settings, then their filters.
    void BulkLoad(const std::vector<Einstellung*>& rxObjects) override;
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;
    // The job of the settings.
    std::vector<StoredHolder> StoredHolders() override;
};

// The schema of JobSettings, an update step.
unsigned long CreateJobSettingsTable();
