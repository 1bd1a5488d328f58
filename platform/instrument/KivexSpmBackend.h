#pragma once
// The instrument through the Kivex driver: the library is loaded by dlopen
// from the configured path and called through its exports. Measurements
// taken at the instrument are found by polling IsDataReady on a thread of
// our own. No scanning table: its operations answer false.

#include "platform/instrument/SpmBackend.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class KivexSpmBackend : public SpmBackend
{
public:
    // Loads the library; a missing file or export leaves the back end
    // unconnected with the reason in GetLoadError.
    explicit KivexSpmBackend(const std::string& rxLibraryPath);
    ~KivexSpmBackend() override;

    bool IsLoaded() const { return pmLibrary != nullptr; }
    const std::string& GetLoadError() const { return amLoadError; }
    // Why the last connect failed; empty when it did not.
    std::string GetConnectError() const;

    bool Connect() override;
    bool IsConnected() const override;
    InstrumentInfo GetInstrumentInfo() const override;
    int GetDeviceType() const override { return 0; }
    bool IsReady() const override;
    // The driver gives no certification status.
    AuditrixStatus GetAuditrixStatus() const override { return AuditrixStatus0; }
    bool WhiteCalibration(const ActualFilterClass& rxFilter, std::string& rxError) override;
    bool Measure(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum, std::string& rxError) override;
    void SetMeasurementHandler(const MeasurementHandler& rxHandler, const MeasuringCondition& rxCondition) override;
    // A measurement at the instrument that cannot be read goes to it.
    void SetFailureHandler(const FailureHandler& rxHandler) override;

    bool HasScanningTable() const override { return false; }
    bool SetTableOnline() override { return false; }
    bool SetTableDigitizingMode() override { return false; }
    bool ClearTableStatus(int) override { return false; }
    bool MoveTableTo(const Point&) override { return false; }
    bool MoveTableHome() override { return false; }
    bool ReadTablePosition(Point&) override { return false; }
    bool MeasureAtTablePosition(const Point&, const MeasuringCondition&, ReflectanceSpectrum&,
                                std::string& rxError) override;
    bool MeasureMeanAtTablePosition(const Point&, const Size&, int, const MeasuringCondition&, ReflectanceSpectrum&,
                                    std::string& rxError) override;

    // The driver's set name of a physical filter ("M0" to "M3"); empty for
    // one the driver does not measure.
    static std::string SetNameOf(ValueFilterType axFilter);

private:
    struct Exports
    {
        int (*Connect)() = nullptr;
        int (*Disconnect)() = nullptr;
        int (*IsConnected)() = nullptr;
        int (*IsDataReady)() = nullptr;
        int (*GetCalStatus)() = nullptr;
        int (*WhiteCal)() = nullptr;
        int (*Measure)() = nullptr;
        int (*GetSpectralSetCount)() = nullptr;
        const char* (*GetSpectralSetName)(int) = nullptr;
        float (*GetSpectralData)(int, int) = nullptr;
        const char* (*GetSerialNum)() = nullptr;
        const char* (*Execute)(const char*) = nullptr;
        const char* (*GetLastErrorString)() = nullptr;
        int (*GetLastErrorCode)() = nullptr;
    };

    bool Resolve();
    std::string DriverError() const;
    bool ConnectedLocked(std::string& rxError);
    // The spectrum of the set for the filter from the driver's measurement
    // buffer; false with the reason when the instrument lacks the set or
    // gave no data ("no data").
    bool ReadSpectrum(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum, std::string& rxError);
    void Poll();
    void StopPolling();

    void* pmLibrary = nullptr;
    Exports amFn;
    std::string amLoadError;

    // One call into the driver at a time, so that a measurement of ours is
    // never taken for one at the instrument.
    mutable std::mutex amDriverMutex;
    std::string amConnectError;
    InstrumentInfo amInfo;

    std::mutex amPollMutex;
    std::condition_variable amPollWake;
    bool amPollStop = false;
    MeasurementHandler amHandler;
    FailureHandler amFailureHandler;
    MeasuringCondition amHandlerCondition;
    std::thread amPoller;
};

// Installs the back end that the setting names: the simulated instrument
// for an empty path, else the Kivex driver at the path, connected once.
void SelectSpmBackend(const std::string& rxDriverPath);
