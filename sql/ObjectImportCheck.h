#pragma once
// The name-clash check that the storage side asks for by class: customers
// (101), standards (106) and jobs (108); any other class has none, and its
// objects are never to be stored as they stand.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

class ObjectImportCheckImpl;
class objectId;

class ObjectImportCheckInterface
{
public:
    // True: store the object as it now stands; the check may rename it.
    virtual bool CheckObject(objectId& rxObject) = 0;
    virtual void PostCheck(unsigned long axFirst, unsigned long axSecond) = 0;

protected:
    ~ObjectImportCheckInterface() = default;
};

class ObjectImportCheck : public ObjectImportCheckInterface
{
public:
    explicit ObjectImportCheck(ClassIDTYPE axClassID);
    virtual ~ObjectImportCheck();

    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long axFirst, unsigned long axSecond) override;

private:
    boost::shared_ptr<ObjectImportCheckImpl> pmImpl;
};
