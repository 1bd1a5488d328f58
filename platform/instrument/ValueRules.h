#pragma once
// The one check of each value the program keeps. The imports, the editors,
// the readers of exchange files and backups and the mappers that store a
// value all ask here, so that whatever one part stores the others write and
// read back, and whatever a reader refuses is stored by no path. Each
// answer is empty for a good value, else says what is wrong.

#include <string>

class IllumClass;
class LABVector;
class MeasuringCondition;
class ReflectanceSpectrum;
class ObserverClass;
class TPtMesswert;
class Toleranz;

namespace ValueRules
{
// Reflectance factors a measurement can give: noise dips a little below 0,
// fluorescent samples rise above 1 (−10 % to 300 %).
constexpr double MIN_REFLECTANCE = -0.1;
constexpr double MAX_REFLECTANCE = 3.0;
constexpr double MIN_CHECK_FACTOR = 0.5;
constexpr double MAX_CHECK_FACTOR = 2.0;

// A number kept as a float: finite, and 0 or of normal size (no denormal,
// nothing that would turn into one).
std::string NumberFault(double axValue);
std::string ReflectanceFault(double axValue);
// Tolerances, sizes and counts: a number as above, not below 0.
std::string NonNegativeFault(double axValue);
bool IsCheckFactor(double axValue);
// The illuminant is one the illuminant repository knows by name.
std::string IlluminantFault(const IllumClass& rxIlluminant);
// The observer is one the illuminant repository has weights for.
std::string ObserverFault(const ObserverClass& rxObserver);
std::string ConditionFault(const MeasuringCondition& rxCondition);
// The spectrum's surface type and reflectances ("Spectrum 3: ...").
std::string SpectrumFault(const ReflectanceSpectrum& rxSpectrum);
// The three numbers of an L*a*b* value ("Lab a: ...").
std::string LabValuesFault(const LABVector& rxLab);
// The texts, the conditions, the spectrum's and the L*a*b* values; the
// fault names its field ("Spectrum 3: ...").
std::string MeasurementFault(const TPtMesswert& rxValue);
std::string ToleranceFault(const Toleranz& rxTolerance);
} // namespace ValueRules
