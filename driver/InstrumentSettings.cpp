/*
 * Keeps the driver's settings and carries them to the instrument. Five of them live in one stored
 * text of letter and number items, such as "C0.M1.T0.B2.N1"; the connection is stored on its own.
 * A change is laid over the stored text, forced into range, stored, and only then sent to a
 * connected instrument. The named options lead to the same text: SetOption turns a name and a
 * choice into an item such as "T1" for SetConfiguration. Option reads go back to the store, while
 * amConfig is the session's copy.
 */
#include "driver/CInstrument.h"

#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "platform/mfc/DriverUi.h"
#include "platform/winapi/ProfileString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace Kivex
{
namespace
{
// The cast is needed because tolower is not defined for negative characters.
std::string Lower(std::string axText)
{
    for (char& c : axText)
        c = char(std::tolower((unsigned char)c));
    return axText;
}

// The named settings by their lower-case names.
const std::map<std::string, int>& SettingMap()
{
    // The numbers are the case labels in GetSettingOptions, GetOption and SetOption, so a change
    // here must be made there too.
    static const std::map<std::string, int> agMap = {
        {"connection_method", 0}, {"reading_mode", 1}, {"auditrix", 2}, {"measurement_area", 3}};
    return agMap;
}

int SettingIndex(const std::string& rxName)
{
    auto alFound = SettingMap().find(Lower(rxName));
    return alFound == SettingMap().end() ? -1 : alFound->second;
}

// An empty text gives no choices, and a ";" at the end adds none, so IsChoice refuses every value
// while there is nothing to choose from.
std::vector<std::string> SplitChoices(const std::string& rxText)
{
    std::vector<std::string> alChoices;
    std::istringstream alParts(rxText);
    for (std::string alPart; std::getline(alParts, alPart, ';');)
        alChoices.push_back(alPart);
    return alChoices;
}

// Whole choices only, ignoring case.
bool IsChoice(const std::string& rxChoices, const std::string& rxValue)
{
    std::string alValue = Lower(rxValue);
    for (const std::string& rlChoice : SplitChoices(rxChoices))
        if (Lower(rlChoice) == alValue)
            return true;
    return false;
}

std::string Cut(std::string axText, std::size_t axMax)
{
    if (axText.size() > axMax)
        axText.resize(axMax);
    return axText;
}
} // namespace

std::string FormatConfig(const ConfigFields& rxFields)
{
    char alText[100];
    // Five ints of at most 11 characters, five letters and four dots come to 64, so the text fits.
    std::snprintf(alText, sizeof alText, "C%d.M%d.T%d.B%d.N%d", rxFields.amConnection,
                  rxFields.amCondition, rxFields.amTrigger, rxFields.amBeeper,
                  rxFields.amCertification);
    return alText;
}

// Sets only the fields whose letter occurs and leaves the others as they were, which lets
// NormalizeConfig lay one text over another. When a letter occurs twice the last one holds;
// unknown letters are passed over.
void ParseConfig(const std::string& rxText, ConfigFields& rxFields)
{
    std::istringstream alItems(Cut(rxText, 99));
    for (std::string alItem; std::getline(alItems, alItem, '.');)
    {
        if (alItem.empty())
            continue;
        const char* plDigits = alItem.c_str() + 1;
        char* plEnd = nullptr;
        // "T1x" reads as 1, and "T" alone has no digits and becomes -1. A number too large for
        // long comes back as the limit of long and fails the bound, so the narrowing to int loses
        // nothing.
        long alValue = std::strtol(plDigits, &plEnd, 10);
        if (plEnd == plDigits || alValue < -1000 || alValue > 1000)
            alValue = -1; // no number: out of every range
        int alNumber = int(alValue);
        switch (alItem[0])
        {
        case 'C': rxFields.amConnection = alNumber; break;
        case 'M': rxFields.amCondition = alNumber; break;
        case 'T': rxFields.amTrigger = alNumber; break;
        case 'B': rxFields.amBeeper = alNumber; break;
        case 'N': rxFields.amCertification = alNumber; break;
        default: break;
        }
    }
}

// Stored "C0.M1.T0.B2.N1" with the text "T1.B7" gives "C0.M1.T1.B0.N1": 7 is above the limit for
// B, which becomes 0 and not its stored 2. Each result is a single digit, and SetConfiguration
// relies on that when it reads one character.
std::string NormalizeConfig(const std::string& rxText, const std::string& rxStored)
{
    ConfigFields alFields;
    ParseConfig(rxStored, alFields);
    ParseConfig(rxText, alFields);
    auto Range = [](int& rxValue, int axMax) {
        if (rxValue < 0 || rxValue > axMax)
            rxValue = 0;
    };
    Range(alFields.amConnection, 1);
    Range(alFields.amCondition, 3);
    Range(alFields.amTrigger, 3);
    Range(alFields.amBeeper, 2);
    Range(alFields.amCertification, 1);
    return FormatConfig(alFields);
}

std::string CInstrument::GetConfiguration()
{
    return Cut(ReadDriverSetting("Options", "Config", DEFAULT_CONFIG), 99);
}

void CInstrument::ReadStoredConfig()
{
    ConfigFields alFields;
    // The empty text changes nothing, so this only forces the stored values into range.
    ParseConfig(NormalizeConfig("", GetConfiguration()), alFields);
    amConfig = alFields;
}

// A failure is only logged here; the driver error is left to the caller.
bool CInstrument::WriteConfig(const std::string& rxConfig)
{
    if (WriteDriverSetting("Options", "Config", rxConfig))
        return true;
    WriteLog("Driver settings not written: " + DriverSettingsPath());
    return false;
}

// A null text applies the stored configuration again, as Configure does. The words tested first
// are matched in exact case and never stored.
int CInstrument::SetConfiguration(const char* pxText)
{
    std::string alText = pxText ? pxText : GetConfiguration();
    if (alText == "HIDEUI" || alText == "SHOWUI")
        return 1;
    if (alText == "STOP_POLL" || alText == "START_POLL")
    {
        amPolling = alText == "START_POLL";
        return 1;
    }
    std::string alMerged = NormalizeConfig(alText, GetConfiguration());
    // Nothing is changed on the instrument when the setting cannot be kept.
    if (!WriteConfig(alMerged))
    {
        SetDriverError(KIVEX_ERR_FILE_IO,
                       "FAILED SetConfiguration: Unable to store the settings - " + DriverSettingsPath());
        return 0;
    }
    // Of the session's fields only the trigger changes here; the others
    // follow at the next status refresh.
    bool alNormal = true;
    std::string alReply;
    std::istringstream alItems(alMerged);
    // The items come in the order C, M, T, B, N, so the trigger is set before a command can fail.
    // The first failed command ends the loop, but the merged text stays stored.
    for (std::string alItem; alNormal && std::getline(alItems, alItem, '.');)
    {
        int alValue = alItem.size() > 1 ? alItem[1] - '0' : 0;
        switch (alItem[0])
        {
        case 'B':
            if (IsConnected())
                alNormal = DoCommand("Param Set VolumeLevel " + std::to_string(alValue), alReply) == 0;
            break;
        case 'N':
            if (IsConnected())
                alNormal = DoCommand(alValue == 1 ? "Auditrix set enabled" : "Auditrix set disabled",
                                     alReply) == 0;
            break;
        case 'T':
            amConfig.amTrigger = alValue;
            break;
        default:
            break;
        }
    }
    // Runs after a failed command as well.
    if (IsConnected())
        UpdateInstrumentStatus();
    return alNormal ? 1 : 0;
}

// Each call searches again. The names are read before the next search, as the index counts within
// the search just made.
std::string CInstrument::ConnectionChoices()
{
    std::string alChoices = "USB";
    for (const char* plPrefix : {MODEL_NAME, "ZEV"})
    {
        int alCount = amBluetooth.FindDevices(plPrefix);
        for (int i = 0; i < alCount; ++i)
            alChoices += ";" + amBluetooth.GetDeviceName(i);
    }
    return alChoices;
}

// The copy is made while the lock is held, so another thread that changes the text under the same
// mutex cannot disturb it.
std::string CInstrument::GetAperture()
{
    std::lock_guard alLock(amTextMutex);
    return amAperture;
}

std::string CInstrument::GetSettingOptions(const std::string& rxName)
{
    switch (SettingIndex(rxName))
    {
    case 0: return ConnectionChoices();
    case 1: return "Pressure;Software";
    case 2: return "OFF;ON";
    case 3: return GetAperture();
    default:
        SetDriverError(KIVEX_ERR_INVALID_SETTING, "FAILED GetSettingOptions: Invalid Setting");
        return {};
    }
}

// Reads the store and not amConfig, so the settings kept there can be read without a connection.
std::string CInstrument::GetOption(const std::string& rxName)
{
    ConfigFields alFields;
    ParseConfig(NormalizeConfig("", GetConfiguration()), alFields);
    switch (SettingIndex(rxName))
    {
    case 0:
    {
        std::string alStored = Cut(ReadDriverSetting("Options", "Connection", "USB"), 999);
        // A serial port is never among the choices, yet a valid setting: a
        // read leaves it. A device no longer paired is given up for USB.
        if (alStored.compare(0, 3, "COM") != 0 && !IsChoice(ConnectionChoices(), alStored))
        {
            alStored = "USB";
            WriteDriverSetting("Options", "Connection", alStored);
        }
        return alStored;
    }
    // T2 and T3 read as "Software" too, while GetMeasAttributes calls them "Unknown".
    case 1: return alFields.amTrigger != 0 ? "Software" : "Pressure";
    case 2: return alFields.amCertification != 0 ? "ON" : "OFF";
    case 3: return GetAperture();
    default:
        SetDriverError(KIVEX_ERR_INVALID_SETTING, "FAILED GetOption: Invalid Setting");
        return {};
    }
}

int CInstrument::SetOption(const std::string& rxName, const std::string& rxValue)
{
    int alIndex = SettingIndex(rxName);
    if (alIndex < 0)
    {
        SetDriverError(KIVEX_ERR_INVALID_SETTING, "FAILED SetOption: Invalid Setting");
        return 0;
    }
    if (!IsChoice(GetSettingOptions(rxName), rxValue))
    {
        SetDriverError(KIVEX_ERR_INVALID_OPTION, "FAILED SetOption: Invalid Option");
        return 0;
    }
    std::string alValue = Lower(rxValue);
    switch (alIndex)
    {
    case 0:
        WriteDriverSetting("Options", "Connection", rxValue);
        break;
    case 1:
        // The value was accepted in either case, so the lower-case copy is compared. A text of one
        // item leaves the other settings as stored.
        SetConfiguration(alValue == "pressure" ? "T0" : "T1");
        break;
    case 2:
        SetConfiguration(alValue == "off" ? "N0" : "N1");
        break;
    // Reached for measurement_area, whose choices are just the current aperture, so there is
    // nothing to change.
    default:
        break;
    }
    return 1;
}

std::string CInstrument::GetMeasAttributes()
{
    std::lock_guard alLock(amTextMutex);
    // Until the model check has passed, the text built last is given again.
    if (!ModelCheckPassed())
        return amAttributes;
    char alCert = amCertification;
    int alTrigger = amConfig.amTrigger;
    // amAperture is read directly because GetAperture would lock amTextMutex a second time.
    std::string alText = "Mfg=Pellucor:Model=" + std::string(MODEL_NAME) + ":Serial Number=" + amSerial +
                         ":Mode=Reflectance:Angles=" + (amM1Mode ? "M1" : "M0 / M2 / M3") +
                         ":Calibration Status=" + (amCalibrated ? "Calibrated" : "Not Calibrated") +
                         ":Aperture=" + amAperture + ":Measurement Trigger=" +
                         (alTrigger == 0 ? "Pressure" : alTrigger == 1 ? "Software" : "Unknown") +
                         ":Auditrix=" + (alCert == 'N' ? "ON" : alCert == 'X' ? "OFF" : "Unknown");
    amAttributes = Cut(alText, 1051);
    return amAttributes;
}

int CInstrument::Configure()
{
    // 0: not shown, for an instrument that failed the model check.
    int alAnswer = ModelCheckPassed() ? DriverUi::Get().RunConfigurationDialog() : 0;
    // 0 is not IDOK, so a failed model check ends in the same error as a cancelled dialog.
    if (alAnswer != IDOK)
    {
        SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted the operation");
        return 0;
    }
    if (IsConnected())
        SetConfiguration(nullptr);
    return 1;
}

// With IsDataReady at 1 and a calibrated instrument the text starts with "101"; the middle 0 is
// fixed. The configuration follows as stored, without being forced into range.
std::string CInstrument::GetStatusText()
{
    if (!IsConnected())
        return {};
    return std::to_string(IsDataReady()) + "0" + std::to_string(amCalibrated ? 1 : 0) +
           GetConfiguration();
}
} // namespace Kivex
