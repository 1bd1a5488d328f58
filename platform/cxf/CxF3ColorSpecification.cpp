/*
 * Builds the measurement description and stores what the setters are given, without checks or
 * conversions.
 */
#include "platform/cxf/CxF3ColorSpecification.h"

#include <boost/make_shared.hpp>

namespace
{
// Made with its count in one allocation.
struct MadeSpecification : CxF3ColorSpecification
{
};
} // namespace

boost::shared_ptr<CxF3ColorSpecification> CxF3ColorSpecification::CreateCxFColorSpecification()
{
    // make_shared needs a constructor it can reach, and the base class has a protected one; the
    // derived struct supplies it.
    return boost::make_shared<MadeSpecification>();
}

CxF3ColorSpecification::CxF3ColorSpecification() = default;

CxF3ColorSpecification::~CxF3ColorSpecification() = default;

void CxF3ColorSpecification::SetFilter(const std::string& rxFilter)
{
    amFilter = rxFilter;
}

void CxF3ColorSpecification::SetGeometry(const CxF3GeometryType& rxGeometry, const CXFAuditrixStatus& rxStatus)
{
    // Both values are replaced together, so a caller that changes only the status must pass the
    // present geometry back, as ReadOwnSpecification does.
    amGeometry = rxGeometry;
    amStatus = rxStatus;
}

void CxF3ColorSpecification::SetSerialNumber(const std::string& rxSerialNumber)
{
    amSerialNumber = rxSerialNumber;
}

void CxF3ColorSpecification::SetInstrument(const std::string& rxInstrument)
{
    amInstrument = rxInstrument;
}

void CxF3ColorSpecification::SetIlluminant(const std::string& rxIlluminant)
{
    amIlluminant = rxIlluminant;
}

void CxF3ColorSpecification::SetObserver(const std::string& rxObserver)
{
    amObserver = rxObserver;
}
