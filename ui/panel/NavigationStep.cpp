/*
 * Turns a command and the present position into a signed number of samples to move, without
 * touching a series itself: negative means back, 0 means stay. The page commands take their length
 * from PageStep.
 */
#include "ui/panel/NavigationStep.h"

namespace
{
// A page: a fifth of axBase, halved near the end, at least one.
int32_t PageStep(int32_t axBase, int32_t axRoom)
{
    // With a base of 20 a page is 4; with a room of only 3 it becomes 3 / 2 = 1.
    int32_t alStep = axBase / 5;
    if (axRoom <= alStep)
        alStep = axRoom / 2;
    return alStep == 0 ? 1 : alStep;
}
} // namespace

int32_t ComputeNavigationStep(NavigationCommand axCommand, const NavigationPosition& rxAt)
{
    const int32_t alPos = rxAt.amPosition;
    const int32_t alEnd = rxAt.amFirst + rxAt.amFiltered + 1;
    switch (axCommand)
    {
    case NavigationCommand::Previous:
        return alPos > 1 ? -1 : 0;
    case NavigationCommand::First:
        return alPos > 1 ? 1 - alPos : 0;
    case NavigationCommand::PageBack:
        return alPos > 1 ? -PageStep(rxAt.amFiltered, alPos) : 0;
    case NavigationCommand::Next:
        return alPos > 0 && alEnd > alPos ? 1 : 0;
    case NavigationCommand::PageForward:
        return alPos > 0 && alEnd > alPos ? PageStep(alEnd, alEnd - alPos) : 0;
    case NavigationCommand::Last:
    {
        const int32_t alLast =
            rxAt.amFilterMode == F_PlusMinus ? rxAt.amSeriesCount : rxAt.amFirst + rxAt.amFiltered;
        return alLast > 0 && alPos > 0 && alLast > alPos ? alLast - alPos : 0;
    }
    }
    return 0;
}
