/*
 * Ties fixed groups and keys to typed reads and writes on the shared UserConfig, with no copy of
 * the values kept here. Flag lists go through ReadFlags and WriteFlags, which must use the same
 * order of values. The window arrangement is read as a plain number but written through
 * WriteFlags, since a list of one flag has no comma.
 */
#include "platform/util/UserSettingAccessors.h"

#include "platform/util/UserConfig.h"

#include <initializer_list>

namespace
{
// Token n of the value goes to out value n, from token 0 on.
void ReadFlags(const char* pxGroup, const char* pxKey, const char* pxDefault,
               std::initializer_list<unsigned char*> axValues)
{
    String alValue = UserConfig::Instance()->ReadKey(pxGroup, pxKey, pxDefault);
    uint16_t alToken = 0;
    // With "1,0" the first target gets 1 and the second 0. The cast keeps the low eight bits, so a
    // stored 256 reads as 0.
    for (unsigned char* plValue : axValues)
        *plValue = static_cast<unsigned char>(alValue.GetToken(alToken++, u',').ToLong());
}

void WriteFlags(const char* pxGroup, const char* pxKey, std::initializer_list<unsigned char> axValues)
{
    String alValue;
    for (unsigned char alFlag : axValues)
    {
        // The separator goes before each flag but the first: 1 and 0 grow from "1" to "1,0".
        if (!alValue.IsEmpty())
            alValue += ",";
        alValue += String(static_cast<unsigned int>(alFlag));
    }
    UserConfig::Instance()->WriteKey(pxGroup, pxKey, alValue);
}

long ReadNumber(const char* pxGroup, const char* pxKey)
{
    // Both arrangement settings share "1" as their default.
    return UserConfig::Instance()->ReadKey(pxGroup, pxKey, "1").ToLong();
}
} // namespace

void ReadToSPMSettings(unsigned char& rxFirst, unsigned char& rxSecond)
{
    ReadFlags("DIZ", "ToSPM", "1,0", {&rxFirst, &rxSecond});
}

void WriteToSPMSettings(unsigned char axFirst, unsigned char axSecond)
{
    WriteFlags("DIZ", "ToSPM", {axFirst, axSecond});
}

void ReadStdOptions(unsigned char& rxFirst, unsigned char& rxSecond, unsigned char& rxThird)
{
    ReadFlags("Settings", "StdOptions", "0,0,1", {&rxFirst, &rxSecond, &rxThird});
}

void WriteStdOptions(unsigned char axFirst, unsigned char axSecond, unsigned char axThird)
{
    WriteFlags("Settings", "StdOptions", {axFirst, axSecond, axThird});
}

void ReadJobOptions(unsigned char& rxOptions)
{
    ReadFlags("Settings", "JobOptions", "0", {&rxOptions});
}

void WriteJobOptions(const unsigned char* pxOptions)
{
    // The test must come first, as building the list already reads through the pointer.
    if (pxOptions)
        WriteFlags("Settings", "JobOptions", {*pxOptions});
}

int ReadArrangeWin()
{
    return int(ReadNumber("ArrangeWin", "Job"));
}

void WriteArrangeWin(unsigned char axArrange)
{
    WriteFlags("ArrangeWin", "Job", {axArrange});
}

unsigned char ReadArrangeWinSerie()
{
    return static_cast<unsigned char>(ReadNumber("ArrangeWin", "Serie"));
}

void WriteArrangeWinSerie(unsigned char axArrange)
{
    WriteFlags("ArrangeWin", "Serie", {axArrange});
}
