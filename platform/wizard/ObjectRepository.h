#pragma once
// The objects a selection step offers and the ones chosen. The wizard fills
// it and may preset a choice; the step replaces the choice on acceptance.

#include <boost/shared_ptr.hpp>

#include <vector>

template <class T>
class ObjectRepository
{
public:
    ObjectRepository() = default;
    explicit ObjectRepository(const std::vector<boost::shared_ptr<T>>& rxObjects) : amObjects(rxObjects) {}

    virtual void SetSelectedObject(boost::shared_ptr<T> axObject)
    {
        amSelectedObjects.clear();
        amSelectedObjects.push_back(axObject);
    }
    virtual void SetSelectedObjects(const std::vector<boost::shared_ptr<T>>& rxObjects) { amSelectedObjects = rxObjects; }
    std::vector<boost::shared_ptr<T>> GetSelectedObjects() const { return amSelectedObjects; }

    // The offered objects, in list order; steps write them directly.
    std::vector<boost::shared_ptr<T>> amObjects;
    std::vector<boost::shared_ptr<T>> amSelectedObjects;
};
