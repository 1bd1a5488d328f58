/*
 * Builds and describes measuring conditions, and swaps the one in effect in the CMetry singleton
 * for the length of a scope. The scope object puts back the condition it found, so nested ones
 * must end in reverse order of their creation, as local variables do.
 */
#include "platform/colour/MeasuringCondition.h"

#include "platform/colour/CMetry.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"

MeasuringCondition::MeasuringCondition()
    : amIllum(pellucor::cmetry::IlluminantRepository::GetDefault()),
      amObserver(TenDeg),
      amDStd(pellucor::cmetry::DensityStandardRepository::GetDefault())
{
}

MeasuringCondition::MeasuringCondition(const IllumClass& rxIllum, const ObserverClass& rxObserver,
                                       const DStdClass& rxDStd, const PhysicalConditions& rxPhysical)
    : amIllum(rxIllum), amObserver(rxObserver), amDStd(rxDStd), amPhysical(rxPhysical)
{
}

String MeasuringCondition::GetText() const
{
    String alText = amIllum.GetName() + "/" + amObserver.GetText() + ", "
                    + amPhysical.GetActualFilter().GetDisplayName() + ", " + amPhysical.GetWBase().GetText();
    // An empty density standard adds no comma either; the text then ends with the white base.
    if (!amDStd.IsEmpty())
        alText += ", " + amDStd.GetDisplayString();
    return alText;
}

// The condition in effect is copied in the initialiser list, before the body replaces it.
TemporaryMeasuringCondition::TemporaryMeasuringCondition(const MeasuringCondition& rxCondition)
    : amPrevious(CMetry::Instance().GetMeasuringConditions())
{
    CMetry::Instance().SetMeasuringConditions(rxCondition);
}

TemporaryMeasuringCondition::~TemporaryMeasuringCondition()
{
    CMetry::Instance().SetMeasuringConditions(amPrevious);
}
