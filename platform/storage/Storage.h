#pragma once
// The storage of one database object as an XML element. Store writes the
// element; Load reads the next element of the storage's name, answering
// false (reading nothing) when none follows. Derived classes fill the
// virtual operations (see StorageTemplate). A storage lives for one write or
// one read, or the reading of one list; the document belongs to the caller.
//
// Mode 2 (the default) makes a missing element an error: StorageException
// with its path. In any other mode a missing value leaves the target as it
// was. Nested storages share the document, the switches and the mode, and
// the names of measuring conditions read last.

#include "platform/base/String.h"
#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objdb/PtDate.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

class ConditionNameCache;
class objectId;
class XML;

using StorageSwitches = std::map<std::string, bool>;

class Storage
{
public:
    static constexpr int STRICT_MODE = 2;

    Storage(XML& rxDocument, const std::string& rxElementName, const StorageSwitches& rxSwitches);
    virtual ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    void Store();
    bool Load();

    // The object a reading storage created and read; empty when it created
    // none (an object given from outside is never handed out).
    virtual boost::shared_ptr<objectId> ReleaseObject() = 0;

    const std::string& GetElementName() const { return amElementName; }
    XML& GetDocument() { return amDocument; }
    int GetMode() const { return amMode; }
    void SetMode(int axMode) { amMode = axMode; }
    const StorageSwitches& GetSwitches() const { return *pmSwitches; }

protected:
    virtual void StoreObject() = 0;
    virtual bool LoadObject() = 0;
    virtual void Finish() = 0;
    virtual void CreateObject() = 0;

    bool IsNodeAvailable(const std::string& rxName) const;

    // One child each. A Get answers false, changing nothing, when the child
    // is missing outside mode 2; in mode 2 a missing child throws.
    void SetBool(const std::string& rxName, bool axValue);
    bool GetBool(const std::string& rxName, bool& rxValue);
    void SetLong(const std::string& rxName, long axValue);
    bool GetLong(const std::string& rxName, long& rxValue);
    void SetUnsignedLong(const std::string& rxName, unsigned long axValue);
    bool GetUnsignedLong(const std::string& rxName, unsigned long& rxValue);
    void SetDouble(const std::string& rxName, double axValue, int axDecimals);
    bool GetDouble(const std::string& rxName, double& rxValue);
    bool GetFloat(const std::string& rxName, float& rxValue);
    void SetString(const std::string& rxName, const std::string& rxValue);
    bool GetString(const std::string& rxName, std::string& rxValue);
    void SetString(const std::string& rxName, const String& rxValue) { SetString(rxName, rxValue.ToStdString()); }
    bool GetString(const std::string& rxName, String& rxValue);
    void SetDate(const std::string& rxName, const PtDate& rxValue);
    bool GetDate(const std::string& rxName, PtDate& rxValue);
    void SetTime(const std::string& rxName, const PtTime& rxValue);
    bool GetTime(const std::string& rxName, PtTime& rxValue);

    // A storage on the same document, switches and mode: of a named class
    // (a base class's part of the object), or of the object's own class.
    boost::shared_ptr<Storage> CreateStorage(ClassIDTYPE axClassID, objectId* pxObject);
    boost::shared_ptr<Storage> CreateStorage(objectId& rxObject);
    boost::shared_ptr<Storage> CreateStorage(objectId* pxObject);

    // The names read last, shared by the storages of one run.
    ConditionNameCache& GetConditionNames();

    // Reads a nested object; in mode 2 its element must come next.
    void LoadRequired(const boost::shared_ptr<Storage>& rxStorage);

    // Mode 2 and no element of the storage's name next: StorageException.
    void RequireElement(const std::string& rxName) const;
    // The path of a child element (or of a path below the current one), for messages.
    std::string Where(const std::string& rxName) const;

private:
    bool Raw(const std::string& rxName, std::string& rxText);
    boost::shared_ptr<Storage> Inherit(const boost::shared_ptr<Storage>& rxStorage);

    XML& amDocument;
    std::string amElementName;
    // Shared with the storages made inside this one; never changed.
    boost::shared_ptr<const StorageSwitches> pmSwitches;
    int amMode = STRICT_MODE;
    boost::shared_ptr<ConditionNameCache> amConditionNames;
};
