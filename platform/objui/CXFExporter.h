#pragma once
// Writes objects of one class to a CxF file: version code 3 writes a CxF3
// document, any other code the older format.

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class objectId;

class CXFExporter
{
public:
    virtual ~CXFExporter() = default;
    // True when the whole file was written; reports what it left out.
    virtual bool Export(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                        int axVersionCode) = 0;
};
