// The application model: measured values into series, samples removed.

#include "model/TintWardenModel.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/RefusedWrite.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ControlPanelModel.h"
#include "model/MeasurementFilter.h"
#include "platform/base/Assertion.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/DBServerException.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/DeltaE.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

namespace
{
// Turns a measured value into a new series or a further sample of the current job, and takes
// samples out again. AddMeasurement is the entry: a job without series goes to CreateSeries, any
// other to AddSampleToSeries, which picks a target series, checks the measuring conditions and
// adds the sample. The StoreResult travels back up and AddMeasurement reduces it to a bool.
// Removal runs through RemoveSamples, which hands RemoveSample one sample at a time and shows the
// collected failures at the end.
const char* const cgFile = "TintWardenModelMeasure.cpp";

// A spectral value is judged under the series' illuminant, so only the
// physical filter must agree; any other value must agree in everything.
bool ConditionsFit(const Sample& rxSample, const Serie& rxSerie)
{
    const MeasuringCondition& rlSample = rxSample.GetMeasuringCondition();
    const MeasuringCondition& rlSerie = rxSerie.GetMeasuringCondition();
    if (rxSample.IsSpectrum())
        return rlSample.GetPhysicalConditions().GetActualFilter() == rlSerie.GetPhysicalConditions().GetActualFilter();
    return rlSample == rlSerie;
}
} // namespace

bool IsNearerByDeltaE(const boost::shared_ptr<Serie>& rxA, const boost::shared_ptr<Serie>& rxB,
                      const LABVector& rxMeasured)
{
    return DeltaE::GetDeltaE(rxMeasured, rxA->GetLab()) < DeltaE::GetDeltaE(rxMeasured, rxB->GetLab());
}

// Returns false for a refused store and true otherwise. True does not prove that a sample was
// added: without a job, while measuring is stopped or when the job cannot be locked, the value is
// dropped and the answer is still true.
bool TintWardenModel::AddMeasurement(const TPtMesswert& rxValue)
{
    WaitHandler alWait(true);
    if (!HasJob())
        return true;
    // A quick-compare job needs no lock. The stop flag is tested first, so a stopped model does
    // not ask for one.
    if (amMeasuringStopped || (!pmQuickCompareJob && !LockJob(GetCurrentJobId())))
        return true;
    TPtMesswert alValue(rxValue);
    alValue.SetBezeichnung(rxValue.GetBezeichnung());
    const StoreResult alStored =
        GetCurrentJob()->GetSeries().empty() ? CreateSeries(alValue) : AddSampleToSeries(alValue);
    return alStored != StoreResult::Refused;
}

TintWardenModel::StoreResult TintWardenModel::CreateSeries(const TPtMesswert& rxValue)
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    // A refused store leaves the job's series and windows as they were.
    const Auftrag::SerieList alSeries = plJob->GetSeries();
    const Auftrag::WindowList alWindows = plJob->GetOpenWindows(false);
    plJob->AddSerie(boost::make_shared<Serie>(rxValue));
    const StoreResult alStored = pmAuftragId ? StoreCurrentJobId(true) : StoreResult::Stored;
    // Only a refusal is undone here; after any other result the new series stays in the job.
    if (alStored == StoreResult::Refused)
    {
        plJob->SetSeries(alSeries);
        plJob->GetOpenWindows(false) = alWindows;
    }
    Announce();
    if (pmAuftragId)
        ReportStoreResult(alStored, pmAuftragId->GetBezeichnung());
    return alStored;
}

// Searches for the series with the smallest DeltaE to the value. Null entries are skipped, and a
// job without usable series gives null. With distances 2.0, 1.5 and 1.5 the second series wins:
// the comparison is strict, so an equal distance does not replace the earlier find.
boost::shared_ptr<Serie> TintWardenModel::NearestSerie(const LABVector& rxValue) const
{
    const Auftrag::SerieList& rlSeries = GetCurrentJob()->GetSeries();
    boost::shared_ptr<Serie> plNearest;
    for (const boost::shared_ptr<Serie>& plSerie : rlSeries)
        if (plSerie && (!plNearest || IsNearerByDeltaE(plSerie, plNearest, rxValue)))
            plNearest = plSerie;
    return plNearest;
}

TintWardenModel::StoreResult TintWardenModel::AddSampleToSeries(const TPtMesswert& rxValue)
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    boost::shared_ptr<Serie> plTarget = plJob->GetCurrentSerie();
    const SPMLib* plLib = SPMLib::Instance();
    // With automatic assignment the nearest series takes the place of the current one, even if the
    // user has selected another. Without the library, or with another setting, the current series
    // stays the target.
    if (plLib && plLib->GetAutoZuordnung() == 1)
        plTarget = NearestSerie(rxValue.GetLab());
    if (!plTarget)
        return StoreResult::NotStored;
    const boost::shared_ptr<Sample> plSample = boost::make_shared<Sample>(rxValue);
    StoreResult alStored = StoreResult::Stored;
    if (ConditionsFit(*plSample, *plTarget))
    {
        // A sample whose link cannot be stored is rolled back and not added.
        try
        {
            plTarget->AddSample(plSample);
            plTarget->SetCurSamplePosToLast();
            // The target is selected after AddSample, so a throw there leaves the selection alone.
            // On success WidenFilterForNewest, which looks at the current series, then checks the
            // one that got the sample.
            plJob->SelectSerie(plTarget);
        }
        catch (const std::exception& rlFault)
        {
            LogFile::Instance().Write(std::string("The sample could not be stored: ") + rlFault.what(), "View");
            // Refused is the one result for which AddMeasurement returns false, so only NoAccess
            // leads there; kinds without a case of their own become Failed.
            switch (FaultOf(rlFault))
            {
            case DBFault::Gone: alStored = StoreResult::Gone; break;
            case DBFault::DiskFull: alStored = StoreResult::DiskFull; break;
            case DBFault::NoAccess: alStored = StoreResult::Refused; break;
            default: alStored = StoreResult::Failed; break;
            }
        }
    }
    else
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, TextSegment(String("ControlPannel"))[24]).Execute();
    WidenFilterForNewest();
    GetControlPanelModel()->SetAuditrixStatus(rxValue.GetAuditrixStatus());
    Announce();
    ReportStoreResult(alStored, pmAuftragId ? pmAuftragId->GetBezeichnung() : plJob->GetBezeichnung());
    return alStored;
}

// Sets the job's filter mode to F_All when the present filter would hide the newest sample of the
// current series. The newest sample is named by its zero-based index: with 5 samples it is 4.
void TintWardenModel::WidenFilterForNewest()
{
    const boost::shared_ptr<Auftrag> plJob = GetCurrentJob();
    boost::shared_ptr<Serie> plCurrent;
    uint32_t alNewest = 0;
    if (plJob->GetCurrentSerieChecked(plCurrent) == 0 && plCurrent)
        alNewest = uint32_t(plCurrent->GetNrOfSamples() - 1);
    FilterData alFilter(plJob->GetEinstellung().GetFilterData());
    if (MeasurementFilter::ShowsNewest(alFilter, alNewest, PtDate(), PtTime()))
        return;
    alFilter.FilterMode = F_All;
    plJob->GetEinstellung().SetFilterData(alFilter);
}

void TintWardenModel::RemoveSamples(const std::vector<boost::shared_ptr<Sample>>& rxSamples)
{
    if (!HasJob())
        return;
    // A sample whose rows cannot be removed stays; the others go. A job
    // whose row refused the deletion is told of once.
    String alFailures;
    String alRefusal;
    for (const boost::shared_ptr<Sample>& plSample : rxSamples)
        try
        {
            RemoveSample(plSample);
        }
        catch (const std::exception& rlFault)
        {
            const String alRefused = FaultOf(rlFault) == DBFault::NoAccess ? RefusedWrite::Text() : String();
            // An empty refusal text sends the fault to the list of failures, so it is still shown.
            if (!alRefused.IsEmpty())
                alRefusal = alRefused;
            else
                alFailures += String("\n") + String(rlFault.what());
        }
    Announce();
    if (!alRefusal.IsEmpty())
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK, alRefusal).Execute();
    if (!alFailures.IsEmpty())
        ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
                 TextSegment(String("ControlPannel"))[59] + alFailures)
            .Execute();
}

// Finds the sample by pointer identity, so an equal copy counts as unknown and brings up the error
// dialog. The search ends right after the deletion, because the list being walked has just
// changed.
void TintWardenModel::RemoveSample(const boost::shared_ptr<Sample>& rxSample)
{
    for (const boost::shared_ptr<Serie>& plSerie : GetCurrentJob()->GetSeries())
    {
        const Serie::SampleList& rlSamples = plSerie->GetSamples();
        for (size_t i = 0; i < rlSamples.size(); ++i)
            if (rlSamples[i] == rxSample)
            {
                plSerie->DeleteSample(int(i));
                return;
            }
    }
    ShowErrorDialog("Attempt to remove unknown sample", cgFile, __LINE__);
}
