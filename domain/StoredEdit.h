#pragma once
// An edit of a stored object in place, then its store: the object's values
// before the edit are kept, and a store that is refused or fails puts them
// back, so that the object is as the database holds it, and tells why in
// words. An edit that is neither stored nor kept is put back as well.

#include "platform/objdb/objectId.h"

class Window;

class StoredEdit
{
public:
    explicit StoredEdit(objectId& rxObject);
    ~StoredEdit();
    StoredEdit(const StoredEdit&) = delete;
    StoredEdit& operator=(const StoredEdit&) = delete;

    // True when stored; else the object is put back and the box shown.
    bool Store(Window* pxParent, PtDepthMode axDepth);

private:
    objectId& rmObject;
    bool amOpen = false;
};
