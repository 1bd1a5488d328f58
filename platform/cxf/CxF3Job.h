#pragma once
// The program's job record inside a CxF3 document: a name and one entry
// per series, each naming its reference object, the tolerance, the
// ColorSpecification that carries it and the series' sample objects.

#include "platform/cxf/CXFTolerance.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CxF3Job
{
public:
    struct Entry
    {
        std::string amObjectId;
        std::string amObjectName;
        CXFTolerance amTolerance;
        std::string amSpecificationId;
        std::vector<std::string> amSampleIds;
    };

    static boost::shared_ptr<CxF3Job> CreateCxFJob();
    virtual ~CxF3Job();

    virtual void SetName(const std::string& rxName);
    virtual std::string GetName() const;
    virtual void AddEntry(const std::string& rxObjectId, const std::string& rxObjectName,
                          const CXFTolerance& rxTolerance, const std::string& rxSpecificationId,
                          std::vector<std::string> axSampleIds);
    virtual int GetNrOfEntries() const;
    // Entry axIndex; an index outside the entries reads an empty id and the
    // default tolerance.
    virtual std::string GetEntryObjectId(int axIndex) const;
    virtual CXFTolerance GetEntryTolerance(int axIndex) const;

    const std::vector<Entry>& GetEntries() const { return amEntries; }

protected:
    CxF3Job();

private:
    const Entry* EntryAt(int axIndex) const;

    std::string amName;
    std::vector<Entry> amEntries;
};
