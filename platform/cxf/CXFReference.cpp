#include "platform/cxf/CXFReference.h"

namespace
{
CXFTolerance agDefaultTolerance;
}

CXFReference::CXFReference() = default;

CXFReference::~CXFReference() = default;

void CXFReference::SetTolerance(const CXFTolerance* pxTolerance)
{
    if (pxTolerance)
        amTolerance = *pxTolerance;
    else
        amTolerance.reset();
}

void CXFReference::SetDefaultTolerance(const CXFTolerance& rxTolerance)
{
    agDefaultTolerance = rxTolerance;
}

CXFTolerance CXFReference::GetDefaultTolerance()
{
    return agDefaultTolerance;
}
