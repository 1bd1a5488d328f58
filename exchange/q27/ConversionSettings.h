#pragma once
// The instrument's calibration space while a job is converted: 0 the maker's
// own space, 1 its former space, 2 QNRA (the program's). At most one exists.

#include <memory>
#include <string>

class ReflectanceSpectrum;

namespace pellucor::jobtoq27
{
enum CalibrationSpace : int
{
    Pellucor = 0,
    Torvel = 1,
    QNRA = 2,
};

class ConversionSettings
{
public:
    // Throws std::logic_error when one exists already.
    static std::shared_ptr<ConversionSettings> Create();
    static std::shared_ptr<ConversionSettings> Instance();
    static void Release();

    int GetCalibrationSpace() const { return amSpace; }
    void SetCalibrationSpace(int axSpace);
    void LogCalibrationSpace() const;

    // Towards the instrument (negative values become 0) and back.
    ReflectanceSpectrum ToDeviceSpace(const ReflectanceSpectrum& rxSpectrum) const;
    ReflectanceSpectrum FromDeviceSpace(const ReflectanceSpectrum& rxSpectrum) const;

private:
    ConversionSettings() = default;
    int amSpace = QNRA;
};

// Creates the settings for its scope when none exist, and releases only
// what it created.
class ConversionSettingsScope
{
public:
    ConversionSettingsScope();
    ~ConversionSettingsScope();
    ConversionSettingsScope(const ConversionSettingsScope&) = delete;
    ConversionSettingsScope& operator=(const ConversionSettingsScope&) = delete;
    ConversionSettings& Settings() { return *amSettings; }

private:
    std::shared_ptr<ConversionSettings> amSettings;
    bool amOwned = false;
};

// The version text's number ("1.18" is 1.18; digits compared as integers):
// major * 100 + minor, minor read as two digits; -1 for a text without one.
int FirmwareVersionHundredths(const std::string& rxVersion);
} // namespace pellucor::jobtoq27
