/*
 * Switches the C library's locale for a scope and puts the former one back, first pointing the
 * library at the locale built for the tests.
 */
#include "tests/support/CommaLocale.h"
#include "tests/support/TestPaths.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace CommaLocale
{
const char* Name()
{
    return TW_COMMA_LOCALE;
}

void MakeFindable()
{
    const char* plFolder = TestPaths::Of("comma-locale");
    // The 0 keeps a LOCPATH that the environment already sets.
    if (std::strlen(plFolder) > 0)
        setenv("LOCPATH", plFolder, 0);
}

bool InForce()
{
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}
} // namespace CommaLocale

LocaleScope::LocaleScope(const char* pxName)
{
    const char* plBefore = std::setlocale(LC_ALL, nullptr);
    // Copied, because a later setlocale may overwrite the string returned.
    amBefore = plBefore ? plBefore : "C";
    CommaLocale::MakeFindable();
    amTaken = std::setlocale(LC_ALL, pxName) != nullptr;
}

LocaleScope::~LocaleScope()
{
    std::setlocale(LC_ALL, amBefore.c_str());
}
