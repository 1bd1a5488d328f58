#pragma once
// Values the storages share: illuminants and density standards by name, and
// arrays of floats as one line of numbers.

#include "platform/storage/Storage.h"

class DStdClass;
class IllumClass;

namespace ImportExportHelpers
{
// Throws EnumConverterException for an illuminant without a known name.
void StoreIlluminant(XML& rxDocument, const StorageSwitches& rxSwitches, const std::string& rxName,
                     const IllumClass& rxIlluminant);
// StorageException: missing (0), or a name the repository does not know (5).
IllumClass LoadIlluminant(XML& rxDocument, const std::string& rxName);
IllumClass IlluminantByName(const std::string& rxText, const std::string& rxWhere);
// The illuminant of a text already read from the child rxName, refused as LoadIlluminant refuses it.
IllumClass IlluminantRead(const XML& rxDocument, const std::string& rxName, const std::string& rxText);

// Throws StorageException (5) for a density standard without a known name.
void StoreDensity(XML& rxDocument, const StorageSwitches& rxSwitches, const std::string& rxName,
                  const DStdClass& rxDensity);
DStdClass LoadDensity(XML& rxDocument, const std::string& rxName);
DStdClass DensityRead(const XML& rxDocument, const std::string& rxName, const std::string& rxText);

// One child "FloatArray": the values with the decimals, separated by blanks.
void StoreFloatArray(XML& rxDocument, const float* pxValues, int axCount, int axDecimals);
// False, changing nothing, when the child is missing; StorageException (1)
// when it does not hold exactly axCount numbers.
bool LoadFloatArray(XML& rxDocument, float* pxValues, int axCount);
} // namespace ImportExportHelpers
