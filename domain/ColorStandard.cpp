// The colour-standard entries and their templates.
#include "domain/ColorStandard.h"

#include "platform/objdb/PtBase.h"
#include "platform/util/FlagSet.h"

namespace
{
const int cgIntegerMemberKind = 3;
} // namespace

ColorStandard::ColorStandard() = default;

// Goes through the job identity's copying constructor with false for the samples. amValue is not
// taken over and starts at 0.
ColorStandard::ColorStandard(const ColorStandard& rxOther) : AuftragId(rxOther, false)
{
}

ColorStandard::~ColorStandard() = default;

short ColorStandard::GetNrOfMemberVars() const
{
    return short(AuftragId::GetNrOfMemberVars() + 1);
}

// The base answers for its own indices, and the index just behind them is amValue. With 5 base
// members, 0 to 4 go to the base, 5 is answered here and 6 gives false. GetNrOfMemberVars has to
// count the same way.
bool ColorStandard::GetStructure(int axIndex, MemberVarSTRUCT& rxMember) const
{
    if (AuftragId::GetStructure(axIndex, rxMember))
        return true;
    if (axIndex != AuftragId::GetNrOfMemberVars())
        return false;
    rxMember.amKind = cgIntegerMemberKind;
    rxMember.amOffset = long(reinterpret_cast<const char*>(&amValue) - reinterpret_cast<const char*>(this));
    return true;
}

ColorStandardTemplate::ColorStandardTemplate() = default;

ColorStandardTemplate::~ColorStandardTemplate() = default;

bool ColorStandardTemplate::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet&)
{
    // Entries have no mapper of their own; the load then logs and finds none.
    std::vector<boost::shared_ptr<objectId>> alEntries;
    DB::Instance().GetAllCurrentObjects(alEntries, ClassIDs::ColorStandard, true);
    rxChildren.clear();
    // The database is asked for the whole class, so the grouping by name happens here; objects
    // that are not a ColorStandard are passed over.
    for (const boost::shared_ptr<objectId>& rlEntry : alEntries)
    {
        boost::shared_ptr<ColorStandard> plEntry = boost::dynamic_pointer_cast<ColorStandard>(rlEntry);
        if (plEntry && plEntry->GetBezeichnung() == GetBezeichnung())
            rxChildren.push_back(plEntry);
    }
    return true;
}

bool ColorStandardTemplate::HasChildren(FlagSet& rxTypes)
{
    FlagSet alChildren(17, 41);
    // The operator is called for its effect on alChildren, which then also holds 6.
    alChildren | 6;
    return rxTypes & alChildren;
}
