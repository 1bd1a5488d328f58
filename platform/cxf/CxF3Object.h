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
    // An object read from a file keeps the file's identifier.
    static boost::shared_ptr<CxF3Object> CreateCxFObject(const std::string& rxId);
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
    // Each tolerance with the identifier of its ColorSpecification.
    const std::vector<std::pair<CXFTolerance, std::string>>& GetTolerances() const { return amTolerances; }

    // The ColorSpecifications of the reflectance spectra, in order; that of
    // the first L*a*b* values (empty without).
    virtual std::vector<std::string> GetReflectanceColorSpecificationIds() const;
    virtual std::string GetLabColorSpecificationId() const;

    // Marks the object as a substrate; axPaper is what the file records.
    virtual void AddSubstrateType(bool axPaper);
    bool HasSubstrateType() const { return amHasSubstrateType; }
    bool GetSubstrateType() const { return amSubstrateType; }

    // Name and value, in the order added.
    virtual void AddTag(const std::string& rxName, const std::string& rxValue);
    const std::vector<std::pair<std::string, std::string>>& GetTags() const { return amTags; }

    // As xs:dateTime ("2025-08-14T11:10:00Z"); empty: the time of saving.
    void SetCreationDate(const std::string& rxDate) { amCreationDate = rxDate; }
    const std::string& GetCreationDate() const { return amCreationDate; }

    // Why values of the file were not taken (one line each); empty for an
    // object made in memory.
    void AddLoadNote(const std::string& rxNote) { amLoadNotes.push_back(rxNote); }
    const std::vector<std::string>& GetLoadNotes() const { return amLoadNotes; }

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
    bool amHasSubstrateType = false;
    bool amSubstrateType = false;
    std::vector<std::pair<std::string, std::string>> amTags;
    std::string amCreationDate;
    std::vector<std::string> amLoadNotes;
};
