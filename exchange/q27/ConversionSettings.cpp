/*
 * Keeps one shared settings object that says which calibration space the device uses, and converts
 * spectra between QNRA and that space. A ConversionSettingsScope borrows the existing object or
 * creates it for its own lifetime. The firmware version parser at the end stands apart from this
 * state.
 */
#include "exchange/q27/ConversionSettings.h"

#include "platform/base/LogFile.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/PLCalTransformHelper.h"

#include <cctype>
#include <stdexcept>

namespace pellucor::jobtoq27
{
namespace
{
// Null until Create and again after Release. Release drops only this reference, so a holder of the
// pointer keeps the old object alive while Create can already make a new one.
std::shared_ptr<ConversionSettings> glInstance;

const char* const glChannel = "QNRA";

// Equal first values would make the transform degenerate.
ReflectanceSpectrum SeparateFirstValue(ReflectanceSpectrum axSpectrum)
{
    // Only places 0 and 1 are compared: 12.0 and 12.0 become 12.00001 and 12.0. The spectrum is a
    // copy, so the caller's stays unchanged.
    if (axSpectrum[0] == axSpectrum[1])
        axSpectrum.SetValue(0, axSpectrum[1] + 0.00001);
    return axSpectrum;
}
} // namespace

std::shared_ptr<ConversionSettings> ConversionSettings::Create()
{
    if (glInstance)
        throw std::logic_error("ConversionSettings instantiated more than once");
    glInstance.reset(new ConversionSettings());
    return glInstance;
}

std::shared_ptr<ConversionSettings> ConversionSettings::Instance()
{
    return glInstance;
}

void ConversionSettings::Release()
{
    glInstance.reset();
}

void ConversionSettings::SetCalibrationSpace(int axSpace)
{
    amSpace = axSpace;
    LogFile::Instance().Write("Set calibration space", glChannel);
    LogCalibrationSpace();
}

void ConversionSettings::LogCalibrationSpace() const
{
    // Indexed by amSpace, so the order must follow the numbering of the spaces. A value outside 0
    // to 2 logs nothing.
    const char* const alNames[] = {"Pellucor", "Torvel", "QNRA"};
    if (amSpace >= 0 && amSpace <= 2)
        LogFile::Instance().Write(std::string("Device calibration space: ") + alNames[amSpace], glChannel);
}

ReflectanceSpectrum ConversionSettings::ToDeviceSpace(const ReflectanceSpectrum& rxSpectrum) const
{
    LogCalibrationSpace();
    if (amSpace == QNRA)
        return rxSpectrum;
    ReflectanceSpectrum alResult = PLCalTransformHelper::TransformFromQNRA(SeparateFirstValue(rxSpectrum), amSpace);
    // The transform can give values below zero; they are cut to 0 in this direction only,
    // FromDeviceSpace leaves them.
    for (int i = 0; i < SpectralBands::Count; ++i)
        if (alResult[i] < 0)
            alResult.SetValue(i, 0);
    return alResult;
}

ReflectanceSpectrum ConversionSettings::FromDeviceSpace(const ReflectanceSpectrum& rxSpectrum) const
{
    if (amSpace == QNRA)
        return rxSpectrum;
    return PLCalTransformHelper::TransformToQNRA(SeparateFirstValue(rxSpectrum), amSpace);
}

// Of nested scopes only the one that found no instance owns it, so an inner scope's end leaves the
// settings in place.
ConversionSettingsScope::ConversionSettingsScope() : amSettings(ConversionSettings::Instance())
{
    if (!amSettings)
    {
        amSettings = ConversionSettings::Create();
        amOwned = true;
    }
}

ConversionSettingsScope::~ConversionSettingsScope()
{
    if (amOwned)
        ConversionSettings::Release();
}

// Gives major * 100 + minor, so versions compare as integers: "2.5" gives 250, "2.05" 205, "
// 12.345" 1234 and "3" 300. Text without a leading digit gives -1.
int FirmwareVersionHundredths(const std::string& rxVersion)
{
    size_t alPos = 0;
    while (alPos < rxVersion.size() && rxVersion[alPos] == ' ')
        ++alPos;
    int alMajor = 0;
    size_t alDigits = 0;
    // Six digits at most keep the result within a 32-bit int: 999999 * 100 + 99 is 99999999.
    for (; alPos < rxVersion.size() && std::isdigit(static_cast<unsigned char>(rxVersion[alPos])) && alDigits < 6;
         ++alPos, ++alDigits)
        alMajor = alMajor * 10 + (rxVersion[alPos] - '0');
    if (alDigits == 0)
        return -1;
    int alMinor = 0;
    if (alPos < rxVersion.size() && rxVersion[alPos] == '.')
    {
        ++alPos;
        for (int i = 0; i < 2; ++i)
        {
            // Multiplied even when no digit follows, so the 5 of "2.5" counts as 50.
            alMinor *= 10;
            if (alPos < rxVersion.size() && std::isdigit(static_cast<unsigned char>(rxVersion[alPos])))
                alMinor += rxVersion[alPos++] - '0';
        }
    }
    return alMajor * 100 + alMinor;
}
} // namespace pellucor::jobtoq27
