#pragma once
// A figure printed against its goal. A program's exit code counts the figures
// over their goals, so that bench.sh fails on any of them.

#include <cstdio>

namespace BenchGoal
{
inline int& Over()
{
    static int alOver = 0;
    return alOver;
}

// A figure that must stay at or below axCeiling ("2.10x (goal <= 3.0x)").
inline bool AtMost(const char* pxWhat, double axValue, double axCeiling, const char* pxUnit = "x")
{
    const bool alWithin = axValue <= axCeiling;
    std::printf("%-48s %10.2f%s (goal <= %.1f%s)%s\n", pxWhat, axValue, pxUnit, axCeiling, pxUnit,
                alWithin ? "" : "  OVER");
    if (!alWithin)
        ++Over();
    return alWithin;
}

// A figure that must reach axFloor ("52000 samples/s (goal >= 50000)").
inline bool AtLeast(const char* pxWhat, double axValue, double axFloor, const char* pxUnit = "")
{
    const bool alWithin = axValue >= axFloor;
    std::printf("%-48s %10.2f%s (goal >= %.1f%s)%s\n", pxWhat, axValue, pxUnit, axFloor, pxUnit,
                alWithin ? "" : "  UNDER");
    if (!alWithin)
        ++Over();
    return alWithin;
}

// The program's exit code: 1 when any figure missed its goal.
inline int ExitCode()
{
    if (Over() > 0)
        std::fprintf(stderr, "%d figure(s) missed their goal\n", Over());
    return Over() > 0 ? 1 : 0;
}
} // namespace BenchGoal
