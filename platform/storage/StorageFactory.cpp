/*
 * Keeps a map from class identifier to creator function and makes storages from it, either for a
 * given identifier or for an object's own class. All callers share one instance, so a mutex guards
 * each later use of the map.
 */
#include "platform/storage/StorageFactory.h"

#include "platform/objdb/objectId.h"
#include "platform/storage/ObjectStorages.h"

StorageFactory& StorageFactory::Instance()
{
    static StorageFactory agFactory;
    return agFactory;
}

StorageFactory::StorageFactory()
{
    // No lock is needed here: C++ lets one thread run the initialisation of agFactory while others
    // wait.
    amCreators[ObjectInfoStorage::ClassID] = &ObjectInfoStorage::Create;
    amCreators[MeasurementStorage::ClassID] = &MeasurementStorage::Create;
}

void StorageFactory::Register(ClassIDTYPE axClassID, const Creator& rxCreator)
{
    std::lock_guard alLock(amMutex);
    amCreators[axClassID] = rxCreator;
}

void StorageFactory::Unregister(ClassIDTYPE axClassID)
{
    std::lock_guard alLock(amMutex);
    amCreators.erase(axClassID);
}

bool StorageFactory::IsRegistered(ClassIDTYPE axClassID) const
{
    std::lock_guard alLock(amMutex);
    return amCreators.count(axClassID) != 0;
}

boost::shared_ptr<Storage> StorageFactory::Create(ClassIDTYPE axClassID, XML& rxDocument, objectId* pxObject,
                                                  const StorageSwitches& rxSwitches)
{
    Creator alCreator;
    {
        std::lock_guard alLock(amMutex);
        auto plFound = amCreators.find(axClassID);
        if (plFound == amCreators.end())
            return {};
        // Copied so that the creator runs after the lock is released; a creator that called the
        // factory again would otherwise block on the non-recursive mutex.
        alCreator = plFound->second;
    }
    return alCreator(rxDocument, pxObject, rxSwitches);
}

boost::shared_ptr<Storage> StorageFactory::CreateForObject(XML& rxDocument, objectId* pxObject,
                                                           const StorageSwitches& rxSwitches)
{
    if (!pxObject)
        return {};
    return Create(pxObject->GetClassID(), rxDocument, pxObject, rxSwitches);
}
