/*
 * Writes and reads tolerances and samples as XML. A sample is its measured value and nothing more,
 * so its storage passes the same object to the one for measured values; a sample with tolerance
 * adds the tolerance after it. Tolerance limits are checked as they are read.
 */
#include "exchange/SampleStorages.h"

#include "platform/base/EnumConverter.h"
#include "platform/instrument/ValueRules.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageValues.h"

namespace
{
// The index here is the index of the tolerance value, so the table needs at least
// CXFTolerance::NrOfValues names.
const char* const cgValueNames[] = {"Value0", "Value1", "Value2", "Value3", "Value4", "Value5"};
constexpr int DECIMALS = 5;
} // namespace

void ToleranzStorage::WriteChildren()
{
    SetString("Type", EnumConverter<ToleranceType>(ToleranceType(pmObject->GetToleranceModus())).ToString());
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        SetDouble(cgValueNames[i], (*pmObject)[i], DECIMALS);
}

void ToleranzStorage::ReadChildren()
{
    std::string alType;
    if (GetString("Type", alType))
        pmObject->SetToleranceModus(EnumConverter<ToleranceType>(alType).ToEnum());
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
    {
        // A missing element leaves that value as it was, and a refused one throws before it is
        // assigned; values read earlier in the loop stay changed.
        float alValue = (*pmObject)[i];
        if (!GetFloat(cgValueNames[i], alValue))
            continue;
        if (const std::string alFault = ValueRules::NonNegativeFault(alValue); !alFault.empty())
            throw StorageException(StorageException::BAD_VALUE, Where(cgValueNames[i]) + ": " + alFault);
        (*pmObject)[i] = alValue;
    }
}

void SampleStorage::WriteChildren()
{
    CreateStorage(ClassIDs::Messwert, pmObject)->Store();
}

void SampleStorage::ReadChildren()
{
    LoadRequired(CreateStorage(ClassIDs::Messwert, pmObject));
}

void SampleMitToleranzStorage::WriteChildren()
{
    CreateStorage(ClassIDs::Messwert, pmObject)->Store();
    CreateStorage(pmObject->GetToleranz())->Store();
}

void SampleMitToleranzStorage::ReadChildren()
{
    RequireElement("Measurement");
    LoadRequired(CreateStorage(ClassIDs::Messwert, pmObject));
    RequireElement("Toleranz");
    LoadRequired(CreateStorage(pmObject->GetToleranz()));
}
