#pragma once
// The check an imported object passes just before it is stored.

class objectId;

class ObjectImportCheckInterface
{
public:
    virtual ~ObjectImportCheckInterface() = default;
    // True: store the object as it now stands; the check may rename it.
    virtual bool CheckObject(objectId& rxObject) = 0;
    virtual void PostCheck(unsigned long axFirst, unsigned long axSecond) = 0;
};
