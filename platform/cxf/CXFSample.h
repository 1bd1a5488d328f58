#pragma once
// One sample of the older colour-exchange document: name, description,
// either 36 reflectances (380 to 730 nm in 10 nm steps) or L*a*b* values
// with the filter, illuminant and observer they were taken under, and texts
// kept under keys (the additional data).

#include "platform/cxf/CXFAuditrixStatus.h"

#include <map>
#include <string>
#include <vector>

class CXFSample
{
public:
    enum ValueKind { eNoValues = 0, eSpectrum = 1, eLab = 2 };
    static constexpr std::size_t NrOfSpectralValues = 36;
    static constexpr std::size_t NrOfLabValues = 3;

    CXFSample();
    virtual ~CXFSample();

    virtual void SetName(const std::string& rxName);
    virtual std::string GetName() const;
    virtual void SetDescription(const std::string& rxDescription);
    virtual std::string GetDescription() const;

    // The colour values replace any held before. Throws std::invalid_argument
    // when the count is not 36 (spectrum) or 3 (L*a*b*); nothing changes then.
    virtual void SetSpectrum(const std::vector<double>& rxValues, const std::string& rxFilter,
                             const std::string& rxIlluminant, const std::string& rxObserver,
                             CXFAuditrixStatus axStatus);
    virtual void SetLab(const std::vector<double>& rxValues, const std::string& rxFilter,
                        const std::string& rxIlluminant, const std::string& rxObserver,
                        CXFAuditrixStatus axStatus);

    ValueKind GetValueKind() const { return amKind; }
    bool HasSpectrum() const { return amKind == eSpectrum; }
    bool HasLab() const { return amKind == eLab; }
    // The 36 reflectances or the 3 L*a*b* values; empty without values.
    const std::vector<double>& GetValues() const { return amValues; }
    const std::string& GetFilter() const { return amFilter; }
    const std::string& GetIlluminant() const { return amIlluminant; }
    const std::string& GetObserver() const { return amObserver; }
    CXFAuditrixStatus GetAuditrixStatus() const { return amStatus; }

    // A key set again keeps only its last text; an unknown key reads empty.
    virtual void SetAdditionalData(const std::string& rxKey, const std::string& rxValue);
    virtual std::string GetAdditionalData(const std::string& rxKey) const;
    const std::map<std::string, std::string>& GetAllAdditionalData() const { return amAdditionalData; }

private:
    void SetValues(ValueKind axKind, std::size_t axCount, const std::vector<double>& rxValues,
                   const std::string& rxFilter, const std::string& rxIlluminant,
                   const std::string& rxObserver, CXFAuditrixStatus axStatus);

    std::string amName;
    std::string amDescription;
    ValueKind amKind = eNoValues;
    std::vector<double> amValues;
    std::string amFilter;
    std::string amIlluminant;
    std::string amObserver;
    CXFAuditrixStatus amStatus = CXFAuditrixStatus0;
    std::map<std::string, std::string> amAdditionalData;
};
