#pragma once
// The mapper of measured values (class 51) on the table Measurement. Name,
// description, date and owner lie in the value's ObjectInfo row; deleting a
// measured value deletes that row too.

#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/BaseObjectIdSQL.h"
#include "platform/objdb/SQLParameters.h"

class RowCursor;

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TPtMesswertSQL : public BaseObjectIdSQL<TPtMesswertSQL, TPtMesswert>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Messwert;

    explicit TPtMesswertSQL(objectId* pxObject);
    void ReadOwnFields(RecordSet& rxRecordSet) override;
    void WriteOwnFields(RecordSet& rxRecordSet) override;
    // The measured values' rows and then their ObjectInfo rows.
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    // One query for the whole list; a value without row stays as it was.
    void BulkLoad(const std::vector<TPtMesswert*>& rxObjects) override;
    // BulkLoad of values by the link rows (SerieID, SampleID) of
    // rxLinkTable whose SerieID is in rxOwnerIDs, in one statement: by the
    // range of the objects' ids when they lie close, else joined through
    // the links; a value read that is not in the list is passed over.
    void LoadLinked(const std::vector<TPtMesswert*>& rxObjects, const std::string& rxLinkTable,
                    const std::string& rxOwnerIDs);
    // The stored values of the ids, loaded, in the order of the rows.
    std::vector<boost::shared_ptr<objectId>> GetExistingObjects(const std::string& rxIDs) override;

    // The columns after ID and ObjectInfoID, in table order.
    static const std::vector<std::string>& GetMeasurementColumns();
    // The texts that WriteOwnFields writes, in the order of GetMeasurementColumns.
    static std::vector<std::string> OwnTexts(const TPtMesswert& rxValue);
    // Store with no mapper and no record set for a value that has no rows
    // yet: its ObjectInfo row and its own row through kept inserts, the
    // rows Store writes. A value with a row goes through Store.
    static void StoreNew(TPtMesswert& rxValue);
    // Whether the value has neither its own row nor an ObjectInfo row.
    static bool HasNoRows(const TPtMesswert& rxValue);
    // StoreNew for values that have no rows, their rows inserted together;
    // every value is checked before any row is written.
    static void StoreNewRows(const std::vector<TPtMesswert*>& rxValues);

private:
    // The positions of the own columns, in the order of GetMeasurementColumns.
    template <typename Row> std::vector<int> OwnColumnPositions(const Row& rxRow) const;
    // The condition in the six columns from axFirst on in rxPositions.
    template <typename Row>
    MeasuringCondition ConditionAt(const Row& rxRow, const std::vector<int>& rxPositions, std::size_t axFirst);
    template <typename Row> void ReadOwnFieldsAt(const Row& rxRow, const std::vector<int>& rxPositions);

    // The rows of the statement ending in rxSelection read into the objects
    // of their ids; each object is read once and leaves the map.
    void LoadRows(const std::string& rxSelection, std::unordered_map<int, TPtMesswert*>& rxIDtoMesswert,
                  const SQLParameters& rxParameters = {});

    // The columns of a bulk load's rows, found once for all of them.
    struct BulkColumns
    {
        int amOwnID = -1;
        int amLinkedID = -1;
        std::vector<int> amInfo;
        std::vector<int> amOwn;
        // The conditions met so far with their texts; a load meets few.
        struct KnownCondition
        {
            std::array<std::string, 6> amTexts;
            MeasuringCondition amCondition;
        };
        std::vector<KnownCondition> amConditions;
    };
    std::optional<BulkColumns> amBulk;
    BulkColumns FindBulkColumns(const RowCursor& rxRows) const;
    // A row of the bulk statement read into rxObject.
    void ReadBulkRow(const RowCursor& rxRow, TPtMesswert& rxObject);
};

// The schema of Measurement, an update step.
unsigned long CreateMeasurementTable();
