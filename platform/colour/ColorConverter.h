#pragma once
// Colour families of CIELAB colours, and their sRGB colours for colour patches.

#include "platform/base/Color.h"
#include "platform/base/String.h"
#include "platform/colour/LABVector.h"

class ReflectanceSpectrum;

// 0 to 7 and 10 to 12 are hue families in ring order; 8 light and 9 dark greys.
enum FarbNummerType
{
    FN_0 = 0, FN_1, FN_2, FN_3, FN_4, FN_5, FN_6, FN_7, FN_Light, FN_Dark, FN_10, FN_11, FN_12
};

class ColorConverter
{
public:
    // Eleven equal hue sectors from h = 0 in the ring order 0-7, 10-12;
    // below C* 5 a grey: 9 when L* is below 50, else 8.
    static FarbNummerType FarbNummer(const LABVector& rxLab);

    // sRGB (IEC 61966-2-1) of the colour, adapted from the white of its
    // measuring condition to D65 (Bradford); each channel 0 to 1, clipped.
    static void ToSRGB(const LABVector& rxLab, double& rxRed, double& rxGreen, double& rxBlue);
    static Color ToColor(const LABVector& rxLab);

    // The name of the colour's family: text FarbNummer of the segment
    // "FarbTexte". A spectrum counts under the condition in effect.
    static String Farbzuordnung(const LABVector& rxLab);
    static String Farbzuordnung(const ReflectanceSpectrum& rxSpectrum);
};
