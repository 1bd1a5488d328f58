/*
 * Moves a zoom value along an ascending table of steps, with a margin of one percent so that the
 * current step is recognised despite float rounding.
 */
#include "views/base/ZoomSteps.h"

#include <cmath>

const std::array<float, ZoomSteps::NrOfSteps> ZoomSteps::Steps = {
    0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f,
    5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 20.0f, 50.0f, 100.0f, 200.0f};

ZoomSteps::ZoomSteps() = default;

ZoomSteps::ZoomSteps(double axValue)
{
    if (!std::isnan(axValue))
        SetAtLeast(float(axValue));
}

void ZoomSteps::SetAtLeast(float axValue)
{
    for (float alStep : Steps)
        if (!(alStep < axValue))
        {
            amValue = alStep;
            return;
        }
    amValue = Steps.back();
}

float ZoomSteps::Previous()
{
    // The current step is thus the first not below the threshold: 0.5 gives 0.495, the search
    // stops at 0.5 and takes 0.2 before it.
    const float alThreshold = amValue * 0.99f;
    amValue = Steps.back();
    for (int k = 1; k < NrOfSteps; ++k)
        if (!(Steps[k] < alThreshold))
        {
            amValue = Steps[k - 1];
            break;
        }
    return amValue;
}

float ZoomSteps::Next()
{
    // Asking for slightly more passes the current step: 0.5 asks for 0.505 and gets 1.
    SetAtLeast(amValue * 1.01f);
    return amValue;
}
