#pragma once
// The seam behind the instrument library: the instrument that measures, or
// the scanning table it sits on. One back end is installed for the whole
// program; the simulated instrument is the default. Every operation may be
// called from any thread.

#include "platform/base/Geometry.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/AuditrixStatus.h"
#include "platform/instrument/InstrumentInfo.h"

#include <boost/function.hpp>

#include <cstddef>
#include <memory>
#include <string>

class Toleranz;
class TPtMesswert;

class SpmBackend
{
public:
    // A measurement triggered at the instrument, reported from any thread.
    using MeasurementHandler = boost::function<void(const ReflectanceSpectrum&)>;
    // A measurement triggered at the instrument that failed, with its reason,
    // reported from any thread.
    using FailureHandler = boost::function<void(const std::string&)>;

    virtual ~SpmBackend();

    virtual bool Connect() = 0;
    virtual bool IsConnected() const = 0;
    virtual InstrumentInfo GetInstrumentInfo() const = 0;
    // The maker's device type number; 0 when unknown.
    virtual int GetDeviceType() const = 0;
    // Ready to measure (a white calibration may run).
    virtual bool IsReady() const = 0;
    virtual AuditrixStatus GetAuditrixStatus() const = 0;
    // False with the reason in rxError.
    virtual bool WhiteCalibration(const ActualFilterClass& rxFilter, std::string& rxError) = 0;
    // One spectrum under the condition's physical conditions; false with the
    // reason in rxError, rxSpectrum then unchanged.
    virtual bool Measure(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum,
                         std::string& rxError) = 0;

    // Measurements triggered at the instrument go to the handler, taken
    // under the condition; an empty handler stops them.
    virtual void SetMeasurementHandler(const MeasurementHandler& rxHandler, const MeasuringCondition& rxCondition) = 0;
    // Failed measurements at the instrument go to the handler; an empty one
    // drops them. A back end that cannot tell them keeps none.
    virtual void SetFailureHandler(const FailureHandler& rxHandler);

    // The scanning table; the operations below answer false without one.
    virtual bool HasScanningTable() const = 0;
    virtual bool SetTableOnline() = 0;
    virtual bool SetTableDigitizingMode() = 0;
    virtual bool ClearTableStatus(int axStatus) = 0;
    virtual bool MoveTableTo(const Point& rxPosition) = 0;
    virtual bool MoveTableHome() = 0;
    // The table's position; false when it cannot be read.
    virtual bool ReadTablePosition(Point& rxPosition) = 0;
    // One spectrum at the position, or the mean of axCount measurements over
    // the area around it.
    virtual bool MeasureAtTablePosition(const Point& rxPosition, const MeasuringCondition& rxCondition,
                                        ReflectanceSpectrum& rxSpectrum, std::string& rxError) = 0;
    virtual bool MeasureMeanAtTablePosition(const Point& rxPosition, const Size& rxArea, int axCount,
                                            const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum,
                                            std::string& rxError) = 0;

    // The instrument's file system, with DOS-like names ("A:",
    // "\DATABASE\JOBS", 8.3 file names). A back end without one answers
    // false to every operation.
    static constexpr size_t FileBlockSize = 512;
    // Whether the instrument has this file system (and so job files).
    virtual bool HasFileSystem() const;
    virtual bool FileChangeDrive(const std::string& rxDrive);
    virtual bool FileChangeDir(const std::string& rxDirectory);
    // Entries of the current folder; entries 0 and 1 are "." and "..".
    virtual bool FileEntryCount(unsigned short& rxCount);
    virtual bool FileEntry(unsigned short axIndex, std::string& rxName, unsigned char& rxType);
    // Makes an empty file, or empties the one of that name; the size is a hint.
    virtual bool FileCreate(const std::string& rxName, int axWriteType, unsigned long axSizeHint);
    // Access 0 writes, 1 reads.
    virtual bool FileAccessStart(const std::string& rxName, int axAccess);
    virtual bool FileWriteBlock(const std::string& rxName, const unsigned char* pxBlock);
    virtual bool FileSize(const std::string& rxName, unsigned long& rxSize);
    // The next block, zero-padded; rxEnd is set with the last one.
    virtual bool FileReadBlock(const std::string& rxName, unsigned char* pxBlock, bool& rxEnd);
    virtual bool FileAccessEnd(const std::string& rxName);

    // References sent to an instrument that takes them one by one (without
    // job files), framed by the instrument's control codes. A back end
    // without them answers false to every operation.
    virtual bool CanReceiveReferences() const;
    virtual bool UsesJobFiles() const;
    // Whether the instrument's settings fit the condition.
    virtual bool CheckSettings(const MeasuringCondition& rxCondition);
    virtual bool SetValueNumber(int axType, int axValue);
    virtual bool ControlDownload(int axType, int axArgument);
    // The reference stored under the index on the instrument.
    virtual bool ReferenceDownload(int axIndex, const std::string& rxName, const TPtMesswert& rxReference,
                                   const Toleranz& rxTolerance);
};

// The installed back end; the simulated instrument until another one is
// installed. Installing nullptr brings a fresh simulated instrument back.
std::shared_ptr<SpmBackend> GetSpmBackend();
void InstallSpmBackend(std::shared_ptr<SpmBackend> pxBackend);
