#pragma once
// Drag and drop: the data of a drag as items that each offer formats. A drag
// source announces formats and hands the data over when a receiver asks for
// it (the request handler); a receiver reads the items of the drag over it.
// Format 1 is text, 5 and 6 are files ("text/uri-list"), registered names
// are private formats of the program.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gui/Link.h"
#include "platform/gui/Window.h"

#include <cstdint>
#include <vector>

constexpr uint32_t FORMAT_STRING = 1;
constexpr uint32_t FORMAT_BITMAP = 2;
constexpr uint32_t FORMAT_FILE = 5;
constexpr uint32_t FORMAT_FILELIST = 6;

class DropEvent
{
public:
    DropEvent() = default;
    DropEvent(const Point& rxPos, DropAction axAction = DROP_COPY, bool axLeaveWindow = false)
        : amPos(rxPos), amAction(axAction), amLeaveWindow(axLeaveWindow) {}
    const Point& GetPosPixel() const { return amPos; }
    DropAction GetAction() const { return amAction; }
    void SetAction(DropAction axAction) { amAction = axAction; }
    bool IsLeaveWindow() const { return amLeaveWindow; }

private:
    Point amPos;
    DropAction amAction = DROP_COPY;
    bool amLeaveWindow = false;
};

class Exchange
{
public:
    // The same name always gives the same format number (from 100 on).
    static uint32_t RegisterFormatName(const String& rxName);
    // The registered name, or empty for a built-in or unknown format.
    static String GetFormatName(uint32_t axFormat);
    // Called when a receiver asks for announced data (GetRequestFormat).
    static void ChangeRequestHdl(const Link& rxLink);
    static const Link& GetRequestHdl();
};

class DragServer
{
public:
    // Source side: the data of the drag that this program offers.
    static void Clear();
    // Starts the next item; the first item exists after Clear.
    static void NewItem();
    // Announces a format whose data the request handler supplies.
    static void CopyRequest(uint32_t axFormat);
    static bool CopyString(const String& rxText);
    static bool CopyFile(const String& rxPath);
    static bool CopyFileA(const String& rxPath) { return CopyFile(rxPath); }
    static bool CopyData(const std::vector<uint8_t>& rxData, uint32_t axFormat);
    static uint32_t GetRequestFormat();
    static uint16_t GetRequestItem();

    // Receiver side: the drag over the window being asked (QueryDrop, Drop);
    // outside a drop, the program's own drag data.
    static uint16_t GetItemCount();
    static bool HasFormat(uint16_t axItem, uint32_t axFormat);
    static String PasteString(uint16_t axItem);
    // The absolute path of a local file; empty for other items.
    static String PasteFile(uint16_t axItem);
    static std::vector<uint8_t> PasteData(uint16_t axItem, uint32_t axFormat);
};
