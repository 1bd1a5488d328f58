#pragma once
// Illuminants and density standards are few and live to the end of the
// process, so that measuring conditions can hold them by plain pointer and
// copy without reference counting.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

namespace pellucor::cmetry
{
// Keeps the object alive until the process ends.
void RetainForever(const boost::shared_ptr<const void>& rxObject);

// A plain pointer to a retained object with a name and a display name; T
// derives from boost::enable_shared_from_this.
template <class T>
class RetainedHandle
{
public:
    RetainedHandle() = default;
    RetainedHandle(const boost::shared_ptr<T>& rxObject) : pmObject(rxObject.get()) { RetainForever(rxObject); }

    bool IsEmpty() const { return pmObject == nullptr; }
    // Empty texts when there is no object.
    String GetName() const { return pmObject ? String(pmObject->GetName()) : String(); }
    String GetDisplayString() const { return pmObject ? String(pmObject->GetDisplayString()) : String(); }

    // Objects of the same name are equal.
    friend bool operator==(const RetainedHandle& rxLeft, const RetainedHandle& rxRight)
    {
        if (rxLeft.pmObject == rxRight.pmObject)
            return true;
        return rxLeft.pmObject && rxRight.pmObject && rxLeft.pmObject->GetName() == rxRight.pmObject->GetName();
    }

protected:
    boost::shared_ptr<T> Shared() const { return pmObject ? pmObject->shared_from_this() : boost::shared_ptr<T>(); }

    T* pmObject = nullptr;
};
} // namespace pellucor::cmetry
