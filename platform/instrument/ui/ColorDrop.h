#pragma once
// The receiver of dropped colours: takes the measured value of a "CXF" item
// of the drop, when it was taken with the required physical filter or the
// wrong-filter warning lets it in.

#include "platform/instrument/ui/FilterInfo.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

class DropEvent;

class ColorDrop
{
public:
    ColorDrop() = default;

    // ValueFilterTypeDummy (the default) takes any filter.
    void SetFilter(ValueFilterType axFilter) { amFilter = axFilter; }
    void SetWrongFilterWarning(const boost::shared_ptr<FilterInfo>& rxWarning) { pmWarning = rxWarning; }

    // True when a colour was taken; it is then the measured value.
    bool Drop(const DropEvent& rxEvent);
    const TPtMesswert& GetMeasurementValue() const { return amValue; }

private:
    bool FilterFits(const TPtMesswert& rxValue) const;

    ValueFilterType amFilter = ValueFilterTypeDummy;
    boost::shared_ptr<FilterInfo> pmWarning;
    TPtMesswert amValue;
};
