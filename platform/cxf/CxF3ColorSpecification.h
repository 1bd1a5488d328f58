#pragma once
// The measurement description that the colour values of a CxF3 object
// refer to: filter, geometry, certification status, instrument, illuminant
// and observer. The document keeps it under an identifier of its own.

#include "platform/cxf/CXFAuditrixStatus.h"

#include <boost/shared_ptr.hpp>

#include <string>

// Measurement geometry as the program hands it over.
enum CxF3GeometryType : int
{
    CxF3GeometryCode0 = 0,
    CxF3GeometryCode10 = 10
};

class CxF3ColorSpecification
{
public:
    static boost::shared_ptr<CxF3ColorSpecification> CreateCxFColorSpecification();
    virtual ~CxF3ColorSpecification();

    virtual void SetFilter(const std::string& rxFilter);
    virtual void SetGeometry(const CxF3GeometryType& rxGeometry, const CXFAuditrixStatus& rxStatus);
    virtual void SetSerialNumber(const std::string& rxSerialNumber);
    virtual void SetInstrument(const std::string& rxInstrument);
    virtual void SetIlluminant(const std::string& rxIlluminant);
    virtual void SetObserver(const std::string& rxObserver);

    const std::string& GetFilter() const { return amFilter; }
    CxF3GeometryType GetGeometry() const { return amGeometry; }
    CXFAuditrixStatus GetAuditrixStatus() const { return amStatus; }
    const std::string& GetSerialNumber() const { return amSerialNumber; }
    const std::string& GetInstrument() const { return amInstrument; }
    const std::string& GetIlluminant() const { return amIlluminant; }
    const std::string& GetObserver() const { return amObserver; }
    // The kind of sphere geometry a file named ("Specular_Included",
    // "Specular_Excluded"); empty for one made in memory or without a sphere.
    void SetSphereGeometry(const std::string& rxSphere) { amSphere = rxSphere; }
    const std::string& GetSphereGeometry() const { return amSphere; }

protected:
    CxF3ColorSpecification();

private:
    std::string amFilter;
    CxF3GeometryType amGeometry = CxF3GeometryCode10;
    CXFAuditrixStatus amStatus = CXFAuditrixStatus3;
    std::string amSerialNumber;
    std::string amInstrument;
    std::string amIlluminant;
    std::string amObserver;
    std::string amSphere;
};
