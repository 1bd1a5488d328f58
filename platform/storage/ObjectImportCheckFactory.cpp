/*
 * Holds one creator per class in a map guarded by a mutex; both are made on first use, so
 * registration may also come from static initialisers.
 */
#include "platform/storage/ObjectImportCheckFactory.h"

#include <map>
#include <mutex>

namespace
{
std::mutex& Mutex()
{
    static std::mutex agMutex;
    return agMutex;
}

std::map<ClassIDTYPE, ObjectImportCheckFactory::Creator>& Creators()
{
    static std::map<ClassIDTYPE, ObjectImportCheckFactory::Creator> agCreators;
    return agCreators;
}
} // namespace

void ObjectImportCheckFactory::Register(ClassIDTYPE axClassID, const Creator& rxCreator)
{
    std::lock_guard alLock(Mutex());
    // A second registration for the same class replaces the first.
    Creators()[axClassID] = rxCreator;
}

void ObjectImportCheckFactory::Unregister(ClassIDTYPE axClassID)
{
    std::lock_guard alLock(Mutex());
    Creators().erase(axClassID);
}

boost::shared_ptr<ObjectImportCheckInterface> ObjectImportCheckFactory::Create(ClassIDTYPE axClassID)
{
    Creator alCreator;
    {
        // The creator is copied here and called after the lock is released, so it may itself use
        // the factory without deadlock.
        std::lock_guard alLock(Mutex());
        auto plFound = Creators().find(axClassID);
        if (plFound == Creators().end())
            return {};
        alCreator = plFound->second;
    }
    return alCreator(axClassID);
}
