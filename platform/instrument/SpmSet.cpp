/*
 * Keeps one measuring condition in step with six text keys of a configuration group. The reading
 * constructor starts from the default-constructed condition, offers its texts as fallbacks and
 * replaces it only when all texts parse together. WriteDataToConfig writes the current texts back
 * under the same keys in the same order.
 */
#include "platform/instrument/SpmSet.h"

#include "platform/base/LogFile.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/util/UserConfig.h"

#include <array>

namespace
{
const char* const cgGroup = "MeasuringCondition";
// In the order of MeasuringConditionText's texts.
const std::array<const char*, MeasuringConditionText::NrOfConditionTexts> cgKeys = {
    "Filter", "WhiteBase", "SurfaceType", "Illuminant", "Observer", "DStd"};
} // namespace

SpmSet::SpmSet(Config* pxConfig, int) : pmConfig(pxConfig)
{
    if (!pmConfig)
        return;
    const std::vector<std::string> alDefaults = MeasuringConditionText::FromCondition(amCondition);
    std::vector<std::string> alTexts;
    for (std::size_t i = 0; i < cgKeys.size(); ++i)
        alTexts.push_back(pmConfig->ReadKey(String(cgGroup), String(cgKeys[i]), String(alDefaults[i])).ToStdString());
    try
    {
        amCondition = MeasuringConditionText::ToCondition(alTexts);
    }
    catch (const std::exception& rlError)
    {
        // ToCondition threw before the assignment, so amCondition still holds the defaults.
        LogFile::Instance().Write(std::string("Measuring condition of the settings not read: ") + rlError.what(),
                                  "SpmSet");
    }
}

SpmSet::SpmSet(const MeasuringCondition& rxCondition) : pmConfig(UserConfig::Instance()), amCondition(rxCondition)
{
}

bool SpmSet::WriteDataToConfig() const
{
    if (!pmConfig)
        return false;
    const std::vector<std::string> alTexts = MeasuringConditionText::FromCondition(amCondition);
    bool alWritten = true;
    // WriteKey stands left of && so that a failed key does not stop the later ones from being
    // written.
    for (std::size_t i = 0; i < cgKeys.size(); ++i)
        alWritten = pmConfig->WriteKey(String(cgGroup), String(cgKeys[i]), String(alTexts[i])) && alWritten;
    return alWritten;
}
