#pragma once
// The object database as a whole: objects by their address and every
// object of a class.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class objectId;

class PtBase
{
public:
    // A new stored object from its address (PtObject::GetURL) through the
    // class's mapper; empty when the row is missing, cannot be read or may
    // not be read by the user.
    boost::shared_ptr<objectId> Load(const std::string& rxURL, ClassIDTYPE axClassID);
    // Appends every readable object of the class; 0 on success.
    int GetAllCurrentObjects(std::vector<boost::shared_ptr<objectId>>& rxObjects, ClassIDTYPE axClassID,
                             bool axFacadeOnly);
};

class DB
{
public:
    static PtBase& Instance();
    // Makes the object database usable once the database is connected; throws
    // std::runtime_error when the connection, the mappers beyond the object
    // database's own or the conversion step were not set up before.
    static void CreateDBSQL();
    static bool IsCreated();
};
