#pragma once
// The storages by class identifier. The library's own storages (50, the
// part common to every database object; 51, a measured value) are there from
// the start; the program registers its classes explicitly.

#include "platform/objdb/ClassIDTYPE.h"
#include "platform/storage/Storage.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <mutex>

class StorageFactory
{
public:
    using Creator = boost::function<boost::shared_ptr<Storage>(XML&, objectId*, const StorageSwitches&)>;

    static StorageFactory& Instance();
    virtual ~StorageFactory() = default;

    // A second registration of an identifier replaces the first.
    virtual void Register(ClassIDTYPE axClassID, const Creator& rxCreator);
    virtual void Unregister(ClassIDTYPE axClassID);
    // Empty when no storage is registered for the class.
    virtual boost::shared_ptr<Storage> Create(ClassIDTYPE axClassID, XML& rxDocument, objectId* pxObject,
                                              const StorageSwitches& rxSwitches);
    // The storage of the object's own class.
    virtual boost::shared_ptr<Storage> CreateForObject(XML& rxDocument, objectId* pxObject,
                                                       const StorageSwitches& rxSwitches);
    bool IsRegistered(ClassIDTYPE axClassID) const;

private:
    StorageFactory();
    mutable std::mutex amMutex;
    std::map<ClassIDTYPE, Creator> amCreators;
};
