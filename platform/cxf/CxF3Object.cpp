/*
 * Builds colour objects and holds their data in memory. An object gets its identifier at creation,
 * either drawn from a process-wide counter or given by the caller, and no method here changes it
 * afterwards. Spectra and L*a*b* values pass through one count check into a single list, which the
 * specification getters then filter by kind. Tolerances and tags are appended without a check.
 */
#include "platform/cxf/CxF3Object.h"

#include <boost/make_shared.hpp>

#include <atomic>

namespace
{
// Made with its count in one allocation.
struct MadeObject : CxF3Object
{
    // The base constructor is protected, so make_shared could not call it on CxF3Object; this
    // public one gives it a type it can construct.
    explicit MadeObject(const std::string& rxId) : CxF3Object(rxId) {}
};
} // namespace

boost::shared_ptr<CxF3Object> CxF3Object::CreateCxFObject()
{
    // Shared by all threads; the atomic increment keeps two simultaneous calls from drawing the
    // same number. The first call yields "Object1", the next "Object2".
    static std::atomic<unsigned long> clNextNumber{1};
    return boost::make_shared<MadeObject>("Object" + std::to_string(clNextNumber++));
}

boost::shared_ptr<CxF3Object> CxF3Object::CreateCxFObject(const std::string& rxId)
{
    return boost::make_shared<MadeObject>(rxId);
}

CxF3Object::CxF3Object(const std::string& rxId) : amId(rxId)
{
}

CxF3Object::~CxF3Object() = default;

void CxF3Object::SetName(const std::string& rxName)
{
    amName = rxName;
}

std::string CxF3Object::GetName() const
{
    return amName;
}

std::string CxF3Object::GetId() const
{
    return amId;
}

void CxF3Object::SetObjectType(const CxF3ObjectType& rxType)
{
    amType = rxType;
}

CxF3ObjectType CxF3Object::GetObjectType() const
{
    return amType;
}

void CxF3Object::SetInfo(const std::string& rxInfo)
{
    amInfo = rxInfo;
}

std::string CxF3Object::GetInfo() const
{
    return amInfo;
}

bool CxF3Object::AddReflectanceSpectrum(const std::vector<double>& rxValues, const std::string& rxSpecificationId,
                                        const std::string& rxName)
{
    return AddColorValues(CxF3ColorValues::eReflectanceSpectrum, NrOfSpectralValues, rxValues, rxSpecificationId,
                          rxName);
}

bool CxF3Object::AddColorCIELab(const std::vector<double>& rxValues, const std::string& rxSpecificationId,
                                const std::string& rxName)
{
    return AddColorValues(CxF3ColorValues::eColorCIELab, NrOfLabValues, rxValues, rxSpecificationId, rxName);
}

bool CxF3Object::AddColorValues(CxF3ColorValues::Kind axKind, std::size_t axCount,
                                const std::vector<double>& rxValues, const std::string& rxSpecificationId,
                                const std::string& rxName)
{
    // The count must match exactly and is tested before the append, so a refused call leaves the
    // list as it was: 35 or 37 reflectances are both turned down.
    if (rxValues.size() != axCount)
        return false;
    amColorValues.push_back(CxF3ColorValues{axKind, rxValues, rxSpecificationId, rxName});
    return true;
}

const std::vector<CxF3ColorValues>& CxF3Object::GetColorValues() const
{
    return amColorValues;
}

bool CxF3Object::AddTolerance(const CXFTolerance& rxTolerance, const std::string& rxSpecificationId)
{
    amTolerances.emplace_back(rxTolerance, rxSpecificationId);
    return true;
}

CXFTolerance CxF3Object::GetTolerance() const
{
    return amTolerances.empty() ? CXFTolerance() : amTolerances.front().first;
}

std::vector<std::string> CxF3Object::GetReflectanceColorSpecificationIds() const
{
    std::vector<std::string> alIds;
    // One identifier per spectrum, repeats included, so two spectra sharing a specification list
    // it twice.
    for (const CxF3ColorValues& rlValues : amColorValues)
        if (rlValues.amKind == CxF3ColorValues::eReflectanceSpectrum)
            alIds.push_back(rlValues.amSpecificationId);
    return alIds;
}

std::string CxF3Object::GetLabColorSpecificationId() const
{
    // Stops at the first L*a*b* entry, even if its identifier is empty; later ones are not
    // consulted.
    for (const CxF3ColorValues& rlValues : amColorValues)
        if (rlValues.amKind == CxF3ColorValues::eColorCIELab)
            return rlValues.amSpecificationId;
    return std::string();
}

void CxF3Object::AddSubstrateType(bool axPaper)
{
    // A separate flag, because false in amSubstrateType is also its initial value and could not
    // tell a recorded false from no record.
    amHasSubstrateType = true;
    amSubstrateType = axPaper;
}

void CxF3Object::AddTag(const std::string& rxName, const std::string& rxValue)
{
    amTags.emplace_back(rxName, rxValue);
}
