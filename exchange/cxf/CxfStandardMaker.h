#pragma once
// A new standard from a CxF3 object or an older-format sample; one that
// cannot become a standard (no colour values, an unknown illuminant,
// observer, filter or tolerance) gives an empty pointer and a line naming
// it and the cause.

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CXFSample;
class CxF3;
class CxF3Object;
class Standard;

namespace CxfStandardMaker
{
boost::shared_ptr<Standard> FromObject(const boost::shared_ptr<CxF3Object>& rxObject,
                                       const boost::shared_ptr<CxF3>& rxDocument, std::vector<std::string>& rxMessages);
boost::shared_ptr<Standard> FromSample(const boost::shared_ptr<CXFSample>& rxSample,
                                       std::vector<std::string>& rxMessages);
} // namespace CxfStandardMaker
