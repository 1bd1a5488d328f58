/*
 * Takes a density response from the handle's own standard, or from the repository's default when
 * it holds none.
 */
#include "platform/colour/DStdClass.h"

#include "platform/colour/DensityStandardRepository.h"

const double* DStdClass::GetResponse(pellucor::cmetry::IDensityStandard::Response axResponse) const
{
    if (pmObject)
        return pmObject->GetResponse(axResponse);
    return pellucor::cmetry::DensityStandardRepository::GetDefault()->GetResponse(axResponse);
}
