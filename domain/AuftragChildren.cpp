// A job as a node of the database browser: its series, samples with
// tolerance and measured values.
#include "domain/AuftragId.h"

bool AuftragId::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes)
{
    return objectId::GetChildren(rxChildren, rxTypes);
}
