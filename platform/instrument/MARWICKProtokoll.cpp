/*
 * Passes each table command to the scanning table of the back end, which is looked up anew for
 * each call when none was given at construction, and hands back its answer.
 */
#include "platform/instrument/MARWICKProtokoll.h"

bool MARWICKProtokoll::SetDeviceOnline()
{
    return Backend()->SetTableOnline();
}

bool MARWICKProtokoll::SetDigitizingMode()
{
    return Backend()->SetTableDigitizingMode();
}

bool MARWICKProtokoll::ClearStatus(int axStatus)
{
    return Backend()->ClearTableStatus(axStatus);
}

bool MARWICKProtokoll::MoveAbsolut(int axReferenceType, long axX, long axY)
{
    return axReferenceType == TableCoordinates && Backend()->MoveTableTo(Point(axX, axY));
}

bool MARWICKProtokoll::MoveHome()
{
    return Backend()->MoveTableHome();
}

bool MARWICKProtokoll::OutputActualPosition(int axReferenceType, long& rxX, long& rxY, long& rxZ)
{
    Point alPosition;
    // When this is refused, rxX, rxY and rxZ keep the caller's values.
    if (axReferenceType != TableCoordinates || !Backend()->ReadTablePosition(alPosition))
        return false;
    rxX = alPosition.X();
    rxY = alPosition.Y();
    rxZ = 0;
    return true;
}
