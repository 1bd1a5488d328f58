#include "dialogs/ReferencePicks.h"

#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/wizard/CxFSelectionStep.h"
#include "platform/wizard/Wizard.h"

#include <boost/make_shared.hpp>

namespace
{
constexpr uint16_t cgWizardDialogType = 1;
} // namespace

namespace ReferencePicks
{
std::string MeasuringConditionText(const MeasuringCondition& rxCondition)
{
    return rxCondition.GetIllum().GetName().ToStdString() + "/" + String(rxCondition.GetObserver()).ToStdString();
}

bool RunCxFWizard(const std::string& rxTitle, ValueFilterType axFilter, const std::string& rxFile,
                  std::optional<bool> axAllowLab, TPtMesswert& rxValue)
{
    // The step holds references to both for as long as it lives.
    ValueFilterType alFilter = axFilter;
    TPtMesswert alValue;
    const boost::shared_ptr<CxFSelectionStep> plStep = boost::make_shared<CxFSelectionStep>(alValue, alFilter);
    if (!rxFile.empty())
        plStep->SetFile(rxFile);
    if (axAllowLab)
        plStep->AllowLabValues(*axAllowLab);
    SingleWizard alWizard(rxTitle, plStep, cgWizardDialogType);
    if (!alWizard.Run())
        return false;
    rxValue = alValue;
    return true;
}
} // namespace ReferencePicks
