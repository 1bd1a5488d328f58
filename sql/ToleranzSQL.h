#pragma once
// The mapper of tolerances (class 111) on the table Tolerance: the
// tolerance type as its stored text and the six values.

#include "platform/instrument/Toleranz.h"
#include "platform/objdb/SQLTemplate.h"

class ToleranzSQL : public SQLTemplate<ToleranzSQL, Toleranz>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Toleranz;

    explicit ToleranzSQL(objectId* pxObject);
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;
    // The jobs that hold a series whose standard has the tolerance.
    std::vector<StoredHolder> StoredHolders() override;
    // One query for the whole list; a tolerance without row stays as it was.
    void BulkLoad(const std::vector<Toleranz*>& rxObjects) override;
};

// Registers the mapper and the update step of its table; once.
void RegisterToleranzSQL();
