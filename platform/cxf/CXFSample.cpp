/*
 * Stores a sample's names, colour values and keyed texts. Spectrum and L*a*b* share one set of
 * fields, both written through SetValues, so a sample holds one kind at a time and the last call
 * wins.
 */
#include "platform/cxf/CXFSample.h"

#include <stdexcept>

CXFSample::CXFSample() = default;

CXFSample::~CXFSample() = default;

void CXFSample::SetName(const std::string& rxName)
{
    amName = rxName;
}

std::string CXFSample::GetName() const
{
    return amName;
}

void CXFSample::SetDescription(const std::string& rxDescription)
{
    amDescription = rxDescription;
}

std::string CXFSample::GetDescription() const
{
    return amDescription;
}

void CXFSample::SetSpectrum(const std::vector<double>& rxValues, const std::string& rxFilter,
                            const std::string& rxIlluminant, const std::string& rxObserver,
                            CXFAuditrixStatus axStatus)
{
    SetValues(eSpectrum, NrOfSpectralValues, rxValues, rxFilter, rxIlluminant, rxObserver, axStatus);
}

void CXFSample::SetLab(const std::vector<double>& rxValues, const std::string& rxFilter,
                       const std::string& rxIlluminant, const std::string& rxObserver,
                       CXFAuditrixStatus axStatus)
{
    SetValues(eLab, NrOfLabValues, rxValues, rxFilter, rxIlluminant, rxObserver, axStatus);
}

// The common path of SetSpectrum and SetLab, which differ only in the kind and the count they
// demand.
void CXFSample::SetValues(ValueKind axKind, std::size_t axCount, const std::vector<double>& rxValues,
                          const std::string& rxFilter, const std::string& rxIlluminant,
                          const std::string& rxObserver, CXFAuditrixStatus axStatus)
{
    // Must stay ahead of the assignments: 35 values passed to SetSpectrum throw here, and the
    // earlier kind, values and conditions remain together.
    if (rxValues.size() != axCount)
        throw std::invalid_argument("CXFSample: expected " + std::to_string(axCount) + " colour values, got "
                                    + std::to_string(rxValues.size()));
    // Kind and values are replaced together, as callers choose by kind how to read GetValues.
    // After SetLab on a sample with a spectrum, HasSpectrum is false and 3 values are left of the
    // former 36.
    amKind = axKind;
    amValues = rxValues;
    amFilter = rxFilter;
    amIlluminant = rxIlluminant;
    amObserver = rxObserver;
    amStatus = axStatus;
}

void CXFSample::SetAdditionalData(const std::string& rxKey, const std::string& rxValue)
{
    amAdditionalData[rxKey] = rxValue;
}

std::string CXFSample::GetAdditionalData(const std::string& rxKey) const
{
    // A key stored with an empty text reads the same as an absent one; GetAllAdditionalData tells
    // them apart.
    const auto alFound = amAdditionalData.find(rxKey);
    return alFound == amAdditionalData.end() ? std::string() : alFound->second;
}
