#pragma once
// The illuminant of a measuring condition; without one it computes as the
// repository's default illuminant.

#include "platform/colour/Illuminant.h"
#include "platform/colour/Retained.h"

class IllumClass : public pellucor::cmetry::RetainedHandle<pellucor::cmetry::IIlluminant>
{
public:
    using RetainedHandle::RetainedHandle;

    boost::shared_ptr<pellucor::cmetry::IIlluminant> GetIlluminant() const { return Shared(); }
    const pellucor::cmetry::SpectralWeights& GetWeights(ObserverType axObserver) const;
};
