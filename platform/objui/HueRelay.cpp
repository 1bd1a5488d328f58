/*
 * Keeps one program-wide set of adapters, source, chooser and roots under amMutex. Fetching runs
 * from the source's bytes through the kind's adapter to a new object, and MakeStream goes the
 * opposite way. The source, the chooser and the adapters' loading and storing are called on copies
 * with the lock released, so they may call the relay themselves and do not hold up other threads.
 */
#include "platform/objui/HueRelay.h"

#include "platform/objdb/objectId.h"

#include <sstream>

IHueRelayObjectAdapter::IHueRelayObjectAdapter() = default;
IHueRelayObjectAdapter::~IHueRelayObjectAdapter() = default;

HueRelay& HueRelay::Instance()
{
    static HueRelay agRelay;
    return agRelay;
}

void HueRelay::RegisterHueRelayAdapter(const boost::shared_ptr<IHueRelayObjectAdapter>& rxAdapter)
{
    if (!rxAdapter)
        return;
    std::lock_guard<std::mutex> alLock(amMutex);
    // GetObjectType runs under the lock, which is not recursive, so an adapter must not call the
    // relay from it.
    amAdapters[rxAdapter->GetObjectType()] = rxAdapter;
}

void HueRelay::UnregisterHueRelayAdapter(int axObjectType)
{
    std::lock_guard<std::mutex> alLock(amMutex);
    amAdapters.erase(axObjectType);
}

// The caller shares ownership, so an adapter unregistered meanwhile lives on until the caller lets
// it go.
boost::shared_ptr<IHueRelayObjectAdapter> HueRelay::GetAdapter(int axObjectType) const
{
    std::lock_guard<std::mutex> alLock(amMutex);
    auto alFound = amAdapters.find(axObjectType);
    return alFound == amAdapters.end() ? boost::shared_ptr<IHueRelayObjectAdapter>() : alFound->second;
}

void HueRelay::SetRootObject(const boost::shared_ptr<objectId>& rxRoot)
{
    // Declared outside the locked block, so the old root, if this was its last owner, is destroyed
    // after the lock is released.
    boost::shared_ptr<objectId> alOld;
    {
        std::lock_guard<std::mutex> alLock(amMutex);
        alOld.swap(pmRootObject);
        pmRootObject = rxRoot;
    }
}

boost::shared_ptr<objectId> HueRelay::GetRootObject() const
{
    std::lock_guard<std::mutex> alLock(amMutex);
    return pmRootObject;
}

void HueRelay::SetRoot(const std::string& rxRoot)
{
    std::lock_guard<std::mutex> alLock(amMutex);
    amRoot = rxRoot;
}

std::string HueRelay::GetRoot() const
{
    std::lock_guard<std::mutex> alLock(amMutex);
    return amRoot;
}

void HueRelay::SetSource(const Source& rxSource)
{
    std::lock_guard<std::mutex> alLock(amMutex);
    amSource = rxSource;
}

bool HueRelay::IsConfigured() const
{
    std::lock_guard<std::mutex> alLock(amMutex);
    return !amSource.empty();
}

boost::shared_ptr<objectId> HueRelay::GetObject(int axObjectType)
{
    Source alSource;
    {
        std::lock_guard<std::mutex> alLock(amMutex);
        alSource = amSource;
    }
    // GetAdapter takes the lock itself and must stay outside the block above.
    boost::shared_ptr<IHueRelayObjectAdapter> plAdapter = GetAdapter(axObjectType);
    if (alSource.empty() || !plAdapter)
        return {};
    std::optional<std::string> alBytes = alSource(axObjectType);
    if (!alBytes)
        return {};
    std::stringstream alStream(*alBytes);
    boost::shared_ptr<objectId> plObject = plAdapter->CreateObject();
    // An object the adapter refuses is dropped here; the caller gets an empty pointer, never a
    // partly loaded object.
    if (!plObject || !plAdapter->LoadObject(alStream, plObject.get()))
        return {};
    return plObject;
}

std::optional<std::string> HueRelay::MakeStream(int axObjectType, objectId& rxObject)
{
    boost::shared_ptr<IHueRelayObjectAdapter> plAdapter = GetAdapter(axObjectType);
    if (!plAdapter)
        return std::nullopt;
    std::stringstream alStream;
    plAdapter->StoreObject(alStream, &rxObject);
    return alStream.str();
}

void HueRelay::SetChooser(const Chooser& rxChooser)
{
    std::lock_guard<std::mutex> alLock(amMutex);
    amChooser = rxChooser;
}

bool HueRelay::GetObject(Window* pxParent, const FlagSet& rxTypes, std::vector<boost::shared_ptr<objectId>>& rxChosen,
                         bool, bool)
{
    Chooser alChooser;
    {
        std::lock_guard<std::mutex> alLock(amMutex);
        alChooser = amChooser;
    }
    rxChosen.clear();
    // A cancelled choice may have left objects in the list, so it is cleared again. A chooser that
    // answers true with an empty list counts as nothing chosen.
    if (alChooser.empty() || !alChooser(pxParent, rxTypes, rxChosen))
    {
        rxChosen.clear();
        return false;
    }
    return !rxChosen.empty();
}
