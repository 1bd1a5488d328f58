/*
 * Looks up the weights on each call, so a handle without an illuminant uses the default the
 * repository gives then.
 */
#include "platform/colour/IllumClass.h"

#include "platform/colour/IlluminantRepository.h"

const pellucor::cmetry::SpectralWeights& IllumClass::GetWeights(ObserverType axObserver) const
{
    if (pmObject)
        return pmObject->GetWeights(axObserver);
    return pellucor::cmetry::IlluminantRepository::GetDefault()->GetWeights(axObserver);
}
