#pragma once
// What a receiver of dropped colours calls when a dropped colour was taken
// with another physical filter than the one required.

#include "platform/colour/PhysicalConditions.h"

class FilterInfo
{
public:
    virtual ~FilterInfo() = default;
    // Asked by ColorDrop: answers whether the colour is taken all the same.
    virtual bool QueryWrongFilter(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired) = 0;
    // Tells the user about the mismatch where there is nothing to decide.
    virtual void NotifyWrongFilter(const ActualFilterClass& rxCurrent, const ActualFilterClass& rxRequired) = 0;
};
