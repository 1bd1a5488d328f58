#pragma once
// A sample together with the tolerance under which other samples are judged
// against it: the base of series and standards.

#include "domain/Sample.h"
#include "platform/instrument/Toleranz.h"

#include <string>

class SampleMitToleranzSQL;

// The additional-data keys of a tolerance in a CxF sample; the weight
// factors are followed by the value's index 0 to 5.
extern const std::string CXFToleranceModeKey;
extern const std::string CXFWeightFactorKey;

class SampleMitToleranz : public Sample
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::SampleMitToleranz;
    static constexpr int SampleWithToleranceType = 20;

    SampleMitToleranz();
    explicit SampleMitToleranz(const TPtMesswert& rxMeasurement);
    SampleMitToleranz(const SampleMitToleranz& rxOther);
    // The measured value and the tolerance; the ids stay this object's.
    SampleMitToleranz& operator=(const SampleMitToleranz& rxOther) = default;
    SampleMitToleranz(const boost::shared_ptr<CxF3Object>& rxObject, const boost::shared_ptr<CxF3>& rxDocument,
                      ValueFilterType axFilter);
    // The tolerance from the sample's additional data; what it does not
    // carry stays the default tolerance's. An unknown mode text throws
    // EnumConverterException, a weight factor that is not a whole number
    // boost::bad_lexical_cast.
    explicit SampleMitToleranz(const boost::shared_ptr<CXFSample>& rxSample);
    ~SampleMitToleranz() override;

    Toleranz& GetToleranz() { return aToleranz; }
    const Toleranz& GetToleranz() const { return aToleranz; }
    void SetToleranz(const Toleranz& rxTolerance) { aToleranz = rxTolerance; }

    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override;
    ClassIDTYPE GetClassID() const override { return ClassID; }
    void CopyThisTo(PtObject& rxTarget) const override;
    // Version 1 files: the measured value, then the tolerance. Later ones:
    // "SplTol", the tolerance, then the measured value.
    bool read(ASCIIFile& rxFile) override;
    bool write(ASCIIFile& rxFile) override;
    int GetType() const override { return SampleWithToleranceType; }

    // The sample (Sample::WriteToCXFSample), then the tolerance as
    // additional data. A mode without stored text throws "Unknown Enum"
    // after the sample has been written.
    void WriteToCXFSample(const boost::shared_ptr<CXFSample>& rxTarget) const;

protected:
    friend class SampleMitToleranzSQL;
    Toleranz aToleranz;
};
