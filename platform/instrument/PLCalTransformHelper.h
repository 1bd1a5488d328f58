#pragma once
// Transforms of spectra between QNRA and the instrument's older calibration
// spaces. The numerical transform is the instrument maker's and not ours:
// both directions hand the spectrum back unchanged and log that they did.

class ReflectanceSpectrum;

namespace PLCalTransformHelper
{
// axSpace: 0 the maker's own space, 1 its former space.
ReflectanceSpectrum TransformFromQNRA(const ReflectanceSpectrum& rxSpectrum, int axSpace);
ReflectanceSpectrum TransformToQNRA(const ReflectanceSpectrum& rxSpectrum, int axSpace);
} // namespace PLCalTransformHelper
