/*
 * Reads condition texts from the document and converts them only when they differ from the last
 * ones of their kind. The texts themselves are fetched on each call, so a repeated value still
 * moves through the document checks and saves just the conversion.
 */
#include "platform/storage/ConditionNameCache.h"

#include "platform/instrument/MeasuringConditionText.h"
#include "platform/storage/ImportExportHelpers.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageValues.h"
#include "platform/util/XML.h"

#include <stdexcept>
#include <vector>

IllumClass ConditionNameCache::LoadIlluminant(XML& rxDocument, const std::string& rxName)
{
    // If the lookup throws, Last has not yet replaced its text or value, so the previous pair
    // stays usable.
    return amIlluminant.Get(StorageValues::Required(rxDocument, rxName), [&](const std::string& rxText) {
        return ImportExportHelpers::IlluminantRead(rxDocument, rxName, rxText);
    });
}

DStdClass ConditionNameCache::LoadDensity(XML& rxDocument, const std::string& rxName)
{
    return amDensity.Get(StorageValues::Required(rxDocument, rxName), [&](const std::string& rxText) {
        return ImportExportHelpers::DensityRead(rxDocument, rxName, rxText);
    });
}

PhysicalConditions ConditionNameCache::LoadPhysical(XML& rxDocument, const PhysicalNames& rxNames)
{
    std::array<std::string, NrOfPhysicalTexts> alTexts;
    for (std::size_t i = 0; i < NrOfPhysicalTexts; ++i)
        alTexts[i] = StorageValues::Required(rxDocument, rxNames[i]);
    // The three texts form one key: a change in any of them converts all three again.
    return amPhysical.Get(std::move(alTexts), [&](const std::array<std::string, NrOfPhysicalTexts>& rxTexts) {
        try
        {
            return MeasuringConditionText::ToPhysical(std::vector<std::string>(rxTexts.begin(), rxTexts.end()));
        }
        catch (const std::invalid_argument& rxError)
        {
            // Turns the converter's exception into a storage error that tells where in the
            // document the texts stand.
            throw StorageException(StorageException::BAD_VALUE, rxDocument.GetCurrentPath() + ": " + rxError.what());
        }
    });
}
