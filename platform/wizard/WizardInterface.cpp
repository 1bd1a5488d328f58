/*
 * Gives wizards defaults for the optional requests of a step: Next and the messages do nothing,
 * and the wizard info is empty.
 */
#include "platform/wizard/WizardInterface.h"

WizardInterface::~WizardInterface() = default;
void WizardInterface::Next() {}
void WizardInterface::DisplayMessage(const std::string&) {}
void WizardInterface::DisplayWarning(const std::string&) {}
void WizardInterface::DisplayError(const std::string&) {}
int WizardInterface::GetNrOfInfoLines() const { return 2; }
boost::shared_ptr<WizardInfo> WizardInterface::GetWizardInfo() { return {}; }
