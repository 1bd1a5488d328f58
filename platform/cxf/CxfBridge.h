#pragma once
// The older colour-exchange document in memory: a list of samples. Each
// sample is made by the document and filled by the caller.

#include "platform/cxf/CXFSample.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class CxfBridge
{
public:
    // The version code of a new document; 3 is the CxF3 format, which has a
    // document class of its own (CxF3).
    enum ECxFVersion { eCxFVersion1 = 1, eCxFVersion2 = 2, eCxFVersion3 = 3 };

    static boost::shared_ptr<CxfBridge> CreateCxF(const ECxFVersion& rxVersion = eCxFVersion2);
    virtual ~CxfBridge();

    ECxFVersion GetVersion() const { return amVersion; }

    // Appends a new empty sample and answers it.
    virtual boost::shared_ptr<CXFSample> AddSample();
    virtual int GetNrOfSamples() const;
    // Empty for an index outside the list.
    virtual boost::shared_ptr<CXFSample> GetSample(int axIndex) const;

protected:
    explicit CxfBridge(ECxFVersion axVersion);

private:
    ECxFVersion amVersion;
    std::vector<boost::shared_ptr<CXFSample>> amSamples;
};
