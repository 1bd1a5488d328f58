#pragma once
// Colour-standard entries and the templates that group them by name. Both
// are job identities; the template lists as its children the entries that
// bear its name.

#include "domain/AuftragId.h"

#include <cstdint>

class ColorStandard : public AuftragId
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::ColorStandard;

    ColorStandard();
    // A new, unstored entry with the source's data and series, without samples.
    ColorStandard(const ColorStandard& rxOther);
    ~ColorStandard() override;

    // After the job identity's members, the 32-bit field (kind 3).
    bool GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const override;
    short GetNrOfMemberVars() const override;
    ClassIDTYPE GetClassID() const override { return ClassID; }

private:
    // Described to the database library; no operation reads it.
    int32_t amValue = 0;
};

class ColorStandardTemplate : public ColorStandard
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::ColorStandardTemplate;
    static constexpr int TemplateType = 39;

    ColorStandardTemplate();
    ~ColorStandardTemplate() override;

    ClassIDTYPE GetClassID() const override { return ClassID; }
    int GetType() const override { return TemplateType; }
    // Every stored entry whose name equals this template's (letter case
    // counts), in the order the database gives them; the asked types are not
    // consulted. Always true.
    bool GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes) override;
    // Job identities (17) and measured values (6).
    bool HasChildren(FlagSet& rxTypes) override;
};
