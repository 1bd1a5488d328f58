#pragma once
// The wizards of QuickCompare mode: one builds an in-memory job of one
// series against a standard measured, or taken from a CxF file, under the
// conditions the user sets; the other names a QuickCompare job and picks
// its customer so that it can be stored. Neither writes to the database.

#include "domain/Kunde.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/objectId.h"
#include "platform/wizard/MeasurementStep.h"
#include "platform/wizard/ObjectRepository.h"
#include "platform/wizard/SelectionRepository.h"
#include "platform/wizard/WizardModel.h"

#include <boost/shared_ptr.hpp>

class Auftrag;

class QuickCompareSetupWizard : public WizardModel
{
public:
    enum StepId { ConditionsStep = 0, MeasureStep = 1, CxFStep = 2 };

    explicit QuickCompareSetupWizard(const MeasuringCondition& rxCondition);
    ~QuickCompareSetupWizard() override;

    // Also the measurement step when its source needs no further step.
    bool IsLastStep() const override;
    bool IsStepActive(int axId) const override;
    bool Finish() override;
    std::string GetTitle() const override;
    HelpIndex GetHelpIndex() const override;

    // The built job; empty until Finish (a cancelled wizard builds none).
    boost::shared_ptr<Auftrag> GetJob() const { return pmJob; }

    // For tests.
    bool HasTemporaryCondition() const { return bool(pmTemporaryCondition); }
    const MeasuringCondition& GetMeasuringCondition() const { return amMeasuringCondition; }

private:
    void OnConditionsChosen();

    MeasuringCondition amMeasuringCondition;
    ValueFilterType amFilterType = NoFilter;
    SelectionRepository<MeasurementStep::MeasurementSelectionType> amSources;
    TPtMesswert amStandard;
    boost::shared_ptr<Auftrag> pmJob;
    boost::shared_ptr<TemporaryMeasuringCondition> pmTemporaryCondition;
};

class QuickCompareStoreWizard : public WizardModel
{
public:
    explicit QuickCompareStoreWizard(const boost::shared_ptr<Auftrag>& rxJob);
    ~QuickCompareStoreWizard() override;

    bool Finish() override;
    // The customer chosen; empty before the customer step was left.
    boost::shared_ptr<Kunde> GetCustomer() const;
    const objectId& GetJobInfo() const { return amJobInfo; }

private:
    void PrepareJobInfo();

    boost::shared_ptr<Auftrag> pmJob;
    objectId amJobInfo;
    ObjectRepository<Kunde> amCustomers;
};
