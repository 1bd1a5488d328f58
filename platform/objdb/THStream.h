#pragma once
// The byte stream the text builder writes a described object tree to and
// reads it from. The typed writers and readers return the stream, so calls
// chain.

#include "platform/base/String.h"

#include <cstdint>
#include <string_view>

// A spectral value: the stored integer is the value times 16384.
struct THFixed16
{
    uint16_t amValue = 0;

    static constexpr float Scale = 16384.0f;
    // Truncated toward zero and held to 0...65535 (a value beyond either
    // end is logged).
    static THFixed16 FromFloat(float axValue);
    float ToFloat() const { return float(amValue) * 6.103515625e-5f; }
    friend bool operator==(THFixed16 a, THFixed16 b) { return a.amValue == b.amValue; }
};

class THStream
{
public:
    virtual long write(const void* pxBytes, long axLength) = 0;
    virtual long read(void* pxBuffer, long axLength) = 0;
    virtual long length() const { return 0; }
    // Copies axLength bytes from axPosition without moving the read position.
    virtual bool readAt(void* pxTarget, long axPosition, long axLength) const;
    virtual long seek(int32_t axOffset, int32_t axOrigin);

    virtual THStream& operator<<(THFixed16 axValue) = 0;
    virtual THStream& operator<<(double axValue) = 0;
    virtual THStream& operator<<(float axValue) = 0;
    virtual THStream& operator<<(long axValue) = 0;
    virtual THStream& operator<<(short axValue) = 0;
    virtual THStream& operator<<(const String& rxText) = 0;
    virtual THStream& operator<<(const char* pxText) = 0;
    virtual THStream& operator<<(char axValue) = 0;

    virtual THStream& operator>>(THFixed16& rxValue) = 0;
    virtual THStream& operator>>(double& rxValue) = 0;
    virtual THStream& operator>>(float& rxValue) = 0;
    virtual THStream& operator>>(long& rxValue) = 0;
    virtual THStream& operator>>(short& rxValue) = 0;
    virtual THStream& operator>>(String& rxText) = 0;
    virtual THStream& operator>>(char* pxText) = 0;
    virtual THStream& operator>>(char& rxValue) = 0;

protected:
    ~THStream() = default;
};

// A stream whose unread bytes lie in one piece in memory, which the builder
// then reads where they lie. Kept apart from THStream, whose operations and
// their order are what the callers of the conversions build their streams on.
class THContiguousStream
{
public:
    // Shows the bytes from the read position to the end and moves the read
    // position to the end; they stay valid until the stream is written or
    // destroyed.
    virtual std::string_view TakeRest() = 0;

protected:
    ~THContiguousStream() = default;
};
