/*
 * Carries out exported C calls on the one session from TheInstrument(), running most of them
 * inside a guard helper from KivexGuards. Calls that talk to the instrument or change its settings
 * go through Locked or LockedText, while quick state queries go through Guarded or PlainText.
 * Connect opens the session, Measure takes a reading, and the spectral getters then give it out by
 * set and wavelength index. Several calibration and wavelength queries are fixed answers that need
 * no session. The legacy functions are built on these exports, so a changed return value here
 * reaches them too.
 */
#include "driver/KivexExports.h"

#include "driver/CInstrument.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverTexts.h"
#include "driver/ExportGuards.h"
#include "driver/MainApp.h"
#include "driver/SkinLibrary.h"

#include <mutex>
#include <string>

using Kivex::CInstrument;
using Kivex::TheInstrument;

using namespace KivexGuards;

int Connect()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.Connect(); });
}

int Disconnect()
{
    return Guarded(1, [] {
        // A busy wait holding the session sees the stop at once and lets go.
        CInstrument& rlSession = TheInstrument();
        rlSession.RequestStop();
        // The lock is waited for only up to SESSION_LOCK_MS. alLocked remembers the outcome, so
        // that Unlock is called only for a lock this call obtained.
        const bool alLocked = rlSession.Lock(Kivex::SESSION_LOCK_MS);
        const int alResult = rlSession.Disconnect();
        if (alLocked)
            rlSession.Unlock();
        return alResult;
    });
}

int IsConnected()
{
    return Guarded(0, [] { return TheInstrument().IsConnected(); });
}

int IsDataReady()
{
    return Guarded(0, [] { return TheInstrument().IsDataReady(); });
}

int SetNormalMode()
{
    // The session argument is unnamed because the answer is fixed; nothing is switched here.
    return Locked(0, [](CInstrument&) { return 1; });
}

int SetOfflineMode()
{
    return Locked(0, [](CInstrument&) { return 0; });
}

const char* SendCommand(const char* pxCommand, int axTimeoutMs)
{
    // Each text function has a static result of its own, so a call to one leaves the text returned
    // by another intact.
    static TextResult agResult;
    return LockedText(agResult, [&](CInstrument& rxSession) {
        return rxSession.SendRawCommand(Text(pxCommand), axTimeoutMs);
    });
}

int GetLastErrorCode()
{
    return Guarded(0, [] { return Kivex::DriverErrorCode(); });
}

const char* GetLastErrorString()
{
    static TextResult agResult;
    return PlainText(agResult, [](CInstrument&) { return Kivex::DriverErrorText(); });
}

int Configure()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.Configure(); });
}

const char* GetConfiguration()
{
    static TextResult agResult;
    return LockedText(agResult, [](CInstrument& rxSession) { return rxSession.GetConfiguration(); });
}

int SetConfiguration(const char* pxText)
{
    return Locked(0, [&](CInstrument& rxSession) { return rxSession.SetConfiguration(pxText); });
}

const char* GetAvailableSettings()
{
    // A string literal lives as long as the library, so no TextResult is needed.
    return "Connection_Method;Reading_Mode;Auditrix;Measurement_Area";
}

const char* GetSettingOptions(const char* pxName)
{
    static TextResult agResult;
    return PlainText(agResult, [&](CInstrument& rxSession) {
        std::string alOptions = rxSession.GetSettingOptions(Text(pxName));
        // The list is cut to at most 255 characters, at the last semicolon at or before position
        // 255, so that no option name is split. With 300 characters and that semicolon at 250, the
        // first 250 remain and the semicolon goes. Without a semicolon in reach the cut falls at
        // 255.
        if (alOptions.size() > 255)
            alOptions.resize(alOptions.rfind(';', 255) == std::string::npos ? 255 : alOptions.rfind(';', 255));
        return alOptions;
    });
}

const char* GetOption(const char* pxName)
{
    static TextResult agResult;
    return PlainText(agResult, [&](CInstrument& rxSession) { return rxSession.GetOption(Text(pxName)); });
}

int SetOption(const char* pxName, const char* pxValue)
{
    return Locked(0, [&](CInstrument& rxSession) {
        return rxSession.SetOption(Text(pxName), Text(pxValue));
    });
}

const char* GetMeasAttributes()
{
    static TextResult agResult;
    return LockedText(agResult, [](CInstrument& rxSession) { return rxSession.GetMeasAttributes(); });
}

const char* GetSerialNum()
{
    static TextResult agResult;
    return LockedText(agResult, [](CInstrument& rxSession) { return rxSession.GetSerialNum(); });
}

int SetLanguage(uint16_t axLanguageId)
{
    return Guarded(1, [&] { return Kivex::SetLanguage(axLanguageId); });
}

int Calibrate()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.Calibrate(); });
}

int WhiteCal()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.WhiteCal(); });
}

int BlackCal()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.BlackCal(); });
}

int GetCalStatus()
{
    return Locked(-1, [](CInstrument& rxSession) { return rxSession.GetCalStatus(); });
}

const char* GetCalSteps() { return "Auto"; }
const char* GetCalMode() { return "Software"; }
const char* GetCalibrationStandard() { return "QNRA"; }
int GetCalProgress() { return 0; }
int AbortCalibration() { return 0; }

int CalibrateStep(const char* pxStep)
{
    return Locked(0, [&](CInstrument& rxSession) { return rxSession.CalibrateStep(Text(pxStep)); });
}

int Measure()
{
    // The session reports success as 0 and the export as 1, so the result is turned round here; a
    // nonzero session code becomes 0.
    return Locked(0, [](CInstrument& rxSession) { return rxSession.Measure() == 0 ? 1 : 0; });
}

float GetSpectralData(int axSet, int axIndex)
{
    return Guarded(0.0f, [&] {
        CInstrument& rlSession = TheInstrument();
        // Remembers whether the lock was obtained, so that the Unlock below is matched to it.
        bool alLocked = rlSession.LockSession();
        float alValue = rlSession.GetSpectralValue(axSet, axIndex);
        if (alLocked)
            rlSession.Unlock();
        return alValue;
    });
}

int GetSpectralSetCount()
{
    return Guarded(0, [] { return TheInstrument().GetSetCount(); });
}

const char* GetSpectralSetName(int axSet)
{
    static TextResult agResult;
    return PlainText(agResult, [&](CInstrument& rxSession) { return rxSession.GetSetName(axSet); });
}

int GetAngles()
{
    // Angles and spectral sets are the same thing in this interface: the count is shared, and
    // GetAngleValue answers with the set name.
    return GetSpectralSetCount();
}

const char* GetAngleValue(int axSet)
{
    static TextResult agResult;
    return PlainText(agResult, [&](CInstrument& rxSession) { return rxSession.GetSetName(axSet); });
}

int GetWavelengths()
{
    return Kivex::WAVELENGTH_COUNT;
}

int GetWavelengthCount()
{
    return Kivex::WAVELENGTH_COUNT;
}

int GetWavelengthValue(int axIndex)
{
    // An index outside the range gives 0, which cannot be mistaken for a wavelength. Valid ones
    // step by 10 from 400, so index 3 gives 430.
    if (axIndex < 0 || axIndex >= Kivex::WAVELENGTH_COUNT)
        return 0;
    return 400 + 10 * axIndex;
}

int EnableSkin(int axOn)
{
    // Any nonzero value switches the skin on, but the argument comes back unchanged: 5 switches it
    // on and answers 5.
    return Guarded(axOn, [&] {
        Kivex::EnableSkinSwitch(axOn != 0);
        return axOn;
    });
}
