/*
 * Stands in for a measuring instrument and its scanning table in tests. Setters prepare state, the
 * overridden operations answer from it, and getters read back what was recorded. Handheld,
 * triggered and table measurements share one path: an armed failure is used up first, otherwise a
 * sample spectrum goes through the seeded noise. That state is shared between threads under one
 * mutex that is not recursive, so a method holding it must not call another that locks, and
 * handlers run after it is released. Setters that describe the table also bring it into being.
 */
#include "platform/instrument/SimulatedSpmBackend.h"

#include <stdexcept>

namespace
{
using Lock = std::lock_guard<std::mutex>;

std::string PositionText(const Point& rxPosition)
{
    return "(" + std::to_string(rxPosition.X()) + ", " + std::to_string(rxPosition.Y()) + ")";
}
} // namespace

// The fixed seed 1 gives every new object the same noise sequence, so a test that never calls
// SetSeed still gets repeatable spectra.
SimulatedSpmBackend::SimulatedSpmBackend() : amSample(0.5), amNoise(1) {}

// Opens nothing: it answers with the flag from SetConnected, so after SetConnected(false)
// connecting keeps failing until the flag is set again.
bool SimulatedSpmBackend::Connect()
{
    Lock alLock(amMutex);
    return amConnected;
}

bool SimulatedSpmBackend::IsConnected() const
{
    Lock alLock(amMutex);
    return amConnected;
}

void SimulatedSpmBackend::SetConnected(bool axConnected)
{
    Lock alLock(amMutex);
    amConnected = axConnected;
}

InstrumentInfo SimulatedSpmBackend::GetInstrumentInfo() const
{
    Lock alLock(amMutex);
    return InstrumentInfo("Simulated instrument", "SIM-0001", amVersion);
}

void SimulatedSpmBackend::SetVersion(const std::string& rxVersion)
{
    Lock alLock(amMutex);
    amVersion = rxVersion;
}

int SimulatedSpmBackend::GetDeviceType() const
{
    Lock alLock(amMutex);
    return amDeviceType;
}

bool SimulatedSpmBackend::IsReady() const
{
    Lock alLock(amMutex);
    return amReady;
}

AuditrixStatus SimulatedSpmBackend::GetAuditrixStatus() const
{
    Lock alLock(amMutex);
    return amAuditrixStatus;
}

// Succeeds without looking at an armed failure, which stays in place for the next measurement. The
// filter and the count are kept for the getters.
bool SimulatedSpmBackend::WhiteCalibration(const ActualFilterClass& rxFilter, std::string&)
{
    Lock alLock(amMutex);
    ++amCalibrations;
    amLastCalibrationFilter = rxFilter;
    return true;
}

// Call with amMutex held. An empty amNextFailure means that nothing is armed. Otherwise the
// failure is used up by this one call, either as true with the text in rxError or as an exception.
bool SimulatedSpmBackend::TakeFailure(std::string& rxError)
{
    if (amNextFailure.empty())
        return false;
    std::string alFailure;
    // The swap disarms the failure before the throw below, so the measurement after an exception
    // runs normally.
    alFailure.swap(amNextFailure);
    if (amNextThrows)
    {
        amNextThrows = false;
        throw std::runtime_error(alFailure);
    }
    rxError = alFailure;
    return true;
}

// Call with amMutex held, since drawing advances amNoise. Each spectrum takes its noise band by
// band from that one generator, so results depend on the seed and on the number of spectra made
// before.
ReflectanceSpectrum SimulatedSpmBackend::Noisy(const ReflectanceSpectrum& rxSample, const MeasuringCondition& rxCondition)
{
    std::uniform_real_distribution<double> alNoise(-MaxNoise, MaxNoise);
    ReflectanceSpectrum alResult(0.0, rxCondition.GetPhysicalConditions());
    for (int i = 0; i < SpectralBands::Count; ++i)
    {
        // For example, a sample value of 0.001 with noise -0.0015 gives -0.0005, which is stored
        // as 0.
        const double alValue = rxSample[i] + alNoise(amNoise);
        // Clipped at zero, which only brings it nearer to the sample.
        alResult.SetValue(i, alValue < 0.0 ? 0.0 : alValue);
    }
    return alResult;
}

bool SimulatedSpmBackend::Measure(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum,
                                  std::string& rxError)
{
    Lock alLock(amMutex);
    // Checked before rxSpectrum is assigned, so a failed measurement leaves the caller's spectrum
    // as it was.
    if (TakeFailure(rxError))
        return false;
    rxSpectrum = Noisy(amSample, rxCondition);
    return true;
}

void SimulatedSpmBackend::SetMeasurementHandler(const MeasurementHandler& rxHandler, const MeasuringCondition& rxCondition)
{
    // Handler and condition change under one lock, so a trigger from another thread cannot pair a
    // new handler with the old condition.
    Lock alLock(amMutex);
    amHandler = rxHandler;
    amHandlerCondition = rxCondition;
}

void SimulatedSpmBackend::SetFailureHandler(const FailureHandler& rxHandler)
{
    Lock alLock(amMutex);
    amFailureHandler = rxHandler;
}

// Works in two steps: under the lock it picks the outcome and copies the handler needed, then it
// calls that copy without the lock. A handler may therefore call back into this object, even to
// replace itself. A failure armed to throw leaves through here and does not reach the failure
// handler.
bool SimulatedSpmBackend::TriggerMeasurement()
{
    MeasurementHandler alHandler;
    ReflectanceSpectrum alSpectrum;
    std::string alError;
    FailureHandler alFailed;
    {
        Lock alLock(amMutex);
        // Tested before TakeFailure, so a trigger without a handler leaves an armed failure for a
        // later measurement.
        if (!amHandler)
            return false;
        if (TakeFailure(alError))
            alFailed = amFailureHandler;
        else
        {
            alSpectrum = Noisy(amSample, amHandlerCondition);
            alHandler = amHandler;
        }
    }
    // alHandler was filled only on success, so an empty one here means that the measurement
    // failed.
    if (!alHandler)
    {
        if (alFailed)
            alFailed(alError);
        return false;
    }
    alHandler(alSpectrum);
    return true;
}

bool SimulatedSpmBackend::HasScanningTable() const
{
    Lock alLock(amMutex);
    return amHasTable;
}

bool SimulatedSpmBackend::SetTableOnline()
{
    // No lock is taken here because HasScanningTable takes amMutex itself; locking it twice on one
    // thread would hang. The same holds for the next two methods.
    return HasScanningTable();
}

bool SimulatedSpmBackend::SetTableDigitizingMode()
{
    return HasScanningTable();
}

bool SimulatedSpmBackend::ClearTableStatus(int)
{
    return HasScanningTable();
}

bool SimulatedSpmBackend::MoveTableTo(const Point& rxPosition)
{
    Lock alLock(amMutex);
    if (!amHasTable)
        return false;
    amTablePosition = rxPosition;
    return true;
}

bool SimulatedSpmBackend::MoveTableHome()
{
    Lock alLock(amMutex);
    if (!amHasTable)
        return false;
    // Counted even when the position cannot be read, so tests can still see that the move was
    // asked for.
    ++amHomeMoves;
    // A table whose position cannot be read stays so.
    if (amTablePosition)
        amTablePosition = amHome;
    return true;
}

bool SimulatedSpmBackend::ReadTablePosition(Point& rxPosition)
{
    Lock alLock(amMutex);
    if (!amHasTable || !amTablePosition)
        return false;
    rxPosition = *amTablePosition;
    return true;
}

// Call with amMutex held; both table measurements end here. The order matters: without a table an
// armed failure is not used up, and an armed failure strikes before the table moves. A failing
// position is reported only after the move, and unlike an armed failure it fails each time.
bool SimulatedSpmBackend::MeasureTableLocked(const Point& rxPosition, int axCount, const MeasuringCondition& rxCondition,
                                             ReflectanceSpectrum& rxSpectrum, std::string& rxError)
{
    if (!amHasTable)
    {
        rxError = "No scanning table";
        return false;
    }
    if (TakeFailure(rxError))
        return false;
    const Position alKey(rxPosition.X(), rxPosition.Y());
    if (amTablePosition)
        amTablePosition = rxPosition;
    // An empty optional compares unequal to any key, so nothing fails here until a failing
    // position is set.
    if (amFailingPosition == alKey)
    {
        rxError = "Measurement failed at " + PositionText(rxPosition);
        return false;
    }
    auto alFound = amTableSpectra.find(alKey);
    // A reference into the map or to amSample, valid because the lock keeps both from changing
    // during the loop.
    const ReflectanceSpectrum& rlSample = alFound == amTableSpectra.end() ? amSample : alFound->second;
    std::vector<double> alSum(SpectralBands::Count, 0.0);
    // A count of 0 or less measures once, which also keeps the division below from dividing by
    // zero. With a count of 4, four noisy spectra are summed band by band and each sum is divided
    // by 4.
    const int alCount = axCount < 1 ? 1 : axCount;
    for (int n = 0; n < alCount; ++n)
    {
        const ReflectanceSpectrum alOne = Noisy(rlSample, rxCondition);
        for (int i = 0; i < SpectralBands::Count; ++i)
            alSum[i] += alOne[i];
    }
    for (double& rlValue : alSum)
        rlValue /= alCount;
    rxSpectrum = ReflectanceSpectrum(alSum, rxCondition.GetPhysicalConditions());
    return true;
}

bool SimulatedSpmBackend::MeasureAtTablePosition(const Point& rxPosition, const MeasuringCondition& rxCondition,
                                                 ReflectanceSpectrum& rxSpectrum, std::string& rxError)
{
    Lock alLock(amMutex);
    return MeasureTableLocked(rxPosition, 1, rxCondition, rxSpectrum, rxError);
}

bool SimulatedSpmBackend::MeasureMeanAtTablePosition(const Point& rxPosition, const Size& rxArea, int axCount,
                                                     const MeasuringCondition& rxCondition,
                                                     ReflectanceSpectrum& rxSpectrum, std::string& rxError)
{
    Lock alLock(amMutex);
    // Count and area are recorded as asked and before measuring, so they can be read after a
    // failure too; a count of 0 reads back as 0 although one measurement is made. The area does
    // not influence the spectrum.
    amLastMeanCount = axCount;
    amLastMeanArea = rxArea;
    return MeasureTableLocked(rxPosition, axCount, rxCondition, rxSpectrum, rxError);
}

void SimulatedSpmBackend::SetSample(const ReflectanceSpectrum& rxSpectrum)
{
    // Checked before anything changes, so after the exception the previous sample still applies.
    if (!rxSpectrum.IsValid())
        throw std::invalid_argument("The simulated sample needs a spectrum");
    Lock alLock(amMutex);
    amSample = rxSpectrum;
}

void SimulatedSpmBackend::SetSeed(unsigned axSeed)
{
    Lock alLock(amMutex);
    // Restarts the sequence: the same seed followed by the same measurements gives the same
    // spectra.
    amNoise.seed(axSeed);
}

void SimulatedSpmBackend::FailNextMeasurement(const std::string& rxError)
{
    Lock alLock(amMutex);
    // An empty text would mean that nothing is armed, so a default replaces it. Arming again
    // before a measurement replaces the earlier failure, including whether it throws.
    amNextFailure = rxError.empty() ? std::string("Measurement failed") : rxError;
    amNextThrows = false;
}

void SimulatedSpmBackend::ThrowAtNextMeasurement(const std::string& rxError)
{
    Lock alLock(amMutex);
    amNextFailure = rxError.empty() ? std::string("Measurement failed") : rxError;
    amNextThrows = true;
}

void SimulatedSpmBackend::SetAuditrixStatus(AuditrixStatus axStatus)
{
    Lock alLock(amMutex);
    amAuditrixStatus = axStatus;
}

void SimulatedSpmBackend::SetDeviceType(int axType)
{
    Lock alLock(amMutex);
    amDeviceType = axType;
}

void SimulatedSpmBackend::SetReady(bool axReady)
{
    Lock alLock(amMutex);
    amReady = axReady;
}

void SimulatedSpmBackend::SetTableSpectrum(const Point& rxPosition, const ReflectanceSpectrum& rxSpectrum)
{
    if (!rxSpectrum.IsValid())
        throw std::invalid_argument("A table position needs a spectrum");
    Lock alLock(amMutex);
    amHasTable = true;
    amTableSpectra[Position(rxPosition.X(), rxPosition.Y())] = rxSpectrum;
}

void SimulatedSpmBackend::SetFailingTablePosition(const Point& rxPosition)
{
    Lock alLock(amMutex);
    amHasTable = true;
    // Only one position fails at a time; a later call replaces the earlier one.
    amFailingPosition = Position(rxPosition.X(), rxPosition.Y());
}

void SimulatedSpmBackend::SetTablePosition(const std::optional<Point>& rxPosition)
{
    Lock alLock(amMutex);
    amHasTable = true;
    amTablePosition = rxPosition;
}

void SimulatedSpmBackend::SetHomePosition(const Point& rxHome)
{
    Lock alLock(amMutex);
    // Does not move the table; the new home counts from the next MoveTableHome.
    amHasTable = true;
    amHome = rxHome;
}

Point SimulatedSpmBackend::GetTablePosition() const
{
    Lock alLock(amMutex);
    // An unreadable position comes back as a default Point; ReadTablePosition tells the two cases
    // apart by answering false.
    return amTablePosition.value_or(Point());
}

int SimulatedSpmBackend::GetHomeMoves() const
{
    Lock alLock(amMutex);
    return amHomeMoves;
}

int SimulatedSpmBackend::GetCalibrations() const
{
    Lock alLock(amMutex);
    return amCalibrations;
}

ActualFilterClass SimulatedSpmBackend::GetLastCalibrationFilter() const
{
    Lock alLock(amMutex);
    return amLastCalibrationFilter;
}

int SimulatedSpmBackend::GetLastMeanCount() const
{
    Lock alLock(amMutex);
    return amLastMeanCount;
}

Size SimulatedSpmBackend::GetLastMeanArea() const
{
    Lock alLock(amMutex);
    return amLastMeanArea;
}

bool SimulatedSpmBackend::CanReceiveReferences() const
{
    Lock alLock(amMutex);
    return amCanReceiveReferences;
}

bool SimulatedSpmBackend::UsesJobFiles() const
{
    Lock alLock(amMutex);
    return amUsesJobFiles;
}

bool SimulatedSpmBackend::CheckSettings(const MeasuringCondition&)
{
    Lock alLock(amMutex);
    return amSettingsFit;
}

bool SimulatedSpmBackend::SetValueNumber(int axType, int axValue)
{
    Lock alLock(amMutex);
    amTransferLog.push_back("value " + std::to_string(axType) + " " + std::to_string(axValue));
    return true;
}

bool SimulatedSpmBackend::ControlDownload(int axType, int axArgument)
{
    Lock alLock(amMutex);
    // Refused codes are left out before logging, so the log holds only what was accepted.
    if (amRefusedCodes.count(axType))
        return false;
    amTransferLog.push_back("code " + std::to_string(axType) + " " + std::to_string(axArgument));
    return true;
}

bool SimulatedSpmBackend::ReferenceDownload(int axIndex, const std::string& rxName, const TPtMesswert&,
                                            const Toleranz&)
{
    Lock alLock(amMutex);
    if (amRefusedReferences.count(axIndex))
        return false;
    amTransferLog.push_back("reference " + std::to_string(axIndex) + " " + rxName);
    return true;
}

void SimulatedSpmBackend::SetCanReceiveReferences(bool axOn)
{
    Lock alLock(amMutex);
    amCanReceiveReferences = axOn;
}

void SimulatedSpmBackend::SetUsesJobFiles(bool axOn)
{
    Lock alLock(amMutex);
    amUsesJobFiles = axOn;
}

void SimulatedSpmBackend::SetSettingsFit(bool axFit)
{
    Lock alLock(amMutex);
    amSettingsFit = axFit;
}

void SimulatedSpmBackend::RefuseReference(int axIndex)
{
    Lock alLock(amMutex);
    // Nothing removes an index again, so a refusal lasts as long as the object.
    amRefusedReferences.insert(axIndex);
}

void SimulatedSpmBackend::RefuseControlCode(int axType)
{
    Lock alLock(amMutex);
    amRefusedCodes.insert(axType);
}

std::vector<std::string> SimulatedSpmBackend::GetTransferLog() const
{
    Lock alLock(amMutex);
    // Returns a copy made under the lock, so later transfers do not change what the caller holds.
    return amTransferLog;
}
