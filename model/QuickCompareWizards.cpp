/*
 * Holds the two wizards around a quick comparison. The setup wizard takes measuring conditions and
 * a standard, either measured or picked from another source, and its Finish builds a job in memory
 * with one series for that standard. The store wizard later asks for a customer and the job's
 * details and names the job. Steps and wizard work on the same members, so each step depends on
 * what the earlier ones left there.
 */
#include "model/QuickCompareWizards.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/Serie.h"
#include "domain/TolSet.h"
#include "model/JobSetupWizard.h"
#include "model/JobWizardSteps.h"
#include "platform/colour/ColorConverter.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/wizard/CxFSelectionStep.h"
#include "platform/wizard/ObjectInfoEntryStep.h"

#include <boost/make_shared.hpp>

QuickCompareSetupWizard::QuickCompareSetupWizard(const MeasuringCondition& rxCondition)
    : amMeasuringCondition(rxCondition)
{
    using Source = MeasurementStep::MeasurementSelectionType;
    amSources.AddEntry({Source::eMeasure, "Measure"});
    amSources.AddEntry({Source::eHueRelay, "HueRelay"});
    amSources.AddEntry({Source::eColorLibrary, "ColorLibrary"});
    amSources.AddEntry({Source::eCxF, "CxF"});
    // This step carries the callback that sets amFilterType, which both later steps are given; it
    // therefore comes first.
    AddWizardStep(ConditionsStep, boost::make_shared<PhysicalConditionsSelectionWizardStep>(amMeasuringCondition),
                  [this] { OnConditionsChosen(); });
    AddWizardStep(MeasureStep, boost::make_shared<MeasurementStep>(
                                   amFilterType, amSources, amStandard,
                                   TextSegment(String("JobSetup"))[1].ToStdString(), false,
                                   MeasurementStep::eStandard));
    AddWizardStep(CxFStep, boost::make_shared<CxFSelectionStep>(amStandard, amFilterType));
}

QuickCompareSetupWizard::~QuickCompareSetupWizard() = default;

bool QuickCompareSetupWizard::IsStepActive(int axId) const
{
    if (axId == CxFStep)
    {
        // The selection may be empty, so it is tested before it is read. The CxF step takes part
        // only when CxF is the chosen source.
        const auto plSource = amSources.GetSelection();
        return plSource && *plSource == MeasurementStep::eCxF && WizardModel::IsStepActive(axId);
    }
    return WizardModel::IsStepActive(axId);
}

bool QuickCompareSetupWizard::IsLastStep() const
{
    // The CxF step ends its branch, so it is the last one whatever the base class says.
    return GetCurrentStepID() == CxFStep || WizardModel::IsLastStep();
}

std::string QuickCompareSetupWizard::GetTitle() const
{
    String alTitle = TextSegment(String("JobOptions"))[4];
    StringHelpers::Replace(alTitle, String("~"), String());
    return alTitle.ToStdString();
}

HelpIndex QuickCompareSetupWizard::GetHelpIndex() const { return HelpIndex(0, String("Quick_comparemode.html")); }

void QuickCompareSetupWizard::OnConditionsChosen()
{
    // Resetting first ends the old temporary condition before the new one is made; a plain
    // assignment would build the new one while the old still existed.
    pmTemporaryCondition.reset();
    pmTemporaryCondition = boost::make_shared<TemporaryMeasuringCondition>(amMeasuringCondition);
    amFilterType = amMeasuringCondition.GetPhysicalConditions().GetActualFilter().GetFilterType();
}

bool QuickCompareSetupWizard::Finish()
{
    pmJob = boost::make_shared<Auftrag>(CopyOfBasicSettings(), amMeasuringCondition);
    const boost::shared_ptr<Serie> plSerie = boost::make_shared<Serie>(amStandard);
    // The name is found in stages: the standard's own, then one derived from its spectrum or Lab
    // value, then a general text. Other data types go straight to the general text.
    if (plSerie->GetBezeichnung().IsEmpty())
    {
        switch (amStandard.GetDataType())
        {
        case TPtMesswert::eSpectral: plSerie->SetBezeichnung(ColorConverter::Farbzuordnung(amStandard.GetSpectrum())); break;
        case TPtMesswert::eLab: plSerie->SetBezeichnung(ColorConverter::Farbzuordnung(amStandard.GetLab())); break;
        default: break;
        }
        // A colour without a family name (a grey) gets the general one.
        if (plSerie->GetBezeichnung().IsEmpty())
            plSerie->SetBezeichnung(TextSegment(String("MyApp"))[0]);
    }
    Toleranz alTolerance;
    float alCheckFactor = 1.0f;
    // The series gets the tolerance from the user configuration, not from the standard.
    TolSet(UserConfig::Instance()).GetData(alTolerance, alCheckFactor);
    plSerie->SetToleranz(alTolerance);
    pmJob->AddSerie(plSerie);
    // Selected after it was added, so that the selection refers to a series the job already holds.
    pmJob->SelectSerie(plSerie);
    pmJob->SetCurrentDisplay(0);
    pmJob->SetEditingMode(SerieModus);
    InitOpenWindows(*pmJob);
    // The temporary condition is needed only until the job is built; without this it would last as
    // long as the wizard.
    pmTemporaryCondition.reset();
    return WizardModel::Finish();
}

QuickCompareStoreWizard::QuickCompareStoreWizard(const boost::shared_ptr<Auftrag>& rxJob) : pmJob(rxJob)
{
    AddWizardStep(boost::make_shared<CustomerSelectionStep>(amCustomers));
    // The job name is proposed from the chosen customer, so it is prepared by a callback of this
    // step and not in the constructor, where no customer is chosen yet.
    AddWizardStep(1, [this](ProgressListener&) { PrepareJobInfo(); }, boost::make_shared<ObjectInfoEntryStep>(amJobInfo));
}

QuickCompareStoreWizard::~QuickCompareStoreWizard() = default;

boost::shared_ptr<Kunde> QuickCompareStoreWizard::GetCustomer() const
{
    const auto alChosen = amCustomers.GetSelectedObjects();
    // Without a choice the customer is empty; of several, the first counts.
    return alChosen.empty() ? boost::shared_ptr<Kunde>() : alChosen.front();
}

void QuickCompareStoreWizard::PrepareJobInfo() { ProposeJobName(amJobInfo, String(), GetCustomer()); }

bool QuickCompareStoreWizard::Finish()
{
    // A wizard made without a job finishes without naming anything. Only the name goes into the
    // job here; the customer is to be had from GetCustomer.
    if (pmJob)
        pmJob->SetBezeichnung(amJobInfo.GetBezeichnung());
    return WizardModel::Finish();
}
