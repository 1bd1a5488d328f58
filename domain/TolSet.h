#pragma once
// The program's default tolerances: six values for each of the eleven
// tolerance modes, the current mode and a check factor, kept in the user
// configuration's group "Tolerance". A tolerance carries one mode only; the
// set remembers every mode's values.

#include <array>
#include <cstdint>
#include <string>

class Config;
class String;
class Toleranz;

class TolSet
{
public:
    static constexpr uint16_t NrOfModes = 11;
    static constexpr uint16_t NrOfValues = 6;

    // Reads the set from the configuration, which it keeps for writing.
    explicit TolSet(Config* pxConfig);
    // Reads the set, keeps no configuration, then takes the tolerance.
    TolSet(Config* pxConfig, const Toleranz& rxTolerance, float axCheckFactor);
    virtual ~TolSet();

    // The tolerance's mode becomes current and its values that mode's row;
    // a mode outside 0 to 10 leaves the set as it is (logged).
    virtual void SetData(const Toleranz& rxTolerance, float axCheckFactor);
    // The current mode with its row, and the check factor.
    virtual void GetData(Toleranz& rxTolerance, float& rxCheckFactor);

    void ReadFromConfig(Config* pxConfig);
    // False, writing nothing, without a configuration.
    bool WriteToConfig();

    uint16_t GetMode() const { return amMode; }
    float GetValue(uint16_t axMode, uint16_t axIndex) const { return amValues[axMode][axIndex]; }
    float GetCheckFactor() const { return amCheckFactor; }

    // The mode's key in the configuration ("CIE_dE" ... "2000_dE").
    static std::string GetModeName(uint16_t axMode);
    // A number as the group holds it: leading blanks skipped, "." as the
    // decimal point, up to the first character that does not belong; 0 for
    // a text that does not begin with a number or does not fit a float.
    static float ParseNumber(const std::string& rxText);
    // Two decimals, "." as the decimal point.
    static std::string FormatNumber(float axValue);

protected:
    uint16_t amMode = 0;
    std::array<std::array<float, NrOfValues>, NrOfModes> amValues{};
    float amCheckFactor = 1.0f;
    Config* pmConfig = nullptr;
};
