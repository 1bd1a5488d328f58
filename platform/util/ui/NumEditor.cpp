/*
 * Converts between the double that callers see and the whole units the base field stores, scaled
 * by its current count of decimals.
 */
#include "platform/util/ui/NumEditor.h"

#include <algorithm>
#include <cmath>

NumEditor::NumEditor(Window* pxParent, int axDecimals)
    : NumericField(pxParent), amDecimals(std::clamp(axDecimals, 0, 6))
{
    SetStrictFormat(true);
    // The range is 0 to 0 until SetRange is called.
    ApplyFormat();
}

double NumEditor::Scale() const { return std::pow(10.0, double(GetDecimalDigits())); }

long NumEditor::ToUnits(double axValue) const { return std::lround(axValue * Scale()); }

void NumEditor::ApplyFormat()
{
    // Read before the digits change, because Scale() depends on them: with two decimals 1.25 is
    // 125 units, and integer mode then makes it 1.
    const double alValue = GetValue();
    SetDecimalDigits(uint16_t(amInteger ? 0 : amDecimals));
    // Limits are rounded inwards: 0.5 to 9.7 in integer mode allows 1 to 9.
    SetMin(long(std::ceil(amMin * Scale())));
    SetMax(long(std::floor(amMax * Scale())));
    SetValue(alValue);
}

void NumEditor::SetRange(double axMin, double axMax)
{
    amMin = std::min(axMin, axMax);
    amMax = std::max(axMin, axMax);
    ApplyFormat();
}

void NumEditor::SetIntegerMode(bool axInteger)
{
    amInteger = axInteger;
    ApplyFormat();
}

void NumEditor::SetValue(double axValue)
{
    NumericField::SetValue(std::clamp(ToUnits(axValue), GetMin(), GetMax()));
}

double NumEditor::GetValue() const
{
    return double(std::clamp(NumericField::GetValue(), GetMin(), GetMax())) / Scale();
}
