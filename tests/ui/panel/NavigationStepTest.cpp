// The moves of the navigation commands, in one table.

#include "ui/panel/NavigationStep.h"

#include <gtest/gtest.h>

namespace
{
TEST(NavigationStepTest, StepsOfEveryCommand)
{
    using C = NavigationCommand;
    const struct
    {
        C amCommand;
        NavigationPosition amAt;
        int32_t amStep;
    } clCases[] = {
        // 50 of 100: a page is a fifth.
        {C::PageBack, {50, 0, 100, 100, F_All}, -20},
        {C::PageForward, {50, 0, 100, 100, F_All}, 20},
        // 3 of 20: the page halves to one.
        {C::PageBack, {3, 0, 20, 20, F_All}, -1},
        // Position 1: nothing moves back.
        {C::Previous, {1, 0, 20, 20, F_All}, 0},
        {C::First, {1, 0, 20, 20, F_All}, 0},
        {C::PageBack, {1, 0, 20, 20, F_All}, 0},
        {C::First, {7, 0, 20, 20, F_All}, -6},
        // Window 10..19 of 40 at its last sample (20): next leaves it, last does not move.
        {C::Next, {20, 10, 10, 40, F_All}, 1},
        {C::Last, {20, 10, 10, 40, F_All}, 0},
        {C::Last, {12, 10, 10, 40, F_All}, 8},
        // Plus/minus: last is the end of the whole series.
        {C::Last, {20, 10, 10, 40, F_PlusMinus}, 20},
        {C::Next, {0, 0, 0, 0, F_All}, 0},
    };
    for (const auto& rlCase : clCases)
        EXPECT_EQ(ComputeNavigationStep(rlCase.amCommand, rlCase.amAt), rlCase.amStep)
            << int(rlCase.amCommand) << " at " << rlCase.amAt.amPosition;
}
} // namespace
