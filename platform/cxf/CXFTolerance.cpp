/*
 * Holds a mode and a row of tolerance values, with out-of-range indexes answered by 0 instead of
 * an error.
 */
#include "platform/cxf/CXFTolerance.h"

CXFTolerance::CXFTolerance() : amModus(0), amValues{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}
{
}

CXFTolerance::~CXFTolerance() = default;

float CXFTolerance::operator[](unsigned short axIndex) const
{
    return axIndex < NrOfValues ? amValues[axIndex] : 0.0f;
}

float& CXFTolerance::operator[](unsigned short axIndex)
{
    if (axIndex < NrOfValues)
        return amValues[axIndex];
    // Cleared on each call, so a 5.0 written through an outside index is not read back by the next
    // access.
    amOutside = 0.0f;
    return amOutside;
}

void CXFTolerance::SetV(float axV0, float axV1, float axV2, float axV3, float axV4, float axV5)
{
    amValues = {axV0, axV1, axV2, axV3, axV4, axV5};
}

// The spare value for outside indexes takes no part in the comparison.
bool CXFTolerance::operator==(const CXFTolerance& rxOther) const
{
    return amModus == rxOther.amModus && amValues == rxOther.amValues;
}
