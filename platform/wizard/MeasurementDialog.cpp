/*
 * Runs a wizard of a single step to obtain one measurement. The constructor turns the given
 * sources into repository entries, which the step lists and in which it records the choice. Run
 * lets the step work on a copy, so the stored measurement changes only when the wizard finishes.
 */
#include "platform/wizard/MeasurementDialog.h"

#include "platform/util/TextSegment.h"
#include "platform/wizard/Wizard.h"

#include <boost/make_shared.hpp>


namespace
{
// The sources' keys as the measurement step knows them.
const char* KeyOf(MeasurementStep::MeasurementSelectionType axType)
{
    switch (axType)
    {
    case MeasurementStep::eMeasure: return "Measure";
    case MeasurementStep::eColorLibrary: return "ColorLibrary";
    case MeasurementStep::eCxF: return "CxF";
    case MeasurementStep::eHueRelay: return "HueRelay";
    }
    return "";
}
} // namespace

MeasurementDialog::MeasurementDialog(Window*, const String& rxTitle, const String& rxDirections,
                                     ValueFilterType axFilter, const std::vector<Source>& rxSources)
    : amTitle(rxTitle), amDirections(rxDirections), amFilter(axFilter)
{
    for (Source alSource : rxSources)
        amSources.AddEntry({alSource, KeyOf(alSource)});
}

MeasurementDialog::~MeasurementDialog() = default;

bool MeasurementDialog::Run()
{
    // The step writes through its reference as soon as a value arrives, before the wizard ends.
    // The copy is declared before the step so that it outlives it.
    TPtMesswert alMeasured = amMeasurement;
    // Without directions of the caller's own, text 1 of the segment "JobSetup" is used.
    const String alDirections =
        amDirections.IsEmpty() ? TextSegment(String("JobSetup"))[1] : amDirections;
    auto plStep = boost::make_shared<MeasurementStep>(amFilter, amSources, alMeasured, alDirections.ToStdString(),
                                                      false, MeasurementStep::eStandard);
    SingleWizard alWizard(amTitle.ToStdString(), plStep);
    if (!alWizard.Run())
        return false;
    amMeasurement = alMeasured;
    return true;
}
