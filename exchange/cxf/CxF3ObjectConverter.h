#pragma once
// Turns the program's measured values into colour objects of one CxF3
// document and back, and finds the document's objects by identifier.

#include "platform/base/StoredEnums.h"
#include "platform/cxf/CxF3.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

#include <string>

class CxF3ObjectConverter
{
public:
    explicit CxF3ObjectConverter(const boost::shared_ptr<CxF3>& rxDocument);

    // A new object named "<designation>-<suffix>" (either part alone when
    // the other is empty) with a ColorSpecification of its own, made from the
    // caller's condition and stored in the document, and the value's 36
    // reflectances or else its L*a*b* values. The caller adds the object.
    boost::shared_ptr<CxF3Object> CreateCxF3Object(const TPtMesswert& rxMeasurement,
                                                   const MeasuringCondition& rxCondition,
                                                   const CxF3ObjectType& rxType, const std::string& rxSuffix) const;
    // The first object of the identifier (case-sensitive); empty when none.
    boost::shared_ptr<CxF3Object> FindCxF3Object(std::string axId) const;

    // The object's measured value under the filter (ValueFilterTypeDummy:
    // any filter).
    TPtMesswert GetCxF3Measurement(boost::shared_ptr<CxF3Object> axObject, ValueFilterType axFilter) const;
    // That of the object of the identifier; a default measured value when the
    // document has no such object.
    TPtMesswert GetCxF3Measurement(std::string axId, ValueFilterType axFilter) const;

    const boost::shared_ptr<CxF3>& GetDocument() const { return pmDocument; }

    // 1 -> 2, 2 -> 1, 3 -> 0, every other status -> 3.
    static CXFAuditrixStatus ToCxF3Status(AuditrixStatus axStatus);
    // 0 when the filter's geometry is 2 (a sphere), else 10.
    static CxF3GeometryType GeometryOf(const ActualFilterClass& rxFilter);
    // "<designation>-<suffix>", or the one of them that is not empty.
    static std::string ObjectName(const std::string& rxDesignation, const std::string& rxSuffix);

private:
    boost::shared_ptr<CxF3> pmDocument;
};
