// A skinning library for the tests: its "Skin" leaves a mark in the environment.
#include <cstdlib>

extern "C" void Skin()
{
    ::setenv("KIVEX_TEST_SKIN_RAN", "1", 1);
}
