#pragma once
// A one-line field for a number with a fixed count of decimals, held as a
// whole number of its smallest unit (hundredths for two decimals). A decimal
// comma, typed or set, reads as the point (and a typed one shows as it).
// With a strict format the user can type only digits and one point, no more
// decimals than the field has and no number outside its range; without one
// every keystroke stays and HoldsValue tells the host whether to take it.

#include "platform/gui/Edit.h"

class NumericField : public Edit
{
public:
    NumericField(Window* pxParent, WinBits axStyle = 0);
    ~NumericField() override;

    void SetDecimalDigits(uint16_t axDigits);
    uint16_t GetDecimalDigits() const { return amDigits; }
    void SetMin(long axMin);
    void SetMax(long axMax);
    void SetLast(long axLast) { amLast = axLast; }
    long GetMin() const { return amMin; }
    long GetMax() const { return amMax; }
    long GetLast() const { return amLast; }
    void SetStrictFormat(bool axStrict);
    bool IsStrictFormat() const { return amStrict; }

    // Shows the number as it is, also outside the range.
    void SetValue(long axValue);
    // The number shown; 0 for an empty field or a text that is no number.
    long GetValue() const;
    // Whether a text typed by the user would be taken.
    bool IsValidInput(const String& rxText) const;
    // Whether the field shows a whole number (not empty, no more decimals
    // than it has) within its range.
    bool HoldsValue() const;

private:
    void InstallValidator();

    uint16_t amDigits = 0;
    long amMin = 0;
    long amMax = 0x7fffffff;
    long amLast = 0x7fffffff;
    bool amStrict = false;
};
