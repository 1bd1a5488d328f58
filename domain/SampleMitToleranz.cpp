/*
 * Adds a tolerance to a sample and carries it through each path the sample takes: member
 * description, copying, text files and CxF additional data. Each override calls its Sample
 * counterpart and handles aToleranz itself. In text files the order of the two parts depends on
 * the file version, so read and write have to be changed together.
 */
#include "domain/SampleMitToleranz.h"

#include "platform/base/EnumConverter.h"
#include "platform/base/NumberText.h"
#include "platform/cxf/CXFSample.h"
#include "platform/cxf/CxF3Object.h"
#include "platform/util/ASCIIFile.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <typeinfo>

const std::string CXFToleranceModeKey = "ToleranceMode";
const std::string CXFWeightFactorKey = "WeightFactor";

namespace
{
const char* const cgKeyRecord = "SplTol";
// Descriptor kind of a member that is a database object.
const int cgObjectMemberKind = 15;
} // namespace

SampleMitToleranz::SampleMitToleranz() = default;

SampleMitToleranz::SampleMitToleranz(const TPtMesswert& rxMeasurement) : Sample(rxMeasurement)
{
}

SampleMitToleranz::SampleMitToleranz(const SampleMitToleranz& rxOther) = default;

SampleMitToleranz::SampleMitToleranz(const boost::shared_ptr<CxF3Object>& rxObject,
                                     const boost::shared_ptr<CxF3>& rxDocument, ValueFilterType axFilter)
    : Sample(rxObject, rxDocument, axFilter), aToleranz(rxObject->GetTolerance())
{
}

SampleMitToleranz::SampleMitToleranz(const boost::shared_ptr<CXFSample>& rxSample) : Sample(rxSample)
{
    // Starts from the default tolerance, so a key that gives an empty text leaves the default mode
    // or factor in place.
    Toleranz alTolerance;
    const std::string alMode = rxSample->GetAdditionalData(CXFToleranceModeKey);
    if (!alMode.empty())
        alTolerance.SetToleranceModus(EnumConverter<ToleranceType>(alMode).ToEnum());
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
    {
        // The index is appended to the key without a separator: the first factor is looked up as
        // "WeightFactor0", the next as "WeightFactor1".
        const std::string alValue = rxSample->GetAdditionalData(CXFWeightFactorKey + std::to_string(i));
        if (alValue.empty())
            continue;
        const std::optional<double> alNumber = NumberText::ToFloat(alValue);
        // Text that is present but does not convert is an error, unlike an empty one; the throw
        // ends the construction.
        if (!alNumber)
            throw boost::bad_lexical_cast(typeid(std::string), typeid(float));
        alTolerance[i] = float(*alNumber);
    }
    aToleranz = alTolerance;
}

SampleMitToleranz::~SampleMitToleranz() = default;

short SampleMitToleranz::GetNrOfMemberVars() const
{
    return short(Sample::GetNrOfMemberVars() + 1);
}

bool SampleMitToleranz::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    if (Sample::GetStructure(axIndex, rxMember))
        return true;
    // The tolerance comes directly after the inherited members: if Sample counts 12, index 12 is
    // the tolerance and 13 is refused. GetNrOfMemberVars adds the matching 1.
    if (axIndex != Sample::GetNrOfMemberVars())
        return false;
    rxMember.amKind = cgObjectMemberKind;
    // Measured on the live object, because offsetof is not guaranteed to work for a class with
    // virtual functions.
    rxMember.amOffset = long(reinterpret_cast<const char*>(&aToleranz) - reinterpret_cast<const char*>(this));
    rxMember.amValue = Toleranz::ClassID;
    return true;
}

void SampleMitToleranz::CopyThisTo(PtObject& rxTarget) const
{
    Sample::CopyThisTo(rxTarget);
    // A target of another class receives the sample part only, without an error.
    if (SampleMitToleranz* plTarget = dynamic_cast<SampleMitToleranz*>(&rxTarget))
        aToleranz.CopyThisTo(plTarget->aToleranz);
}

bool SampleMitToleranz::read(ASCIIFile& rxFile)
{
    // Version 1 has no key record and stores the sample first; the short-circuit leaves the
    // tolerance unread once the sample has failed.
    if (rxFile.GetVersion() == 1)
        return Sample::read(rxFile) && aToleranz.read(rxFile);
    if (!rxFile.FindKey(String(cgKeyRecord)))
        return false;
    return aToleranz.read(rxFile) && Sample::read(rxFile);
}

bool SampleMitToleranz::write(ASCIIFile& rxFile)
{
    rxFile.WriteKey(String(cgKeyRecord));
    // The result is kept and tested last, so the sample is written even when the tolerance fails
    // and the record order stays whole.
    const bool alTolerance = aToleranz.write(rxFile);
    return Sample::write(rxFile) && alTolerance;
}

void SampleMitToleranz::WriteToCXFSample(const boost::shared_ptr<CXFSample>& rxTarget) const
{
    Sample::WriteToCXFSample(rxTarget);
    rxTarget->SetAdditionalData(CXFToleranceModeKey,
                                EnumConverter<ToleranceType>(ToleranceType(aToleranz.GetToleranceModus())).ToString());
    // Writes the same keys that the CXFSample constructor reads, so both loops must keep the same
    // index range.
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        rxTarget->SetAdditionalData(CXFWeightFactorKey + std::to_string(i), NumberText::FromFloat(aToleranz[i]));
}
