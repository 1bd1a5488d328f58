#pragma once
// One measured sample of a series: a measured value made a database class
// of the program, with its construction from and writing into CxF samples.

#include "platform/base/StoredEnums.h"
#include "platform/cxf/CXFAuditrixStatus.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

class CXFSample;
class CxF3;
class CxF3Object;

class Sample : public TPtMesswert
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Sample;

    Sample();
    Sample(const TPtMesswert& rxMeasurement);
    Sample(TPtMesswert&& rxMeasurement) noexcept;
    Sample(const Sample& rxOther);
    Sample(Sample&& rxOther) noexcept;
    Sample& operator=(const Sample& rxOther) = default;
    Sample& operator=(Sample&& rxOther) noexcept = default;
    explicit Sample(const boost::shared_ptr<CXFSample>& rxSample);
    Sample(const boost::shared_ptr<CxF3Object>& rxObject, const boost::shared_ptr<CxF3>& rxDocument,
           ValueFilterType axFilter);
    ~Sample() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }

    // Name, description, then the spectrum (with the colorimetry service's
    // illuminant and observer) or else the L*a*b* values (with their own).
    // A certification status outside 0 to 4 throws EnumConverterException
    // "Unknown Enum" after name and description.
    void WriteToCXFSample(const boost::shared_ptr<CXFSample>& rxTarget) const;

    // 1 -> 2, 2 -> 1, 0, 3 and 4 -> 0; throws "Unknown Enum" for the rest.
    static CXFAuditrixStatus ToCXFAuditrixStatus(AuditrixStatus axStatus);
};

boost::shared_ptr<objectId> CreateSample();
