#pragma once
// The instrument's state behind the engine's command table: identity,
// aperture, calibration and Auditrix state, illumination filter, settings,
// measurements taken by the host or by a press on the instrument, and the
// screen sent in chunks.

#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimFiles.h"
#include "tools/kivex-sim/SimStore.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

class SimInstrument
{
public:
    // Installs its commands and the control verbs "press", "illum <M0|M1>",
    // "calstatus <text>", "calwhite <status>", "auditrix <state>",
    // "aperture <text>", "serial <text>", "average <n>", "setdata <set> <words...>",
    // "screen <w> <h>", "seed <n>". The variation starts from axSeed: the
    // same seed gives the same measurements.
    SimInstrument(SimEngine& rxEngine, unsigned axSeed);

    // The sample under the instrument: a mid-tone terracotta, in percent
    // reflectance per set (M0, M2, M3, M1) and wavelength index (400 to 700 nm).
    static double SampleValue(int axSet, int axIndex);
    // The last measurement's value as the instrument reports it: the sample
    // with a small variation drawn for each measurement.
    float Value(int axSet, int axIndex);
    std::string ValueText(int axSet, int axIndex);
    // Starts the variation again from axSeed, with a new measurement.
    void SetSeed(unsigned axSeed);
    // A seed for a simulator started without one: from the clock.
    static unsigned ClockSeed();
    // A seed in decimal, the whole text; none for anything else.
    static std::optional<unsigned> SeedFromText(std::string_view axText);
    // The screen's pixel as the instrument sends it (blue in bits 10-14).
    static uint16_t ScreenPixel(int axX, int axY);

    // A measurement taken on the instrument; the next "meas done?" reports it.
    void Press();
    void SetIllumination(const std::string& rxFilter);
    void SetCalStatus(const std::string& rxReply) { Locked([&] { amCalReply = rxReply; }); }
    void SetCalWhiteStatus(int axStatus) { Locked([&] { amCalWhiteStatus = axStatus; }); }
    void SetAuditrix(const std::string& rxState) { Locked([&] { amAuditrix = rxState; }); }
    void SetAperture(const std::string& rxText) { Locked([&] { amAperture = rxText; }); }
    void SetSerial(const std::string& rxText) { Locked([&] { amSerial = rxText; }); }
    void SetVersion(const std::string& rxText) { Locked([&] { amVersion = rxText; }); }
    void SetAverage(int axValue) { Locked([&] { amAverage = axValue; }); }
    // The words after the status of one set's reply, replacing those sent
    // before; empty: the measured values again.
    void SetSetData(const std::string& rxSet, const std::string& rxWords);
    // Chunks of this many bytes at most; the size and chunk count as given.
    void SetScreen(int axWidth, int axHeight, int axChunkBytes = 7680);
    void SetScreenChunkWithoutBar(int axChunk) { Locked([&] { amChunkWithoutBar = axChunk; }); }

    SimStore& Store() { return amStore; }
    SimFiles& Files() { return *pmFiles; }

    int VolumeLevel();
    bool AuditrixEnabled();
    bool HasMeasurement();

private:
    template <typename F> void Locked(F&& rxBody)
    {
        std::lock_guard alLock(amMutex);
        rxBody();
    }
    std::string Reply(const std::string& rxWord, const std::string& rxArgs);
    std::string MeasReply(const std::string& rxWord, const std::string& rxArgs);
    std::string ScreenReply(const std::string& rxWord, const std::string& rxArgs);
    // A new measurement of the sample; amMutex held.
    void TakeMeasurement();

    SimStore amStore;
    std::unique_ptr<SimFiles> pmFiles; // installed over the handlers above
    std::mutex amMutex;
    std::string amVersion = "VERSION 0x00 Pellucor Kivex FW 2.14.387";
    std::string amSerial = "KV0042137";
    std::string amAperture = "4";
    std::string amCalReply = "CalStatus 0x00 OK";
    int amCalWhiteStatus = 0;
    std::string amAuditrix = "DISABLED";
    std::string amIllumination = "M0";
    int amVolume = 2;
    int amAverage = 0;
    bool amMeasured = false;  // spectra are in the instrument
    bool amPressed = false;   // a press not yet reported
    std::map<std::string, std::string> amSetData;
    std::mt19937 amVariation;
    std::array<std::array<std::string, 31>, 4> amMeasurement;
    int amScreenWidth = 320, amScreenHeight = 240, amChunkBytes = 7680;
    int amChunkWithoutBar = -1;
};
