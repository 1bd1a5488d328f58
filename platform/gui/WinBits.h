#pragma once
// Window style bits. The callers pass the library's numbers; only the bits
// below change what this layer builds, every other bit is kept and ignored.

#include <cstdint>

using WinBits = uint32_t;

constexpr WinBits WB_BORDER = 0x0001;        // controls: a frame
constexpr WinBits WB_HSCROLL = 0x0002;       // list boxes: horizontal scroll bar when needed
constexpr WinBits WB_CENTER = 0x0100;        // texts: centred
constexpr WinBits WB_RIGHT = 0x0200;         // texts: right-aligned
constexpr WinBits WB_DROPDOWN = 0x0800;      // list boxes: a drop-down list
constexpr WinBits WB_VERT = 0x2000;          // scroll bars: vertical
// Bits of our own, above the library's 16.
constexpr WinBits WB_SORT = 0x00010000;      // list and combo boxes: entries kept sorted
constexpr WinBits WB_READONLY = 0x00020000;  // edits
constexpr WinBits WB_PASSWORD = 0x00040000;  // edits: hidden text
