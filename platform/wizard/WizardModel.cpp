/*
 * Keeps the steps in a map sorted by id and finds its way from the current id alone. Moving and
 * the tests for first and last search the map from there for active steps, asking them anew each
 * time, so data accepted on one page can switch later pages on or off. The preparation, follow-up
 * and abort calls go to the current entry and do nothing when there is none.
 */
#include "platform/wizard/WizardModel.h"

#include "platform/base/Assertion.h"

WizardModel::WizardModel(const std::string& rxTitle) : amTitle(rxTitle) {}
WizardModel::~WizardModel() = default;

bool WizardModel::CheckModel() const
{
    for (const auto& [alId, rlEntry] : amSteps)
        if (rlEntry.pmStep->IsStepActive())
            return true;
    return false;
}

bool WizardModel::CheckData() const { return true; }

bool WizardModel::NextStep()
{
    // Starts behind the current id, whether or not a step has it. When no active step is found,
    // the current id stays unchanged.
    for (auto alIt = amSteps.upper_bound(amCurrent); alIt != amSteps.end(); ++alIt)
        if (IsStepActive(alIt->first))
        {
            amCurrent = alIt->first;
            return true;
        }
    return false;
}

bool WizardModel::FirstStep()
{
    amCurrent = -1;
    amFinished = false;
    // Negative ids need a start below the lowest: with -5, 0 and 3 it is -6, so that NextStep can
    // find -5.
    if (!amSteps.empty() && amSteps.begin()->first < 0)
        amCurrent = amSteps.begin()->first - 1;
    return NextStep();
}

bool WizardModel::PreviousStep()
{
    auto alIt = amSteps.find(amCurrent);
    while (alIt != amSteps.begin())
    {
        // Stepping down before the test leaves out the current step. With ids 0, 2 and 5, step 2
        // inactive and 5 current, the result is 0.
        --alIt;
        if (IsStepActive(alIt->first))
        {
            amCurrent = alIt->first;
            return true;
        }
    }
    return false;
}

bool WizardModel::IsFirstStep() const
{
    for (auto alIt = amSteps.begin(); alIt != amSteps.end() && alIt->first < amCurrent; ++alIt)
        if (IsStepActive(alIt->first))
            return false;
    return true;
}

bool WizardModel::IsFinished() const { return amFinished; }
void WizardModel::Abort() {}

void WizardModel::AbortCurrentStep()
{
    if (const Entry* plEntry = Current())
        plEntry->pmStep->AbortStep();
}

// Inactive steps are included; the wizard sizes its dialog by them.
std::vector<boost::shared_ptr<WizardStep>> WizardModel::GetWizardSteps() const
{
    std::vector<boost::shared_ptr<WizardStep>> alSteps;
    for (const auto& [alId, rlEntry] : amSteps)
        alSteps.push_back(rlEntry.pmStep);
    return alSteps;
}

boost::shared_ptr<WizardStep> WizardModel::GetCurrentStep() const
{
    const Entry* plEntry = Current();
    return plEntry ? plEntry->pmStep : boost::shared_ptr<WizardStep>();
}

// Searches as NextStep does, so it is true exactly when NextStep would fail.
bool WizardModel::IsLastStep() const
{
    for (auto alIt = amSteps.upper_bound(amCurrent); alIt != amSteps.end(); ++alIt)
        if (IsStepActive(alIt->first))
            return false;
    return true;
}

bool WizardModel::IsStepActive(int axId) const
{
    auto alIt = amSteps.find(axId);
    return alIt != amSteps.end() && alIt->second.pmStep->IsStepActive();
}

// An override must call this or IsFinished stays false; FirstStep resets the flag for another run.
bool WizardModel::Finish()
{
    amFinished = true;
    return true;
}

std::string WizardModel::GetTitle() const { return amTitle; }
void WizardModel::SetHelpIndex(const HelpIndex& rxIndex) { amHelpIndex = rxIndex; }
HelpIndex WizardModel::GetHelpIndex() const { return amHelpIndex; }

boost::shared_ptr<WizardStep> WizardModel::GetWizardStep(int axId) const
{
    auto alIt = amSteps.find(axId);
    return alIt == amSteps.end() ? boost::shared_ptr<WizardStep>() : alIt->second.pmStep;
}

void WizardModel::Prepare(ProgressListener& rxListener) const
{
    const Entry* plEntry = Current();
    // The test is needed because calling an empty boost::function throws.
    if (plEntry && plEntry->amPreparation)
        plEntry->amPreparation(rxListener);
}

bool WizardModel::HasPreparation() const
{
    const Entry* plEntry = Current();
    return plEntry && plEntry->amPreparation;
}

void WizardModel::FollowUpCurrent() const
{
    const Entry* plEntry = Current();
    if (plEntry && plEntry->amFollowUp)
        plEntry->amFollowUp();
}

void WizardModel::AddWizardStep(int axId, const boost::shared_ptr<WizardStep>& rxStep)
{
    Add(axId, Entry{rxStep, {}, {}});
}

void WizardModel::AddWizardStep(int axId, const Preparation& rxPreparation, const boost::shared_ptr<WizardStep>& rxStep)
{
    Add(axId, Entry{rxStep, rxPreparation, {}});
}

void WizardModel::AddWizardStep(int axId, const boost::shared_ptr<WizardStep>& rxStep, const FollowUp& rxFollowUp)
{
    Add(axId, Entry{rxStep, {}, rxFollowUp});
}

void WizardModel::AddWizardStep(const boost::shared_ptr<WizardStep>& rxStep)
{
    int alId = 0;
    // Fills gaps: with 0, 1 and 3 taken the step gets 2 and is shown before step 3, not at the
    // end.
    while (amSteps.count(alId))
        ++alId;
    Add(alId, Entry{rxStep, {}, {}});
}

void WizardModel::Add(int axId, Entry axEntry)
{
    TW_ASSERT(axEntry.pmStep, "WizardModel.cpp");
    TW_ASSERT(!amSteps.count(axId), "WizardModel.cpp");
    // An empty step or a used id is dropped and the earlier entry stays. The other methods rely on
    // this and use pmStep unchecked.
    if (!axEntry.pmStep || amSteps.count(axId))
        return;
    amSteps.emplace(axId, std::move(axEntry));
}

const WizardModel::Entry* WizardModel::Current() const
{
    auto alIt = amSteps.find(amCurrent);
    // Points into the map; adding further steps does not invalidate it.
    return alIt == amSteps.end() ? nullptr : &alIt->second;
}
