#pragma once
// How far one navigation command moves the current sample of a series.

#include "platform/base/StoredEnums.h"

#include <cstdint>

enum class NavigationCommand { Previous, First, PageBack, Next, PageForward, Last };

struct NavigationPosition
{
    int32_t amPosition = 0;    // current index + 1
    int32_t amFirst = 0;       // first index of the filter window
    int32_t amFiltered = 0;    // samples in the filter window
    int32_t amSeriesCount = 0; // samples of the whole series
    FilterMode amFilterMode = F_All;
};

// 0 when the command does not move.
int32_t ComputeNavigationStep(NavigationCommand axCommand, const NavigationPosition& rxAt);
