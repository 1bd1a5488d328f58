#pragma once
// The steps the job wizards define themselves: the customer of a new job
// (with a button for a new customer to whom may create one) and the
// physical measuring conditions in the condition editor.

#include "domain/Kunde.h"
#include "platform/wizard/ObjectSelectionStep.h"

class SpmSetVisual;

class CustomerSelectionStep : public ObjectSelectionStep<Kunde>
{
public:
    // Lists every customer the query finds, sorted by designation.
    explicit CustomerSelectionStep(ObjectRepository<Kunde>& rxRepository);
    ~CustomerSelectionStep() override;

    Size GetMinimalSize() const override { return Size(450, 300); }
    bool CanResize() const override { return true; }
    std::string GetHelpIndex() const override { return "Assigning_a_job_to_a_customer.html"; }
    void AddButtons() override;
    boost::shared_ptr<DBObjectInfoDialog> GetInfoDialog() override;

    // The button's link: a new customer, stored and appended unselected
    // when the user accepts the editor and the store succeeds.
    long NewCustomerHdl(void*);
    static constexpr uint16_t NewCustomerButton = 256;
    // The bar that holds the button, while the step is shown.
    using ObjectSelectionStep<Kunde>::GetButtonBar;
};

class PhysicalConditionsSelectionWizardStep : public WizardStep
{
public:
    explicit PhysicalConditionsSelectionWizardStep(MeasuringCondition& rxCondition);
    ~PhysicalConditionsSelectionWizardStep() override;

    std::string GetName() const override { return "PhysicalConditionsSelection"; }
    std::string GetDirections() const override;
    void CheckStepExecutability() const override {}
    bool IsStepActive() const override { return true; }
    void AcceptData() override;
    bool CanContinue(std::string&, bool) const override { return true; }
    Size GetMinimalSize() const override { return Size(200, 200); }
    void Show(Window& rxPage, const Rectangle& rxArea) override;
    void Hide() override;
    bool CanResize() const override { return true; }
    void ResizeStep(Window& rxPage, const Rectangle& rxArea) override;
    std::string GetHelpIndex() const override { return "Defining_measuring_conditions.html"; }

    // The next Show fixes the editor's physical filter.
    void FixPhysicalFilter() { amPhysicalFilterFixed = true; }
    // For tests: the editor, empty outside Show to Hide.
    SpmSetVisual* GetEditor() const { return pmSpmSetVisual.get(); }

private:
    MeasuringCondition& rmMeasuringCondition;
    boost::shared_ptr<SpmSetVisual> pmSpmSetVisual;
    bool amPhysicalFilterFixed = false;
};
