#pragma once
// The scanning table's protocol, on the installed back end's table (or the
// back end given). Positions use the reference type 1, the table's own
// coordinates; other reference types are refused. Each call answers whether
// the table did it.

#include "platform/instrument/SpmBackend.h"

class MARWICKProtokoll
{
public:
    static constexpr int TableCoordinates = 1;

    MARWICKProtokoll() = default;
    explicit MARWICKProtokoll(std::shared_ptr<SpmBackend> pxBackend) : pmBackend(std::move(pxBackend)) {}

    bool SetDeviceOnline();
    bool SetDigitizingMode();
    bool ClearStatus(int axStatus);
    bool MoveAbsolut(int axReferenceType, long axX, long axY);
    bool MoveHome();
    // X and Y of the table; Z is 0 on a flat table.
    bool OutputActualPosition(int axReferenceType, long& rxX, long& rxY, long& rxZ);

private:
    std::shared_ptr<SpmBackend> Backend() const { return pmBackend ? pmBackend : GetSpmBackend(); }

    std::shared_ptr<SpmBackend> pmBackend;
};
