#pragma once
// Database objects as vectors of their own class.

#include "platform/objdb/PtBase.h"
#include "platform/objdb/objectId.h"

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

// Each object cast to T, in the same order; an object of another class
// becomes an empty pointer at its place.
template <typename T>
std::vector<boost::shared_ptr<T>> CastObjectVector(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    std::vector<boost::shared_ptr<T>> alCast;
    alCast.reserve(rxObjects.size());
    for (const boost::shared_ptr<objectId>& plObject : rxObjects)
        alCast.push_back(boost::dynamic_pointer_cast<T>(plObject));
    return alCast;
}

// Every readable object of the class, as T; the load's error code.
template <typename T>
int GetAllCurrentObjectsOf(PtBase& rxDatabase, std::vector<boost::shared_ptr<T>>& rxObjects, ClassIDTYPE axClassID,
                           bool axFacadeOnly)
{
    std::vector<boost::shared_ptr<objectId>> alObjects;
    const int alError = rxDatabase.GetAllCurrentObjects(alObjects, axClassID, axFacadeOnly);
    rxObjects = CastObjectVector<T>(alObjects);
    return alError;
}
