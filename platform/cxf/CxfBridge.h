#pragma once
// The older colour-exchange document: a name, a title, named sample sets
// (one of them current) and jobs with series, references and a paper
// white. It is the program's own XML (root "TWCxF"); OpenCxF reads nothing
// else.

#include "platform/cxf/CXFJob.h"
#include "platform/cxf/CXFSample.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace pugi
{
class xml_document;
}

class CxfBridge
{
public:
    // The version code of a new document; 3 is the CxF3 format, which has a
    // document class of its own (CxF3).
    enum ECxFVersion { eCxFVersion1 = 1, eCxFVersion2 = 2, eCxFVersion3 = 3 };
    static const char* const RootName;

    static boost::shared_ptr<CxfBridge> CreateCxF(const ECxFVersion& rxVersion = eCxFVersion2);
    // Throws std::runtime_error naming the file and the cause when it cannot
    // be read or is no such document (XMLException for unsafe XML).
    static boost::shared_ptr<CxfBridge> OpenCxF(const std::string& rxPath);
    virtual ~CxfBridge();

    ECxFVersion GetVersion() const { return amVersion; }

    virtual void SetName(const std::string& rxName);
    virtual void SetTitle(const std::string& rxTitle);
    const std::string& GetName() const { return amName; }
    const std::string& GetTitle() const { return amTitle; }

    // Appends a new empty sample to the current sample set (a first, unnamed
    // set when there is none) and answers it.
    virtual boost::shared_ptr<CXFSample> AddSample();
    virtual boost::shared_ptr<CXFJob> AddJob();
    // Through a temporary file; false (the old file untouched) when that fails.
    virtual bool Save(const std::string& rxPath) const;
    std::string ToXml() const;

    virtual int GetNrOfSampleSets() const;
    // Empty for an index outside the sets.
    virtual std::string GetSampleSetName(int axIndex) const;
    // An index outside the sets leaves the current one.
    virtual void SelectSampleSet(int axIndex);
    // Appends a set and makes it current.
    virtual void AddSampleSet(const std::string& rxName);
    // Of the current set.
    virtual int GetNrOfSamples() const;
    // Empty for an index outside the current set.
    virtual boost::shared_ptr<CXFSample> GetSample(int axIndex) const;
    virtual std::vector<boost::shared_ptr<CXFJob>> GetJobs() const;

protected:
    explicit CxfBridge(ECxFVersion axVersion);

private:
    friend class CxfBridgeReader;

    // The document as XML, to be saved.
    void Write(pugi::xml_document& rxXml) const;

    struct SampleSet
    {
        std::string amName;
        std::vector<boost::shared_ptr<CXFSample>> amSamples;
    };

    ECxFVersion amVersion;
    std::string amName;
    std::string amTitle;
    std::vector<SampleSet> amSets;
    std::size_t amCurrentSet = 0;
    std::vector<boost::shared_ptr<CXFJob>> amJobs;
};
