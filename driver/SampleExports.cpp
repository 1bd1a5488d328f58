/*
 * Exported C entry points for the stored samples, each passing its call on to the one instrument
 * session through a guard. The value handed over beside a call is what the session's own method
 * gives on failure, where it has one, such as -1 for the count and 0 for a refused sample number.
 * SetCurrentSample has to come first, since the getters answer from the record it fills.
 */
#include "driver/ExportGuards.h"
#include "driver/KivexExports.h"

using Kivex::CInstrument;
using Kivex::TheInstrument;
using namespace KivexGuards;

int ClearSamples()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.ClearSamples(); });
}

int GetSampleCount()
{
    return Locked(-1, [](CInstrument& rxSession) { return rxSession.GetSampleCount(); });
}

int SetCurrentSample(int axNumber)
{
    return Locked(0, [&](CInstrument& rxSession) { return rxSession.SetCurrentSample(axNumber); });
}

float GetSampleData(int axSet, int axIndex)
{
    return Guarded(-1.0f, [&] { return TheInstrument().GetSampleValue(axSet, axIndex); });
}

int GetSampleTagCount()
{
    return Guarded(0, [] { return TheInstrument().GetSampleTagCount(); });
}

const char* GetSampleTag(int axTag)
{
    // Each text export has its own static result, so one export's text does not take another's
    // place.
    static TextResult agResult;
    return PlainText(agResult, [&](CInstrument& rxSession) { return rxSession.GetSampleTag(axTag); });
}

const char* GetSampleReference()
{
    static TextResult agResult;
    return PlainText(agResult, [](CInstrument& rxSession) { return rxSession.GetSampleReference(); });
}

int* GetSampleDateTime()
{
    // Static, so the pointer to the six zeros stays valid after the return.
    static std::array<int, 6> agNone{};
    return Guarded<int*>(agNone.data(), [] { return KeepThreadDateTime(TheInstrument().GetSampleDateTime()); });
}

const char* GetSampleGroup()
{
    static TextResult agResult;
    return PlainText(agResult, [](CInstrument& rxSession) { return rxSession.GetSampleGroup(); });
}

const char* GetSampleAttributes()
{
    static TextResult agResult;
    return PlainText(agResult, [](CInstrument& rxSession) { return rxSession.GetSampleAttributes(); });
}
