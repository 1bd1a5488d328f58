#pragma once
// The mapper template: the generic work of every mapper (column list and
// SELECT, store, load by id, load of the whole table and of lists, delete,
// existence, row locks, creation from an address). A mapper adds its columns
// in its constructor, reads and writes them, and overrides what it must.
//
// What does not depend on the mapped class lives in SQLTemplateBase; the
// template adds the typed object. XSQL names its class identifier in a
// static constant ClassID.

#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/TransactionGuardSQL.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

class SQLTemplateBase : public SQL
{
public:
    enum State
    {
        eIdle = 0,
        eLoad = 1,
        eRefresh = 2,
        eStore = 3,
        eDelete = 4,
        eLoadAll = 5,
        eLoadIDs = 6,
    };

    boost::shared_ptr<objectId> CreateObject(const std::string& rxURL) override;
    void Store() override;
    void RefreshFromRecord(RecordSet& rxRecordSet) override;
    void Load() override;
    void LoadObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects) override;
    using SQL::LoadObjects;
    void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs) override;
    void Delete() override;
    bool Lock() override;
    bool UnLock() override;
    bool LockObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects) override;
    bool UnlockObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects) override;
    int LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly) override;
    bool MustLoad() override { return true; }
    bool ExistsInDB() override;
    // Through the row's ObjectInfoID when the mapper has that column.
    std::optional<std::string> StoredOwnerGroup() override;
    std::string GetSelectStatement() override;
    std::string GetFieldList(bool axWithExtension) override;
    void SetFieldNameExtension(const std::string& rxExtension) override { amFieldNameExtension = rxExtension; }
    const std::string& GetFieldNameExtension() const override { return amFieldNameExtension; }
    ClassIDTYPE GetClassID() const override { return amClassID; }

    // Runs "DELETE FROM table WHERE column IN(ids);"; an empty list runs nothing.
    virtual void DeleteWhereIn(const std::string& rxTable, const std::string& rxColumn, const std::string& rxIDs);
    virtual bool LockIDs(const std::set<int>& rxIDs);
    virtual bool UnLockIDs(const std::set<int>& rxIDs);
    virtual void ReadFields(RecordSet& rxRecordSet) = 0;
    virtual void WriteFields(RecordSet& rxRecordSet) = 0;

    // The mapper that the factory makes for an object by its class.
    static boost::shared_ptr<SQL> CreateSQL(objectId* pxObject);
    static boost::shared_ptr<SQL> CreateSQL(const boost::shared_ptr<objectId>& rxObject);

protected:
    explicit SQLTemplateBase(ClassIDTYPE axClassID);

    void AddField(const std::string& axField, bool axFacadeOnly = true);
    // The mapper of another class on the same object.
    boost::shared_ptr<SQL> CreateSQLFor(ClassIDTYPE axClassID) const;
    // The closing step of Store: writes the record and, for a new row, gives
    // the object its id and the record its key.
    void CompleteRow(RecordSet& rxRecordSet);

    // A linked row of another class (its id in axColumnName) read from a
    // joined record, or stored before this row.
    void ReadLinkedObject(ClassIDTYPE axClassID, const std::string& axTableName, const std::string& axColumnName,
                          RecordSet& rxRecordSet);
    void ReadOwnID(RecordSet& rxRecordSet);
    void WriteLinkedObject(ClassIDTYPE axClassID, const std::string& axTableName, const std::string& axColumnName,
                           RecordSet& rxRecordSet);
    // The owner group of the row axID of this table, found through the joins
    // that lead from this table to the ObjectInfo table (which is named
    // "ObjectInfo" in them); nullopt without the row.
    std::optional<std::string> OwnerGroupThrough(const std::string& rxJoins) const;
    // The SELECT of this table joined with its ObjectInfo row.
    std::string GetObjectInfoSelectStatement();

    // The id list of objects in this table ("alID != 0" each).
    std::string IDList(const std::vector<objectId*>& rxObjects) const;
    std::set<int> IDSet(const std::vector<objectId*>& rxObjects) const;
    void AddIDToSet(const objectId* pxObject, std::set<int>& rxIDs) const;
    void DeleteObjects(const std::vector<objectId*>& rxObjects);

    // The typed object of the template: a new one held by the mapper and
    // mapped, the one held, and the end of holding it.
    virtual objectId* NewObject() = 0;
    virtual boost::shared_ptr<objectId> HeldObject() const = 0;
    virtual void DropObject() = 0;
    void BindObject(objectId* pxObject) { pmObject = pxObject; }

    int amState = eIdle;
    std::string amTableName;
    std::string amFieldNameExtension;
    std::vector<PairStringBool> amFields;

private:
    std::set<int> OwnIDSet() const;

    objectId* pmObject = nullptr;
    ClassIDTYPE amClassID;
};

template <typename XSQL, typename X> class SQLTemplate : public SQLTemplateBase
{
public:
    void LoadObjects(const std::vector<objectId*>& rxObjects) override;
    using SQLTemplateBase::LoadObjects;
    // One by one; mappers override it with one query per table.
    virtual void BulkLoad(const std::vector<X*>& rxObjects);

    void DeleteList(const std::vector<boost::shared_ptr<X>>& rxObjects) { DeleteObjects(Raw(rxObjects)); }
    using SQLTemplateBase::Lock;
    using SQLTemplateBase::UnLock;
    bool Lock(const std::vector<boost::shared_ptr<X>>& rxObjects) { return LockIDs(IDSet(Raw(rxObjects))); }
    bool UnLock(const std::vector<boost::shared_ptr<X>>& rxObjects) { return UnLockIDs(IDSet(Raw(rxObjects))); }

protected:
    explicit SQLTemplate(objectId* pxObject) : SQLTemplateBase(XSQL::ClassID), pmObject(dynamic_cast<X*>(pxObject))
    {
        BindObject(pmObject);
    }

    objectId* NewObject() override
    {
        amObject.reset(new X);
        pmObject = amObject.get();
        BindObject(pmObject);
        return pmObject;
    }
    boost::shared_ptr<objectId> HeldObject() const override { return amObject; }
    void DropObject() override
    {
        amObject.reset();
        pmObject = nullptr;
        BindObject(nullptr);
    }

    boost::shared_ptr<X> amObject;
    X* pmObject;

private:
    static std::vector<objectId*> Raw(const std::vector<boost::shared_ptr<X>>& rxObjects)
    {
        std::vector<objectId*> alRaw;
        for (const auto& rlObject : rxObjects)
            alRaw.push_back(rlObject.get());
        return alRaw;
    }
};

// The report of a list of objects of the wrong class; it throws.
[[noreturn]] void ReportBadCast();
// The id of an object in the table of its class, 0 without one.
int IDInOwnTable(const objectId& rxObject);
[[noreturn]] void ReportIDTwice(long axLine);

// For a bulk load: appends axID to the id list and enters the object under
// it; an object without id (0) is skipped, one met twice reported.
template <typename X, typename Map> void AddIDToMap(int axID, X* pxObject, std::string& rxIDs, Map& rxMapIDtoObject)
{
    if (axID == 0)
        return;
    if (rxMapIDtoObject.find(axID) != rxMapIDtoObject.end())
        ReportIDTwice(__LINE__);
    SQLHelperCommands::ConcatIDs(axID, rxIDs);
    rxMapIDtoObject[axID] = pxObject;
}

// The object under its id in the table of its own class.
template <typename X, typename Map> void AddObjectToIDMap(X* pxObject, std::string& rxIDs, Map& rxMapIDtoObject)
{
    AddIDToMap(IDInOwnTable(*pxObject), pxObject, rxIDs, rxMapIDtoObject);
}

// The object under its id in rxTable, which for an object of a derived class
// is not the table of its own class (a series list-loaded as samples with tolerance).
template <typename X, typename Map>
void AddObjectToIDMapIn(const std::string& rxTable, X* pxObject, std::string& rxIDs, Map& rxMapIDtoObject)
{
    AddIDToMap(pxObject->GetDbId(rxTable), pxObject, rxIDs, rxMapIDtoObject);
}

template <typename XSQL, typename X> void SQLTemplate<XSQL, X>::LoadObjects(const std::vector<objectId*>& rxObjects)
{
    if (rxObjects.empty())
        return;
    std::vector<X*> alObjects;
    try
    {
        for (objectId* plObject : rxObjects)
            alObjects.push_back(&dynamic_cast<X&>(*plObject));
    }
    catch (const std::bad_cast&)
    {
        ReportBadCast();
    }
    TransactionGuardSQL alGuard;
    BulkLoad(alObjects);
}

template <typename XSQL, typename X> void SQLTemplate<XSQL, X>::BulkLoad(const std::vector<X*>& rxObjects)
{
    TransactionGuardSQL alGuard;
    for (X* plObject : rxObjects)
        CreateSQL(plObject)->Load();
}
