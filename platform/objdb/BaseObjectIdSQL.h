#pragma once
// The mapper level of classes whose general information (name, description,
// date, owner) lies in a row of ObjectInfo that their column ObjectInfoID
// points to. It reads and writes that link and the own row id; a mapper adds
// only its own columns. The ObjectInfo row is written before the own row.

#include "platform/objdb/SQLTemplate.h"

template <typename XSQL, typename X> class BaseObjectIdSQL : public SQLTemplate<XSQL, X>
{
public:
    void ReadFields(RecordSet& rxRecordSet) override
    {
        this->ReadLinkedObject(ClassIDs::ObjectInfo, "ObjectInfo", "ObjectInfoID", rxRecordSet);
        this->ReadOwnID(rxRecordSet);
        ReadOwnFields(rxRecordSet);
    }
    void WriteFields(RecordSet& rxRecordSet) override
    {
        this->WriteLinkedObject(ClassIDs::ObjectInfo, "ObjectInfo", "ObjectInfoID", rxRecordSet);
        WriteOwnFields(rxRecordSet);
    }
    // The table joined with its ObjectInfo row, under the joined alias.
    std::string GetSelectStatement() override { return this->GetObjectInfoSelectStatement(); }

    virtual void ReadOwnFields(RecordSet& rxRecordSet) = 0;
    virtual void WriteOwnFields(RecordSet& rxRecordSet) = 0;

protected:
    explicit BaseObjectIdSQL(objectId* pxObject) : SQLTemplate<XSQL, X>(pxObject) {}
};
