#pragma once
// CIELAB and its polar forms.

#include "platform/colour/ColorVector.h"

// L*, a*, b*.
class LABVector : public ColorVector
{
public:
    using ColorVector::ColorVector;
    // Under the white of the XYZ vector's condition, which it carries on.
    explicit LABVector(const XYZVector& rxXYZ);

    LabValue GetValue() const { return {amV[0], amV[1], amV[2]}; }
};

// L*, C*, h (degrees, 0 up to 360).
class LChVector : public ColorVector
{
public:
    using ColorVector::ColorVector;
    explicit LChVector(const LABVector& rxLab);
};

// dL*, dC*, dH* of a sample against its standard; dH* is signed by the hue difference.
class dLCHVector : public ColorVector
{
public:
    dLCHVector(const LABVector& rxSample, const LABVector& rxStandard);
};
