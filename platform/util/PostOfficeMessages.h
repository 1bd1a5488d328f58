#pragma once
// The message numbers that pass through the post office, and the layouts of
// the blocks that both sides build and read, so that a value goes out and
// comes back at the same width.

#include "platform/util/MyMemoryBlock.h"

enum PostOfficeMessage : unsigned short
{
    PO_CONNECT = 0,                 // uchar 3, ushort country code
    PO_READY_STATE = 5,             // answer: char status
    PO_VERSION = 6,                 // answer: char status, int version
    PO_WINDOW_RECTANGLE = 7,        // answer: char 0, short x, y, width, height
    PO_INSTRUMENT_CHANGED = 44,     // char (not used)
    PO_MEASURE_AT_INSTRUMENT_ON = 45,
    PO_MEASURE_AT_INSTRUMENT_OFF = 46,
    PO_SERVER_READY = 47,
    PO_MEASUREMENT_FAILED = 48,     // char 1
    PO_BRING_TO_FRONT = 49,         // answer: as PO_READY_STATE
    PO_EDITOR_CLOSED = 53,
    PO_REMOTE_OK = 81,
    PO_TABLE_HANDOVER_ON = 82,
    PO_TABLE_HANDOVER_OFF = 83
};

// Status of PO_READY_STATE and PO_BRING_TO_FRONT.
constexpr char PO_STATUS_RUNNING = 0;
constexpr char PO_STATUS_NOT_YET = 3;

MyMemoryBlock MakeConnectRequest(unsigned short axCountryCode);
MyMemoryBlock MakeStatusAnswer(char axStatus);
MyMemoryBlock MakeVersionAnswer(int axVersion);
MyMemoryBlock MakeWindowRectangleAnswer(short axX, short axY, short axWidth, short axHeight);

// False when the block is too short; the status is read even when the version is missing.
bool ReadStatusAnswer(MyMemoryBlock& rxAnswer, char& rxStatus);
bool ReadVersionAnswer(MyMemoryBlock& rxAnswer, char& rxStatus, int& rxVersion);
