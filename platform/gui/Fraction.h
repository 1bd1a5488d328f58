#pragma once
// A rational number: map-mode scales, aspect ratios, line-spacing factors.

class Fraction
{
public:
    Fraction() = default;
    Fraction(long axNumerator, long axDenominator);
    // The nearest fraction with a denominator of at most 100000.
    explicit Fraction(double axValue);

    long GetNumerator() const { return amNumerator; }
    long GetDenominator() const { return amDenominator; }
    // A zero denominator makes the fraction invalid; its value is then 0.
    bool IsValid() const { return amDenominator != 0; }
    double GetValue() const { return IsValid() ? double(amNumerator) / double(amDenominator) : 0.0; }
    explicit operator double() const { return GetValue(); }
    // axValue times the fraction, truncated toward zero.
    long MulTrunc(long axValue) const;

    friend bool operator==(const Fraction& a, const Fraction& b)
    {
        return (long long)a.amNumerator * b.amDenominator == (long long)b.amNumerator * a.amDenominator
               && a.IsValid() == b.IsValid();
    }

private:
    long amNumerator = 1;
    long amDenominator = 1;
};
