#pragma once
// What a receiver of dropped colours calls when a dropped colour was taken
// with another physical filter than the one required.

#include "platform/base/StoredEnums.h"

class FilterInfo
{
public:
    virtual ~FilterInfo() = default;
    // Tells the user about the mismatch where there is nothing to decide.
    virtual void WrongFilter(ValueFilterType axDropped, ValueFilterType axRequired) = 0;
    // Asked by ColorDrop: answers whether the colour is taken all the same.
    virtual bool TakeWrongFilter(ValueFilterType axDropped, ValueFilterType axRequired) = 0;
};
