#pragma once
// What the correction advice says about a sample against its standard: the
// directions of the chroma, lightness and hue deviations, and the two
// colour families the hue advice names. Texts are by their index in the
// language segments "KorrWinText" and "FarbTexte"; -1 is no text.

class LABVector;

struct CorrectionLine
{
    int amChromaText = -1;
    int amLightnessText = -1;
    // The family named after the hue text; -1 no hue text.
    int amHueFamily = -1;
    friend bool operator==(const CorrectionLine&, const CorrectionLine&) = default;
};

struct CorrectionAdvice
{
    float amDL = 0.0f;
    float amDC = 0.0f;
    float amDH = 0.0f;
    // Sample hue minus standard hue, degrees.
    double amHueDifference = 0.0;
    // The hue moves the positive way along the shorter arc.
    bool amPositive = false;
    int amSampleFamily = 0;
    int amStandardFamily = 0;
    // Families of the first and second line; -1 where none is defined (a
    // grey standard without a sample family of its own).
    int amFamilyA = -1;
    int amFamilyB = -1;
    // False when every difference is within 0.1: the advice is text 13 alone.
    bool amNeeded = false;
    CorrectionLine amFirst;  // texts 4/5, 8/9, 15
    CorrectionLine amSecond; // texts 6/7, 10/11, 12
};

CorrectionAdvice ComputeCorrectionAdvice(const LABVector& rxSample, const LABVector& rxStandard);

// Along the ring 0-7, 10-12; -1 for a family not on it (the greys 8 and 9).
int RingPredecessor(int axFamily);
int RingSuccessor(int axFamily);
