// The job handler's measuring: on the PC (handheld or scanning table), at
// the instrument, from the colour-data service and dropped values.

#include "model/JobHandler.h"

#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/CommandRights.h"
#include "model/FrameServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/base/NumberText.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/System.h"
#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/instrument/MeasureAtSPM.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/users/AccessRights.h"
#include "platform/util/MyMemoryBlock.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <boost/bind/bind.hpp>
#include <boost/scope_exit.hpp>

#include <optional>
#include <string>

namespace
{
// The instrument's device type that confirms a measurement with a beep.
constexpr int cgBeepingDevice = 0x400000;

const String cgMeanGroup("DIZ");

// Gives 0 whenever there is no usable value: no configuration, no entry, text that is not a
// number, or a number outside 0 to 100000. "250" gives 250, "100001" gives 0. The range test also
// makes the narrowing to int harmless.
int ReadMeanSize(const char* pxKey)
{
    Config* plConfig = UserConfig::Instance();
    if (!plConfig)
        return 0;
    const std::optional<long long> alValue =
        NumberText::ToInt(plConfig->ReadKey(cgMeanGroup, String(pxKey), String("0")).ToStdString());
    return alValue && *alValue >= 0 && *alValue <= 100000 ? int(*alValue) : 0;
}

// Writes to the group that ReadMeanSize reads, under the same key; without a configuration nothing
// is written.
void WriteMeanSize(const char* pxKey, int axValue)
{
    if (Config* plConfig = UserConfig::Instance())
        plConfig->WriteKey(cgMeanGroup, String(pxKey), String(axValue));
}

// The status line's item that names a failed measurement until one succeeds.
constexpr int cgFailureItem = 1;

// The text stays until ClearFailure or a refresh that rewrites the status line, so callers that
// refresh the views do that first.
void NameFailure(const std::string& rxReason)
{
    FrameServices::Get().SetStatusText(cgFailureItem, SPMLib::FailureText(rxReason));
}

void ClearFailure()
{
    FrameServices::Get().SetStatusText(cgFailureItem, String());
}

// Wraps the job's output parameter, so that callers can keep the condition as a constant.
MeasuringCondition JobCondition(const Auftrag& rxJob)
{
    MeasuringCondition alCondition;
    rxJob.GetMeasuringCondition(alCondition);
    return alCondition;
}
} // namespace

// Checks the right, the lock and a running measurement in that order, then hands the job's
// condition to the table or the handheld path, depending on the device.
void JobHandler::MeasureSample()
{
    if (!CommandRights::MayRun(GuardedCommand::Measure))
        return;
    if (!rmModel.LockCurrentJob())
        return;
    // A call that arrives while a measurement is still running ends here and leaves the flag to
    // the outer call.
    if (amMeasuring)
        return;
    const bool alWasMeasuring = amMeasuring;
    amMeasuring = true;
    // Clears the flag on every way out, including the early return below and an exception. Without
    // it one failed call would block all later measurements.
    BOOST_SCOPE_EXIT_ALL(&) { amMeasuring = alWasMeasuring; };
    if (!rmModel.HasJob() || !SPMLib::Instance())
        return;
    const MeasuringCondition alCondition = JobCondition(*rmModel.GetCurrentJob());
    if (SPMLib::Instance()->IsScanningTable())
        MeasureOnTable(alCondition);
    else
        MeasureHandheld(alCondition);
}

// One measurement becomes one sample of the job. Both outcomes meet at the views' refresh, after
// which the status line is set.
void JobHandler::MeasureHandheld(const MeasuringCondition& rxCondition)
{
    SPMLib* plLib = SPMLib::Instance();
    TPtMesswert alMeasured;
    // The library tells the failure in a box over the control panel.
    const bool alDone = plLib->Measure(FrameServices::Get().ControlPanelWindow(), alMeasured, rxCondition);
    if (alDone)
    {
        // The sample is built up completely before it is handed to the model: spectrum, condition,
        // instrument data, status and name.
        Sample alSample;
        alSample.SetSpectrum(alMeasured.GetSpectrum(), false);
        // The sample keeps the condition it was measured under.
        alSample.SetMeasuringCondition(rxCondition);
        alSample.SetInstrumentInfo(alMeasured.GetInstrumentInfo());
        alSample.SetAuditrixStatus(plLib->GetAuditrixStatus());
        // The name is made of the sample's own date and time, with two spaces between them.
        alSample.SetBezeichnung(alSample.GetDateStr() + "  " + alSample.GetTimeStr(false));
        rmModel.AddMeasurement(alSample);
        if (plLib->GetDeviceType() == cgBeepingDevice)
            Sound::Beep(0);
    }
    else
    {
        // One byte 1 out and back.
        MyMemoryBlock alBlock;
        // The cast makes the operand a single byte; a plain 1 would be an int.
        alBlock << static_cast<unsigned char>(1);
        TellMeasurementServer(48, alBlock);
        RaiseActiveTopWindow();
    }
    UpdateViews();
    // After the views' refresh, which rewrites the status line.
    if (alDone)
        ClearFailure();
    else
        NameFailure(plLib->GetLastError());
}

// Prepares the table, lets MeasureTableSeries do the run and then puts back what the run changed.
// The failure text is kept in a local until the views have been refreshed.
void JobHandler::MeasureOnTable(const MeasuringCondition& rxCondition)
{
    ScanLib* plLib = SPMLib::Instance();
    MARWICKProtokoll alTable;
    alTable.SetDeviceOnline();
    long alX = 0, alY = 0, alZ = 0;
    // If the table does not tell its position, the fallback is the zero point, which the series
    // run treats as no position at all.
    if (!alTable.OutputActualPosition(MARWICKProtokoll::TableCoordinates, alX, alY, alZ))
        alX = alY = 0;
    const Point alFallback(alX, alY);

    // This copy of the pointer keeps the job alive during the run, even if the model changes its
    // current job meanwhile. The run relies on that when it compares addresses.
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    // Read before the run starts, because MeasureTableSeries sets the assignment to 0.
    const unsigned char alAssignment = plLib->GetAutoZuordnung();
    const boost::shared_ptr<Serie> plCurrent = plJob->GetCurrentSerie();
    std::optional<std::string> alFailure;
    {
        // Assignment, series and home are restored on every way out, and
        // before the views show the job again.
        BOOST_SCOPE_EXIT_ALL(&)
        {
            if (plCurrent)
                plJob->SelectSerie(plCurrent);
            alTable.MoveHome();
            plLib->SetAutoZuordnung(alAssignment);
        };
        alFailure = MeasureTableSeries(*plJob, rxCondition, alFallback);
    }
    UpdateViews();
    // Set after the refresh, as in the handheld path. A run that ended because of a lost right or
    // a refused store brings no reason, so it clears the text as a complete run does.
    if (alFailure)
        NameFailure(*alFailure);
    else
        ClearFailure();
}

// Only a failed measurement gives a reason. A run that was stopped for another cause, or that
// found no series with a position, returns empty like a successful one. The caller must restore
// the assignment, the selected series and the table's home position.
std::optional<std::string> JobHandler::MeasureTableSeries(Auftrag& rxJob, const MeasuringCondition& rxCondition,
                                                          const Point& rxFallback)
{
    ScanLib* plLib = SPMLib::Instance();
    plLib->SetAutoZuordnung(0);
    // The calibration is done at most once, before the first series, and with the filter of the
    // condition used for the whole run.
    if (plLib->GetCalibration() == 1 && plLib->IsReady())
        plLib->WhiteCalibration(rxCondition.GetPhysicalConditions().GetActualFilter(), false, false, true, 0, false);

    // One sample object serves all series: the condition is set once here, the spectrum and the
    // name are replaced in each round.
    Sample alSample;
    alSample.SetMeasuringCondition(rxCondition);
    std::optional<std::string> alFailure;
    boost::shared_ptr<Serie> plSerie;
    for (int i = 0; rxJob.GetSerie(plSerie, i) == 0 && plSerie; ++i)
    {
        Point alPosition(plSerie->GetXPosition(), plSerie->GetYPosition());
        // A series at the zero point counts as having no position and is measured where the table
        // stood at the start. With a fallback of (120, 80) it is measured there; with no fallback
        // it is skipped.
        if (alPosition == Point() && rxFallback != Point())
            alPosition = rxFallback;
        if (alPosition == Point())
            continue;
        // Each position is a command of its own: the rights taken since the
        // last one stop the run.
        AccessControl::CommandStarts();
        // Asked again for every series, after CommandStarts, so samples already taken stay in the
        // job when the right is lost on the way.
        if (!CommandRights::MayRun(GuardedCommand::Measure))
            break;
        ReflectanceSpectrum alSpectrum;
        const int alCount = plLib->GetSPMMeanCount();
        int alAnswer = 0;
        // A mean count above 1 measures several times over an area whose sides come from the
        // user's configuration; otherwise a single measurement is made at the position.
        if (alCount > 1)
        {
            const Size alArea(ReadMeanSize("MeanSizeX"), ReadMeanSize("MeanSizeY"));
            alAnswer = plLib->MultiMeasurementAtPos(FrameServices::Get().ControlPanelWindow(), alSpectrum, alCount,
                                                    alPosition, alArea, rxCondition);
            WriteMeanSize("MeanSizeX", int(alArea.Width()));
            WriteMeanSize("MeanSizeY", int(alArea.Height()));
        }
        else
        {
            alAnswer = plLib->MeasureAtPos(FrameServices::Get().ControlPanelWindow(), alSpectrum, alPosition, rxCondition);
        }
        // Only 1 means success. Any other answer is shown, kept as the reason and ends the run, so
        // the remaining series are not measured.
        if (alAnswer != 1)
        {
            alFailure = plLib->GetLastError();
            ErrorBox(RegisterTopWindow::GetActiveTopWindow(), WB_OK,
                     TextSegment(String("ControlPannel"))[42] + "\n" + String(plLib->GetLastError()))
                .Execute();
            break;
        }
        alSample.SetSpectrum(alSpectrum, false);
        alSample.SetBezeichnung(alSample.GetDateTimeStr());
        // The model is handed the sample without a series, so the series it belongs to has to be
        // selected first.
        rxJob.SelectSerie(plSerie);
        const bool alTaken = rmModel.AddMeasurement(alSample);
        // A store the job's row refused, a full disk or a job deleted
        // elsewhere ends the run.
        if (!alTaken || rmModel.IsMeasuringStopped() || rmModel.GetCurrentJob().get() != &rxJob)
            break;
    }
    return alFailure;
}

// Can be called at any time: it drops the listener held so far and builds a new one for the
// current job. Callers use it after changing the job, since the conditions are handed over only
// here.
void JobHandler::StartInstrumentMeasuring()
{
    // The listener goes with the right and the job.
    if (!AccessControl::UserHasAccessRight(AccessRights::TW_Samples_Measure()) || !rmModel.GetCurrentJob())
    {
        pmListener.reset();
        return;
    }
    // Released before the new one is made; a plain assignment would construct the new listener
    // while the old one is still held.
    pmListener.reset();
    // Both callbacks hold a bare pointer to this handler, so the listener must not outlive it.
    pmListener = std::make_shared<MeasureAtSPM>(
        boost::bind(&JobHandler::OnInstrumentMeasurement, this, boost::placeholders::_1));
    pmListener->SetFailureCallback(boost::bind(&JobHandler::OnInstrumentFailure, this, boost::placeholders::_1));
    pmListener->ForceReloadInstrumentInfo(true);
    const MeasuringCondition alCondition = rmModel.GetCurrentJob()->MakeMeasuringCondition();
    FrameServices::Get().SetStatusText(2, alCondition.GetText());
    pmListener->SetMeasuringConditions(alCondition);
}

// Pauses and resumes the existing listener without rebuilding it; with no listener, both
// directions do nothing.
void JobHandler::EnableInstrumentMeasuring(bool axOn)
{
    if (!pmListener)
        return;
    if (axOn)
        pmListener->ResumeMeasureAtSPM();
    else
        pmListener->SuspendMeasureAtSPM();
}

void JobHandler::OnInstrumentMeasurement(const TPtMesswert& rxValue)
{
    // The listener checked the right only when it was started, so each arriving value is checked
    // again.
    if (!CommandRights::MayRun(GuardedCommand::Measure))
        return;
    ClearFailure();
    rmModel.AddMeasurement(rxValue);
}

void JobHandler::OnInstrumentFailure(const std::string& rxReason)
{
    // The status line comes first, so that it already names the failure while the box is waiting
    // for its answer.
    NameFailure(rxReason);
    ErrorBox(FrameServices::Get().ControlPanelWindow(), WB_OK, SPMLib::FailureText(rxReason)).Execute();
}

void JobHandler::AddMeasurement(const TPtMesswert& rxValue)
{
    rmModel.AddMeasurement(rxValue);
}

// Fetches a batch of values and adds those that are spectra measured under the job's physical
// conditions. Each value is judged alone; those added before a Cancel stay in the job.
void JobHandler::MeasureFromHueRelay()
{
    if (!CommandRights::MayRun(GuardedCommand::HueRelay))
        return;
    if (!rmModel.LockCurrentJob())
        return;
    std::vector<boost::shared_ptr<TPtMesswert>> alValues;
    if (!FrameServices::Get().RequestColourData(alValues))
        return;
    // Read once, so that the whole batch is judged by the same condition.
    const MeasuringCondition alCondition = JobCondition(*rmModel.GetCurrentJob());
    const TextSegment alTexts(String("ControlPannel"));
    for (const boost::shared_ptr<TPtMesswert>& plValue : alValues)
    {
        if (!plValue)
            continue;
        if (!plValue->IsSpectrum())
        {
            // OK leaves out this value and goes on with the next; Cancel gives up the rest of the
            // batch.
            if (ErrorBox(FrameServices::Get().ControlPanelWindow(), WB_OK_CANCEL, alTexts[26]).Execute() == RET_CANCEL)
                break;
            continue;
        }
        if (!(plValue->GetMeasuringCondition().GetPhysicalConditions() == alCondition.GetPhysicalConditions()))
        {
            // Measured under another filter or white base: it cannot be
            // judged as the job's, so it is refused; Cancel stops the run.
            if (WarningBox(FrameServices::Get().ControlPanelWindow(), WB_OK_CANCEL, alTexts[24] + "\n\n" + alTexts[25])
                    .Execute() != RET_OK)
                break;
            continue;
        }
        // A copy is changed, not the received value. The physical conditions are equal at this
        // point, so taking the job's condition changes nothing about how the value was measured.
        TPtMesswert alValue(*plValue);
        alValue.SetMeasuringCondition(alCondition);
        rmModel.AddMeasurement(alValue);
    }
    // Sounds once for the batch, also after a Cancel or when no value was taken.
    Sound::Beep(0);
}
