#pragma once
// The display ids of a settings object's open windows, in order, read as the
// list stands (without validating it) up to the -1 past the last.

#include "domain/Einstellung.h"

#include <gtest/gtest.h>

#include <vector>

inline std::vector<int> OpenDisplayIds(const Einstellung& rxSettings)
{
    // Far more than the kinds of window: a read past the end that never gives -1 fails here.
    constexpr int clMost = 1000;
    std::vector<int> alIDs;
    for (int i = 0; i < clMost; ++i)
    {
        const int alDisplay = rxSettings.GetOpenDisplay(i);
        if (alDisplay == -1)
            return alIDs;
        alIDs.push_back(alDisplay);
    }
    ADD_FAILURE() << "no -1 after " << clMost << " displays";
    return alIDs;
}
