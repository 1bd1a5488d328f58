/*
 * Checks numbers, conditions, spectra, whole measurements and tolerances, and answers with the
 * text of the first fault found. The larger checks are built from the smaller ones and put the
 * field's name in front of their answer, so a nested fault reads as a path to the field. An empty
 * string means good throughout, and callers test for just that. The checks change nothing and keep
 * no state, so they can be called in any order.
 */
#include "platform/instrument/ValueRules.h"

#include "platform/base/EnumConverter.h"
#include "platform/base/NumberText.h"
#include "platform/base/StoredText.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/instrument/Toleranz.h"

#include <cfloat>
#include <cmath>

namespace
{
// An empty fault must pass through without the field name, or a good value would look faulty to
// the caller.
std::string Named(const char* pxField, const std::string& rxFault)
{
    return rxFault.empty() ? rxFault : std::string(pxField) + ": " + rxFault;
}

std::string Text(double axValue)
{
    return NumberText::FromFloat(axValue);
}
} // namespace

std::string ValueRules::NumberFault(double axValue)
{
    // The bound is that of float although the argument is a double: 1e39 is finite here but would
    // not fit the float it is kept in.
    if (!std::isfinite(axValue) || std::fabs(axValue) > double(FLT_MAX))
        return Text(axValue) + " is not a finite number";
    // Exactly 0 is allowed, while 1e-40, below the smallest normal float of about 1.18e-38, is
    // refused.
    if (axValue != 0.0 && std::fabs(axValue) < double(FLT_MIN))
        return Text(axValue) + " is too small to be kept";
    return std::string();
}

// The float nearest to -0.1 is about -0.1000000015, which lies below the double -0.1. Comparing
// doubles would therefore refuse a stored -10 % when it is read back, so value and bounds are all
// narrowed to float first.
std::string ValueRules::ReflectanceFault(double axValue)
{
    // Compared as the floats they are kept in: -10 % read back is -10 %.
    const float alValue = static_cast<float>(axValue);
    // The common case, a value that is kept as it is, makes no text.
    if ((axValue == 0.0 || std::fabs(axValue) >= double(FLT_MIN)) && alValue >= float(MIN_REFLECTANCE) &&
        alValue <= float(MAX_REFLECTANCE))
        return std::string();
    // NaN fails each comparison above and so arrives here, where NumberFault names it. The range
    // is looked at only for a proper number: 3.5 is reported as 350 %.
    std::string alFault = NumberFault(axValue);
    if (alFault.empty() && (alValue < float(MIN_REFLECTANCE) || alValue > float(MAX_REFLECTANCE)))
        alFault = Text(axValue * 100.0) + " % is not within -10 % and 300 %";
    return alFault;
}

std::string ValueRules::NonNegativeFault(double axValue)
{
    std::string alFault = NumberFault(axValue);
    // Negative zero passes, since -0.0 < 0.0 is false.
    if (alFault.empty() && axValue < 0.0)
        alFault = Text(axValue) + " is below 0";
    return alFault;
}

bool ValueRules::IsCheckFactor(double axValue)
{
    // Both ends are included, and NaN gives false because each comparison with it fails.
    return axValue >= MIN_CHECK_FACTOR && axValue <= MAX_CHECK_FACTOR;
}

std::string ValueRules::IlluminantFault(const IllumClass& rxIlluminant)
{
    const auto plIlluminant = rxIlluminant.GetIlluminant();
    // A missing illuminant and one without a name get the same answer; the pointer is tested first
    // because the lines below use it.
    if (!plIlluminant || plIlluminant->GetName().empty())
        return "no illuminant";
    if (!pellucor::cmetry::IlluminantRepository::Exists(plIlluminant->GetName()))
        return "unknown illuminant \"" + plIlluminant->GetName() + "\"";
    return std::string();
}

std::string ValueRules::ObserverFault(const ObserverClass& rxObserver)
{
    const ObserverType alObserver = rxObserver.GetObserverType();
    if (pellucor::cmetry::IlluminantRepository::KnowsObserver(alObserver))
        return std::string();
    // The number stands in the message unless the enumeration's table has a text for the type.
    std::string alText = std::to_string(int(alObserver));
    for (const auto& [alType, rlText] : EnumConverter<ObserverType>::GetTable())
        if (alType == alObserver)
            alText = rlText;
    return "unknown observer \"" + alText + "\"";
}

std::string ValueRules::ConditionFault(const MeasuringCondition& rxCondition)
{
    // Each later check runs only while no fault is found, so a bad illuminant hides a bad
    // observer. Called from MeasurementFault, an observer's fault begins "Condition: Observer: ".
    std::string alFault = Named("Illuminant", IlluminantFault(rxCondition.GetIllum()));
    if (alFault.empty())
        alFault = Named("Observer", ObserverFault(rxCondition.GetObserver()));
    if (alFault.empty())
        alFault = Named("SurfaceType", NonNegativeFault(rxCondition.GetPhysicalConditions().GetSurfaceType()));
    return alFault;
}

std::string ValueRules::MeasurementFault(const TPtMesswert& rxValue)
{
    const std::string alName = rxValue.GetBezeichnung().ToStdString();
    const std::string alInfo = rxValue.GetZusatzInfo().ToStdString();
    const InstrumentInfo& rlInstrument = rxValue.GetInstrumentInfo();
    if (std::string alFault = StoredText::FirstFault({{"Designation", alName},
                                                      {"Info", alInfo},
                                                      {"InstrumentType", rlInstrument.GetInstrumentType()},
                                                      {"SerialNumber", rlInstrument.GetSerialNumber()},
                                                      {"InstrumentVersion", rlInstrument.GetVersion()}});
        !alFault.empty())
        return alFault;
    if (std::string alFault = Named("Condition", ConditionFault(rxValue.GetMeasuringCondition())); !alFault.empty())
        return alFault;
    // Spectrum and L*a*b* are checked only where the value has them; a value with neither passes
    // on its texts and condition alone.
    if (rxValue.IsSpectrum())
        if (std::string alFault = SpectrumFault(rxValue.GetSpectrum()); !alFault.empty())
            return alFault;
    if (rxValue.IsLab())
    {
        const LABVector& rlLab = rxValue.GetMeasuredLab();
        if (std::string alFault = LabValuesFault(rlLab); !alFault.empty())
            return alFault;
        // The L*a*b* value carries a measuring condition of its own, checked besides the one of
        // the whole measurement; the prefix tells the two apart.
        if (std::string alFault = Named("Lab/Condition", ConditionFault(rlLab.GetMeasuringCondition()));
            !alFault.empty())
            return alFault;
    }
    return std::string();
}

std::string ValueRules::SpectrumFault(const ReflectanceSpectrum& rxSpectrum)
{
    if (std::string alFault = NonNegativeFault(rxSpectrum.GetPhysicalConditions().GetSurfaceType()); !alFault.empty())
        return Named("Spectrum/SurfaceType", alFault);
    // Bands are counted from 1 in the message, so index 2 is "Spectrum 3".
    for (int i = 0; i < SpectralBands::Count; ++i)
        if (std::string alFault = ReflectanceFault(rxSpectrum[i]); !alFault.empty())
            return "Spectrum " + std::to_string(i + 1) + ": " + alFault;
    return std::string();
}

std::string ValueRules::LabValuesFault(const LABVector& rxLab)
{
    // Only NumberFault applies, as a and b may well be negative. Indexing the literal picks the
    // component's letter: i = 1 gives "Lab a: ".
    for (int i = 0; i < 3; ++i)
        if (std::string alFault = NumberFault(rxLab[i]); !alFault.empty())
            return std::string("Lab ") + "Lab"[i] + ": " + alFault;
    return std::string();
}

std::string ValueRules::ToleranceFault(const Toleranz& rxTolerance)
{
    // The same rule as in Toleranz::read, so a tolerance that passes here is not refused there for
    // its numbers. Here the values count from 0, there from 1.
    for (unsigned short i = 0; i < CXFTolerance::NrOfValues; ++i)
        if (std::string alFault = NonNegativeFault(rxTolerance[i]); !alFault.empty())
            return "Value" + std::to_string(i) + ": " + alFault;
    return std::string();
}
