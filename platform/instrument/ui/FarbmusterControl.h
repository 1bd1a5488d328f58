#pragma once
// The colour patch of a measured value together with what it shows in its
// quick help: the value's L*a*b* values, the condition they are computed
// under and, when switched on, the value's certification status.

#include "platform/instrument/ui/Farbmuster.h"

class FarbmusterControl : public Farbmuster
{
public:
    static constexpr long PATCH_SIZE = 48;

    explicit FarbmusterControl(Window* pxParent);
    ~FarbmusterControl() override;

    void SetAuditrixInfoVisible(bool axVisible);
    // The value is shown under the condition set last (its own before any).
    void SetMeasurement(const TPtMesswert& rxValue);
    void SetMeasuringCondition(const MeasuringCondition& rxCondition);
    // The patch shows no value.
    void ClearMeasurement();
    const TPtMesswert& GetMeasurement() const { return amValue; }
    bool HasMeasurement() const { return amHasValue; }

private:
    void ShowValue();

    TPtMesswert amValue;
    bool amHasValue = false;
    bool amHasCondition = false;
    MeasuringCondition amCondition;
};
