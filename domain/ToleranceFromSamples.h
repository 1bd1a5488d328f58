#pragma once
// The tolerance that covers the samples already measured: every sample is
// compared with the reference in the quantity of the tolerance's mode, and the
// largest differences become the mode's values. Differences and densities get
// a margin of 0.01; the elliptical modes 8 and 9 are widened in steps of 0.1
// (at most 100 steps, at most 10) until every sample lies inside, with no
// margin. The mode stays, and so do the values the mode does not write; the
// check factor is not the fit's concern and is kept by the caller.
// The sample is compared first and the reference second, so CMC and CIE94
// weight by the reference.

#include <vector>

class CXFTolerance;
class Serie;
class TPtMesswert;

// Null samples are skipped. axSubstrate: densities relative to the paper.
// False, with the tolerance untouched, for the density mode when the
// reference has no spectrum and for a mode outside 0 to 10.
bool ToleranceFromSamples(const std::vector<const TPtMesswert*>& rxSamples, const TPtMesswert& rxReference,
                          CXFTolerance& rxTolerance, bool axSubstrate);

// The samples the series delivers, fetched in order, so that the last one
// becomes current; the substrate flag from the user setting
// "Density"/"Substrate" (a non-zero number is true).
bool ToleranceFromSamples(Serie& rxSerie, const TPtMesswert& rxReference, CXFTolerance& rxTolerance);
