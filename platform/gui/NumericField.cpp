/*
 * Converts between the text of an edit line and a whole number of smallest units, and filters
 * typing. ParseUnits does the reading for GetValue, HoldsValue and IsValidInput; they differ in
 * what they make of empty text and of the range. The validator asks the field at each keystroke,
 * so new digits or limits apply without installing it again.
 */
#include "platform/gui/NumericField.h"

#include "platform/gui/ControlQt.h"

#include <QLineEdit>
#include <QValidator>

#include <cmath>
#include <string>

namespace
{
// The whole number of smallest units a text stands for; false for no number.
bool ParseUnits(const std::u16string& rxText, uint16_t axDigits, bool axAllowEmpty, long& rxUnits)
{
    // Set first, as GetValue ignores the result and relies on 0 for a bad text. With two decimals
    // "-1,5" gives whole 1 and fraction 5, padded to 50, hence -150.
    rxUnits = 0;
    if (rxText.empty())
        return axAllowEmpty;
    size_t i = 0;
    const bool alNegative = rxText[0] == u'-';
    if (alNegative)
        ++i;
    // The whole part may not pass 100000000, so a long run of digits cannot overflow.
    long long alWhole = 0;
    long long alFraction = 0;
    uint16_t alFractionDigits = 0;
    bool alPoint = false;
    bool alDigit = false;
    for (; i < rxText.size(); ++i)
    {
        const char16_t alChar = rxText[i];
        if ((alChar == u'.' || alChar == u',') && !alPoint)
            alPoint = true;
        else if (alChar >= u'0' && alChar <= u'9')
        {
            alDigit = true;
            if (alPoint)
            {
                // Surplus decimals fail even if zero: "1.50" is refused with one decimal.
                if (++alFractionDigits > axDigits)
                    return false;
                alFraction = alFraction * 10 + (alChar - u'0');
            }
            else if ((alWhole = alWhole * 10 + (alChar - u'0')) > 100000000)
                return false;
        }
        else
            return false;
    }
    if (!alDigit)
        return axAllowEmpty;
    for (uint16_t d = alFractionDigits; d < axDigits; ++d)
        alFraction *= 10;
    long long alScale = 1;
    for (uint16_t d = 0; d < axDigits; ++d)
        alScale *= 10;
    const long long alUnits = alWhole * alScale + alFraction;
    rxUnits = long(alNegative ? -alUnits : alUnits);
    return true;
}

class NumericValidator : public QValidator
{
public:
    explicit NumericValidator(const NumericField& rxField) : rmField(rxField) {}
    State validate(QString& rxInput, int&) const override
    {
        // A German keyboard's decimal key gives a comma.
        rxInput.replace(QLatin1Char(','), QLatin1Char('.'));
        // Half-typed numbers count as Acceptable too; Qt refuses a keystroke that gives Invalid.
        return rmField.IsValidInput(String(rxInput.toStdU16String())) ? Acceptable : Invalid;
    }

private:
    const NumericField& rmField;
};
} // namespace

NumericField::NumericField(Window* pxParent, WinBits axStyle) : Edit(pxParent, axStyle)
{
    InstallValidator();
}

NumericField::~NumericField() = default;

void NumericField::SetDecimalDigits(uint16_t axDigits)
{
    // The text stays as it is and is read anew: "1.5" is 15 with one decimal, 150 with two.
    amDigits = axDigits;
}

void NumericField::SetMin(long axMin)
{
    amMin = axMin;
}

void NumericField::SetMax(long axMax)
{
    amMax = axMax;
}

void NumericField::SetStrictFormat(bool axStrict)
{
    amStrict = axStrict;
    InstallValidator();
}

void NumericField::InstallValidator()
{
    if (auto* plLine = qobject_cast<QLineEdit*>(guiqt::OutputOf(this)))
    {
        // QLineEdit does not own its validator, so the old one is deleted here.
        delete plLine->validator();
        plLine->setValidator(new NumericValidator(*this));
    }
}

bool NumericField::IsValidInput(const String& rxText) const
{
    if (rxText.Len() > GetMaxTextLen() && GetMaxTextLen() != 0)
        return false;
    if (!amStrict)
        return true;
    long alUnits = 0;
    // An empty field or a lone point or sign is a number being typed.
    if (!ParseUnits(rxText.Units(), amDigits, true, alUnits))
        return false;
    // A lone "-" reads as 0 and would pass the range test below.
    if (amMin >= 0 && !rxText.IsEmpty() && rxText[0] == u'-')
        return false;
    return alUnits <= amMax && (alUnits >= amMin || alUnits == 0);
}

bool NumericField::HoldsValue() const
{
    long alUnits = 0;
    return ParseUnits(GetText().Units(), amDigits, false, alUnits) && alUnits >= amMin && alUnits <= amMax;
}

void NumericField::SetValue(long axValue)
{
    long long alScale = 1;
    for (uint16_t d = 0; d < amDigits; ++d)
        alScale *= 10;
    // The sign is written apart because -5 / 100 is 0 and would lose it. With two decimals -5
    // becomes "-0.05", its fraction padded from "5" to "05".
    const long long alAbs = axValue < 0 ? -(long long)axValue : axValue;
    std::string alText = (axValue < 0 ? "-" : "") + std::to_string(alAbs / alScale);
    if (amDigits)
    {
        std::string alFraction = std::to_string(alAbs % alScale);
        alText += "." + std::string(amDigits - alFraction.size(), '0') + alFraction;
    }
    SetText(String(alText));
}

long NumericField::GetValue() const
{
    long alUnits = 0;
    ParseUnits(GetText().Units(), amDigits, true, alUnits);
    return alUnits;
}
