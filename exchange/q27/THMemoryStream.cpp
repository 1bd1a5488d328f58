/*
 * Implements the job stream on top of one MyMemoryBlock: writes append to it and reads consume it
 * from its read position. Floating-point values and text pass through write and read, while long,
 * short and char use the block's own operators. The readers for fixed, double and float values
 * leave their target unchanged when too few bytes remain, so a caller has to preset it or compare
 * Remaining().
 */
#include "exchange/q27/THMemoryStream.h"

#include "platform/base/Boxes.h"
#include "platform/objdb/THBuilder.h"

#include <cmath>
#include <cstring>

long THMemoryStream::write(const void* pxBytes, long axLength)
{
    // Must come before the cast to size_t, which would turn a negative length into a huge one.
    if (axLength <= 0)
        return 0;
    amBlock.Put(pxBytes, size_t(axLength));
    return axLength;
}

long THMemoryStream::read(void* pxBuffer, long axLength)
{
    // A request beyond the end is shortened: asking for 10 bytes with 4 left returns 4.
    long alCount = std::min<long>(axLength, long(amBlock.Remaining()));
    if (alCount <= 0 || !amBlock.Get(pxBuffer, size_t(alCount)))
        return 0;
    return alCount;
}

// Copies the whole range or nothing, and leaves the read position alone. In a block of 10 bytes,
// position 6 with length 4 succeeds and length 5 is refused.
bool THMemoryStream::readAt(void* pxTarget, long axPosition, long axLength) const
{
    if (!pxTarget || axPosition < 0 || axLength < 0 || size_t(axPosition) + size_t(axLength) > amBlock.Len())
        return false;
    std::memcpy(pxTarget, amBlock.GetDatenZeiger() + axPosition, size_t(axLength));
    return true;
}

// The view points into the block and copies nothing, so it is valid only while the block keeps
// that memory. It has to be formed before SkipRest, because its start and length come from the
// current read position.
std::string_view THMemoryStream::TakeRest()
{
    const std::string_view alRest(reinterpret_cast<const char*>(amBlock.GetDatenZeiger()) + amBlock.GetReadPos(),
                                  amBlock.Remaining());
    amBlock.SkipRest();
    return alRest;
}

// Travels as a float, which the matching operator>> converts back.
THStream& THMemoryStream::operator<<(THFixed16 axValue)
{
    return *this << axValue.ToFloat();
}

THStream& THMemoryStream::operator<<(double axValue)
{
    write(&axValue, sizeof axValue);
    return *this;
}

THStream& THMemoryStream::operator<<(float axValue)
{
    write(&axValue, sizeof axValue);
    return *this;
}

THStream& THMemoryStream::operator<<(long axValue)
{
    amBlock << axValue;
    return *this;
}

THStream& THMemoryStream::operator<<(short axValue)
{
    amBlock << axValue;
    return *this;
}

// No terminator is written. For operator>> to find the end of this text, the caller must write a 0
// or a CR after it.
THStream& THMemoryStream::operator<<(const String& rxText)
{
    std::string alBytes = ToWindows1252(rxText.Units());
    write(alBytes.data(), long(alBytes.size()));
    return *this;
}

THStream& THMemoryStream::operator<<(const char* pxText)
{
    amBlock << pxText;
    return *this;
}

THStream& THMemoryStream::operator<<(char axValue)
{
    amBlock << axValue;
    return *this;
}

THStream& THMemoryStream::operator>>(THFixed16& rxValue)
{
    float alValue = 0;
    if (read(&alValue, sizeof alValue) == long(sizeof alValue))
        rxValue = THFixed16::FromFloat(alValue);
    return *this;
}

THStream& THMemoryStream::operator>>(double& rxValue)
{
    double alValue;
    if (read(&alValue, sizeof alValue) == long(sizeof alValue))
        rxValue = alValue;
    return *this;
}

THStream& THMemoryStream::operator>>(float& rxValue)
{
    float alValue;
    if (read(&alValue, sizeof alValue) == long(sizeof alValue))
        rxValue = alValue;
    return *this;
}

THStream& THMemoryStream::operator>>(long& rxValue)
{
    amBlock >> rxValue;
    return *this;
}

THStream& THMemoryStream::operator>>(short& rxValue)
{
    amBlock >> rxValue;
    return *this;
}

// From "ab", CR, LF, "cd" this reads "ab" and the next read starts at "cd". The end of the data
// also ends the text, and a lone LF does not: it stays in the text.
THStream& THMemoryStream::operator>>(String& rxText)
{
    std::string alBytes;
    char alChar;
    while (read(&alChar, 1) == 1)
    {
        if (alChar == '\0')
            break;
        if (alChar == '\r')
        {
            read(&alChar, 1);
            break;
        }
        alBytes += alChar;
    }
    rxText = String(FromWindows1252(alBytes));
    return *this;
}

THStream& THMemoryStream::operator>>(char*)
{
    // An information box without a parent window; nothing is read.
    InfoBox(nullptr, String("operator>>(char*) ist nicht definiert! (THMemoryStream.cpp)")).Execute();
    return *this;
}

THStream& THMemoryStream::operator>>(char& rxValue)
{
    amBlock >> rxValue;
    return *this;
}
