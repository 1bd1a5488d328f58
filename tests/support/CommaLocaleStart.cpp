// In the comma-locale round (TW_COMMA_LOCALE_ROUND set) the test program
// takes the locale of its environment before any test runs, as a program
// started on a German desktop does, and again before each test, since a
// test may leave "C" behind. It stops at once unless the decimal point is
// then ",": a round under a point would test nothing.

#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// What the process took at start; a test may change the environment.
std::string agTaken;

void Take(const char* pxName)
{
    const char* plName = std::setlocale(LC_ALL, pxName);
    if (plName && CommaLocale::InForce())
    {
        agTaken = plName;
        return;
    }
    const char* plWanted = std::getenv("LC_ALL");
    const char* plPath = std::getenv("LOCPATH");
    std::fprintf(stderr,
                 "comma-locale round: the locale \"%s\" (LC_ALL=%s, LOCPATH=%s) gives the decimal point \"%s\", "
                 "not \",\"\n",
                 pxName, plWanted ? plWanted : "", plPath ? plPath : "", std::localeconv()->decimal_point);
    std::fflush(stderr);
    std::_Exit(2);
}

class RetakeBeforeEachTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { Take(agTaken.c_str()); }
};

[[maybe_unused]] const bool agRound = [] {
    if (!std::getenv("TW_COMMA_LOCALE_ROUND"))
        return false;
    Take("");
    ::testing::UnitTest::GetInstance()->listeners().Append(new RetakeBeforeEachTest);
    return true;
}();
} // namespace
