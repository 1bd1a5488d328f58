#pragma once
// The reference sample of a series or a job's paper white in the older
// colour-exchange document: a sample that may carry a tolerance.

#include "platform/cxf/CXFSample.h"
#include "platform/cxf/CXFTolerance.h"

#include <optional>

class CXFReference : public CXFSample
{
public:
    CXFReference();
    ~CXFReference() override;

    // A copy of the tolerance; null takes it away.
    virtual void SetTolerance(const CXFTolerance* pxTolerance);
    bool HasTolerance() const { return amTolerance.has_value(); }
    // The default tolerance when there is none.
    CXFTolerance GetTolerance() const { return amTolerance.value_or(CXFTolerance()); }

private:
    std::optional<CXFTolerance> amTolerance;
};
