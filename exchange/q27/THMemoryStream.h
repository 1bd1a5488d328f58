#pragma once
// A job stream over a growing memory block.

#include "platform/objdb/THStream.h"
#include "platform/util/MyMemoryBlock.h"

class THMemoryStream : public THStream, public THContiguousStream
{
public:
    THMemoryStream() = default;
    virtual ~THMemoryStream() = default;

    long write(const void* pxBytes, long axLength) override;
    long read(void* pxBuffer, long axLength) override;
    long length() const override { return long(amBlock.Len()); }
    bool readAt(void* pxTarget, long axPosition, long axLength) const override;

    THStream& operator<<(THFixed16 axValue) override;
    THStream& operator<<(double axValue) override;
    THStream& operator<<(float axValue) override;
    THStream& operator<<(long axValue) override;
    THStream& operator<<(short axValue) override;
    THStream& operator<<(const String& rxText) override;
    THStream& operator<<(const char* pxText) override;
    THStream& operator<<(char axValue) override;

    THStream& operator>>(THFixed16& rxValue) override;
    THStream& operator>>(double& rxValue) override;
    THStream& operator>>(float& rxValue) override;
    THStream& operator>>(long& rxValue) override;
    THStream& operator>>(short& rxValue) override;
    // Up to a 0 or a CR; the character after a CR (its LF) is dropped.
    THStream& operator>>(String& rxText) override;
    // Not supported: shows an information box and reads nothing.
    THStream& operator>>(char* pxText) override;
    THStream& operator>>(char& rxValue) override;

    virtual const unsigned char* GetData() const { return amBlock.GetDatenZeiger(); }
    std::string_view TakeRest() override;
    size_t Remaining() const { return amBlock.Remaining(); }

private:
    MyMemoryBlock amBlock;
};
