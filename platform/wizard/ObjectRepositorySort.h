#pragma once
// The order of a selection list's objects. Criterion 0: by designation,
// letters compared without case, then by database id; every other
// criterion keeps the id order.

#include "platform/objdb/objectId.h"

#include <boost/shared_ptr.hpp>

class ObjectRepositorySort
{
public:
    explicit ObjectRepositorySort(int axCriterion) : amCriterion(axCriterion) {}
    bool operator()(const boost::shared_ptr<objectId>& rxFirst, const boost::shared_ptr<objectId>& rxSecond) const
    {
        return Less(rxFirst.get(), rxSecond.get());
    }
    template <class T>
    bool operator()(const boost::shared_ptr<T>& rxFirst, const boost::shared_ptr<T>& rxSecond) const
    {
        return Less(rxFirst.get(), rxSecond.get());
    }

private:
    // Empty pointers go last.
    bool Less(const objectId* pxFirst, const objectId* pxSecond) const;

    int amCriterion;
};
