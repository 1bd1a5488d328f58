#pragma once
// The receiver of dropped colours. Each item of a drop goes to the first
// registered handler of a format it offers that reads it (a dropped file
// offers "FileName", its path); an item no handler reads gives the measured
// value of its "CXF" data. A value taken with another physical filter than
// the required one is taken only when the wrong-filter warning lets it in,
// asked once per filter and drop.

#include "platform/instrument/ui/CustomDropHandler.h"
#include "platform/instrument/ui/FilterInfo.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

class DropEvent;

class ColorDrop
{
public:
    ColorDrop() = default;

    // ValueFilterTypeDummy (the default) takes any filter.
    void SetFilter(ValueFilterType axFilter) { amFilter = axFilter; }
    void SetWrongFilterWarning(const boost::shared_ptr<FilterInfo>& rxWarning) { pmWarning = rxWarning; }
    // Handlers are asked in the order of registration.
    void RegisterCustomDropHandler(const boost::shared_ptr<CustomDropHandler>& rxHandler);

    // True when measured values were taken, in the order of the items.
    bool Drop(const DropEvent& rxEvent);
    const std::vector<TPtMesswert>& GetMeasurementValues() const { return amValues; }
    // The first value taken; an empty value when none was.
    const TPtMesswert& GetMeasurementValue() const;

private:
    bool HandItem(uint16_t axItem, std::vector<TPtMesswert>& rxValues);
    void Take(const std::vector<TPtMesswert>& rxValues, std::map<ValueFilterType, bool>& rxAnswers);

    ValueFilterType amFilter = ValueFilterTypeDummy;
    boost::shared_ptr<FilterInfo> pmWarning;
    std::vector<boost::shared_ptr<CustomDropHandler>> amHandlers;
    std::vector<TPtMesswert> amValues;
};
