#pragma once
// The instrument library: one object for the whole run, made by
// CreateSPMLib (Instance is null before). Its settings are kept in the user
// settings' group "SPMLib" and written back on every change; measuring goes
// to the installed back end (GetSpmBackend). The same object serves as
// ScanLib, the scanning table's interface.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/instrument/AuditrixStatus.h"

#include <boost/function.hpp>

#include <string>

class ActualFilterClass;
class Config;
class MeasuringCondition;
class ReflectanceSpectrum;
class String;
class Toleranz;
class TPtMesswert;
class Window;

class SPMLib
{
public:
    // Colour systems of the instrument's display.
    static constexpr int CIELab = 1;
    static constexpr int CIELCh = 2;
    static constexpr int LABqv = 11;
    static constexpr int LCHqv = 12;

    // Replaces the library object; the settings are read from the user
    // settings. axReserved is 0.
    static SPMLib* CreateSPMLib(int axReserved);
    static SPMLib* Instance();
    static void DestroySPMLib();

    // Automatic assignment of a measurement to the series with the nearest
    // standard: 1 on, 0 off.
    unsigned char GetAutoZuordnung() const { return amAutoZuordnung; }
    void SetAutoZuordnung(unsigned char axOn);
    // Measurements averaged into one value, 1 to 100.
    int GetSPMMeanCount() const { return amMeanCount; }
    void SetSPMMeanCount(int axCount);
    // 0 white calibration on request, 1 automatic.
    int GetCalibration() const { return amCalibration; }
    void SetCalibration(int axCalibration);
    // Measurements triggered at the instrument are taken.
    bool GetMessenAmSPM() const { return amMessenAmSPM; }
    void SetMessenAmSPM(bool axOn);
    // CIELab, CIELCh, LABqv or LCHqv.
    int GetColorSystem() const { return amColorSystem; }
    void SetColorSystem(int axColorSystem);

    // The installed back end's instrument.
    bool IsConnected() const;
    bool IsReady() const;
    bool IsScanningTable() const;
    int GetDeviceType() const;
    // The instrument type is the device type number.
    int GetInstrumentType() const { return GetDeviceType(); }
    // An instrument that takes references one by one; one that works with
    // job files takes them through those.
    bool CanReceiveReferences() const;
    bool UsesJobFiles() const;
    // Whether the instrument has a file system for job files.
    bool HasFileSystem() const;
    // Whether the instrument's settings fit the condition.
    bool CheckSettings(const MeasuringCondition& rxCondition);
    // The reference with its name and tolerance, stored under the index on
    // the instrument; false (the reason in GetLastError) when it was refused.
    bool ReferenzDownload(int axIndex, const String& rxName, const TPtMesswert& rxReference,
                          const Toleranz& rxTolerance);
    // The instrument's version as its information gives it ("" when unknown).
    std::string GetVersion() const;
    AuditrixStatus GetAuditrixStatus() const;
    // The value gets the spectrum, the condition, the instrument's
    // information and certification status; false (value unchanged, the
    // reason in GetLastError) when the instrument failed or threw, and the
    // failure is shown in a box over the parent.
    bool Measure(Window* pxParent, TPtMesswert& rxValue, const MeasuringCondition& rxCondition);
    bool WhiteCalibration(const ActualFilterClass& rxFilter, bool axAsk, bool axSilent, bool axForce, int axMode,
                          bool axReserved);
    // The scanning table: 1 on success, 0 on failure.
    int MeasureAtPos(Window* pxParent, ReflectanceSpectrum& rxSpectrum, const Point& rxPosition,
                     const MeasuringCondition& rxCondition);
    int MultiMeasurementAtPos(Window* pxParent, ReflectanceSpectrum& rxSpectrum, int axCount,
                              const Point& rxPosition, const Size& rxArea, const MeasuringCondition& rxCondition);
    const std::string& GetLastError() const { return amLastError; }
    // What a failed measurement tells the user: the text and the reason.
    static String FailureText(const std::string& rxReason);

    // The dialog in which the user moves the scanning table to a position,
    // starting from rxPosition: true when the user confirmed, and then the
    // position is in rxPosition. It runs through the installed runner (the
    // program's dialog, or a test's script); without one it answers false.
    using ScanPositionRunner = boost::function<bool(Window*, const String&, const String&, Point&)>;
    static bool ScanPosition(Window* pxParent, const String& rxTitle, const String& rxPrompt, Point& rxPosition);
    static void SetScanPositionRunner(const ScanPositionRunner& rxRunner);

private:
    explicit SPMLib(Config* pxConfig);
    void Write(const char* pxKey, int axValue) const;

    Config* pmConfig;
    unsigned char amAutoZuordnung = 0;
    int amMeanCount = 1;
    int amCalibration = 0;
    bool amMessenAmSPM = false;
    int amColorSystem = CIELab;
    std::string amLastError;
};

using ScanLib = SPMLib;
