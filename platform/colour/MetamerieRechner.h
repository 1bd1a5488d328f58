#pragma once
// Special metamerism index with the additive correction (CIE 15): how far
// the sample's CIELAB difference from the standard changes from the
// reference to the test illuminant.

#include "platform/colour/IllumClass.h"
#include "platform/colour/ObserverClass.h"
#include "platform/colour/ReflectanceSpectrum.h"

class Metamerie
{
public:
    explicit Metamerie(float axIndex) : amIndex(axIndex) {}
    operator float() const { return amIndex; }

private:
    float amIndex;
};

class MetamerieRechner
{
public:
    MetamerieRechner(const ReflectanceSpectrum& rxStandard, const IllumClass& rxReference, const IllumClass& rxTest,
                     const ObserverClass& rxObserver);

    // NaN when the sample or the standard holds no spectrum.
    Metamerie RechneMetamerie(const ReflectanceSpectrum& rxSample) const;

private:
    ReflectanceSpectrum amStandard;
    IllumClass amReference;
    IllumClass amTest;
    ObserverClass amObserver;
};
