#pragma once
// The wizards that set up a new job in memory: customer (unless preset),
// designation and information, physical measuring conditions; the CxF
// wizard first picks a file of the job input folder and palette entries of
// it, each entry becoming a series with the entry as its standard. Nothing
// is stored here. Also the helpers the QuickCompare wizards share.

#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/objectId.h"
#include "platform/wizard/ObjectRepository.h"
#include "platform/wizard/WizardModel.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ActualFilterClass;
class Auftrag;
class AuftragId;
class Einstellung;
class JobQuery;

// One CxF file in the file step; never stored.
class WizardCxFObject : public objectId
{
public:
    explicit WizardCxFObject(const std::string& rxPath);
    bool GetIcon(Bitmap& rxIcon, int axKind) const override;
    const std::string& GetPath() const { return amPath; }

private:
    std::string amPath;
};

class JobSetupWizard : public WizardModel
{
public:
    enum StepId { CxFFileStep = 0, PaletteStep = 1, CustomerStep = 10, JobInfoStep = 20, ConditionsStep = 30 };

    explicit JobSetupWizard(const MeasuringCondition& rxCondition);
    ~JobSetupWizard() override;

    bool IsStepActive(int axId) const override;
    bool Finish() override;
    std::string GetTitle() const override;

    // Called once, after the setters and before the wizard runs.
    virtual void CreateSteps();
    void SetCustomer(const boost::shared_ptr<Kunde>& rxCustomer) { pmPresetCustomer = rxCustomer; }
    // The preset customer, else the one chosen in the customer step.
    boost::shared_ptr<Kunde> GetCustomer() const;
    // The new job, built by Finish; empty before.
    boost::shared_ptr<AuftragId> GetJobId() const { return pmJobId; }

    // For tests and the job handler.
    const objectId& GetJobInfo() const { return amJobInfo; }
    const MeasuringCondition& GetMeasuringCondition() const { return amMeasuringCondition; }

protected:
    virtual void AddSteps();
    virtual String GetProposedJobName() const;
    void PrepareJobInfo();
    void SetPhysicalFilter(const ActualFilterClass& rxFilter);

    boost::shared_ptr<AuftragId> pmJobId;
    objectId amJobInfo;
    ObjectRepository<Kunde> amCustomers;
    boost::shared_ptr<Kunde> pmPresetCustomer;
    MeasuringCondition amMeasuringCondition;
    std::vector<TPtMesswert> amMeasurements;
    ObjectRepository<Serie> amSeries;
};

class CxFJobSetupWizard : public JobSetupWizard
{
public:
    // Lists the CxF files of the job input folder.
    explicit CxFJobSetupWizard(const MeasuringCondition& rxCondition);
    ~CxFJobSetupWizard() override;

    bool Finish() override;
    void AllowLabValues(bool axAllow) { amAllowLabValues = axAllow; }

    // For tests.
    const ObjectRepository<WizardCxFObject>& GetCxFFiles() const { return amCxFFiles; }
    const std::vector<boost::shared_ptr<Serie>>& GetSeries() const { return amSeries.amObjects; }

protected:
    void AddSteps() override;
    String GetProposedJobName() const override;

private:
    void OnCxFFileChosen();
    void OnPaletteChosen();

    ObjectRepository<WizardCxFObject> amCxFFiles;
    std::string amCxFFilePath;
    // The tolerances of amMeasurements, in their order.
    std::vector<CXFTolerance> amTolerances;
    bool amAllowLabValues = false;
};

// A copy of the basic settings, without database identity (the default
// settings before start-up made them).
Einstellung CopyOfBasicSettings();
// The proposed designation, made unique among the customer's jobs (all
// jobs without a customer).
void ProposeJobName(objectId& rxObject, const String& rxProposed, const boost::shared_ptr<Kunde>& rxCustomer);
// Gives the object's designation the suffix " (n)", n = 2, 3, ..., until no
// job of the query (and of the object's owner group) bears it.
void MakeJobNameUnique(objectId& rxObject, JobQuery& rxQuery);
// The open-window records and initial display of a new job from its settings.
void InitOpenWindows(Auftrag& rxJob);
