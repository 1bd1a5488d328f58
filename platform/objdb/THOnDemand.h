#pragma once
// A link to another database object that holds the object's address and
// loads the object on its first use. ondemand<T> needs T::ClassID.

#include "platform/base/String.h"
#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

class objectId;

class THOnDemand
{
public:
    virtual ~THOnDemand();
    // The linked object's address; empty means no link.
    const String& GetFileName() const { return amFileName; }
    void SetFileName(const String& rxFileName) { amFileName = rxFileName; }

protected:
    // Holds the object, its address becomes the file name.
    void Hold(const boost::shared_ptr<objectId>& rxObject);
    // Loads the object by its address when none is held; an object that
    // cannot be loaded is asked for again next time.
    const boost::shared_ptr<objectId>& Loaded(ClassIDTYPE axClassID);

private:
    String amFileName;
    boost::shared_ptr<objectId> amObject;
};

template <typename T> class ondemand : public THOnDemand
{
public:
    int Set(boost::shared_ptr<T> axObject)
    {
        Hold(axObject);
        return 0;
    }
    // 0 with the object, -1000 with an empty pointer when there is none.
    int Load(boost::shared_ptr<T>& rxObject)
    {
        rxObject = boost::dynamic_pointer_cast<T>(Loaded(T::ClassID));
        return rxObject ? 0 : -1000;
    }
    boost::shared_ptr<T> Get()
    {
        boost::shared_ptr<T> alObject;
        Load(alObject);
        return alObject;
    }
    boost::shared_ptr<T> GetObject() { return Get(); }
};
