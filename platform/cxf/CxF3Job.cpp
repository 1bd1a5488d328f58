/*
 * Keeps a job's name and its entries in the order they were added, with the index getters going
 * through one range check so that a bad index gives a default value instead of a failure.
 */
#include "platform/cxf/CxF3Job.h"

#include <utility>

boost::shared_ptr<CxF3Job> CxF3Job::CreateCxFJob()
{
    return boost::shared_ptr<CxF3Job>(new CxF3Job());
}

CxF3Job::CxF3Job() = default;

CxF3Job::~CxF3Job() = default;

void CxF3Job::SetName(const std::string& rxName)
{
    amName = rxName;
}

std::string CxF3Job::GetName() const
{
    return amName;
}

void CxF3Job::AddEntry(const std::string& rxObjectId, const std::string& rxObjectName,
                       const CXFTolerance& rxTolerance, const std::string& rxSpecificationId,
                       std::vector<std::string> axSampleIds)
{
    amEntries.push_back(Entry{rxObjectId, rxObjectName, rxTolerance, rxSpecificationId, std::move(axSampleIds)});
}

int CxF3Job::GetNrOfEntries() const
{
    return int(amEntries.size());
}

// The pointer goes into the vector's own storage, so a later AddEntry may invalidate it; the
// getters copy what they need at once. With two entries, 0 and 1 are found, while -1 and 2 give
// null.
const CxF3Job::Entry* CxF3Job::EntryAt(int axIndex) const
{
    return axIndex >= 0 && std::size_t(axIndex) < amEntries.size() ? &amEntries[std::size_t(axIndex)] : nullptr;
}

std::string CxF3Job::GetEntryObjectId(int axIndex) const
{
    const Entry* plEntry = EntryAt(axIndex);
    return plEntry ? plEntry->amObjectId : std::string();
}

CXFTolerance CxF3Job::GetEntryTolerance(int axIndex) const
{
    const Entry* plEntry = EntryAt(axIndex);
    return plEntry ? plEntry->amTolerance : CXFTolerance();
}
