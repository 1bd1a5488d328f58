/*
 * Keeps three texts that are set together at construction and afterwards change only by assigning
 * a whole object; a default-made one has all three empty.
 */
#pragma once
// The instrument a measurement was taken with: its type, serial number and
// version.

#include <string>

class InstrumentInfo
{
public:
    InstrumentInfo() = default;
    InstrumentInfo(const std::string& rxInstrumentType, const std::string& rxSerialNumber,
                   const std::string& rxVersion)
        : amInstrumentType(rxInstrumentType), amSerialNumber(rxSerialNumber), amVersion(rxVersion)
    {
    }

    const std::string& GetInstrumentType() const { return amInstrumentType; }
    const std::string& GetSerialNumber() const { return amSerialNumber; }
    const std::string& GetVersion() const { return amVersion; }

    // Compares member by member: two are equal only when all three texts match.
    friend bool operator==(const InstrumentInfo&, const InstrumentInfo&) = default;

private:
    std::string amInstrumentType;
    std::string amSerialNumber;
    std::string amVersion;
};
