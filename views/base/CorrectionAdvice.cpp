/*
 * Compares sample and standard twice: the colour differences decide which directions are worth a
 * text, and the hue angles and families decide which family names go with the hue. Both results
 * meet in the two advice lines at the end.
 */
#include "views/base/CorrectionAdvice.h"

#include "platform/colour/ColorConverter.h"
#include "platform/colour/LABVector.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::array<int, 11> cgRing = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12};
constexpr float cgThreshold = 0.1f;

int RingIndex(int axFamily)
{
    for (std::size_t i = 0; i < cgRing.size(); ++i)
        if (cgRing[i] == axFamily)
            return int(i);
    return -1;
}

// The family of the colour's hue at lightness and chroma 99.
int HueFamily(const LABVector& rxLab)
{
    float C = LChVector(rxLab)[1];
    // A colour without chroma would otherwise divide by zero below.
    if (C == 0.0f)
        C = 0.00001f;
    // Scaling both axes by the same factor keeps the hue: 3 and 4 with chroma 5 become 59.4 and
    // 79.2.
    const LABVector alFull(99.0f, rxLab[1] * 99.0f / C, rxLab[2] * 99.0f / C, rxLab.GetMeasuringCondition());
    return int(ColorConverter::FarbNummer(alFull));
}

int Direction(float axValue, int axPlus, int axMinus)
{
    if (axValue > cgThreshold)
        return axPlus;
    if (axValue < -cgThreshold)
        return axMinus;
    return -1;
}
} // namespace

int RingPredecessor(int axFamily)
{
    const int i = RingIndex(axFamily);
    // Adding the size first keeps the index from going below zero: family 0 at index 0 goes to
    // index 10, family 12.
    return i < 0 ? -1 : cgRing[(i + cgRing.size() - 1) % cgRing.size()];
}

int RingSuccessor(int axFamily)
{
    const int i = RingIndex(axFamily);
    return i < 0 ? -1 : cgRing[(i + 1) % cgRing.size()];
}

CorrectionAdvice ComputeCorrectionAdvice(const LABVector& rxSample, const LABVector& rxStandard)
{
    CorrectionAdvice a;
    const dLCHVector alDiff(rxSample, rxStandard);
    a.amDL = alDiff[0];
    a.amDC = alDiff[1];
    a.amDH = alDiff[2];
    const double dh = double(LChVector(rxSample)[2]) - LChVector(rxStandard)[2];
    a.amHueDifference = dh;
    // Hues 10 and 350 give -340, which is +20 along the shorter arc and so positive.
    a.amPositive = (dh > 0.0 && dh <= 180.0) || dh < -180.0;

    a.amSampleFamily = HueFamily(rxSample);
    a.amStandardFamily = HueFamily(rxStandard);
    const int Fs = a.amSampleFamily, Fr = a.amStandardFamily;
    if (RingIndex(Fr) >= 0)
    {
        a.amFamilyA = a.amPositive ? RingPredecessor(Fr) : RingSuccessor(Fr);
        a.amFamilyB = a.amPositive ? RingSuccessor(Fr) : RingPredecessor(Fr);
    }
    const bool alNeighbour = RingIndex(Fr) >= 0 && (Fs == RingPredecessor(Fr) || Fs == RingSuccessor(Fr));
    // Families further apart are named themselves instead of the standard's neighbours. The limit
    // of 355 is the same 5 degrees measured the other way round.
    if (Fs != Fr && std::fabs(dh) > 5.0 && std::fabs(dh) < 355.0 && !alNeighbour)
    {
        a.amFamilyA = Fs;
        a.amFamilyB = Fr;
    }
    // Only families of the ring have names to show.
    if (RingIndex(a.amFamilyA) < 0)
        a.amFamilyA = -1;
    if (RingIndex(a.amFamilyB) < 0)
        a.amFamilyB = -1;

    a.amNeeded = std::fabs(a.amDL) > cgThreshold || std::fabs(a.amDC) > cgThreshold ||
                 std::fabs(a.amDH) > cgThreshold;
    // Both lines keep their -1 values here, though the families are already filled in.
    if (!a.amNeeded)
        return a;
    const bool alHue = std::fabs(a.amDH) > cgThreshold;
    // A chroma difference of 0.3 gives texts 4 and 6, -0.3 gives 5 and 7, and 0.05 gives none.
    a.amFirst = {Direction(a.amDC, 4, 5), Direction(a.amDL, 8, 9), alHue ? a.amFamilyA : -1};
    a.amSecond = {Direction(a.amDC, 6, 7), Direction(a.amDL, 10, 11), alHue ? a.amFamilyB : -1};
    return a;
}
