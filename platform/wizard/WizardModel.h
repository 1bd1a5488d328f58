#pragma once
// The steps of a wizard under ascending ids, each with an optional
// preparation (run every time the step is shown) and follow-up (run after
// the step accepted its data on Next or Finish). The wizard walks the active
// steps in id order.

#include "platform/objui/HelpIndex.h"
#include "platform/wizard/WizardStep.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class ProgressListener;

class WizardModel
{
public:
    using Preparation = boost::function<void(ProgressListener&)>;
    using FollowUp = boost::function<void()>;

    explicit WizardModel(const std::string& rxTitle = std::string());
    virtual ~WizardModel();

    // True when the model has a step to show.
    virtual bool CheckModel() const;
    // Asked before Finish; false keeps the wizard open.
    virtual bool CheckData() const;
    // Moves to the next active step; false when there is none.
    virtual bool NextStep();
    virtual bool IsFinished() const;
    // The user cancelled.
    virtual void Abort();
    virtual void AbortCurrentStep();
    virtual std::vector<boost::shared_ptr<WizardStep>> GetWizardSteps() const;
    virtual boost::shared_ptr<WizardStep> GetCurrentStep() const;
    // No active step follows the current one.
    virtual bool IsLastStep() const;
    virtual bool IsStepActive(int axId) const;
    // The user finished the last step; false keeps the wizard open.
    virtual bool Finish();
    virtual std::string GetTitle() const;
    virtual void SetHelpIndex(const HelpIndex& rxIndex);
    virtual HelpIndex GetHelpIndex() const;

    // -1 before the first step.
    int GetCurrentStepID() const { return amCurrent; }
    boost::shared_ptr<WizardStep> GetWizardStep(int axId) const;

    // For the wizard: the first active step, the one before, the step's hooks.
    bool FirstStep();
    bool PreviousStep();
    // No active step comes before the current one.
    bool IsFirstStep() const;
    void Prepare(ProgressListener& rxListener) const;
    void FollowUpCurrent() const;
    bool HasPreparation() const;

protected:
    void AddWizardStep(int axId, const boost::shared_ptr<WizardStep>& rxStep);
    void AddWizardStep(int axId, const Preparation& rxPreparation, const boost::shared_ptr<WizardStep>& rxStep);
    void AddWizardStep(int axId, const boost::shared_ptr<WizardStep>& rxStep, const FollowUp& rxFollowUp);
    // The lowest id that is free.
    void AddWizardStep(const boost::shared_ptr<WizardStep>& rxStep);

private:
    struct Entry
    {
        boost::shared_ptr<WizardStep> pmStep;
        Preparation amPreparation;
        FollowUp amFollowUp;
    };
    void Add(int axId, Entry axEntry);
    const Entry* Current() const;

    std::string amTitle;
    HelpIndex amHelpIndex;
    std::map<int, Entry> amSteps;
    int amCurrent = -1;
    bool amFinished = false;
};
