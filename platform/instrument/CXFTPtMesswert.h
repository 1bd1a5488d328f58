#pragma once
// Makes a measured value from colour-exchange data: from a sample of the
// older document, or from a CxF3 object whose colour values refer to the
// colour specifications of its document.

#include "platform/base/StoredEnums.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

#include <utility>

class CXFSample;
class CxF3;
class CxF3Object;

class CXFTPtMesswert
{
public:
    // Name, description, spectrum or L*a*b* values with their filter,
    // illuminant and observer. Throws for a filter, illuminant or observer
    // it does not know (an empty text is the default).
    explicit CXFTPtMesswert(const boost::shared_ptr<CXFSample>& rxSample);
    // The object's first spectrum taken with the filter, else its first
    // L*a*b* values taken with it; ValueFilterTypeDummy takes any filter.
    // Without such values the measured value holds none.
    CXFTPtMesswert(const boost::shared_ptr<CxF3Object>& rxObject, const boost::shared_ptr<CxF3>& rxDocument,
                   ValueFilterType axFilter);
    // The same read into a new measured value of the caller's (a database
    // class's own base), without one made here first.
    static void ReadInto(TPtMesswert& rxTarget, const boost::shared_ptr<CxF3Object>& rxObject,
                         const boost::shared_ptr<CxF3>& rxDocument, ValueFilterType axFilter);
    // The index among the object's colour values of the one the read takes; -1 for none.
    static int TakenValue(const CxF3Object& rxObject, const CxF3& rxDocument, ValueFilterType axFilter);
    virtual ~CXFTPtMesswert();

    const TPtMesswert& GetMeasurement() const { return amMeasurement; }
    // The measured value itself, for a caller done with this one.
    TPtMesswert TakeMeasurement() && { return std::move(amMeasurement); }

private:
    TPtMesswert amMeasurement;
};
