#pragma once
// The object information of a database object in the table ObjectInfo
// (class 50): name, description, creation date and time, owner group and
// owner. It maps the object of the class mapper that calls it.

#include "platform/objdb/SQLParameters.h"
#include "platform/objdb/SQLTemplate.h"
#include "platform/objdb/objectId.h"

#include <vector>

class RowCursor;

class ObjectInfoSQL : public SQLTemplate<ObjectInfoSQL, objectId>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::ObjectInfo;

    explicit ObjectInfoSQL(objectId* pxObject);
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;
    // One statement for the information rows of all objects, each found by
    // its ObjectInfo id; a row missing or not readable throws as Load does.
    void BulkLoad(const std::vector<objectId*>& rxObjects) override;

    // ReadFields in two steps for a reader of many rows: the positions of
    // the columns under rxPrefix (the id first), found once, and the
    // reading by them.
    static std::vector<int> ColumnPositions(const RecordSet& rxRecordSet, const std::string& rxPrefix);
    static std::vector<int> ColumnPositions(const RowCursor& rxRows, const std::string& rxPrefix);
    static void ReadAt(objectId& rxObject, const RecordSet& rxRecordSet, const std::vector<int>& rxPositions);
    static void ReadAt(objectId& rxObject, const RowCursor& rxRows, const std::vector<int>& rxPositions);

    // Store for an object without an ObjectInfo row, with no mapper and no
    // record set: the row Store writes, through a kept insert.
    static void StoreNew(objectId& rxObject);
    // StoreNew in two steps, for many objects: each object's row checked and
    // its values appended, then the rows of all inserted together.
    static void AppendNewRow(objectId& rxObject, SQLParameters& rxValues);
    static void InsertNewRows(const std::vector<objectId*>& rxObjects, SQLParameters axValues);
    // The key of the object's row just inserted into rxTable, noted for the
    // transaction; the object is stored.
    static void TakeNewKey(objectId& rxObject, const std::string& rxTable, long long axKey);
};

// The schema of ObjectInfo, an update step.
unsigned long CreateObjectInfoTable();
