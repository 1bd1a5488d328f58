/*
 * Keeps one shared printer behind a mutex and builds it on demand. Instance falls back to
 * CreateMyPrinter, which stores its result through SetInstance.
 */
#include "platform/util/MyPrinter.h"

#include "platform/util/RecordingPrinter.h"

#include <mutex>

namespace
{
std::mutex agMutex;
MyPrinter::Factory agFactory;
boost::shared_ptr<MyPrinter> agInstance;
} // namespace

MyPrinter::~MyPrinter() = default;

MyPrinter* MyPrinter::CreateMyPrinter(const String& rxName)
{
    // The factory runs on a copy outside the lock; the mutex is not recursive, so a factory
    // calling Instance would otherwise hang.
    MyPrinter::Factory alFactory;
    {
        std::lock_guard alLock(agMutex);
        alFactory = agFactory;
    }
    boost::shared_ptr<MyPrinter> alPrinter;
    if (alFactory)
        alPrinter = alFactory(rxName);
    if (!alPrinter)
        alPrinter.reset(new RecordingPrinter);
    SetInstance(alPrinter);
    return alPrinter.get();
}

MyPrinter* MyPrinter::Instance()
{
    {
        std::lock_guard alLock(agMutex);
        if (agInstance)
            return agInstance.get();
    }
    return CreateMyPrinter(String());
}

void MyPrinter::SetFactory(const Factory& rxFactory)
{
    std::lock_guard alLock(agMutex);
    agFactory = rxFactory;
}

void MyPrinter::SetInstance(const boost::shared_ptr<MyPrinter>& rxPrinter)
{
    // Declared before the lock, so the old printer is released after unlocking.
    boost::shared_ptr<MyPrinter> alOld;
    std::lock_guard alLock(agMutex);
    alOld.swap(agInstance);
    agInstance = rxPrinter;
}
