#pragma once
// A field for a number within a range: with the count of decimals it was
// made with, or whole numbers in integer mode. Typing outside the range is
// refused; a value set from outside it is brought into the range.

#include "platform/gui/NumericField.h"

class NumEditor : public NumericField
{
public:
    NumEditor(Window* pxParent, int axDecimals);

    void SetRange(double axMin, double axMax);
    void SetIntegerMode(bool axInteger);
    bool IsIntegerMode() const { return amInteger; }
    void SetValue(double axValue);
    // The number shown, within the range.
    double GetValue() const;

private:
    long ToUnits(double axValue) const;
    double Scale() const;
    void ApplyFormat();

    int amDecimals;
    bool amInteger = false;
    double amMin = 0;
    double amMax = 0;
};
