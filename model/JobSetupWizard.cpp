// The job setup wizards, their job-information step and the shared helpers.

#include "model/JobSetupWizard.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/GrundEinstellung.h"
#include "domain/JobQuery.h"
#include "domain/OpenWindow.h"
#include "model/JobWizardSteps.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/gui/DirEntry.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/CxFPaletteSelectionStep.h"
#include "platform/wizard/ObjectInfoEntryStep.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>

namespace
{
constexpr uint32_t cgCxFFileIcon = 6101;
// The display kinds a new job in job mode starts with, the first open one.
constexpr short cgInitialDisplays[] = {11, 3};

String JobSetupText(int axIndex) { return TextSegment(String("JobSetup"))[axIndex]; }

class JobInfoEntryStep : public ObjectInfoEntryStep
{
public:
    using ObjectInfoEntryStep::ObjectInfoEntryStep;
    bool CanResize() const override { return true; }
    std::string GetHelpIndex() const override { return "Entering_job_designation_job_information.html"; }
};

// A class without an illuminant goes by the name of the repository's default, so that it compares
// equal to one that names the default explicitly.
std::string IllumName(const IllumClass& rxIllum)
{
    const auto plIlluminant = rxIllum.GetIlluminant();
    return (plIlluminant ? plIlluminant : pellucor::cmetry::IlluminantRepository::GetDefault())->GetName();
}

} // namespace

WizardCxFObject::WizardCxFObject(const std::string& rxPath) : amPath(rxPath)
{
    // The file step shows this designation, while amPath keeps the path as given for reading the
    // file later.
    SetBezeichnung(DirEntry(rxPath).GetName());
}

bool WizardCxFObject::GetIcon(Bitmap& rxIcon, int) const
{
    rxIcon = Bitmap(ResId(cgCxFFileIcon));
    return true;
}

JobSetupWizard::JobSetupWizard(const MeasuringCondition& rxCondition) : amMeasuringCondition(rxCondition)
{
    // This text is also what the base wizard proposes as job name, since GetProposedJobName
    // returns the current designation.
    amJobInfo.SetBezeichnung(JobSetupText(0));
}

JobSetupWizard::~JobSetupWizard() = default;

std::string JobSetupWizard::GetTitle() const { return JobSetupText(3).ToStdString(); }

// AddSteps is virtual and therefore called from here, not from the constructor, where the override
// of a derived wizard would not be reached yet.
void JobSetupWizard::CreateSteps() { AddSteps(); }

void JobSetupWizard::AddSteps()
{
    AddWizardStep(CustomerStep, boost::make_shared<CustomerSelectionStep>(amCustomers));
    // The name is proposed in a callback because it depends on the customer, who is not chosen yet
    // while the steps are being added.
    AddWizardStep(JobInfoStep, [this](ProgressListener&) { PrepareJobInfo(); },
                  boost::make_shared<JobInfoEntryStep>(amJobInfo));
    AddWizardStep(ConditionsStep, boost::make_shared<PhysicalConditionsSelectionWizardStep>(amMeasuringCondition));
}

bool JobSetupWizard::IsStepActive(int axId) const
{
    // A preset customer leaves nothing to choose, and GetCustomer would ignore a choice anyway.
    if (axId == CustomerStep && pmPresetCustomer)
        return false;
    return WizardModel::IsStepActive(axId);
}

boost::shared_ptr<Kunde> JobSetupWizard::GetCustomer() const
{
    if (pmPresetCustomer)
        return pmPresetCustomer;
    // Without a selection the customer is an empty pointer, and the job is set up without one. If
    // several are selected, the first counts.
    const auto alChosen = amCustomers.GetSelectedObjects();
    return alChosen.empty() ? boost::shared_ptr<Kunde>() : alChosen.front();
}

String JobSetupWizard::GetProposedJobName() const { return amJobInfo.GetBezeichnung(); }

// The base wizard starts from the current designation, the CxF wizard from the file name again.
// The result is unique for the customer known at the time of the call.
void JobSetupWizard::PrepareJobInfo() { ProposeJobName(amJobInfo, GetProposedJobName(), GetCustomer()); }

void JobSetupWizard::SetPhysicalFilter(const ActualFilterClass& rxFilter)
{
    // The physical conditions are changed in a local copy, so they have to be put back into the
    // measuring condition to take effect.
    PhysicalConditions alPhysical = amMeasuringCondition.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(rxFilter);
    amMeasuringCondition.SetPhysicalConditions(alPhysical);
    // The filter now follows from the measurements, so the step is told to fix it. The editor
    // takes this over when the step is next shown, together with the condition set above.
    if (auto plStep = boost::dynamic_pointer_cast<PhysicalConditionsSelectionWizardStep>(GetWizardStep(ConditionsStep)))
        plStep->FixPhysicalFilter();
}

bool JobSetupWizard::Finish()
{
    const Einstellung alSettings = CopyOfBasicSettings();
    // GetCustomer is asked only now, so a choice changed by going back in the wizard still counts.
    pmJobId = boost::make_shared<AuftragId>(alSettings, amMeasuringCondition, GetCustomer());
    const boost::shared_ptr<Auftrag> plJob = pmJobId->GetAuftrag();
    // The series come first, so that a job from a CxF file opens with windows.
    plJob->SetSeries(amSeries.amObjects);
    InitOpenWindows(*plJob);
    // The casts assign only the objectId part, that is the designation and information entered,
    // and leave the rest of both objects alone. Both get the same data, so that the id and its job
    // agree.
    static_cast<objectId&>(*pmJobId) = amJobInfo;
    static_cast<objectId&>(*plJob) = amJobInfo;
    return WizardModel::Finish();
}

CxFJobSetupWizard::CxFJobSetupWizard(const MeasuringCondition& rxCondition) : JobSetupWizard(rxCondition)
{
    const std::string alFolder = CommunicationSettings::GetCommunicationSettings().GetJobInputPath(true);
    std::vector<boost::shared_ptr<WizardCxFObject>> alFiles;
    std::error_code alError;
    // The overload with an error code does not throw: a folder that is missing or cannot be
    // reached just leaves the file list empty. The folder is read once, in the constructor, so
    // files that arrive later are not offered.
    if (!alFolder.empty() && std::filesystem::is_directory(alFolder, alError))
    {
        const Dir alListing(DirEntry(alFolder), 0xfff);
        for (uint16_t i = 0; i < alListing.Count(); ++i)
        {
            // Lower makes the comparison independent of case, so "CXF" and "Cxf" are listed as
            // well.
            String alExtension = alListing[i].GetExtension(u'.');
            if (alExtension.Lower() == String("cxf"))
                alFiles.push_back(boost::make_shared<WizardCxFObject>(alListing[i].GetFull().ToStdString()));
        }
    }
    amCxFFiles.amObjects = alFiles;
}

CxFJobSetupWizard::~CxFJobSetupWizard() = default;

void CxFJobSetupWizard::AddSteps()
{
    AddWizardStep(CxFFileStep,
                  boost::make_shared<ObjectSelectionStep<WizardCxFObject>>(amCxFFiles, JobSetupText(4).ToStdString()),
                  [this] { OnCxFFileChosen(); });
    auto plPalettes = boost::make_shared<CxFPaletteSelectionStep>(amMeasurements, amTolerances, amCxFFilePath);
    // The flag is read while the steps are added, so AllowLabValues must be called on the wizard
    // before CreateSteps; a later call does not reach the step.
    plPalettes->AllowLabValues(amAllowLabValues);
    AddWizardStep(PaletteStep, plPalettes, [this] { OnPaletteChosen(); });
    JobSetupWizard::AddSteps();
}

// A file "Blue.cxf" proposes the job name "Blue".
String CxFJobSetupWizard::GetProposedJobName() const { return DirEntry(amCxFFilePath).GetBase(u'.'); }

void CxFJobSetupWizard::OnCxFFileChosen()
{
    const auto alChosen = amCxFFiles.GetSelectedObjects();
    // Without a selection the path and designation of an earlier choice remain.
    if (alChosen.empty())
        return;
    amCxFFilePath = alChosen.front()->GetPath();
    amJobInfo.SetBezeichnung(GetProposedJobName());
}

void CxFJobSetupWizard::OnPaletteChosen()
{
    // The step can be left more than once; clearing first makes a new choice replace the earlier
    // series instead of adding to them.
    amSeries.amObjects.clear();
    for (std::size_t i = 0; i < amMeasurements.size(); ++i)
    {
        const auto plSerie = boost::make_shared<Serie>(amMeasurements[i]);
        // Tolerances belong to measurements by index and may be fewer: with three measurements and
        // two tolerances, the third series keeps the tolerance it was constructed with.
        if (i < amTolerances.size())
            plSerie->SetToleranz(Toleranz(amTolerances[i]));
        amSeries.amObjects.push_back(plSerie);
    }
    // The job has one physical filter for all its series, and the first measurement decides it.
    // Without measurements the condition stays as it was.
    if (!amMeasurements.empty())
        SetPhysicalFilter(ActualFilterClass(amMeasurements.front().GetPhysicalFilter()));
}

// The series are compared with the job's condition only here, because the conditions step may
// change illuminant and observer after the palette was chosen. A spectrum can be evaluated for any
// illuminant and observer, but bare Lab values hold only for their own. A Lab series for D50 is
// therefore listed when the job uses D65, while a series with a spectrum is not.
bool CxFJobSetupWizard::Finish()
{
    std::vector<boost::shared_ptr<Serie>> alOtherColorimetry;
    for (const boost::shared_ptr<Serie>& rlSerie : amSeries.amObjects)
    {
        const MeasuringCondition& rlCondition = rlSerie->GetMeasuringCondition();
        if (rlSerie->IsLab() && !rlSerie->IsSpectrum() &&
            (IllumName(rlCondition.GetIllum()) != IllumName(amMeasuringCondition.GetIllum()) ||
             rlCondition.GetObserver() != amMeasuringCondition.GetObserver()))
            alOtherColorimetry.push_back(rlSerie);
    }
    if (!alOtherColorimetry.empty())
    {
        String alText = TextSegment(String("EditMesswertMitToleranz"))[1] + String("\n\n");
        for (const boost::shared_ptr<Serie>& rlSerie : alOtherColorimetry)
            alText += rlSerie->GetBezeichnung() + String(": ") + String(rlSerie->GetMeasuringCondition()) +
                      String("\n");
        alText += String("\n");
        alText += TextSegment(String("TPtMesswert"))[7] + String("\n") + TextSegment(String("AuftragAendernWin"))[12];
        // On No the listed series are dropped and the job is built from the others; any other
        // answer keeps them all. This must precede the base Finish, which passes amSeries to the
        // job.
        if (WarningBox(RegisterTopWindow::GetActiveTopWindow(), 0x440, alText).Execute() == RET_NO)
            std::erase_if(amSeries.amObjects, [&alOtherColorimetry](const boost::shared_ptr<Serie>& rlSerie) {
                return std::find(alOtherColorimetry.begin(), alOtherColorimetry.end(), rlSerie) !=
                       alOtherColorimetry.end();
            });
    }
    return JobSetupWizard::Finish();
}

Einstellung CopyOfBasicSettings()
{
    return NewJobEinstellung();
}

void ProposeJobName(objectId& rxObject, const String& rxProposed, const boost::shared_ptr<Kunde>& rxCustomer)
{
    JobQuery alQuery;
    if (rxCustomer)
        alQuery.SetCustomer(*rxCustomer);
    // MakeJobNameUnique takes its base name from the object, so the proposal has to be set first.
    rxObject.SetBezeichnung(rxProposed);
    MakeJobNameUnique(rxObject, alQuery);
}

void MakeJobNameUnique(objectId& rxObject, JobQuery& rxQuery)
{
    // The base is kept apart so that suffixes do not pile up. If "Blue" and "Blue (2)" exist, the
    // first query finds "Blue", the second "Blue (2)", and the third finds nothing for "Blue (3)",
    // which stays; it never becomes "Blue (2) (3)".
    const String alBase = rxObject.GetBezeichnung();
    rxQuery.SetOwnerGroupCondition(rxObject.GetOwnerGroup());
    try
    {
        for (int n = 2;; ++n)
        {
            rxQuery.SetExactNameCondition(rxObject.GetBezeichnung().ToStdString());
            if (rxQuery.Execute(true).empty())
                return;
            rxObject.SetBezeichnung(alBase + String(" (") + String(std::to_string(n)) + String(")"));
        }
    }
    catch (const std::exception& rlError)
    {
        // The name stays as far as it was made unique; storing it is allowed.
        LogFile::Instance().Write(std::string("Job names not read: ") + rlError.what(), "Database");
    }
}

void InitOpenWindows(Auftrag& rxJob)
{
    const Einstellung& rlSettings = rxJob.GetEinstellung();
    const int alDisplays = rlSettings.GetNrOfOpenDisplays();
    // Settings without open displays leave the window lists, the selected series and the current
    // display of the job untouched.
    if (alDisplays == 0)
        return;
    Auftrag::WindowList& rlJobMode = rxJob.GetOpenWindows(false);
    rlJobMode.clear();
    const int alFirst = rlSettings.GetOpenDisplay(0);
    // Job mode gets one window per series, all with the first display; series mode below gets one
    // window per display, all on series 0. With three series and displays 11 and 3, that is
    // display 11 for series 0, 1 and 2 here, and displays 11 and 3 for series 0 there.
    for (int i = 0; i < rxJob.GetNrOfSeries(); ++i)
        rlJobMode.push_back(boost::make_shared<OpenWindow>(alFirst, i));
    Auftrag::WindowList& rlSerieMode = rxJob.GetOpenWindows(true);
    rlSerieMode.clear();
    // Without series there is nothing to show or select, so the series list stays empty.
    if (rxJob.HasSeries())
    {
        for (int j = 0; j < alDisplays; ++j)
            rlSerieMode.push_back(boost::make_shared<OpenWindow>(rlSettings.GetOpenDisplay(j), 0));
        rxJob.SelectSerie(rxJob.GetSeries().front());
    }
    // The order of cgInitialDisplays decides, not that of the settings: with 3 and 11 both open,
    // 11 is taken. The value stays 0 outside job mode or when neither is open.
    short alInitial = 0;
    if (rxJob.GetEditingMode() == AuftragModus)
        for (short alCandidate : cgInitialDisplays)
            if (rlSettings.FindOpenDisplay(alCandidate) != -1)
            {
                alInitial = alCandidate;
                break;
            }
    rxJob.SetCurrentDisplay(alInitial);
}
