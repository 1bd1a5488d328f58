#pragma once
// The qv space: DIN99 (DIN 6176), reached from CIELAB.

#include "platform/colour/LABVector.h"

// L99, C99, h99 (degrees, 0 up to 360).
class LCHqvVector : public ColorVector
{
public:
    using ColorVector::ColorVector;
    explicit LCHqvVector(const LABVector& rxLab);
};

// L99, a99, b99.
class LABqvVector : public ColorVector
{
public:
    using ColorVector::ColorVector;
    explicit LABqvVector(const LCHqvVector& rxLch);
};

// dL99, dC99, dH99 of a sample against its standard; dH99 signed by the hue difference.
class dLCHqvVector : public ColorVector
{
public:
    dLCHqvVector(const LABVector& rxSample, const LABVector& rxStandard);
};
