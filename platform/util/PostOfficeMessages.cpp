/*
 * Builds and reads the small payload blocks by streaming fields in a fixed order; a block carries
 * no field names, so a reader must repeat the order and widths of its maker.
 */
#include "platform/util/PostOfficeMessages.h"

MyMemoryBlock MakeConnectRequest(unsigned short axCountryCode)
{
    MyMemoryBlock alBlock;
    // The cast keeps the 3 one byte wide; a bare literal would go out as an int.
    alBlock << static_cast<unsigned char>(3) << axCountryCode;
    return alBlock;
}

MyMemoryBlock MakeStatusAnswer(char axStatus)
{
    MyMemoryBlock alBlock;
    alBlock << axStatus;
    return alBlock;
}

MyMemoryBlock MakeVersionAnswer(int axVersion)
{
    MyMemoryBlock alBlock;
    alBlock << PO_STATUS_RUNNING << axVersion;
    return alBlock;
}

MyMemoryBlock MakeWindowRectangleAnswer(short axX, short axY, short axWidth, short axHeight)
{
    MyMemoryBlock alBlock;
    alBlock << PO_STATUS_RUNNING << axX << axY << axWidth << axHeight;
    return alBlock;
}

bool ReadStatusAnswer(MyMemoryBlock& rxAnswer, char& rxStatus)
{
    return bool(rxAnswer >> rxStatus);
}

bool ReadVersionAnswer(MyMemoryBlock& rxAnswer, char& rxStatus, int& rxVersion)
{
    return ReadStatusAnswer(rxAnswer, rxStatus) && bool(rxAnswer >> rxVersion);
}
