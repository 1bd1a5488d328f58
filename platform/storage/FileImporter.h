#pragma once
// Reads an exchange file of one class ("Customers" 101, "Standards" 106,
// "Jobs" 108; format version 6 or 5) into objects through the storages. It
// writes nothing to the database. A file that cannot be read whole gives
// false, no objects and a message naming the file and the cause.

#include "platform/base/String.h"
#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class objectId;

class FileImporter
{
public:
    explicit FileImporter(ClassIDTYPE axClassID);
    virtual ~FileImporter();

    virtual bool Import(const std::string& rxPath);
    std::vector<boost::shared_ptr<objectId>>& GetObjects() { return amObjects; }
    std::vector<String>& GetMessages() { return amMessages; }

    // The document name of a class's exchange file; empty for another class.
    static std::string DocumentName(ClassIDTYPE axClassID);
    // The file name's part after its last ".", in lower case; the whole
    // name when it holds no ".".
    static std::string ExtensionOf(const std::string& rxPath);

protected:
    ClassIDTYPE GetObjectType() const { return amClassID; }

private:
    ClassIDTYPE amClassID;
    std::vector<boost::shared_ptr<objectId>> amObjects;
    std::vector<String> amMessages;
};
