#pragma once
// The instrument's measuring condition as the settings keep it: group
// "MeasuringCondition" with the keys "Filter", "WhiteBase", "SurfaceType",
// "Illuminant", "Observer" and "DStd", each holding its stored text. A
// missing or unreadable setting gives the default condition.

#include "platform/colour/MeasuringCondition.h"

class Config;

class SpmSet
{
public:
    // Reads the condition from the settings; axSet is 0, the one set there is.
    SpmSet(Config* pxConfig, int axSet);
    // A condition of its own; WriteDataToConfig writes to the user settings.
    explicit SpmSet(const MeasuringCondition& rxCondition);

    const MeasuringCondition& GetData() const { return amCondition; }
    void SetData(const MeasuringCondition& rxCondition) { amCondition = rxCondition; }
    // False when a key could not be written.
    bool WriteDataToConfig() const;

private:
    Config* pmConfig;
    MeasuringCondition amCondition;
};
