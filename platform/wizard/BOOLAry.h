#pragma once
// Arrays of int over the GUI library's DynArray: one class per use, so that
// an array of flags and an array of check states are not mixed up.

#include "platform/base/DynArray.h"

template <typename Derived> class IntDynArray
{
public:
    explicit IntDynArray(size_t axSize = 0) : amArray(axSize) {}

    int Get(size_t axPos) const { return int(amArray.Get(axPos)); }
    int operator[](size_t axPos) const { return Get(axPos); }
    void Put(size_t axPos, int axValue) { amArray.Put(axPos, axValue); }
    size_t Count() const { return amArray.Count(); }
    void SetCount(size_t axSize) { amArray.SetCount(axSize); }
    void Clear() { amArray.Clear(); }

    friend bool operator==(const Derived& rxLeft, const Derived& rxRight) { return rxLeft.amArray == rxRight.amArray; }

private:
    DynArray amArray;
};

class BOOLAry : public IntDynArray<BOOLAry>
{
public:
    using IntDynArray::IntDynArray;
};

class CheckAry : public IntDynArray<CheckAry>
{
public:
    using IntDynArray::IntDynArray;
};
