/*
 * Keeps the instrument's settings in memory and in the user settings, and hands measuring,
 * calibration and table calls to the installed back end. CreateSPMLib builds the single object,
 * whose constructor reads the settings, and then selects the back end. The instrument actions run
 * inside Guarded, which turns a false answer or a std::exception into false, with the reason in
 * amLastError and a log line. That reason lasts until the next guarded call.
 */
#include "platform/instrument/SPMLib.h"

#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"
#include "platform/instrument/KivexSpmBackend.h"
#include "platform/instrument/SpmBackend.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/AppConfig.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <exception>
#include <memory>

namespace
{
const String cgGroup("SPMLib");
std::unique_ptr<SPMLib> pgInstance;

bool IsColorSystem(int axValue)
{
    return axValue == SPMLib::CIELab || axValue == SPMLib::CIELCh || axValue == SPMLib::LABqv ||
           axValue == SPMLib::LCHqv;
}

// A setting that is missing or out of its range gives the default.
int ReadSetting(Config* pxConfig, const char* pxKey, int axDefault, bool (*pxValid)(int))
{
    if (!pxConfig)
        return axDefault;
    const std::string alText = pxConfig->ReadKey(cgGroup, String(pxKey), String()).ToStdString();
    const std::optional<long long> alValue = NumberText::ToInt(alText);
    // The range is tested before the narrowing to int: 4294967297 would otherwise become 1 in a
    // 32-bit int and could pass pxValid.
    if (!alValue || *alValue < -1000 || *alValue > 1000 || !pxValid(int(*alValue)))
        return axDefault;
    return int(*alValue);
}
} // namespace

SPMLib* SPMLib::CreateSPMLib(int)
{
    // The old object is deleted here, so pointers from an earlier CreateSPMLib or Instance call
    // must not be used afterwards.
    pgInstance.reset(new SPMLib(UserConfig::Instance()));
    // The instrument: the simulated one, or the driver library the product settings name.
    SelectSpmBackend(AppConfig::Instance()->ReadKey(String("Instrument"), String("Driver"), String()).ToStdString());
    return pgInstance.get();
}

SPMLib* SPMLib::Instance()
{
    return pgInstance.get();
}

void SPMLib::DestroySPMLib()
{
    pgInstance.reset();
}

SPMLib::SPMLib(Config* pxConfig) : pmConfig(pxConfig)
{
    // A stored value that fails its test is replaced in memory only; the stored text stays until
    // the setter writes. The limits are those of the setters, so whatever a setter wrote is
    // accepted when read back.
    amAutoZuordnung = (unsigned char)ReadSetting(pmConfig, "AutoZuordnung", 0, [](int v) { return v == 0 || v == 1; });
    amMeanCount = ReadSetting(pmConfig, "MeanCount", 1, [](int v) { return v >= 1 && v <= 100; });
    amCalibration = ReadSetting(pmConfig, "Calibration", 0, [](int v) { return v == 0 || v == 1; });
    amMessenAmSPM = ReadSetting(pmConfig, "MessenAmSPM", 0, [](int v) { return v == 0 || v == 1; }) == 1;
    amColorSystem = ReadSetting(pmConfig, "ColorSystem", CIELab, IsColorSystem);
}

void SPMLib::Write(const char* pxKey, int axValue) const
{
    // Without a config a change lasts only as long as the object.
    if (pmConfig)
        pmConfig->WriteKey(cgGroup, String(pxKey), String(axValue));
}

void SPMLib::SetAutoZuordnung(unsigned char axOn)
{
    // Reduced to 0 or 1, since the constructor accepts no other stored value.
    amAutoZuordnung = axOn ? 1 : 0;
    Write("AutoZuordnung", amAutoZuordnung);
}

void SPMLib::SetSPMMeanCount(int axCount)
{
    // A count outside the limits is moved to the nearer one, not refused: 0 gives 1 and 250 gives
    // 100.
    amMeanCount = axCount < 1 ? 1 : axCount > 100 ? 100 : axCount;
    Write("MeanCount", amMeanCount);
}

void SPMLib::SetCalibration(int axCalibration)
{
    // Anything but 1 falls back to 0, so 2 is stored as 0.
    amCalibration = axCalibration == 1 ? 1 : 0;
    Write("Calibration", amCalibration);
}

void SPMLib::SetMessenAmSPM(bool axOn)
{
    amMessenAmSPM = axOn;
    Write("MessenAmSPM", axOn ? 1 : 0);
}

void SPMLib::SetColorSystem(int axColorSystem)
{
    // An unknown system is ignored; the field and the stored setting keep their last value.
    if (!IsColorSystem(axColorSystem))
        return;
    amColorSystem = axColorSystem;
    Write("ColorSystem", amColorSystem);
}

// This and the following queries ask the back end outside Guarded: amLastError stays as it was,
// and an exception would reach the caller.
bool SPMLib::IsConnected() const
{
    return GetSpmBackend()->IsConnected();
}

bool SPMLib::IsReady() const
{
    return GetSpmBackend()->IsReady();
}

bool SPMLib::IsScanningTable() const
{
    return GetSpmBackend()->HasScanningTable();
}

int SPMLib::GetDeviceType() const
{
    return GetSpmBackend()->GetDeviceType();
}

std::string SPMLib::GetVersion() const
{
    return GetSpmBackend()->GetInstrumentInfo().GetVersion();
}

AuditrixStatus SPMLib::GetAuditrixStatus() const
{
    return GetSpmBackend()->GetAuditrixStatus();
}

bool SPMLib::CanReceiveReferences() const
{
    return GetSpmBackend()->CanReceiveReferences();
}

bool SPMLib::UsesJobFiles() const
{
    return GetSpmBackend()->UsesJobFiles();
}

bool SPMLib::HasFileSystem() const
{
    return GetSpmBackend()->HasFileSystem();
}

namespace
{
// A back end that throws counts as failed; the text is kept and logged.
template <typename Call>
bool Guarded(std::string& rxError, Call axCall)
{
    // Cleared first, so that a reason left by an earlier failure does not outlive a success.
    rxError.clear();
    bool alDone = false;
    try
    {
        alDone = axCall(rxError);
    }
    catch (const std::exception& rlFault)
    {
        // The exception's text replaces anything the back end had put there before it threw.
        rxError = rlFault.what();
        alDone = false;
    }
    if (!alDone)
        LogFile::Instance().Write("SPMLib: " + rxError, "Instrument");
    return alDone;
}
} // namespace

String SPMLib::FailureText(const std::string& rxReason)
{
    return TextSegment(String("SPMLib"))[29] + String(rxReason);
}

bool SPMLib::Measure(Window* pxParent, TPtMesswert& rxValue, const MeasuringCondition& rxCondition)
{
    // Held for the whole call, so the spectrum, the information and the status come from the same
    // back end even if another is installed meanwhile.
    const std::shared_ptr<SpmBackend> plBackend = GetSpmBackend();
    ReflectanceSpectrum alSpectrum;
    if (!Guarded(amLastError, [&](std::string& rxError) { return plBackend->Measure(rxCondition, alSpectrum, rxError); }))
    {
        ErrorBox(pxParent, WB_OK, FailureText(amLastError)).Execute();
        return false;
    }
    // Reached only after success. The back end filled a local spectrum, which is why a failure
    // leaves rxValue untouched.
    rxValue.SetSpectrum(alSpectrum);
    rxValue.SetMeasuringCondition(rxCondition);
    rxValue.SetInstrumentInfo(plBackend->GetInstrumentInfo());
    rxValue.SetAuditrixStatus(plBackend->GetAuditrixStatus());
    return true;
}

bool SPMLib::WhiteCalibration(const ActualFilterClass& rxFilter, bool, bool, bool, int, bool)
{
    // Only the filter reaches the back end; the other arguments have no effect. A failure shows no
    // box, so the caller has to report it from GetLastError.
    const std::shared_ptr<SpmBackend> plBackend = GetSpmBackend();
    return Guarded(amLastError, [&](std::string& rxError) { return plBackend->WhiteCalibration(rxFilter, rxError); });
}

int SPMLib::MeasureAtPos(Window*, ReflectanceSpectrum& rxSpectrum, const Point& rxPosition,
                         const MeasuringCondition& rxCondition)
{
    // Unlike Measure, this hands the caller's own spectrum to the back end and shows no box;
    // rxSpectrum counts only when the answer is 1.
    const std::shared_ptr<SpmBackend> plBackend = GetSpmBackend();
    return Guarded(amLastError,
                   [&](std::string& rxError)
                   { return plBackend->MeasureAtTablePosition(rxPosition, rxCondition, rxSpectrum, rxError); })
               ? 1
               : 0;
}

int SPMLib::MultiMeasurementAtPos(Window*, ReflectanceSpectrum& rxSpectrum, int axCount, const Point& rxPosition,
                                  const Size& rxArea, const MeasuringCondition& rxCondition)
{
    const std::shared_ptr<SpmBackend> plBackend = GetSpmBackend();
    return Guarded(amLastError,
                   [&](std::string& rxError) {
                       // The count is the caller's argument; the stored amMeanCount plays no part
                       // here.
                       return plBackend->MeasureMeanAtTablePosition(rxPosition, rxArea, axCount, rxCondition,
                                                                    rxSpectrum, rxError);
                   })
               ? 1
               : 0;
}

namespace
{
SPMLib::ScanPositionRunner& TheScanPositionRunner()
{
    // Created on first use, so a runner can be installed even while other source files are still
    // initialising their statics.
    static SPMLib::ScanPositionRunner agRunner;
    return agRunner;
}
} // namespace

bool SPMLib::ScanPosition(Window* pxParent, const String& rxTitle, const String& rxPrompt, Point& rxPosition)
{
    // A copy, so that installing another runner while the dialog is open does not destroy the one
    // running. An empty runner answers false and leaves rxPosition alone.
    const ScanPositionRunner alRunner = TheScanPositionRunner();
    return alRunner && alRunner(pxParent, rxTitle, rxPrompt, rxPosition);
}

void SPMLib::SetScanPositionRunner(const ScanPositionRunner& rxRunner)
{
    TheScanPositionRunner() = rxRunner;
}

bool SPMLib::CheckSettings(const MeasuringCondition& rxCondition)
{
    const std::shared_ptr<SpmBackend> plBackend = GetSpmBackend();
    return Guarded(amLastError, [&](std::string& rxError) {
        // The back end answers this question without a reason, so one is supplied for GetLastError
        // and the log.
        if (plBackend->CheckSettings(rxCondition))
            return true;
        rxError = "the instrument's settings do not fit the measuring condition";
        return false;
    });
}

bool SPMLib::ReferenzDownload(int axIndex, const String& rxName, const TPtMesswert& rxReference,
                              const Toleranz& rxTolerance)
{
    const std::shared_ptr<SpmBackend> plBackend = GetSpmBackend();
    return Guarded(amLastError, [&](std::string& rxError) {
        if (plBackend->ReferenceDownload(axIndex, rxName.ToStdString(), rxReference, rxTolerance))
            return true;
        // The index tells the caller which of several references failed: for index 3 the text ends
        // in "reference 3".
        rxError = "the instrument refused reference " + std::to_string(axIndex);
        return false;
    });
}
