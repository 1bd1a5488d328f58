#pragma once
// The density standard of a measuring condition; without one it computes as
// the repository's default standard.

#include "platform/colour/DensityStandard.h"
#include "platform/colour/Retained.h"

class DStdClass : public pellucor::cmetry::RetainedHandle<pellucor::cmetry::IDensityStandard>
{
public:
    using RetainedHandle::RetainedHandle;

    boost::shared_ptr<pellucor::cmetry::IDensityStandard> GetDensityStandard() const { return Shared(); }
    const double* GetResponse(pellucor::cmetry::IDensityStandard::Response axResponse) const;
};
