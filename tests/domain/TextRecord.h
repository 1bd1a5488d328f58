#pragma once
// Text records in memory: the lines an object writes, and a file to read
// from lines written by hand.

#include "platform/util/ASCIIFile.h"

#include <boost/shared_ptr.hpp>

#include <sstream>
#include <string>
#include <vector>

class objectId;

// The lines of the object's record in a file of that version, without the
// file's header line.
std::vector<std::string> RecordLines(objectId& rxObject, int axVersion = ASCIIFile::CURRENT_VERSION);

// A file of that version for reading that holds these record lines.
class RecordFile
{
public:
    explicit RecordFile(const std::vector<std::string>& rxLines, int axVersion = ASCIIFile::CURRENT_VERSION);
    ASCIIFile& operator*() { return *pmFile; }

private:
    std::stringstream amStream;
    boost::shared_ptr<ASCIIFile> pmFile;
};
