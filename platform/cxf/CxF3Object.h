#pragma once
// One colour object of a CxF3 document: name, type, information, its colour
// values (reflectance spectra and L*a*b* values, each referring to a colour
// ColorSpecification of the document by its identifier) and its tolerances.

#include "platform/cxf/CXFTolerance.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

enum CxF3ObjectType : int
{
    CxF3ObjectReference = 0,
    CxF3ObjectSample = 1,
    CxF3ObjectSubstrate = 2
};

// One set of colour values of an object.
struct CxF3ColorValues
{
    enum Kind { eReflectanceSpectrum = 0, eColorCIELab = 1 };

    Kind amKind;
    std::vector<double> amValues;
    std::string amSpecificationId;
    std::string amName;
};

class CxF3Object
{
public:
    static constexpr std::size_t NrOfSpectralValues = 36;
    static constexpr std::size_t NrOfLabValues = 3;

    // A new empty object with an identifier that no other object of this
    // process has.
    static boost::shared_ptr<CxF3Object> CreateCxFObject();
    virtual ~CxF3Object();

    virtual void SetName(const std::string& rxName);
    virtual std::string GetName() const;
    virtual std::string GetId() const;
    virtual void SetObjectType(const CxF3ObjectType& rxType);
    virtual CxF3ObjectType GetObjectType() const;
    virtual void SetInfo(const std::string& rxInfo);
    virtual std::string GetInfo() const;

    // 36 reflectances (380 to 730 nm) or 3 L*a*b* values; another count is
    // refused with false and adds nothing.
    virtual bool AddReflectanceSpectrum(const std::vector<double>& rxValues, const std::string& rxSpecificationId,
                                        const std::string& rxName);
    virtual bool AddColorCIELab(const std::vector<double>& rxValues, const std::string& rxSpecificationId,
                                const std::string& rxName);
    // In the order added.
    virtual const std::vector<CxF3ColorValues>& GetColorValues() const;

    virtual bool AddTolerance(const CXFTolerance& rxTolerance, const std::string& rxSpecificationId);
    // The first tolerance added; a default tolerance when there is none.
    virtual CXFTolerance GetTolerance() const;

protected:
    explicit CxF3Object(const std::string& rxId);

private:
    bool AddColorValues(CxF3ColorValues::Kind axKind, std::size_t axCount, const std::vector<double>& rxValues,
                        const std::string& rxSpecificationId, const std::string& rxName);

    std::string amId;
    std::string amName;
    CxF3ObjectType amType = CxF3ObjectReference;
    std::string amInfo;
    std::vector<CxF3ColorValues> amColorValues;
    std::vector<std::pair<CXFTolerance, std::string>> amTolerances;
};
