/*
 * Checks the text field of a call and forwards the call to the back end. The public calls all go
 * through Run, which refuses a bad field, fetches the back end and turns a std::exception into
 * false with a log line; a plain false from the back end is passed on without one. The object
 * itself remembers nothing between calls except the back end it was given, so the current
 * directory and the open file are the back end's business.
 */
#include "platform/instrument/SPMProtokoll.h"

#include "platform/base/LogFile.h"

#include <algorithm>
#include <cstring>
#include <exception>

// Leaves pmBackend empty, so each call looks up the back end installed at that moment.
SPMProtokoll::SPMProtokoll(int)
{
}

template <typename Call> bool SPMProtokoll::Run(const char* pxField, size_t axFieldSize, Call&& axCall)
{
    // strnlen stops at the field's size, so a field without a terminator is not read past its end.
    // For a name field of 13, 12 characters pass and 13 are refused.
    if (!pxField || ::strnlen(pxField, axFieldSize) >= axFieldSize)
        return false;
    try
    {
        // The shared_ptr returned by Backend lives until axCall has returned and keeps the back
        // end alive that long.
        return axCall(*Backend(), std::string(pxField));
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write(std::string("SPMProtokoll: ") + rxError.what(), "Instrument");
        return false;
    }
}

bool SPMProtokoll::FileChangeDrive(const char* pxDrive)
{
    return Run(pxDrive, PathField,
               [](SpmBackend& rxBackend, const std::string& rxDrive) { return rxBackend.FileChangeDrive(rxDrive); });
}

bool SPMProtokoll::FileChangeDir(const char* pxDirectory)
{
    return Run(pxDirectory, PathField, [](SpmBackend& rxBackend, const std::string& rxDirectory) {
        return rxBackend.FileChangeDir(rxDirectory);
    });
}

bool SPMProtokoll::FileEntryCount(uint16_t& rxCount)
{
    // There is no text to check here: an empty one in a field of size 1 passes Run's test, as 0 is
    // less than 1.
    return Run("", 1, [&rxCount](SpmBackend& rxBackend, const std::string&) {
        unsigned short alCount = 0;
        if (!rxBackend.FileEntryCount(alCount))
            return false;
        rxCount = alCount;
        return true;
    });
}

bool SPMProtokoll::FileDOSEntryRequest(uint16_t axIndex, char (&rxName)[NameField], uint8_t& rxType)
{
    return Run("", 1, [&](SpmBackend& rxBackend, const std::string&) {
        std::string alName;
        unsigned char alType = 0;
        if (!rxBackend.FileEntry(axIndex, alName, alType))
            return false;
        std::memset(rxName, 0, NameField);
        // At most 12 bytes go over the zeroed field, so the last byte stays the terminator: a name
        // of 15 characters loses its last 3.
        std::memcpy(rxName, alName.data(), std::min(alName.size(), NameField - 1));
        rxType = alType;
        return true;
    });
}

bool SPMProtokoll::FileCreateDOSFile(const char* pxName, int axWriteType, uint32_t axSizeHint)
{
    return Run(pxName, NameField, [&](SpmBackend& rxBackend, const std::string& rxName) {
        return rxBackend.FileCreate(rxName, axWriteType, axSizeHint);
    });
}

bool SPMProtokoll::FileDOSAccessStart(const char* pxName, int axAccess)
{
    return Run(pxName, NameField, [axAccess](SpmBackend& rxBackend, const std::string& rxName) {
        return rxBackend.FileAccessStart(rxName, axAccess);
    });
}

bool SPMProtokoll::FileWriteToDOSFile(const char* pxName, int, const uint8_t (&rxBlock)[BlockSize])
{
    // The int argument is not passed on. The array reference makes the compiler insist on a block
    // of exactly BlockSize bytes.
    return Run(pxName, NameField, [&rxBlock](SpmBackend& rxBackend, const std::string& rxName) {
        return rxBackend.FileWriteBlock(rxName, rxBlock);
    });
}

bool SPMProtokoll::FileDOSStatusRequest(const char* pxName, uint32_t& rxSize, uint8_t (&rxDate)[4],
                                        uint8_t (&rxTime)[3], uint8_t& rxAttributes)
{
    return Run(pxName, NameField, [&](SpmBackend& rxBackend, const std::string& rxName) {
        unsigned long alSize = 0;
        if (!rxBackend.FileSize(rxName, alSize))
            return false;
        rxSize = uint32_t(alSize);
        // Through the array references sizeof gives the whole fields, 4 and 3 bytes, not the size
        // of a pointer.
        std::memset(rxDate, 0, sizeof rxDate);
        std::memset(rxTime, 0, sizeof rxTime);
        rxAttributes = 0;
        return true;
    });
}

bool SPMProtokoll::FileReadFromDOSFile(const char* pxName, int, uint8_t (&rxBlock)[BlockSize], bool& rxEnd)
{
    return Run(pxName, NameField, [&](SpmBackend& rxBackend, const std::string& rxName) {
        // The back end writes straight into rxBlock and rxEnd, so they count only when the answer
        // is true.
        return rxBackend.FileReadBlock(rxName, rxBlock, rxEnd);
    });
}

bool SPMProtokoll::FileDOSAccessEnd(const char* pxName)
{
    return Run(pxName, NameField,
               [](SpmBackend& rxBackend, const std::string& rxName) { return rxBackend.FileAccessEnd(rxName); });
}

bool SPMProtokoll::SetValNr(int axType, int axValue)
{
    // The empty field only gets the call through Run; both numbers go on as they are.
    return Run("", 1, [=](SpmBackend& rxBackend, const std::string&) { return rxBackend.SetValueNumber(axType, axValue); });
}

bool SPMProtokoll::MeasControlDownload(int axType, int axArgument)
{
    return Run("", 1,
               [=](SpmBackend& rxBackend, const std::string&) { return rxBackend.ControlDownload(axType, axArgument); });
}
