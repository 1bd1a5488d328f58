#pragma once
// The import checks by class identifier, registered explicitly by the data
// core; a class without a registered check has none.

#include "platform/objdb/ClassIDTYPE.h"
#include "platform/storage/ObjectImportCheckInterface.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace ObjectImportCheckFactory
{
using Creator = boost::function<boost::shared_ptr<ObjectImportCheckInterface>(ClassIDTYPE)>;

void Register(ClassIDTYPE axClassID, const Creator& rxCreator);
void Unregister(ClassIDTYPE axClassID);
// Empty when the class has no check.
boost::shared_ptr<ObjectImportCheckInterface> Create(ClassIDTYPE axClassID);
} // namespace ObjectImportCheckFactory
