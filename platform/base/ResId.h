#pragma once
// A resource id: a dialog layout, bitmap or string of the program's resources.

#include <cstdint>

class ResId
{
public:
    ResId() = default;
    explicit ResId(uint32_t axId) : amId(axId) {}
    uint32_t GetId() const { return amId; }
    friend bool operator==(const ResId&, const ResId&) = default;

private:
    uint32_t amId = 0;
};
