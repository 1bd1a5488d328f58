#pragma once
// The records a Mif file is read into. The reader owns every record; the
// records point at each other without owning.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

// One reflectance row: 31 values in percent, 400 to 700 nm in 10 nm steps,
// and which of its places a line of the file has written.
struct MifRow
{
    static constexpr std::size_t Places = 31;

    std::array<double, Places> amValues{};
    std::bitset<Places> amWritten;
    bool amInvalid = false; // a value that is no number, not finite or out of range
    std::size_t amLine = 0; // the line that wrote it last
    std::string amFault;    // the first invalid value: "line 7: reflectance ..."

    // Every value written valid and place 0 not negative; a place no line
    // wrote holds 0, so a row of 30 values or none at all is usable.
    bool IsUsable() const { return !amInvalid && amValues[0] >= 0.0; }
    // Why a row is not usable, with its line; empty for a usable row.
    std::string Fault() const;
};

struct MifCustomer
{
    int32_t amId = 0;
    std::string amCompany;
};

struct MifSubstrate
{
    int32_t amId = 0;
    std::string amDescription;
    std::array<MifRow, 2> amReflectance{};
};

struct MifMeasurement
{
    std::string amInstrument;
    // Row 1 from the "Ex" geometry, row 0 from any other.
    std::array<MifRow, 2> amReflectance{};
    std::vector<std::string> amTags;
};

struct MifSample
{
    std::size_t amLine = 0; // of its "[SAMPLE]"
    int32_t amCustomerId = 0;
    std::string amName;
    MifMeasurement* pmMeasurement = nullptr;
    char amCType = 0;
    std::vector<std::string> amPNames;
    std::vector<double> amFPercents;
    MifSubstrate* pmSubstrate = nullptr;
    bool amSubstrateMissing = false;
};

struct MifStandard
{
    std::size_t amLine = 0; // of its "[STANDARD]"
    int32_t amCustomerId = 0;
    std::string amName;
    std::string amDescription;
    std::string amNote;
    std::vector<std::string> amTolerances;
    MifMeasurement* pmMeasurement = nullptr;
    std::vector<MifSample*> amSamples;
};
