#pragma once
// Reads standards from a CxF file with a progress window, abort and the
// name-clash check: from a CxF3 document's job records (one standard per
// entry, with the entry's tolerance) or, without any, from its objects; or
// from an older document's sample sets (renamed "<set> - <name>" when there
// are several) and then its series references. Nothing is stored.

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CXFSample;
class CxF3;
class CxfBridge;
class objectId;

class CxFStandardsImport
{
public:
    using Objects = std::vector<boost::shared_ptr<objectId>>;
    using Messages = std::vector<std::string>;

    // Appends the standards; rxAborted tells whether the user aborted. A file
    // that cannot be read throws (XMLException, std::runtime_error) before
    // anything is appended. Objects that cannot become standards are left out
    // and named in rxMessages. True.
    static bool ImportStandardsFromCxFFile(const std::string& rxPath, Objects& rxResult, bool& rxAborted,
                                           Messages& rxMessages);

    static void ImportStandardsFromCxF3Objects(const boost::shared_ptr<CxF3>& rxDocument, bool& rxAborted,
                                               Objects& rxResult, Messages& rxMessages);
    static void ImportStandardsFromCxF3Jobs(const boost::shared_ptr<CxF3>& rxDocument, bool& rxAborted,
                                            Objects& rxResult, Messages& rxMessages);
    static void ImportStandardsFromCxFSampleSets(const boost::shared_ptr<CxfBridge>& rxDocument, bool& rxAborted,
                                                 Objects& rxResult, Messages& rxMessages);
    static void ImportStandardsFromCxFJobs(const boost::shared_ptr<CxfBridge>& rxDocument, Objects& rxResult,
                                           Messages& rxMessages);
    static void PrependCxFSetName(const boost::shared_ptr<CxfBridge>& rxDocument, int axSet,
                                  const boost::shared_ptr<CXFSample>& rxSample);
};
