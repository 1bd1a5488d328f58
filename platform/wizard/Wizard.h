#pragma once
// The wizard's dialog: the current step's name and directions at the top,
// its page below, Back, Next, Finish and Cancel at the bottom. Run answers
// true when the user finished the last step and the model's Finish agreed.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/wizard/WizardInterface.h"
#include "platform/wizard/WizardModel.h"

class Wizard : public ModalDialog, public WizardInterface
{
public:
    explicit Wizard(WizardModel& rxModel, uint16_t axDialogType = 0);
    ~Wizard() override;

    bool Run();

    // WizardInterface.
    void StepDataChanged() override;
    void Next() override;
    void DisplayError(const std::string& rxText) override;
    Window& GetDialogWindow() override { return *this; }
    void Back() override;
    void Finish() override;
    void Cancel() override;

    bool Close() override;
    // The page area the steps are shown in.
    Rectangle GetPageArea() const;
    // The page title above the step.
    const FixedText& GetPageTitle() const { return amName; }
    PushButton& GetBackButton() { return amBack; }
    PushButton& GetNextButton() { return amNext; }
    PushButton& GetFinishButton() { return amFinish; }
    PushButton& GetCancelButton() { return amCancel; }
    WizardModel& GetModel() { return rmModel; }

private:
    long BackHdl(void*);
    long NextHdl(void*);
    long FinishHdl(void*);
    long CancelHdl(void*);
    void ShowCurrent();
    void HideCurrent();
    // Accepts the current step when it may go on; false when it may not.
    bool AcceptCurrent();
    void UpdateButtons();
    void LayoutControls();

    WizardModel& rmModel;
    FixedText amName;
    FixedText amDirections;
    PushButton amBack;
    PushButton amNext;
    PushButton amFinish;
    PushButton amCancel;
    boost::shared_ptr<WizardStep> pmShown;
};

// A wizard of one step.
class SingleWizardModel : public WizardModel
{
public:
    SingleWizardModel(const std::string& rxTitle, const boost::shared_ptr<WizardStep>& rxStep);
};

class SingleWizard
{
public:
    SingleWizard(const std::string& rxTitle, const boost::shared_ptr<WizardStep>& rxStep, uint16_t axDialogType = 0);
    ~SingleWizard();
    bool Run();
    Wizard& GetWizard() { return amWizard; }

private:
    SingleWizardModel amModel;
    Wizard amWizard;
};
