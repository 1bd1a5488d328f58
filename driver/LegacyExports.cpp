/*
 * Serves the older Instrument_ interface by translating its calls into the newer exports. It keeps
 * one measurement condition, M0 to M3, taken from the stored configuration, and uses it to choose
 * the spectral set and to check the filter switch. Instrument_Initialize connects and applies the
 * configuration, and Instrument_Configure lets the user change it. The condition and its text form
 * are shared under agLegacyMutex and refreshed when the configuration is read or data becomes
 * ready.
 */
#include "driver/CInstrument.h"
#include "driver/DriverMessageBox.h"
#include "driver/DriverTexts.h"
#include "driver/ExportGuards.h"
#include "driver/KivexExports.h"
#include "driver/SkinLibrary.h"
#include "platform/mfc/DriverUi.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>

using Kivex::CInstrument;
using Kivex::TheInstrument;
using namespace KivexGuards;

namespace
{
// The size includes the closing zero, so a host gets at most 255 characters.
constexpr std::size_t LEGACY_BUFFER_BYTES = 256;

// Guards the two strings below. It is held for short copies and updates, not across instrument
// commands.
std::mutex agLegacyMutex;
std::string agLegacyCondition = "M0";
std::string agLegacyConfig = "M0";

// The condition of the stored configuration, "-N" while certification is on.
std::string UpdateLegacyConfig()
{
    // Fetched before agLegacyMutex is taken. CheckFilterPosition takes that mutex inside the
    // session guard, so the opposite nesting here could deadlock.
    const std::string alConfig = ::GetConfiguration();
    std::lock_guard alLock(agLegacyMutex);
    // The first character is left out of the search. A text of one character or none leaves
    // nothing to search, and the former condition stays.
    const std::string alItems = alConfig.size() > 1 ? alConfig.substr(1) : std::string();
    // The loop does not stop at a match, so the last one in this order wins: a text with both M0
    // and M2 gives M2.
    for (const char* plCondition : {"M0", "M1", "M2", "M3"})
        if (alItems.find(plCondition) != std::string::npos)
            agLegacyCondition = plCondition;
    agLegacyConfig = agLegacyCondition + (TheInstrument().GetCertificationField() == 1 ? "-N" : "");
    return agLegacyConfig;
}

std::string LegacyCondition()
{
    std::lock_guard alLock(agLegacyMutex);
    return agLegacyCondition;
}

const char* CopyToHost(char* pxBuffer, const std::string& rxText)
{
    if (!pxBuffer)
        return "";
    std::snprintf(pxBuffer, LEGACY_BUFFER_BYTES, "%s", rxText.c_str());
    return pxBuffer;
}

// The measurement-condition switch against the legacy condition.
int CheckFilterPosition()
{
    return Locked(0, [](CInstrument& rxSession) {
        std::string alReply;
        if (rxSession.DoCommand("Meas Get FilterPosition", alReply) == 0)
        {
            const std::string alData = Kivex::GetReplyData(alReply);
            // from_chars leaves the flag alone when the reply is no number, so such a reply counts
            // as 0. If the command itself fails, the flag the session already has is used.
            int alFlag = 0;
            std::from_chars(alData.data(), alData.data() + alData.size(), alFlag);
            rxSession.SetM1Mode(alFlag);
            rxSession.SetSpectralSets();
        }
        // Only the two positions of the switch pass.
        const int alFlag = rxSession.M1Flag();
        // Condition M1 needs flag 1 and the other conditions need flag 0. With M2 stored and flag
        // 1, the second message appears and the answer is 0.
        if (LegacyCondition() == "M1" && alFlag != 1)
        {
            Kivex::DriverMessageBox(Kivex::GetText(12), MB_OK | MB_ICONWARNING);
            return 0;
        }
        if (LegacyCondition() != "M1" && alFlag != 0)
        {
            Kivex::DriverMessageBox(Kivex::GetText(15), MB_OK | MB_ICONWARNING);
            return 0;
        }
        return 1;
    });
}

void SendSpotCommand()
{
    // The trigger is read in a guard of its own, which ends before SendCommand enters the next
    // one.
    const bool alClosed = Locked(0, [](CInstrument& rxSession) { return rxSession.GetTrigger(); }) != 0;
    ::SendCommand(alClosed ? "Menu Go SpotClosed" : "Menu Go SpotOpen", 3000);
}

void ApplyStoredConfiguration()
{
    // Copied first, because the returned text belongs to the driver.
    const std::string alConfig = ::GetConfiguration();
    ::SetConfiguration(alConfig.c_str());
}
} // namespace

int Instrument_Initialize()
{
    return Guarded(0, [] {
        Kivex::EnableSkinSwitch(false);
        UpdateLegacyConfig();
        // A failed connection gives the user one chance to correct the settings in the dialog.
        // Cancelling it, or a second failure, ends the start-up with 0.
        if (!::Connect())
        {
            if (DriverUi::Get().RunConfigurationDialog() != IDOK)
                return 0;
            ApplyStoredConfiguration();
            if (!::Connect())
                return 0;
        }
        ApplyStoredConfiguration();
        SendSpotCommand();
        // The answer is ignored: a wrong switch position warns the user but does not fail the
        // start-up.
        CheckFilterPosition();
        return 1;
    });
}

int Instrument_Configure()
{
    return Guarded(0, [] {
        if (DriverUi::Get().RunConfigurationDialog() == IDOK)
            ApplyStoredConfiguration();
        // These steps run after a cancelled dialog too, and the result is that of the filter
        // check, not of the dialog.
        TheInstrument().UpdateInstrumentStatus();
        UpdateLegacyConfig();
        SendSpotCommand();
        return CheckFilterPosition();
    });
}

int Instrument_Calibrate()
{
    return ::Calibrate();
}

int Instrument_Measure()
{
    return ::Measure();
}

int Instrument_GetReflectances(float* pxValues)
{
    return Guarded(0, [&] {
        if (!pxValues || !CheckFilterPosition())
        {
            // Drops the ready state, so the host is not told that data waits which it was refused.
            TheInstrument().ClearDataReady();
            return 0;
        }
        const std::string alCondition = LegacyCondition();
        // M0 and M1 share set 0; M2 reads set 1 and M3 set 2.
        const int alSet = alCondition == "M2" ? 1 : alCondition == "M3" ? 2 : 0;
        // Elements 0 to 5 are left untouched. The value for 400 lands in element 6 and the one for
        // 430 in element 9.
        for (int i = 0; i < Kivex::WAVELENGTH_COUNT; ++i)
            pxValues[6 + i] = ::GetSpectralData(alSet, i);
        return Kivex::WAVELENGTH_COUNT;
    });
}

const char* Instrument_GetConfigString(char* pxBuffer)
{
    return Guarded<const char*>("", [&] { return CopyToHost(pxBuffer, UpdateLegacyConfig()); });
}

int Instrument_GetLoWavelength()
{
    return 400;
}

int Instrument_GetHiWavelength()
{
    return 700;
}

int Instrument_GetSerialNo(char* pxBuffer)
{
    return Guarded(0, [&] {
        if (!pxBuffer)
            return 0;
        const std::string alSerial = ::GetSerialNum();
        std::string alLegacy;
        {
            std::lock_guard alLock(agLegacyMutex);
            alLegacy = agLegacyConfig;
        }
        const int alWritten =
            std::snprintf(pxBuffer, LEGACY_BUFFER_BYTES, "%s (%s)", alSerial.c_str(), alLegacy.c_str());
        // snprintf answers the length the whole text would have had. A text of 300 characters is
        // cut to 255, and 255 is what the host must be told.
        return std::min(alWritten, int(LEGACY_BUFFER_BYTES) - 1);
    });
}

const char* Instrument_GetModel(char* pxBuffer)
{
    return CopyToHost(pxBuffer, Kivex::MODEL_NAME);
}

int Instrument_IsReflectance()
{
    return 1;
}

int Instrument_IsDataAvailable()
{
    return Guarded(0, [] {
        const int alReady = ::IsDataReady();
        // Refreshes the condition as soon as data is ready, so that the reflectances read next
        // come from the set now configured.
        if (alReady == 1)
            UpdateLegacyConfig();
        return alReady;
    });
}

int Instrument_Send(const char* pxCommand, char* pxBuffer, int axTimeoutMs)
{
    return Guarded(0, [&] {
        const char* plResult = ::SendCommand(pxCommand, axTimeoutMs);
        const std::string alResult = plResult ? plResult : "";
        CopyToHost(pxBuffer, alResult);
        return alResult.empty() ? 0 : 1;
    });
}

void Instrument_SetConfiguration() {}

int Instrument_SetLanguage(int axLanguageId)
{
    // Only the low 16 bits count: 0x10409 becomes 0x0409.
    return ::SetLanguage(uint16_t(axLanguageId & 0xFFFF));
}
