#pragma once
// The jobs and series of the older colour-exchange document, as interfaces;
// the document makes the objects that implement them.

#include "platform/cxf/CXFReference.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CXFSerie
{
public:
    CXFSerie() = default;
    CXFSerie(const CXFSerie&) = default;
    CXFSerie& operator=(const CXFSerie&) = default;
    virtual ~CXFSerie() = default;

    virtual boost::shared_ptr<CXFReference> GetReference() = 0;
    // Appends a new empty sample and answers it.
    virtual boost::shared_ptr<CXFSample> AddSample() = 0;
    virtual std::vector<boost::shared_ptr<CXFSample>> GetSamples() const = 0;
};

class CXFJob
{
public:
    CXFJob() = default;
    CXFJob(const CXFJob&) = default;
    CXFJob& operator=(const CXFJob&) = default;
    virtual ~CXFJob() = default;

    virtual void SetName(const std::string& rxName) = 0;
    virtual std::string GetName() const = 0;
    virtual int GetNrOfSeries() const = 0;
    // Empty when the job has no paper white.
    virtual boost::shared_ptr<CXFReference> GetPaperWhite() const = 0;
    virtual void RemoveSerie(const boost::shared_ptr<CXFSerie>& rxSerie) = 0;
    // Appends a new series with an empty reference and answers it.
    virtual boost::shared_ptr<CXFSerie> AddSerie() = 0;
    virtual std::vector<boost::shared_ptr<CXFSerie>> GetSeries() const = 0;
    // An empty pointer: no paper white.
    virtual void SetPaperWhite(const boost::shared_ptr<CXFReference>& rxReference) = 0;
    // A new reference, not yet the job's paper white.
    virtual boost::shared_ptr<CXFReference> CreateReference() = 0;
};
