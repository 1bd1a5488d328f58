#pragma once
// A reflectance spectrum: 36 values (1.0 = 100 %) from 380 to 730 nm in
// 10 nm steps, index = wavelength / 10 - 38, with its physical conditions.
// A default spectrum holds no values (IsValid false).

#include "platform/colour/PhysicalConditions.h"
#include "platform/colour/SpectralBands.h"

#include <vector>

class ReflectanceSpectrum
{
public:
    ReflectanceSpectrum() = default;
    // Every value axValue.
    explicit ReflectanceSpectrum(double axValue, const PhysicalConditions& rxConditions = PhysicalConditions());
    // Throws std::invalid_argument unless there are 36 values.
    explicit ReflectanceSpectrum(const std::vector<double>& rxValues,
                                 const PhysicalConditions& rxConditions = PhysicalConditions());

    bool IsValid() const { return amValid; }
    // Throws std::out_of_range outside 0 to 35.
    double operator[](int axIndex) const;
    // Sets one value; the spectrum holds values from then on.
    void SetValue(int axIndex, double axValue);
    const double* GetValues() const { return amValues; }

    const PhysicalConditions& GetPhysicalConditions() const { return amConditions; }
    void SetPhysicalConditions(const PhysicalConditions& rxConditions) { amConditions = rxConditions; }

private:
    double amValues[SpectralBands::Count] = {};
    bool amValid = false;
    PhysicalConditions amConditions;
};
