/*
 * Holds a document in memory as named sample sets and a list of jobs. Sample calls work on one
 * current set, which AddSampleSet and SelectSampleSet change, so the set has to be chosen before
 * samples are added or read. Jobs own their series, and a series owns one reference and its
 * samples. Objects are handed out as shared pointers, so changes made through them show up in the
 * document.
 */
#include "platform/cxf/CxfBridge.h"

#include <algorithm>

namespace
{
// The reference is made together with the series, so GetReference has an object to return from the
// start; samples are added one by one.
class Serie : public CXFSerie
{
public:
    boost::shared_ptr<CXFReference> GetReference() override { return amReference; }
    boost::shared_ptr<CXFSample> AddSample() override
    {
        amSamples.push_back(boost::shared_ptr<CXFSample>(new CXFSample()));
        return amSamples.back();
    }
    std::vector<boost::shared_ptr<CXFSample>> GetSamples() const override { return amSamples; }

private:
    boost::shared_ptr<CXFReference> amReference{new CXFReference()};
    std::vector<boost::shared_ptr<CXFSample>> amSamples;
};

class Job : public CXFJob
{
public:
    void SetName(const std::string& rxName) override { amName = rxName; }
    std::string GetName() const override { return amName; }
    int GetNrOfSeries() const override { return int(amSeries.size()); }
    // Null until SetPaperWhite has been given a reference.
    boost::shared_ptr<CXFReference> GetPaperWhite() const override { return amPaperWhite; }
    void RemoveSerie(const boost::shared_ptr<CXFSerie>& rxSerie) override
    {
        // Compares pointers, not contents. remove moves the series to keep forward in their order
        // and erase cuts off the rest; a pointer that is not in the list changes nothing.
        amSeries.erase(std::remove(amSeries.begin(), amSeries.end(), rxSerie), amSeries.end());
    }
    boost::shared_ptr<CXFSerie> AddSerie() override
    {
        amSeries.push_back(boost::shared_ptr<CXFSerie>(new Serie()));
        return amSeries.back();
    }
    std::vector<boost::shared_ptr<CXFSerie>> GetSeries() const override { return amSeries; }
    void SetPaperWhite(const boost::shared_ptr<CXFReference>& rxReference) override { amPaperWhite = rxReference; }
    boost::shared_ptr<CXFReference> CreateReference() override
    {
        // The new reference is not attached to the job; the caller passes it on, for instance to
        // SetPaperWhite.
        return boost::shared_ptr<CXFReference>(new CXFReference());
    }

private:
    std::string amName;
    std::vector<boost::shared_ptr<CXFSerie>> amSeries;
    boost::shared_ptr<CXFReference> amPaperWhite;
};
} // namespace

const char* const CxfBridge::RootName = "TWCxF";

boost::shared_ptr<CxfBridge> CxfBridge::CreateCxF(const ECxFVersion& rxVersion)
{
    return boost::shared_ptr<CxfBridge>(new CxfBridge(rxVersion));
}

CxfBridge::CxfBridge(ECxFVersion axVersion) : amVersion(axVersion)
{
}

CxfBridge::~CxfBridge() = default;

void CxfBridge::SetName(const std::string& rxName)
{
    amName = rxName;
}

void CxfBridge::SetTitle(const std::string& rxTitle)
{
    amTitle = rxTitle;
}

boost::shared_ptr<CXFSample> CxfBridge::AddSample()
{
    // Without a set there is nothing to index, so an unnamed one is created first and becomes
    // current.
    if (amSets.empty())
        AddSampleSet(std::string());
    amSets[amCurrentSet].amSamples.push_back(boost::shared_ptr<CXFSample>(new CXFSample()));
    return amSets[amCurrentSet].amSamples.back();
}

boost::shared_ptr<CXFJob> CxfBridge::AddJob()
{
    amJobs.push_back(boost::shared_ptr<CXFJob>(new Job()));
    return amJobs.back();
}

int CxfBridge::GetNrOfSampleSets() const
{
    return int(amSets.size());
}

std::string CxfBridge::GetSampleSetName(int axIndex) const
{
    return axIndex >= 0 && std::size_t(axIndex) < amSets.size() ? amSets[std::size_t(axIndex)].amName : std::string();
}

void CxfBridge::SelectSampleSet(int axIndex)
{
    // An index out of range keeps the previous selection, so amCurrentSet stays usable as an
    // index.
    if (axIndex >= 0 && std::size_t(axIndex) < amSets.size())
        amCurrentSet = std::size_t(axIndex);
}

void CxfBridge::AddSampleSet(const std::string& rxName)
{
    amSets.push_back(SampleSet{rxName, {}});
    // The new set is current at once: after adding a third set the index is 2.
    amCurrentSet = amSets.size() - 1;
}

int CxfBridge::GetNrOfSamples() const
{
    return amSets.empty() ? 0 : int(amSets[amCurrentSet].amSamples.size());
}

boost::shared_ptr<CXFSample> CxfBridge::GetSample(int axIndex) const
{
    // The test for no sets must come first, since the size test already indexes amSets.
    if (amSets.empty() || axIndex < 0 || std::size_t(axIndex) >= amSets[amCurrentSet].amSamples.size())
        return boost::shared_ptr<CXFSample>();
    return amSets[amCurrentSet].amSamples[std::size_t(axIndex)];
}

std::vector<boost::shared_ptr<CXFJob>> CxfBridge::GetJobs() const
{
    // The list is a copy, but its pointers refer to the same jobs.
    return amJobs;
}
