/*
 * Converts float values to 16-bit fixed-point and gives streams without random access failing
 * defaults for readAt and seek.
 */
#include "platform/objdb/THStream.h"

#include "platform/base/LogFile.h"
#include "platform/base/NumberText.h"

#include <cmath>
#include <string>

THFixed16 THFixed16::FromFloat(float axValue)
{
    float alScaled = std::trunc(axValue * Scale);
    THFixed16 alFixed;
    // Negated so that NaN, which fails every comparison, lands here as well and becomes 0. 1.5
    // scales to 24576 and passes; 4.0 scales to 65536 and is held to 65535.
    if (!(alScaled >= 0.0f) || alScaled > 65535.0f)
    {
        LogFile::Instance().Write("Fixed-point value " + NumberText::Decimals(axValue, 6) + " held to 0...65535", "Stream");
        alFixed.amValue = alScaled > 65535.0f ? 65535 : 0;
        return alFixed;
    }
    alFixed.amValue = uint16_t(alScaled);
    return alFixed;
}

bool THStream::readAt(void*, long, long) const
{
    return false;
}

long THStream::seek(int32_t, int32_t)
{
    return -1;
}
