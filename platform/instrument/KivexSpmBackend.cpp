/*
 * Loads the Kivex driver library at run time and reads reflectance spectra through it. The
 * constructor binds the driver's functions; if that fails, pmLibrary stays null, which the other
 * methods check before they call the driver. Measure triggers a reading itself, while Poll waits
 * on its own thread until the driver reports data; both fetch the values through ReadSpectrum.
 * amDriverMutex serialises the calls into the driver, amPollMutex guards the handlers and the stop
 * flag, and the two are not held together.
 */
#include "platform/instrument/KivexSpmBackend.h"

#include "platform/base/LogFile.h"
#include "platform/instrument/KivexReason.h"

#include <dlfcn.h>

#include <chrono>

namespace
{
using Lock = std::lock_guard<std::mutex>;

constexpr int DriverWavelengths = 31; // 400 to 700 nm
constexpr int FirstDriverBand = 2;    // 400 nm in the 380 to 730 nm bands
constexpr auto PollInterval = std::chrono::milliseconds(100);
// The reason of a measurement without spectral sets.
constexpr const char* NoData = "no data";

// The driver's texts may be null, from which a std::string must not be built; null becomes empty.
std::string Text(const char* pxText)
{
    return pxText ? std::string(pxText) : std::string();
}

// Looks up one driver function by name; a name not found is appended to rxMissing, separated by
// commas.
template <typename Function> bool Bind(void* pxLibrary, const char* pxName, Function& rxFunction, std::string& rxMissing)
{
    rxFunction = reinterpret_cast<Function>(::dlsym(pxLibrary, pxName));
    if (!rxFunction)
        rxMissing += std::string(rxMissing.empty() ? "" : ", ") + pxName;
    return rxFunction != nullptr;
}
} // namespace

KivexSpmBackend::KivexSpmBackend(const std::string& rxLibraryPath)
{
    if (rxLibraryPath.empty())
    {
        amLoadError = "No driver library is set.";
        return;
    }
    // RTLD_NOW makes a library with unresolved functions fail here and not at a later call.
    pmLibrary = ::dlopen(rxLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pmLibrary)
    {
        amLoadError = "The driver " + rxLibraryPath + " cannot be loaded: " + Text(::dlerror());
        return;
    }
    if (!Resolve())
    {
        amLoadError = "The driver " + rxLibraryPath + " lacks the functions " + amLoadError + ".";
        ::dlclose(pmLibrary);
        pmLibrary = nullptr;
        // The library is unloaded, so no pointer into it may be kept.
        amFn = Exports();
    }
}

KivexSpmBackend::~KivexSpmBackend()
{
    // The polling thread calls into the library, so it must have ended before the driver is
    // disconnected and unloaded.
    StopPolling();
    if (pmLibrary)
    {
        {
            Lock alLock(amDriverMutex);
            amFn.Disconnect();
        }
        ::dlclose(pmLibrary);
    }
}

bool KivexSpmBackend::Resolve()
{
    // The missing names are gathered in amLoadError itself; the constructor then wraps them in a
    // sentence.
    std::string& rlMissing = amLoadError;
    bool alAll = true;
    // &= does not short-circuit, so the list names each missing function and not just the first:
    // without Measure and Execute it reads "Measure, Execute".
    alAll &= Bind(pmLibrary, "Connect", amFn.Connect, rlMissing);
    alAll &= Bind(pmLibrary, "Disconnect", amFn.Disconnect, rlMissing);
    alAll &= Bind(pmLibrary, "IsConnected", amFn.IsConnected, rlMissing);
    alAll &= Bind(pmLibrary, "IsDataReady", amFn.IsDataReady, rlMissing);
    alAll &= Bind(pmLibrary, "GetCalStatus", amFn.GetCalStatus, rlMissing);
    alAll &= Bind(pmLibrary, "WhiteCal", amFn.WhiteCal, rlMissing);
    alAll &= Bind(pmLibrary, "Measure", amFn.Measure, rlMissing);
    alAll &= Bind(pmLibrary, "GetSpectralSetCount", amFn.GetSpectralSetCount, rlMissing);
    alAll &= Bind(pmLibrary, "GetSpectralSetName", amFn.GetSpectralSetName, rlMissing);
    alAll &= Bind(pmLibrary, "GetSpectralData", amFn.GetSpectralData, rlMissing);
    alAll &= Bind(pmLibrary, "GetSerialNum", amFn.GetSerialNum, rlMissing);
    alAll &= Bind(pmLibrary, "Execute", amFn.Execute, rlMissing);
    alAll &= Bind(pmLibrary, "GetLastErrorString", amFn.GetLastErrorString, rlMissing);
    alAll &= Bind(pmLibrary, "GetLastErrorCode", amFn.GetLastErrorCode, rlMissing);
    return alAll;
}

// The caller holds amDriverMutex, so that the text and the code belong to the same failed call.
std::string KivexSpmBackend::DriverError() const
{
    std::string alText = Text(amFn.GetLastErrorString());
    return alText.empty() ? std::string("The driver gives no reason.") : KivexReason(amFn.GetLastErrorCode(), alText);
}

// An empty name means the driver has no set for the filter; ReadSpectrum then refuses the
// condition.
std::string KivexSpmBackend::SetNameOf(ValueFilterType axFilter)
{
    switch (axFilter)
    {
    case NoFilter: return "M0";
    case D65Filter: return "M1";
    case UVCutFilter: return "M2";
    case PolFilter: return "M3";
    default: return {};
    }
}

bool KivexSpmBackend::Connect()
{
    Lock alLock(amDriverMutex);
    std::string alError;
    // The error text is dropped here; GetConnectError gives the reason later.
    return ConnectedLocked(alError);
}

std::string KivexSpmBackend::GetConnectError() const
{
    if (!pmLibrary)
        return amLoadError;
    Lock alLock(amDriverMutex);
    return amConnectError;
}

bool KivexSpmBackend::IsConnected() const
{
    if (!pmLibrary)
        return false;
    Lock alLock(amDriverMutex);
    return amFn.IsConnected() == 1;
}

InstrumentInfo KivexSpmBackend::GetInstrumentInfo() const
{
    Lock alLock(amDriverMutex);
    return amInfo;
}

// Only asks for the state and makes no attempt to connect; a calibration status other than 0
// counts as not ready.
bool KivexSpmBackend::IsReady() const
{
    if (!pmLibrary)
        return false;
    Lock alLock(amDriverMutex);
    return amFn.IsConnected() == 1 && amFn.GetCalStatus() == 0;
}

// Connects on demand, so that callers need no Connect beforehand. The caller must already hold
// amDriverMutex, which is not recursive. rxError is written only on failure.
bool KivexSpmBackend::ConnectedLocked(std::string& rxError)
{
    if (!pmLibrary)
    {
        rxError = amLoadError;
        return false;
    }
    if (amFn.IsConnected() == 1)
        return true;
    if (amFn.Connect() == 1)
    {
        amConnectError.clear();
        amInfo = InstrumentInfo("Kivex", Text(amFn.GetSerialNum()), Text(amFn.Execute("Param Get Firmware")));
        return true;
    }
    amConnectError = DriverError();
    rxError = "The instrument is not connected: " + amConnectError;
    LogFile::Instance().Write("Kivex: " + rxError, "Instrument");
    return false;
}

bool KivexSpmBackend::WhiteCalibration(const ActualFilterClass&, std::string& rxError)
{
    Lock alLock(amDriverMutex);
    if (!ConnectedLocked(rxError))
        return false;
    if (amFn.WhiteCal() == 1)
        return true;
    rxError = DriverError();
    return false;
}

// Picks the driver's spectral set for the condition's filter and converts it to the 380 to 730 nm
// bands. The caller holds amDriverMutex and has seen that a measurement is there to read.
bool KivexSpmBackend::ReadSpectrum(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum,
                                   std::string& rxError)
{
    const ValueFilterType alFilter = rxCondition.GetPhysicalConditions().GetActualFilter().GetFilterType();
    const std::string alWanted = SetNameOf(alFilter);
    int alSet = -1;
    const int alCount = amFn.GetSpectralSetCount();
    for (int s = 0; s < alCount && alSet < 0 && !alWanted.empty(); ++s)
        if (Text(amFn.GetSpectralSetName(s)) == alWanted)
            alSet = s;
    // Checked before the missing set, so that an absent measurement is not reported as an
    // unsupported condition.
    if (alCount <= 0)
    {
        rxError = NoData;
        return false;
    }
    if (alSet < 0)
    {
        const std::string alName = alWanted.empty() ? std::to_string(int(alFilter)) : alWanted;
        rxError = "The instrument gives no measurement under the condition " + alName + ".";
        return false;
    }
    ReflectanceSpectrum alSpectrum(0.0, rxCondition.GetPhysicalConditions());
    bool alValues = false;
    for (int i = 0; i < DriverWavelengths; ++i)
    {
        const float alValue = amFn.GetSpectralData(alSet, i);
        alValues |= alValue != 0.0f;
        // The driver gives percent: 85.0 at index 0 is stored as 0.85 in band 2 (400 nm), and
        // index 30 goes to band 32 (700 nm).
        alSpectrum.SetValue(FirstDriverBand + i, double(alValue) / 100.0);
    }
    // A measurement the instrument had no data for leaves the driver's
    // buffer as it cleared it: no spectrum at all, never a black one.
    if (!alValues)
    {
        rxError = NoData;
        return false;
    }
    // 380 and 390 nm repeat 400 nm; 710 to 730 nm repeat 700 nm.
    for (int i = 0; i < FirstDriverBand; ++i)
        alSpectrum.SetValue(i, alSpectrum[FirstDriverBand]);
    // 2 + 31 - 1 = 32, the 700 nm band; the bands after it are filled from it.
    const int alLast = FirstDriverBand + DriverWavelengths - 1;
    for (int i = alLast + 1; i < SpectralBands::Count; ++i)
        alSpectrum.SetValue(i, alSpectrum[alLast]);
    // Assigned only now, so a failed read leaves the caller's spectrum as it was.
    rxSpectrum = alSpectrum;
    return true;
}

bool KivexSpmBackend::Measure(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum,
                              std::string& rxError)
{
    // Held from the trigger to the end of the read, so that Poll cannot fetch this measurement in
    // between.
    Lock alLock(amDriverMutex);
    if (!ConnectedLocked(rxError))
        return false;
    if (amFn.Measure() != 1)
    {
        rxError = DriverError();
        return false;
    }
    return ReadSpectrum(rxCondition, rxSpectrum, rxError);
}

void KivexSpmBackend::SetMeasurementHandler(const MeasurementHandler& rxHandler,
                                            const MeasuringCondition& rxCondition)
{
    // The old thread is joined first: assigning to a std::thread that is still joinable ends the
    // program. An empty handler thus just stops the polling.
    StopPolling();
    if (!rxHandler || !pmLibrary)
        return;
    {
        Lock alLock(amPollMutex);
        amHandler = rxHandler;
        amHandlerCondition = rxCondition;
        amPollStop = false;
    }
    amPoller = std::thread([this] { Poll(); });
}

void KivexSpmBackend::SetFailureHandler(const FailureHandler& rxHandler)
{
    Lock alLock(amPollMutex);
    amFailureHandler = rxHandler;
}

// When this returns, no handler is running or will be called again. It joins the polling thread,
// so a handler, which runs on that thread, must not call it.
void KivexSpmBackend::StopPolling()
{
    {
        Lock alLock(amPollMutex);
        amPollStop = true;
        amHandler.clear();
    }
    amPollWake.notify_all();
    if (amPoller.joinable())
        amPoller.join();
}

void KivexSpmBackend::Poll()
{
    std::unique_lock alPollLock(amPollMutex);
    // The wait gives false after 100 ms without a stop, which leads to one more look at the
    // driver; a stop wakes it at once and ends the loop.
    while (!amPollWake.wait_for(alPollLock, PollInterval, [this] { return amPollStop; }))
    {
        // Copied under the lock, so that the handlers can run with neither mutex held and may
        // themselves call Measure or set the failure handler.
        MeasurementHandler alHandler = amHandler;
        FailureHandler alFailed = amFailureHandler;
        MeasuringCondition alCondition = amHandlerCondition;
        alPollLock.unlock();
        ReflectanceSpectrum alSpectrum;
        bool alMeasured = false;
        std::string alError;
        {
            Lock alLock(amDriverMutex);
            if (amFn.IsDataReady() == 1)
            {
                alMeasured = ReadSpectrum(alCondition, alSpectrum, alError);
                if (!alMeasured)
                    LogFile::Instance().Write("Kivex: " + alError, "Instrument");
            }
        }
        if (alMeasured && alHandler)
            alHandler(alSpectrum);
        else if (!alError.empty() && alFailed)
            alFailed(alError);
        alPollLock.lock();
    }
}

bool KivexSpmBackend::MeasureAtTablePosition(const Point&, const MeasuringCondition&, ReflectanceSpectrum&,
                                             std::string& rxError)
{
    // Refused without asking the driver; the spectrum is left untouched.
    rxError = "The Kivex instrument has no scanning table.";
    return false;
}

bool KivexSpmBackend::MeasureMeanAtTablePosition(const Point&, const Size&, int, const MeasuringCondition&,
                                                 ReflectanceSpectrum&, std::string& rxError)
{
    rxError = "The Kivex instrument has no scanning table.";
    return false;
}

// An empty path removes the installed backend only if it is a Kivex one; another kind stays.
void SelectSpmBackend(const std::string& rxDriverPath)
{
    if (rxDriverPath.empty())
    {
        if (std::dynamic_pointer_cast<KivexSpmBackend>(GetSpmBackend()))
            InstallSpmBackend(nullptr);
        return;
    }
    auto plBackend = std::make_shared<KivexSpmBackend>(rxDriverPath);
    if (!plBackend->IsLoaded())
        LogFile::Instance().Write("Kivex: " + plBackend->GetLoadError(), "Instrument");
    else
        plBackend->Connect();
    // Installed even when loading or connecting failed, so that its error texts can still be asked
    // for.
    InstallSpmBackend(plBackend);
}
