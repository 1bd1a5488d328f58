#include "platform/instrument/SPMLib.h"

#include "platform/base/NumberText.h"
#include "platform/util/UserConfig.h"

#include <memory>

namespace
{
const String cgGroup("SPMLib");
std::unique_ptr<SPMLib> pgInstance;

bool IsColorSystem(int axValue)
{
    return axValue == SPMLib::CIELab || axValue == SPMLib::CIELCh || axValue == SPMLib::LABqv ||
           axValue == SPMLib::LCHqv;
}

// A setting that is missing or out of its range gives the default.
int ReadSetting(Config* pxConfig, const char* pxKey, int axDefault, bool (*pxValid)(int))
{
    if (!pxConfig)
        return axDefault;
    const std::string alText = pxConfig->ReadKey(cgGroup, String(pxKey), String()).ToStdString();
    const std::optional<long long> alValue = NumberText::ToInt(alText);
    if (!alValue || *alValue < -1000 || *alValue > 1000 || !pxValid(int(*alValue)))
        return axDefault;
    return int(*alValue);
}
} // namespace

SPMLib* SPMLib::CreateSPMLib(int)
{
    pgInstance.reset(new SPMLib(UserConfig::Instance()));
    return pgInstance.get();
}

SPMLib* SPMLib::Instance()
{
    return pgInstance.get();
}

void SPMLib::DestroySPMLib()
{
    pgInstance.reset();
}

SPMLib::SPMLib(Config* pxConfig) : pmConfig(pxConfig)
{
    amAutoZuordnung = (unsigned char)ReadSetting(pmConfig, "AutoZuordnung", 0, [](int v) { return v == 0 || v == 1; });
    amMeanCount = ReadSetting(pmConfig, "MeanCount", 1, [](int v) { return v >= 1 && v <= 100; });
    amCalibration = ReadSetting(pmConfig, "Calibration", 0, [](int v) { return v == 0 || v == 1; });
    amMessenAmSPM = ReadSetting(pmConfig, "MessenAmSPM", 0, [](int v) { return v == 0 || v == 1; }) == 1;
    amColorSystem = ReadSetting(pmConfig, "ColorSystem", CIELab, IsColorSystem);
}

void SPMLib::Write(const char* pxKey, int axValue) const
{
    if (pmConfig)
        pmConfig->WriteKey(cgGroup, String(pxKey), String(axValue));
}

void SPMLib::SetAutoZuordnung(unsigned char axOn)
{
    amAutoZuordnung = axOn ? 1 : 0;
    Write("AutoZuordnung", amAutoZuordnung);
}

void SPMLib::SetSPMMeanCount(int axCount)
{
    amMeanCount = axCount < 1 ? 1 : axCount > 100 ? 100 : axCount;
    Write("MeanCount", amMeanCount);
}

void SPMLib::SetCalibration(int axCalibration)
{
    amCalibration = axCalibration == 1 ? 1 : 0;
    Write("Calibration", amCalibration);
}

void SPMLib::SetMessenAmSPM(bool axOn)
{
    amMessenAmSPM = axOn;
    Write("MessenAmSPM", axOn ? 1 : 0);
}

void SPMLib::SetColorSystem(int axColorSystem)
{
    if (!IsColorSystem(axColorSystem))
        return;
    amColorSystem = axColorSystem;
    Write("ColorSystem", amColorSystem);
}
