#include "domain/GrundEinstellung.h"

namespace
{
// An embedded database object.
constexpr int cgKindObject = 15;

// Every display kind but the qv variants and the equal-strength kinds.
const short cgDefaultDisplays[] = {0, 1, 3, 4, 5, 7, 8, 11, 16, 17, 18, 25, 26, 27, 31, 39};
constexpr float cgDefaultCheckFactor = 1.5f;
} // namespace

GrundEinstellung::GrundEinstellung()
{
    FilterData alFilter;
    alFilter.FilterMode = F_All;
    alFilter.LastN = 100;
    alFilter.FromNr = 1;
    alFilter.ToNr = 1000;
    alFilter.PlusMinus = 5;
    amEinstellung.SetFilterData(alFilter);
    amEinstellung.ClearOpenDisplays();
    for (short alID : cgDefaultDisplays)
        amEinstellung.AddOpenDisplay(alID);
    amEinstellung.SetCheckFactor(cgDefaultCheckFactor);
}

GrundEinstellung::~GrundEinstellung() = default;

bool GrundEinstellung::GetStructure(int axIndex, MemberVarSTRUCT& rxStructure) const
{
    if (objectId::GetStructure(axIndex, rxStructure))
        return true;
    if (axIndex != objectId::GetNrOfMemberVars())
        return false;
    rxStructure.amKind = cgKindObject;
    rxStructure.amOffset = reinterpret_cast<const char*>(&amEinstellung) - reinterpret_cast<const char*>(this);
    rxStructure.amValue = ClassIDs::Einstellung;
    return true;
}

short GrundEinstellung::GetNrOfMemberVars() const
{
    return short(objectId::GetNrOfMemberVars() + 1);
}

ClassIDTYPE GrundEinstellung::GetClassID() const
{
    return ClassIDs::GrundEinstellung;
}

void GrundEinstellung::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    amEinstellung.CopyThisTo(dynamic_cast<GrundEinstellung&>(rxTarget).amEinstellung);
}
