#pragma once
// A measurement taken in a dialog of its own: the measurement step alone,
// offering the sources given, under the physical filter given. Run answers
// true when the user measured and finished.

#include "platform/base/String.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/wizard/MeasurementStep.h"

#include <vector>

class Window;

class MeasurementDialog
{
public:
    using Source = MeasurementStep::MeasurementSelectionType;

    // An empty text of directions leaves the step's own.
    MeasurementDialog(Window* pxParent, const String& rxTitle, const String& rxDirections, ValueFilterType axFilter,
                      const std::vector<Source>& rxSources);
    ~MeasurementDialog();

    // The measurement shown until the user measures anew.
    void SetMeasurement(const TPtMesswert& rxMeasurement) { amMeasurement = rxMeasurement; }
    const TPtMesswert& GetMeasurement() const { return amMeasurement; }
    bool Run();

private:
    String amTitle;
    String amDirections;
    ValueFilterType amFilter;
    SelectionRepository<Source> amSources;
    TPtMesswert amMeasurement;
};
