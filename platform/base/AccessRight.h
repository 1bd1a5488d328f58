#pragma once
// A named right of the user administration. The two numbers travel with the
// name; a right is held or not by its name alone.

#include <cstdint>
#include <string>

class AccessRight
{
public:
    AccessRight(std::string axName, uint16_t axLevel, uint16_t axReserved)
        : amName(std::move(axName)), amLevel(axLevel), amReserved(axReserved) {}

    const std::string& GetName() const { return amName; }
    uint16_t GetLevel() const { return amLevel; }
    uint16_t GetReserved() const { return amReserved; }

private:
    std::string amName;
    uint16_t amLevel;
    uint16_t amReserved;
};
