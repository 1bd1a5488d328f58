#include "platform/storage/ConditionNameCache.h"

#include "platform/storage/ImportExportHelpers.h"
#include "platform/storage/StorageValues.h"

template <class T, class F>
T ConditionNameCache::Read(Last<T>& rxLast, XML& rxDocument, const std::string& rxName, F pxLookUp)
{
    std::string alText = StorageValues::Required(rxDocument, rxName);
    if (!rxLast.amKnown || alText != rxLast.amText)
    {
        rxLast.amValue = pxLookUp(rxDocument, rxName, alText);
        rxLast.amText = std::move(alText);
        rxLast.amKnown = true;
    }
    return rxLast.amValue;
}

IllumClass ConditionNameCache::LoadIlluminant(XML& rxDocument, const std::string& rxName)
{
    return Read(amIlluminant, rxDocument, rxName, ImportExportHelpers::IlluminantRead);
}

DStdClass ConditionNameCache::LoadDensity(XML& rxDocument, const std::string& rxName)
{
    return Read(amDensity, rxDocument, rxName, ImportExportHelpers::DensityRead);
}
