#pragma once
// The comma locale of the test rounds (de_DE.UTF-8, made in the build folder
// where the system lacks it) and scopes that run code under a locale.

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace CommaLocale
{
// Its name, for setlocale.
const char* Name();
// Lets setlocale find it where it was made into the build folder.
void MakeFindable();
// Whether the process's C library now writes a decimal comma.
bool InForce();
} // namespace CommaLocale

// Takes a locale for every category and brings back the one before at the end.
class LocaleScope
{
public:
    explicit LocaleScope(const char* pxName);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool Taken() const { return amTaken; }

private:
    std::string amBefore;
    bool amTaken = false;
};

// What axWrite gives under "C" and under the comma locale; the test fails
// when the comma locale cannot be had.
template <class Write> auto WrittenUnderCAndComma(Write&& axWrite)
{
    using Text = decltype(axWrite());
    std::pair<Text, Text> alTexts;
    {
        LocaleScope alClassic("C");
        alTexts.first = axWrite();
    }
    {
        LocaleScope alComma(CommaLocale::Name());
        if (!alComma.Taken() || !CommaLocale::InForce())
            ADD_FAILURE() << "the locale " << CommaLocale::Name() << " with its decimal comma is not to be had";
        alTexts.second = axWrite();
    }
    return alTexts;
}
