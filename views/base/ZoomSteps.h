#pragma once
// The zoom of a graphical display window: the range its axes cover, one of
// twenty fixed steps from 0.01 to 200. A plain value, copied by value.

#include <array>

class ZoomSteps
{
public:
    static constexpr int NrOfSteps = 20;
    static const std::array<float, NrOfSteps> Steps;

    // Starts at 2.
    ZoomSteps();
    // The first step not below the value (a stored scale); NaN gives 2.
    explicit ZoomSteps(double axValue);

    // The first step not below the value; 200 when every step is below it.
    void SetAtLeast(float axValue);
    // One step down (0.01 stays) and one step up (200 stays); each answers the new value.
    float Previous();
    float Next();
    float Get() const { return amValue; }

private:
    float amValue = 2.0f;
};
