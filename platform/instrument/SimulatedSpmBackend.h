#pragma once
// The simulated instrument, connected unless the tests say otherwise: a measurement gives the
// current sample's spectrum with a seeded noise of at most 0.002 per value,
// under the asked condition's physical conditions. Tests set the sample,
// the seed, the next failure, the certification status, the device type, a
// scanning table with a spectrum per position, and trigger measurements at
// the instrument.

#include "platform/instrument/SimulatedJobFolder.h"
#include "platform/instrument/SpmBackend.h"

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

class SimulatedSpmBackend : public SpmBackend
{
public:
    static constexpr double MaxNoise = 0.002;

    SimulatedSpmBackend();

    bool Connect() override;
    bool IsConnected() const override;
    InstrumentInfo GetInstrumentInfo() const override;
    int GetDeviceType() const override;
    bool IsReady() const override;
    AuditrixStatus GetAuditrixStatus() const override;
    bool WhiteCalibration(const ActualFilterClass& rxFilter, std::string& rxError) override;
    bool Measure(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum, std::string& rxError) override;
    void SetMeasurementHandler(const MeasurementHandler& rxHandler, const MeasuringCondition& rxCondition) override;
    void SetFailureHandler(const FailureHandler& rxHandler) override;

    bool HasScanningTable() const override;
    bool SetTableOnline() override;
    bool SetTableDigitizingMode() override;
    bool ClearTableStatus(int axStatus) override;
    bool MoveTableTo(const Point& rxPosition) override;
    bool MoveTableHome() override;
    bool ReadTablePosition(Point& rxPosition) override;
    bool MeasureAtTablePosition(const Point& rxPosition, const MeasuringCondition& rxCondition,
                                ReflectanceSpectrum& rxSpectrum, std::string& rxError) override;
    bool MeasureMeanAtTablePosition(const Point& rxPosition, const Size& rxArea, int axCount,
                                    const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum,
                                    std::string& rxError) override;

    bool HasFileSystem() const override { return true; }
    bool FileChangeDrive(const std::string& rxDrive) override { return amJobFolder.ChangeDriveTo(rxDrive); }
    bool FileChangeDir(const std::string& rxDirectory) override { return amJobFolder.ChangeDirTo(rxDirectory); }
    bool FileEntryCount(unsigned short& rxCount) override { return amJobFolder.CountEntries(rxCount); }
    bool FileEntry(unsigned short axIndex, std::string& rxName, unsigned char& rxType) override
    {
        return amJobFolder.GetEntry(axIndex, rxName, rxType);
    }
    bool FileCreate(const std::string& rxName, int axWriteType, unsigned long axSizeHint) override
    {
        return amJobFolder.CreateFile(rxName, axWriteType, axSizeHint);
    }
    bool FileAccessStart(const std::string& rxName, int axAccess) override
    {
        return amJobFolder.StartAccess(rxName, axAccess);
    }
    bool FileWriteBlock(const std::string& rxName, const unsigned char* pxBlock) override
    {
        return amJobFolder.Write(rxName, pxBlock);
    }
    bool FileSize(const std::string& rxName, unsigned long& rxSize) override
    {
        return amJobFolder.GetSize(rxName, rxSize);
    }
    bool FileReadBlock(const std::string& rxName, unsigned char* pxBlock, bool& rxEnd) override
    {
        return amJobFolder.Read(rxName, pxBlock, rxEnd);
    }
    bool FileAccessEnd(const std::string& rxName) override { return amJobFolder.EndAccess(rxName); }

    bool CanReceiveReferences() const override;
    bool UsesJobFiles() const override;
    bool CheckSettings(const MeasuringCondition& rxCondition) override;
    bool SetValueNumber(int axType, int axValue) override;
    bool ControlDownload(int axType, int axArgument) override;
    bool ReferenceDownload(int axIndex, const std::string& rxName, const TPtMesswert& rxReference,
                           const Toleranz& rxTolerance) override;

    // The answers to the reference queries: references taken, no job files,
    // settings that fit, until the tests set others.
    void SetConnected(bool axConnected);
    void SetCanReceiveReferences(bool axOn);
    void SetUsesJobFiles(bool axOn);
    void SetSettingsFit(bool axFit);
    // The instrument refuses the reference of that index, or the control
    // code of that type, from now on.
    void RefuseReference(int axIndex);
    void RefuseControlCode(int axType);
    // What the instrument took, in order: "value <type> <value>",
    // "code <type> <argument>", "reference <index> <name>". Refused calls
    // are not listed.
    std::vector<std::string> GetTransferLog() const;

    // The instrument's job folder, for the tests to fill and read.
    SimulatedJobFolder& GetJobFolder() { return amJobFolder; }
    // The version text of the instrument's information ("1.0" at first).
    void SetVersion(const std::string& rxVersion);

    // What the tests set.
    void SetSample(const ReflectanceSpectrum& rxSpectrum);
    void SetSeed(unsigned axSeed);
    // The next measurement (handheld, triggered or on the table) fails with
    // the text, or throws std::runtime_error with it.
    void FailNextMeasurement(const std::string& rxError);
    void ThrowAtNextMeasurement(const std::string& rxError);
    void SetAuditrixStatus(AuditrixStatus axStatus);
    void SetDeviceType(int axType);
    void SetReady(bool axReady);
    // A measurement at the instrument, under the handler's condition, reported
    // on the calling thread; false when no handler is set or it failed (the
    // failure goes to the failure handler).
    bool TriggerMeasurement();

    // The scanning table: present from the first call of these on. A position
    // without a spectrum of its own measures the current sample.
    void SetTableSpectrum(const Point& rxPosition, const ReflectanceSpectrum& rxSpectrum);
    void SetFailingTablePosition(const Point& rxPosition);
    // Where the table stands; std::nullopt: the position cannot be read.
    void SetTablePosition(const std::optional<Point>& rxPosition);
    void SetHomePosition(const Point& rxHome);

    // What the tests read back.
    Point GetTablePosition() const;
    int GetHomeMoves() const;
    int GetCalibrations() const;
    ActualFilterClass GetLastCalibrationFilter() const;
    int GetLastMeanCount() const;
    Size GetLastMeanArea() const;

private:
    using Position = std::pair<long, long>;

    // Under amMutex.
    bool TakeFailure(std::string& rxError);
    ReflectanceSpectrum Noisy(const ReflectanceSpectrum& rxSample, const MeasuringCondition& rxCondition);
    bool MeasureTableLocked(const Point& rxPosition, int axCount, const MeasuringCondition& rxCondition,
                            ReflectanceSpectrum& rxSpectrum, std::string& rxError);

    mutable std::mutex amMutex;
    SimulatedJobFolder amJobFolder;
    std::string amVersion = "1.0";
    ReflectanceSpectrum amSample;
    std::mt19937 amNoise;
    std::string amNextFailure;
    bool amNextThrows = false;
    AuditrixStatus amAuditrixStatus = AuditrixStatus0;
    int amDeviceType = 0;
    bool amReady = true;
    MeasurementHandler amHandler;
    FailureHandler amFailureHandler;
    MeasuringCondition amHandlerCondition;
    int amCalibrations = 0;
    ActualFilterClass amLastCalibrationFilter;

    bool amHasTable = false;
    std::map<Position, ReflectanceSpectrum> amTableSpectra;
    std::optional<Position> amFailingPosition;
    Point amHome;
    std::optional<Point> amTablePosition = Point();
    int amHomeMoves = 0;
    int amLastMeanCount = 0;
    Size amLastMeanArea;

    bool amConnected = true;
    bool amCanReceiveReferences = true;
    bool amUsesJobFiles = false;
    bool amSettingsFit = true;
    std::set<int> amRefusedReferences;
    std::set<int> amRefusedCodes;
    std::vector<std::string> amTransferLog;
};
