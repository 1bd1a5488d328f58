/*
 * Turns illuminants, density standards and float arrays into text children of the current XML node
 * and back. Names are checked against the repositories in both directions, so an unknown one is
 * neither written nor taken in. The Load functions for names fetch the required text and pass it
 * to the Read functions, which check and convert it and can also be called with text already at
 * hand.
 */
#include "platform/storage/ImportExportHelpers.h"

#include "platform/base/EnumConverter.h"
#include "platform/colour/DStdClass.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IllumClass.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageValues.h"
#include "platform/util/XML.h"

#include <algorithm>
#include <sstream>

namespace
{
const char* const cgFloatArray = "FloatArray";
using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IlluminantRepository;
} // namespace

void ImportExportHelpers::StoreIlluminant(XML& rxDocument, const StorageSwitches&, const std::string& rxName,
                                          const IllumClass& rxIlluminant)
{
    // An empty pointer and an unknown name are refused alike. The exception differs from that of
    // StoreDensity: MeasurementStorage::WriteCondition catches this one and turns it into a
    // StorageException.
    const auto plIlluminant = rxIlluminant.GetIlluminant();
    if (!plIlluminant || !IlluminantRepository::Exists(plIlluminant->GetName()))
        throw EnumConverterException("Unknown Enum");
    rxDocument.SetValue(rxName, plIlluminant->GetName());
}

// Takes the place as ready text, so it needs no document; the check comes first so that
// IllumFromName is given known names only.
IllumClass ImportExportHelpers::IlluminantByName(const std::string& rxText, const std::string& rxWhere)
{
    if (!IlluminantRepository::Exists(rxText))
        throw StorageException(StorageException::ILLUMINANT, rxWhere + ": unknown illuminant \"" + rxText + "\"");
    return MeasuringConditionText::IllumFromName(rxText);
}

IllumClass ImportExportHelpers::LoadIlluminant(XML& rxDocument, const std::string& rxName)
{
    return IlluminantRead(rxDocument, rxName, StorageValues::Required(rxDocument, rxName));
}

IllumClass ImportExportHelpers::IlluminantRead(const XML& rxDocument, const std::string& rxName,
                                               const std::string& rxText)
{
    // The place is named only when the name is refused.
    if (!IlluminantRepository::Exists(rxText))
        return IlluminantByName(rxText, rxDocument.GetCurrentPath() + rxName);
    return MeasuringConditionText::IllumFromName(rxText);
}

void ImportExportHelpers::StoreDensity(XML& rxDocument, const StorageSwitches&, const std::string& rxName,
                                       const DStdClass& rxDensity)
{
    const auto plStandard = rxDensity.GetDensityStandard();
    if (!plStandard || !DensityStandardRepository::Exists(plStandard->GetName()))
        throw StorageException(StorageException::ILLUMINANT,
                               rxDocument.GetCurrentPath() + rxName + ": density standard without a known name");
    rxDocument.SetValue(rxName, plStandard->GetName());
}

DStdClass ImportExportHelpers::LoadDensity(XML& rxDocument, const std::string& rxName)
{
    return DensityRead(rxDocument, rxName, StorageValues::Required(rxDocument, rxName));
}

DStdClass ImportExportHelpers::DensityRead(const XML& rxDocument, const std::string& rxName, const std::string& rxText)
{
    if (!DensityStandardRepository::Exists(rxText))
        throw StorageException(StorageException::ILLUMINANT, rxDocument.GetCurrentPath() + rxName +
                                                                 ": unknown density standard \"" + rxText + "\"");
    return MeasuringConditionText::DStdFromName(rxText);
}

void ImportExportHelpers::StoreFloatArray(XML& rxDocument, const float* pxValues, int axCount, int axDecimals)
{
    std::string alText;
    for (int i = 0; i < axCount; ++i)
    {
        // The blank goes before each value but the first, so none trails, which the loop in
        // LoadFloatArray would take for one more value.
        if (i > 0)
            alText += ' ';
        alText += StorageValues::FromDouble(pxValues[i], axDecimals);
    }
    rxDocument.SetValue(cgFloatArray, alText);
}

bool ImportExportHelpers::LoadFloatArray(XML& rxDocument, float* pxValues, int axCount)
{
    std::string alText;
    if (!rxDocument.GetValue(cgFloatArray, alText))
        return false;
    // The place is named only when the array is refused.
    auto Where = [&] { return rxDocument.GetCurrentPath() + cgFloatArray; };
    std::vector<float> alValues;
    // A negative count would become a huge size in the cast, hence the lower bound 0.
    alValues.reserve(static_cast<std::size_t>(std::max(axCount, 0)));
    std::size_t alStart = 0;
    // For "1 2" (size 3) the pieces start at 0 and 2, and the next start, 4, ends the loop. A
    // trailing blank, as in "1 ", leaves the start equal to the size, so one more, empty piece
    // goes to the conversion. Empty text skips the loop and gives no values.
    while (alStart <= alText.size() && !alText.empty())
    {
        std::size_t alEnd = alText.find(' ', alStart);
        if (alEnd == std::string::npos)
            alEnd = alText.size();
        const std::string alValue = alText.substr(alStart, alEnd - alStart);
        alValues.push_back(StorageValues::Converted(StorageValues::ToFloat, alValue, Where));
        alStart = alEnd + 1;
    }
    // With axCount 3, two or four numbers are refused here. The caller's array, which must have
    // room for axCount values, changes only after all numbers have been converted and counted.
    if (static_cast<int>(alValues.size()) != axCount)
        throw StorageException(StorageException::BAD_VALUE,
                               Where() + ": " + std::to_string(axCount) + " numbers expected");
    std::copy(alValues.begin(), alValues.end(), pxValues);
    return true;
}
