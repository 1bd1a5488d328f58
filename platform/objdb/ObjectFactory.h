#pragma once
// Database objects made by class identifier. Each class registers its
// creator once, from the registration function of its library.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class objectId;

class ObjectFactory
{
public:
    using Creator = boost::function<boost::shared_ptr<objectId>()>;

    static void Register(ClassIDTYPE axClassID, const Creator& rxCreator);
    // A new object of the class; empty when no creator is registered.
    static boost::shared_ptr<objectId> Create(ClassIDTYPE axClassID);
    static bool IsRegistered(ClassIDTYPE axClassID);
};
