#pragma once
// Row locks of a list of objects of one class, taken in one call through the
// class's mapper (all or none) and given up in one call when the guard ends.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class objectId;

class ObjectListLockGuard
{
public:
    ObjectListLockGuard(ClassIDTYPE axClassID, const std::vector<boost::shared_ptr<objectId>>& rxObjects)
        : amClassID(axClassID), amObjects(rxObjects) {}
    // Unlocks when locked; a failing unlock raises the assertion dialog.
    ~ObjectListLockGuard();
    ObjectListLockGuard(const ObjectListLockGuard&) = delete;
    ObjectListLockGuard& operator=(const ObjectListLockGuard&) = delete;

    // True when every object is locked for this workstation; an empty list
    // locks nothing and succeeds.
    bool Lock();
    bool IsLocked() const { return amLocked; }

private:
    ClassIDTYPE amClassID;
    std::vector<boost::shared_ptr<objectId>> amObjects;
    bool amLocked = false;
};
