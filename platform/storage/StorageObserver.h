#pragma once
// Told of each object a DatabaseStorage run stores.

class objectId;

class StorageObserver
{
public:
    virtual ~StorageObserver() = default;
    virtual void ObjectStored(const objectId& rxObject) = 0;
    virtual void ObjectFailed(const objectId& rxObject) = 0;
};
