/*
 * Turns measuring conditions and colour values into texts and back. Writers and readers agree by
 * position alone: three physical texts come first, then illuminant, observer and density standard,
 * and axFirst tells the readers where in a longer row the group begins. A text that is not
 * recognised ends in an exception, while an empty illuminant or density standard name gives the
 * default.
 */
#include "platform/instrument/MeasuringConditionText.h"

#include "platform/base/EnumConverter.h"
#include "platform/base/NumberText.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/colour/SpectralBands.h"

#include <stdexcept>

using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IlluminantRepository;

namespace
{
// Checks the index, as operator[] on a vector does not. For a condition read from axFirst 2 the
// last index is 2 + 3 + 2 = 7, so a row of 7 texts fails with "Missing measuring-condition text
// 7".
const std::string& TextAt(const std::vector<std::string>& rxTexts, std::size_t axIndex)
{
    if (axIndex >= rxTexts.size())
        throw std::invalid_argument("Missing measuring-condition text " + std::to_string(axIndex));
    return rxTexts[axIndex];
}
} // namespace

namespace MeasuringConditionText
{
std::vector<std::string> FromPhysical(const PhysicalConditions& rxPhysical)
{
    return {EnumConverter<ValueFilterType>(rxPhysical.GetActualFilter().GetFilterType()).ToString(),
            EnumConverter<StoredWBaseType>(rxPhysical.GetWBase().GetWBaseType()).ToString(),
            NumberText::FromInt(rxPhysical.GetSurfaceType())};
}

PhysicalConditions ToPhysical(const std::vector<std::string>& rxTexts, std::size_t axFirst)
{
    const ValueFilterType alFilter = EnumConverter<ValueFilterType>(TextAt(rxTexts, axFirst)).ToEnum();
    const StoredWBaseType alWBase = EnumConverter<StoredWBaseType>(TextAt(rxTexts, axFirst + 1)).ToEnum();
    const std::optional<long long> alSurface = NumberText::ToInt(TextAt(rxTexts, axFirst + 2));
    // The range is checked before the cast to SurfaceType: 32767 passes, while 32768, -1 and a
    // text that is no number are refused.
    if (!alSurface || *alSurface < 0 || *alSurface > 32767)
        throw std::invalid_argument("Bad surface type: " + rxTexts[axFirst + 2]);
    return PhysicalConditions(ActualFilterClass(alFilter), WBaseClass(alWBase),
                              PhysicalConditions::SurfaceType(*alSurface));
}

std::vector<std::string> FromCondition(const MeasuringCondition& rxCondition)
{
    std::vector<std::string> alTexts = FromPhysical(rxCondition.GetPhysicalConditions());
    alTexts.push_back(rxCondition.GetIllum().GetName().ToStdString());
    alTexts.push_back(EnumConverter<ObserverType>(rxCondition.GetObserver().GetObserverType()).ToString());
    alTexts.push_back(rxCondition.GetDStd().GetName().ToStdString());
    return alTexts;
}

MeasuringCondition ToCondition(const std::vector<std::string>& rxTexts, std::size_t axFirst)
{
    const PhysicalConditions alPhysical = ToPhysical(rxTexts, axFirst);
    const std::size_t alNext = axFirst + NrOfPhysicalTexts;
    // Bad physical texts are reported before these. Among these three the order of evaluation is
    // open, so with several bad ones it is not fixed which is reported.
    return MeasuringCondition(IllumFromName(TextAt(rxTexts, alNext)),
                              ObserverClass(ObserverFromText(TextAt(rxTexts, alNext + 1))),
                              DStdFromName(TextAt(rxTexts, alNext + 2)), alPhysical);
}

IllumClass IllumFromName(const std::string& rxName)
{
    if (rxName.empty())
        return IllumClass();
    boost::shared_ptr<pellucor::cmetry::IIlluminant> plIlluminant = IlluminantRepository::Get(rxName);
    if (!plIlluminant)
        throw std::invalid_argument("Unknown illuminant: " + rxName);
    return IllumClass(plIlluminant);
}

DStdClass DStdFromName(const std::string& rxName)
{
    if (rxName.empty())
        return DStdClass();
    boost::shared_ptr<pellucor::cmetry::IDensityStandard> plStandard = DensityStandardRepository::Get(rxName);
    if (!plStandard)
        throw std::invalid_argument("Unknown density standard: " + rxName);
    return DStdClass(plStandard);
}

ObserverType ObserverFromText(const std::string& rxText)
{
    for (const auto& rlEntry : EnumConverter<ObserverType>::GetTable())
    {
        const std::string alShown = ObserverClass(rlEntry.first).GetText().ToStdString();
        // An empty shown text is left out, or an empty rxText would match it. An observer that the
        // repository does not know is passed over even when its text matches, and the search goes
        // on.
        if ((rlEntry.second == rxText || (!alShown.empty() && alShown == rxText)) &&
            IlluminantRepository::KnowsObserver(rlEntry.first))
            return rlEntry.first;
    }
    throw std::invalid_argument("Unknown observer: " + rxText);
}

ValueFilterType FilterFromText(const std::string& rxText)
{
    return EnumConverter<ValueFilterType>(rxText).ToEnum();
}

std::string JoinValues(const std::vector<double>& rxValues)
{
    // An empty vector gives an empty text, which SplitValues takes back with axCount 0 alone.
    std::string alText;
    for (double alValue : rxValues)
    {
        if (!alText.empty())
            alText += ',';
        alText += NumberText::FromFloat(alValue);
    }
    return alText;
}

std::vector<double> SplitValues(const std::string& rxText, std::size_t axCount)
{
    std::vector<double> alValues(axCount);
    SplitValuesInto(rxText, alValues);
    return alValues;
}

// Numbers are stored as they are read, so rxValues may be partly filled when this throws.
void SplitValuesInto(std::string_view axText, std::span<double> rxValues)
{
    std::size_t alCount = 0;
    std::size_t alStart = 0;
    // The <= lets the piece after a trailing comma be read too: for "1," the second pass starts at
    // 2, the size of the text, and looks at an empty piece. For "1,2" alStart goes 0, 2, 4 and the
    // loop ends with two values.
    while (alStart <= axText.size() && !axText.empty())
    {
        const std::size_t alEnd = std::min(axText.find(',', alStart), axText.size());
        const std::optional<double> alValue = NumberText::ToFloat(axText.substr(alStart, alEnd - alStart));
        if (!alValue)
            throw std::invalid_argument("colour value " + std::to_string(alCount + 1) + ": \"" +
                                        std::string(axText.substr(alStart, alEnd - alStart)) + "\" is no number");
        // Surplus values are counted but not stored, so that the message can give the full number:
        // "1,2,3" for two places gives "3 colour values where 2 belong".
        if (alCount < rxValues.size())
            rxValues[alCount] = *alValue;
        ++alCount;
        alStart = alEnd + 1;
    }
    if (alCount != rxValues.size())
        throw std::invalid_argument(std::to_string(alCount) + " colour values where " +
                                    std::to_string(rxValues.size()) + " belong");
}

std::vector<double> SpectrumValues(const ReflectanceSpectrum& rxSpectrum)
{
    return std::vector<double>(rxSpectrum.GetValues(), rxSpectrum.GetValues() + SpectralBands::Count);
}
} // namespace MeasuringConditionText
