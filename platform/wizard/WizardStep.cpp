/*
 * Gives steps their defaults: a page with a user interface, a fixed size and no measuring.
 * Aborting, resizing and incoming measurements do nothing, and both drop methods answer 0, until a
 * derived step overrides them.
 */
#include "platform/wizard/WizardStep.h"

WizardStep::~WizardStep() = default;
void WizardStep::AbortStep() {}
bool WizardStep::CanResize() const { return false; }
void WizardStep::ResizeStep(Window&, const Rectangle&) {}
bool WizardStep::HasUserInterface() const { return true; }
MeasuringCondition WizardStep::GetMeasuringCondition() const { return MeasuringCondition(); }
bool WizardStep::CanMeasure() const { return false; }
void WizardStep::MeasurementAtSPM(const TPtMesswert&) {}
unsigned char WizardStep::QueryDrop(const DropEvent&) { return 0; }
unsigned char WizardStep::Drop(const DropEvent&) { return 0; }
std::string WizardStep::GetHelpIndex() const { return std::string(); }
