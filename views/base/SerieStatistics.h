#pragma once
// The statistics of a series' filter window against its standard: the
// pass, marginal and fail counts with their percentages, the spread and the
// largest colour difference, the mean colour beside the standard's, and the
// mean, largest positive and largest negative differences dL*, da*, db*.
// Each dE is the sample's against the standard in the tolerance's formula.

#include <array>

class Serie;

struct SerieStatistics
{
    using Lab = std::array<float, 3>;

    unsigned amCount = 0; // samples in the filter window
    unsigned amInner = 0;
    unsigned amBand = 0; // between the limits; only with a check factor other than 1
    unsigned amOuter = 0;
    unsigned amInnerPercent = 0;
    unsigned amBandPercent = 0;
    unsigned amOuterPercent = 0;
    bool amCheckFactorRow = false;

    // The samples that reached the colour statistics (all but after one that
    // could not be fetched); the values below are meaningful when amCount > 0.
    unsigned amColourSamples = 0;
    bool amHasSpread = false; // more than one sample
    float amDeltaESpread = 0.0f;
    Lab amSpread = {};
    float amMaxDeltaE = 0.0f;
    Lab amMean = {};
    Lab amReference = {};
    Lab amMeanDifference = {};
    Lab amLargestPositive = {}; // never below 0
    Lab amLargestNegative = {}; // never above 0
};

// Moves the series' current sample through the filter window and puts it
// back. The check factor is the open job's.
SerieStatistics ComputeSerieStatistics(Serie& rxSerie);
