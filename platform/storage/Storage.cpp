/*
 * Gives the storages typed access to the children of the current XML node. The getters go through
 * Raw, which decides what a missing child means: an exception in strict mode, otherwise false with
 * the caller's variable unchanged. Storages nest: CreateStorage asks the factory for one on the
 * same document and hands on this storage's switches, mode and cache of condition names, so that
 * nested objects are read under the same rules.
 */
#include "platform/storage/Storage.h"

#include "platform/base/StoredText.h"
#include "platform/objdb/objectId.h"
#include "platform/storage/ConditionNameCache.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageFactory.h"
#include "platform/storage/StorageValues.h"
#include "platform/util/XML.h"

#include <boost/make_shared.hpp>

namespace
{
// The switches of the storage made last, or a copy of new ones: storages
// made inside one another share one copy.
boost::shared_ptr<const StorageSwitches> SharedSwitches(const StorageSwitches& rxSwitches)
{
    // One per thread, so no lock is needed; shared ownership keeps an older copy alive for the
    // storages that still hold it.
    thread_local boost::shared_ptr<const StorageSwitches> tlLast;
    // The address is compared first: a nested storage may pass the shared copy itself, which
    // settles the matter without comparing contents. Other switches with equal contents also reuse
    // the copy; only a real difference makes a new one.
    if (!tlLast || (tlLast.get() != &rxSwitches && *tlLast != rxSwitches))
        tlLast = boost::make_shared<const StorageSwitches>(rxSwitches);
    return tlLast;
}
} // namespace

Storage::Storage(XML& rxDocument, const std::string& rxElementName, const StorageSwitches& rxSwitches)
    : amDocument(rxDocument), amElementName(rxElementName), pmSwitches(SharedSwitches(rxSwitches))
{
}

Storage::~Storage() = default;

void Storage::Store()
{
    StoreObject();
}

bool Storage::Load()
{
    // A missing element gives false whatever the mode; a caller to whom it matters uses
    // LoadRequired.
    if (!amDocument.IsNodeAvailable(amElementName))
        return false;
    return LoadObject();
}

bool Storage::IsNodeAvailable(const std::string& rxName) const
{
    return amDocument.IsNodeAvailable(rxName);
}

void Storage::RequireElement(const std::string& rxName) const
{
    if (amMode == STRICT_MODE && !amDocument.IsNodeAvailable(rxName))
        throw StorageException(StorageException::MISSING_ELEMENT, amDocument.GetCurrentPath() + rxName);
}

void Storage::LoadRequired(const boost::shared_ptr<Storage>& rxStorage)
{
    // The mode of this storage decides, not that of rxStorage. Outside strict mode a missing
    // element makes Load return false, which is ignored here, and the object stays as it was.
    RequireElement(rxStorage->GetElementName());
    rxStorage->Load();
}

std::string Storage::Where(const std::string& rxName) const
{
    return amDocument.GetCurrentPath() + rxName;
}

bool Storage::Raw(const std::string& rxName, std::string& rxText)
{
    if (amDocument.GetValue(rxName, rxText))
        return true;
    if (amMode == STRICT_MODE)
        throw StorageException(StorageException::MISSING_ELEMENT, Where(rxName));
    return false;
}

void Storage::SetBool(const std::string& rxName, bool axValue)
{
    amDocument.SetValue(rxName, axValue ? "true" : "false");
}

bool Storage::GetBool(const std::string& rxName, bool& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    // Assigned only after the conversion has succeeded, so a refused text leaves rxValue as it
    // was; the number, date and time getters work alike.
    rxValue = StorageValues::Converted(StorageValues::ToBool, alText, [&] { return Where(rxName); });
    return true;
}

void Storage::SetLong(const std::string& rxName, long axValue)
{
    amDocument.SetValue(rxName, std::to_string(axValue));
}

bool Storage::GetLong(const std::string& rxName, long& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    rxValue = StorageValues::Converted(StorageValues::ToLong, alText, [&] { return Where(rxName); });
    return true;
}

void Storage::SetUnsignedLong(const std::string& rxName, unsigned long axValue)
{
    amDocument.SetValue(rxName, std::to_string(axValue));
}

bool Storage::GetUnsignedLong(const std::string& rxName, unsigned long& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    rxValue = StorageValues::Converted(StorageValues::ToUnsignedLong, alText, [&] { return Where(rxName); });
    return true;
}

void Storage::SetDouble(const std::string& rxName, double axValue, int axDecimals)
{
    amDocument.SetValue(rxName, StorageValues::FromDouble(axValue, axDecimals));
}

bool Storage::GetDouble(const std::string& rxName, double& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    rxValue = StorageValues::Converted(StorageValues::ToDouble, alText, [&] { return Where(rxName); });
    return true;
}

bool Storage::GetFloat(const std::string& rxName, float& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    // Reads back what SetDouble wrote, as MeasurementStorage does for its Lab values.
    rxValue = StorageValues::Converted(StorageValues::ToFloat, alText, [&] { return Where(rxName); });
    return true;
}

void Storage::SetString(const std::string& rxName, const std::string& rxValue)
{
    amDocument.SetValue(rxName, rxValue);
}

bool Storage::GetString(const std::string& rxName, std::string& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    // Text the backup could not give back as it is is never taken in.
    if (const std::string alFault = StoredText::Fault(alText); !alFault.empty())
        throw StorageException(StorageException::BAD_VALUE, Where(rxName) + ": " + alFault);
    rxValue = std::move(alText);
    return true;
}

bool Storage::GetString(const std::string& rxName, String& rxValue)
{
    std::string alText;
    // Goes through the std::string overload so that the check of StoredText applies here too.
    if (!GetString(rxName, alText))
        return false;
    rxValue = String(alText);
    return true;
}

void Storage::SetDate(const std::string& rxName, const PtDate& rxValue)
{
    amDocument.SetValue(rxName, StorageValues::FromDate(rxValue));
}

bool Storage::GetDate(const std::string& rxName, PtDate& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    rxValue = StorageValues::Converted(StorageValues::ToDate, alText, [&] { return Where(rxName); });
    return true;
}

void Storage::SetTime(const std::string& rxName, const PtTime& rxValue)
{
    amDocument.SetValue(rxName, StorageValues::FromTime(rxValue));
}

bool Storage::GetTime(const std::string& rxName, PtTime& rxValue)
{
    std::string alText;
    if (!Raw(rxName, alText))
        return false;
    rxValue = StorageValues::Converted(StorageValues::ToTime, alText, [&] { return Where(rxName); });
    return true;
}

ConditionNameCache& Storage::GetConditionNames()
{
    // Made on first need. A storage that went through Inherit already has its parent's cache and
    // makes none.
    if (!amConditionNames)
        amConditionNames = boost::make_shared<ConditionNameCache>();
    return *amConditionNames;
}

boost::shared_ptr<Storage> Storage::Inherit(const boost::shared_ptr<Storage>& rxStorage)
{
    if (rxStorage)
    {
        // The factory is given neither mode nor cache, so both are set here, before the new
        // storage reads anything.
        rxStorage->SetMode(amMode);
        // Called for its effect: without it the first nested storage could be given an empty
        // pointer and would build a cache of its own.
        GetConditionNames();
        rxStorage->amConditionNames = amConditionNames;
    }
    return rxStorage;
}

boost::shared_ptr<Storage> Storage::CreateStorage(ClassIDTYPE axClassID, objectId* pxObject)
{
    // The class is passed apart from the object so that a storage can handle just a part of it:
    // MeasurementStorage, class 51, asks for class 50, the common part, of its own object. A null
    // pxObject is caught only in the overload that takes a pointer alone.
    boost::shared_ptr<Storage> alStorage = StorageFactory::Instance().Create(axClassID, amDocument, pxObject, *pmSwitches);
    if (!alStorage)
        throw StorageException(StorageException::NO_STORAGE,
                               "No storage for class " + std::to_string(axClassID) + " at " + amDocument.GetCurrentPath());
    return Inherit(alStorage);
}

boost::shared_ptr<Storage> Storage::CreateStorage(objectId& rxObject)
{
    return CreateStorage(rxObject.GetClassID(), &rxObject);
}

boost::shared_ptr<Storage> Storage::CreateStorage(objectId* pxObject)
{
    // Must come before the dereference below; the message names the place where the object was
    // expected.
    if (!pxObject)
        throw StorageException(StorageException::NO_STORAGE, "No object to store at " + amDocument.GetCurrentPath());
    return CreateStorage(*pxObject);
}
