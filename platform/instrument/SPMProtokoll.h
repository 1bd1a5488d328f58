#pragma once
// The instrument's protocol object for its file system and its control
// codes, on the installed back end (or the back end given). Paths are fields of 129 characters, file names
// of 13 (12 and the terminating zero); longer ones are refused. Each call
// answers whether the instrument did it; a back end that throws answers false.

#include "platform/instrument/SpmBackend.h"

#include <cstdint>

class SPMProtokoll
{
public:
    static constexpr size_t PathField = 129;
    static constexpr size_t NameField = 13;
    static constexpr size_t BlockSize = SpmBackend::FileBlockSize;

    // axReserved is 0.
    explicit SPMProtokoll(int axReserved = 0);
    explicit SPMProtokoll(std::shared_ptr<SpmBackend> pxBackend) : pmBackend(std::move(pxBackend)) {}

    bool FileChangeDrive(const char* pxDrive);
    bool FileChangeDir(const char* pxDirectory);
    bool FileEntryCount(uint16_t& rxCount);
    // The entry's name, cut to the field and terminated; the type is the
    // instrument's.
    bool FileDOSEntryRequest(uint16_t axIndex, char (&rxName)[NameField], uint8_t& rxType);
    bool FileCreateDOSFile(const char* pxName, int axWriteType, uint32_t axSizeHint);
    // 0 to write, 1 to read.
    bool FileDOSAccessStart(const char* pxName, int axAccess);
    bool FileWriteToDOSFile(const char* pxName, int axReserved, const uint8_t (&rxBlock)[BlockSize]);
    // The size in bytes; the other outputs are the instrument's and zero here.
    bool FileDOSStatusRequest(const char* pxName, uint32_t& rxSize, uint8_t (&rxDate)[4], uint8_t (&rxTime)[3],
                              uint8_t& rxAttributes);
    bool FileReadFromDOSFile(const char* pxName, int axReserved, uint8_t (&rxBlock)[BlockSize], bool& rxEnd);
    bool FileDOSAccessEnd(const char* pxName);

    // The value number of the type, and the control code of the type with
    // its argument; their meaning is the instrument's.
    bool SetValNr(int axType, int axValue);
    bool MeasControlDownload(int axType, int axArgument);

private:
    std::shared_ptr<SpmBackend> Backend() const { return pmBackend ? pmBackend : GetSpmBackend(); }
    template <typename Call> bool Run(const char* pxField, size_t axFieldSize, Call&& axCall);

    std::shared_ptr<SpmBackend> pmBackend;
};
