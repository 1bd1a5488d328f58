/*
 * Keeps a map from class identifier to creator, filled by Register and looked up by Create;
 * registering an identifier again replaces its creator.
 */
#include "platform/objdb/ObjectFactory.h"

#include "platform/objdb/objectId.h"

#include <map>

namespace
{
std::map<ClassIDTYPE, ObjectFactory::Creator>& Creators()
{
    // Made at the first use, so a registration may also run during static initialization.
    static std::map<ClassIDTYPE, ObjectFactory::Creator> agCreators;
    return agCreators;
}
} // namespace

void ObjectFactory::Register(ClassIDTYPE axClassID, const Creator& rxCreator)
{
    Creators()[axClassID] = rxCreator;
}

boost::shared_ptr<objectId> ObjectFactory::Create(ClassIDTYPE axClassID)
{
    auto alFound = Creators().find(axClassID);
    return alFound == Creators().end() ? boost::shared_ptr<objectId>() : alFound->second();
}

bool ObjectFactory::IsRegistered(ClassIDTYPE axClassID)
{
    return Creators().count(axClassID) > 0;
}
