// A job as a node of the database browser: its series, samples with
// tolerance and measured values.
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/SampleMitToleranz.h"
#include "domain/Serie.h"
#include "platform/util/FlagSet.h"

namespace
{
// What a series brings along besides itself: nothing, or a fresh copy of it
// as another kind of object.
using Companion = boost::shared_ptr<objectId> (*)(const Serie&);

boost::shared_ptr<objectId> NoCompanion(const Serie&)
{
    return {};
}

boost::shared_ptr<objectId> AsSampleWithTolerance(const Serie& rxSerie)
{
    return boost::shared_ptr<objectId>(new SampleMitToleranz(rxSerie));
}

boost::shared_ptr<objectId> AsMeasuredValue(const Serie& rxSerie)
{
    return boost::shared_ptr<objectId>(new TPtMesswert(rxSerie));
}

// The series in order, each followed by its companion. The series are read
// from the list, so the current series stays selected.
void AddSeries(const Auftrag& rxAuftrag, Companion axCompanion, std::vector<boost::shared_ptr<objectId>>& rxChildren)
{
    for (const boost::shared_ptr<Serie>& rlSerie : rxAuftrag.GetSeries())
    {
        rxChildren.push_back(rlSerie);
        if (boost::shared_ptr<objectId> plCompanion = axCompanion(*rlSerie))
            rxChildren.push_back(plCompanion);
    }
}
} // namespace

bool AuftragId::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes)
{
    RefreshIfStored();
    rxChildren.clear();
    Companion alCompanion;
    if (rxTypes & 18u)
        alCompanion = &NoCompanion;
    else if (rxTypes & 20u)
        alCompanion = &AsSampleWithTolerance;
    else if (rxTypes & 6u)
        alCompanion = &AsMeasuredValue;
    else
        return false;

    boost::shared_ptr<Auftrag> plAuftrag;
    if (amAuftrag.Load(plAuftrag) != 0)
        return true;
    if (alCompanion == &AsMeasuredValue && plAuftrag->GetPaperWhite().IsSpectrum())
        rxChildren.push_back(AsMeasuredValue(plAuftrag->GetPaperWhite()));
    AddSeries(*plAuftrag, alCompanion, rxChildren);
    return true;
}
