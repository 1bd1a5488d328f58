#pragma once
// Reads one Mif file into plain records: customers, substrates, standards
// with their samples, the measurements of both, the calibration-set names and
// the angle count. It converts nothing and touches no database. A file of
// valid UTF-8 is read so; any other file is taken as Windows-1252.

#include "exchange/mif/MifRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MifLineReader;
class MifQAParser;

using MifKeyHandler = bool (*)(const std::string& rxLine, MifQAParser& rxParser);

struct MifKeyEntry
{
    const char* pmKey; // with its "="; nullptr closes a table
    MifKeyHandler pmHandler;
};

class MifQAParser
{
public:
    // Read's results.
    enum Result : int32_t
    {
        READ_OK = 0,
        CANNOT_OPEN = 1, // also: no regular file, or larger than 1 GiB
        NO_SUCH_FILE = 2,
        FILE_INFO_FAILED = 3,
        BAD_COLORANT_LINE = 4,
        CUSTOMER_FAILED = 5,
        STANDARD_FAILED = 6,
        SUBSTRATE_FAILED = 7,
        READ_ERROR = 8 // an exception, or a line longer than MaxLineLength
    };
    static constexpr std::size_t MaxLineLength = 64 * 1024;

    MifQAParser();
    ~MifQAParser();
    MifQAParser(const MifQAParser&) = delete;
    MifQAParser& operator=(const MifQAParser&) = delete;

    // An empty path counts as none.
    int32_t Read(const std::string& rxPath);
    int32_t GetAngleCount() const { return amAngleCount; }
    // Why the last Read failed, with the line's number where there is one;
    // empty after success.
    const std::string& GetError() const { return amError; }
    // The path the last Read was given.
    const std::string& GetPath() const { return amPath; }

    // The angle count of an "ANGLE=" line.
    static int32_t AngleCountFromLine(const std::string& rxLine);

    // Records being read; completed ones are in the lists below.
    MifSubstrate* pmSubstrate = nullptr;
    MifCustomer* pmCustomer = nullptr;
    MifStandard* pmStandard = nullptr;
    MifMeasurement* pmMeasurement = nullptr;
    MifSample* pmSample = nullptr;
    int32_t amAngleCount = 0;
    std::vector<std::string> amCalibrationSets;
    std::vector<MifSubstrate*> amSubstrates;
    std::vector<MifCustomer*> amCustomers;
    std::vector<MifStandard*> amStandards;

private:
    // A sample belongs to the standard above it: one before any is refused.
    void RefuseSampleOutsideStandard(const std::string& rxLine) const;
    bool ReadFileInfo(MifLineReader& rxLines, std::string& rxBuffer);
    bool ReadColorants(MifLineReader& rxLines, std::string& rxBuffer);
    bool ReadSubstrates(MifLineReader& rxLines, std::string& rxBuffer);
    bool ReadCustomers(MifLineReader& rxLines, std::string& rxBuffer);
    bool ReadStandards(MifLineReader& rxLines, std::string& rxBuffer);
    bool ReadSamples(MifLineReader& rxLines, std::string& rxBuffer);
    bool ReadMeasurement(MifLineReader& rxLines, std::string& rxBuffer);

    void AddSubstrate();
    void AddCustomer();
    void AddStandard();
    void AddSample();

    void Dispatch(const std::string& rxLine, const MifKeyEntry* pxTable);

    // Handlers of the key tables.
    static bool CustomerId(const std::string& rxLine, MifQAParser& rxParser);
    static bool CustomerCompany(const std::string& rxLine, MifQAParser& rxParser);
    static bool StandardCustomer(const std::string& rxLine, MifQAParser& rxParser);
    static bool StandardName(const std::string& rxLine, MifQAParser& rxParser);
    static bool StandardDescription(const std::string& rxLine, MifQAParser& rxParser);
    static bool StandardTolerance(const std::string& rxLine, MifQAParser& rxParser);
    static bool StandardNote(const std::string& rxLine, MifQAParser& rxParser);
    static bool MeasurementInstrument(const std::string& rxLine, MifQAParser& rxParser);
    static bool MeasurementAngle(const std::string& rxLine, MifQAParser& rxParser);
    static bool MeasurementTags(const std::string& rxLine, MifQAParser& rxParser);
    static bool SampleCustomer(const std::string& rxLine, MifQAParser& rxParser);
    static bool SampleName(const std::string& rxLine, MifQAParser& rxParser);
    static bool SampleCType(const std::string& rxLine, MifQAParser& rxParser);
    static bool SampleSubstrate(const std::string& rxLine, MifQAParser& rxParser);
    static bool SamplePName(const std::string& rxLine, MifQAParser& rxParser);
    static bool SampleFPercent(const std::string& rxLine, MifQAParser& rxParser);
    static bool SubstrateId(const std::string& rxLine, MifQAParser& rxParser);
    static bool SubstrateDescription(const std::string& rxLine, MifQAParser& rxParser);
    static bool SubstrateReflectance(const std::string& rxLine, MifQAParser& rxParser);

    static const MifKeyEntry cgCustomerKeys[];
    static const MifKeyEntry cgStandardKeys[];
    static const MifKeyEntry cgMeasurementKeys[];
    static const MifKeyEntry cgSampleKeys[];
    static const MifKeyEntry cgSubstrateKeys[];

    // Numbers of the line being read; bad ones give 0 and a log line.
    int32_t ToInt(const std::string& rxText) const;
    double ToDouble(const std::string& rxText) const;
    // Stores the blank-terminated values from place 0 on; answers how many
    // were stored, and in rxRest the text after the last blank.
    std::size_t StoreValues(const std::string& rxList, MifRow& rxRow, std::string& rxRest);
    void StoreValue(MifRow& rxRow, std::size_t axPlace, const std::string& rxWord);
    void LogOnce(bool& rxLogged, const std::string& rxText) const;

    std::vector<std::unique_ptr<MifSubstrate>> amOwnedSubstrates;
    std::vector<std::unique_ptr<MifCustomer>> amOwnedCustomers;
    std::vector<std::unique_ptr<MifStandard>> amOwnedStandards;
    std::vector<std::unique_ptr<MifSample>> amOwnedSamples;
    std::vector<std::unique_ptr<MifMeasurement>> amOwnedMeasurements;
    std::size_t amLineNumber = 0;
    std::string amPath;
    std::string amError;
    bool amLoggedExtraValues = false;
    bool amLoggedExtraRows = false;
};

// Removes blanks (0x20 only) at both ends.
void MifTrimSpaces(std::string& rxText);
