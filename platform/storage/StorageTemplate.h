#pragma once
// The storage of one database class X, by its storage class XStorage. It
// writes and reads X's element: in mode 2 a missing element throws
// StorageException with its path; the element is entered, the class's
// children written (WriteChildren) or read (ReadChildren) in one order, and
// left. Reading with no object given creates a new X (CreateObject), which
// ReleaseObject hands out once.

#include "platform/objdb/objectId.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/XMLNodeGuard.h"

#include <boost/pointer_cast.hpp>

#include <memory>
#include <vector>

template <class XStorage, class X> class StorageTemplate : public Storage
{
public:
    StorageTemplate(XML& rxDocument, const std::string& rxElementName, objectId* pxObject,
                    const StorageSwitches& rxSwitches)
        : Storage(rxDocument, rxElementName, rxSwitches), pmObject(dynamic_cast<X*>(pxObject))
    {
    }

    boost::shared_ptr<objectId> ReleaseObject() override
    {
        if (!amCreatedObject)
            return {};
        if (pmObject == amCreatedObject.get())
            pmObject = nullptr;
        return boost::shared_ptr<objectId>(amCreatedObject.release());
    }

    // The creator that StorageFactory holds.
    static boost::shared_ptr<Storage> Create(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
    {
        return boost::shared_ptr<Storage>(new XStorage(rxDocument, pxObject, rxSwitches));
    }

protected:
    virtual void WriteChildren() = 0;
    virtual void ReadChildren() = 0;

    void StoreObject() override
    {
        RequireElement(GetElementName());
        if (!pmObject)
            throw StorageException(StorageException::NO_STORAGE,
                                   "No object to write at " + GetDocument().GetCurrentPath() + GetElementName());
        XMLNodeGuard alGuard(GetDocument(), GetElementName());
        WriteChildren();
        alGuard.Leave();
    }

    bool LoadObject() override
    {
        CreateObject();
        RequireElement(GetElementName());
        XMLNodeGuard alGuard(GetDocument(), GetElementName());
        if (alGuard.IsActive())
            ReadChildren();
        alGuard.Leave();
        return true;
    }

    void Finish() override {}

    void CreateObject() override
    {
        if (pmObject)
            return;
        amCreatedObject.reset(new X());
        pmObject = amCreatedObject.get();
    }

    // A list element holding the objects' elements in list order.
    template <class E> void StoreObjectList(const std::vector<boost::shared_ptr<E>>& rxList, const std::string& rxName)
    {
        RequireElement(rxName);
        XMLNodeGuard alGuard(GetDocument(), rxName);
        for (const boost::shared_ptr<E>& rlObject : rxList)
            CreateStorage(rlObject.get())->Store();
        alGuard.Leave();
    }

    // Appends the objects of a list element, up to its first child that is
    // not an element of E's storage.
    template <class E> void LoadObjectList(std::vector<boost::shared_ptr<E>>& rxList, const std::string& rxName)
    {
        RequireElement(rxName);
        XMLNodeGuard alGuard(GetDocument(), rxName);
        if (!alGuard.IsActive())
            return;
        // The element class's identifier, taken once from a new object.
        static const ClassIDTYPE agClassID = E().GetClassID();
        boost::shared_ptr<Storage> alStorage = CreateStorage(agClassID, nullptr);
        while (alStorage->Load())
            if (boost::shared_ptr<E> alObject = boost::dynamic_pointer_cast<E>(alStorage->ReleaseObject()))
                rxList.push_back(alObject);
        alGuard.Leave();
    }

    X* pmObject;
    std::unique_ptr<X> amCreatedObject;
};
