#pragma once
// Readers of dropped data that ColorDrop hands each item to: a handler reads
// the data of one drag format into measured values. FileDropHandler reads
// the "FileName" format, a dropped file's path, and leaves the file to
// LoadFile.

#include "platform/instrument/TPtMesswert.h"

#include <cstdint>
#include <string>
#include <vector>

class CustomDropHandler
{
public:
    // Appends what it read; true when the data was its to read.
    virtual bool HandleDrop(std::vector<TPtMesswert>& rxValues, const std::vector<uint8_t>& rxData) = 0;
    virtual uint32_t GetFormat() = 0;

protected:
    ~CustomDropHandler() = default;
};

class FileDropHandler : public CustomDropHandler
{
public:
    virtual ~FileDropHandler() = default;
    // The path is the data up to its first zero byte, or all of it.
    bool HandleDrop(std::vector<TPtMesswert>& rxValues, const std::vector<uint8_t>& rxData) override;
    // The id of "FileName".
    uint32_t GetFormat() override;
    // This base reads no file kind of its own.
    virtual bool LoadFile(std::vector<TPtMesswert>& rxValues, const std::string& rxPath);

    static uint32_t FileNameFormat();
};
