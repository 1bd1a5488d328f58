#pragma once
// The abstract base of every mapper: the operations through which the
// persistence base and the program load, store and delete an object.

#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objdb/StoredHolder.h"

#include <boost/shared_ptr.hpp>

#include <optional>
#include <string>
#include <vector>

class RecordSet;
class objectId;

// One mapped column; the facade flag marks the columns that a facade-only
// load selects.
struct PairStringBool
{
    PairStringBool(const std::string& rxField, bool axFacadeOnly) : amField(rxField), amFacadeOnly(axFacadeOnly) {}
    std::string amField;
    bool amFacadeOnly;
    friend bool operator==(const PairStringBool&, const PairStringBool&) = default;
};

class SQL
{
public:
    virtual ~SQL();
    // A new stored object from its database address, or empty.
    virtual boost::shared_ptr<objectId> CreateObject(const std::string& rxURL) = 0;
    virtual void Store() = 0;
    virtual void RefreshFromRecord(RecordSet& rxRecordSet) = 0;
    virtual void Load() = 0;
    virtual void LoadObjects(const std::vector<objectId*>& rxObjects) = 0;
    virtual void LoadObjects(const std::vector<boost::shared_ptr<objectId>>& rxObjects) = 0;
    // Deletes the rows whose column holds one of the ids of the list.
    virtual void DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs);
    virtual void Delete() = 0;
    virtual bool Lock() = 0;
    virtual bool UnLock() = 0;
    // Locks the objects of the mapper's class in one call: all or none.
    // By default none.
    virtual bool LockObjects(const std::vector<boost::shared_ptr<objectId>>&) { return false; }
    virtual bool UnlockObjects(const std::vector<boost::shared_ptr<objectId>>&) { return false; }
    // Appends one new stored object per row; 0 on success.
    virtual int LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool axFacadeOnly) = 0;
    virtual std::vector<boost::shared_ptr<objectId>> GetExistingObjects(const std::string& rxIDs);
    virtual bool MustLoad() = 0;
    virtual bool ExistsInDB() = 0;
    // The owner group of the bound object's stored row, read in the open
    // transaction: nullopt when the object has no stored row, "" when the
    // class's rows carry no owner of their own.
    virtual std::optional<std::string> StoredOwnerGroup() { return std::string(); }
    // The rows that hold the bound object's stored rows (the job of a
    // series or sample, a job itself), read in the open transaction; none
    // by default and for an object without rows.
    virtual std::vector<StoredHolder> StoredHolders() { return {}; }
    virtual std::string GetSelectStatement() = 0;
    virtual std::string GetFieldList(bool axWithExtension) = 0;
    virtual void SetFieldNameExtension(const std::string& rxExtension) = 0;
    virtual const std::string& GetFieldNameExtension() const = 0;
    virtual ClassIDTYPE GetClassID() const = 0;
};
