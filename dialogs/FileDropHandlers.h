#pragma once
// The readers of files dropped on the job editor's series list: the
// program's exchange files of standards and jobs, and CxF files.

#include "platform/base/StoredEnums.h"
#include "platform/instrument/ui/CustomDropHandler.h"

// "tws" and "twsx" give the standards' references, "twj" and "twjx" the
// references of each job's series in order; another extension is refused
// with a box.
class ASCIIFileDropHandler : public FileDropHandler
{
public:
    bool LoadFile(std::vector<TPtMesswert>& rxValues, const std::string& rxPath) override;
};

// A CxF3 document's objects, read with the filter, named like the objects;
// else the samples of every sample set of an older CxF document. A CxF3
// document without objects is told with a box as holding no colour.
class CxFFileDropHandler : public FileDropHandler
{
public:
    explicit CxFFileDropHandler(ValueFilterType axFilter) : amFilter(axFilter) {}
    bool LoadFile(std::vector<TPtMesswert>& rxValues, const std::string& rxPath) override;

private:
    ValueFilterType amFilter;
};
