/*
 * Stores the tolerance by value, so the caller keeps ownership of the object it passes.
 */
#include "platform/cxf/CXFReference.h"

CXFReference::CXFReference() = default;

CXFReference::~CXFReference() = default;

void CXFReference::SetTolerance(const CXFTolerance* pxTolerance)
{
    if (pxTolerance)
        amTolerance = *pxTolerance;
    else
        amTolerance.reset();
}
