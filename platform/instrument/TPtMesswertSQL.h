#pragma once
// The mapper of measured values (class 51) on the table Measurement. Name,
// description, date and owner lie in the value's ObjectInfo row; deleting a
// measured value deletes that row too.

#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/BaseObjectIdSQL.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class TPtMesswertSQL : public BaseObjectIdSQL<TPtMesswertSQL, TPtMesswert>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Messwert;

    explicit TPtMesswertSQL(objectId* pxObject);
    void ReadFields(RecordSet& rxRecordSet) override;
    void ReadOwnFields(RecordSet& rxRecordSet) override;
    void WriteOwnFields(RecordSet& rxRecordSet) override;
    // The measured values' rows and then their ObjectInfo rows.
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // One query for the whole list; a value without row stays as it was.
    void BulkLoad(const std::vector<TPtMesswert*>& rxObjects) override;
    // The stored values of the ids, loaded, in the order of the rows.
    std::vector<boost::shared_ptr<objectId>> GetExistingObjects(const std::string& rxIDs) override;

    // The columns after ID and ObjectInfoID, in table order.
    static const std::vector<std::string>& GetMeasurementColumns();

private:
    // The positions of the own columns, in the order of GetMeasurementColumns.
    std::vector<int> OwnColumnPositions(const RecordSet& rxRecordSet) const;
    // The condition in the six columns from axFirst on in rxPositions.
    MeasuringCondition ConditionAt(const RecordSet& rxRecordSet, const std::vector<int>& rxPositions,
                                   std::size_t axFirst);
    void ReadOwnFieldsAt(const RecordSet& rxRecordSet, const std::vector<int>& rxPositions);

    // The columns of a bulk load's rows, found once for all of them.
    struct BulkColumns
    {
        int amOwnID = -1;
        int amLinkedID = -1;
        std::string amInfoPrefix;
        std::vector<int> amInfo;
        std::vector<int> amOwn;
        // The conditions met so far, by their texts.
        std::map<std::vector<std::string>, MeasuringCondition> amConditions;
    };
    std::optional<BulkColumns> amBulk;
    BulkColumns FindBulkColumns(const RecordSet& rxRecordSet) const;
};

// The schema of Measurement, an update step.
unsigned long CreateMeasurementTable();
