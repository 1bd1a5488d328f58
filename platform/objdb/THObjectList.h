#pragma once
// A list of described objects that owns its elements; the builder reaches a
// list member through this interface.

#include "platform/objdb/objectId.h"

#include <memory>
#include <vector>

class THObjectList
{
public:
    virtual ~THObjectList() = default;
    virtual size_t Count() const = 0;
    virtual const THBaseObject* At(size_t axIndex) const = 0;
    // Takes the object; false (and the object released) when it is of a class
    // the list does not hold.
    virtual bool Append(std::unique_ptr<THBaseObject> pxObject) = 0;
    virtual void Clear() = 0;
};

// A list of one class; copies are deep.
template <typename Element> class THTypedList : public THObjectList
{
public:
    THTypedList() = default;
    THTypedList(const THTypedList& rxOther) { CopyFrom(rxOther); }
    THTypedList& operator=(const THTypedList& rxOther)
    {
        if (this != &rxOther)
            CopyFrom(rxOther);
        return *this;
    }

    size_t Count() const override { return amElements.size(); }
    const THBaseObject* At(size_t axIndex) const override { return Get(axIndex); }
    bool Append(std::unique_ptr<THBaseObject> pxObject) override
    {
        auto* plElement = dynamic_cast<Element*>(pxObject.get());
        if (!plElement)
            return false;
        pxObject.release();
        amElements.emplace_back(plElement);
        return true;
    }
    void Clear() override { amElements.clear(); }

    Element* Get(size_t axIndex) const { return axIndex < amElements.size() ? amElements[axIndex].get() : nullptr; }
    void Add(const Element& rxElement) { amElements.push_back(std::make_unique<Element>(rxElement)); }
    bool Insert(const Element& rxElement, size_t axPosition)
    {
        if (axPosition > amElements.size())
            return false;
        amElements.insert(amElements.begin() + long(axPosition), std::make_unique<Element>(rxElement));
        return true;
    }
    bool Remove(size_t axIndex)
    {
        if (axIndex >= amElements.size())
            return false;
        amElements.erase(amElements.begin() + long(axIndex));
        return true;
    }

private:
    void CopyFrom(const THTypedList& rxOther)
    {
        amElements.clear();
        for (const auto& plElement : rxOther.amElements)
            amElements.push_back(std::make_unique<Element>(*plElement));
    }

    std::vector<std::unique_ptr<Element>> amElements;
};
