/*
 * Plain value objects for input: a constructor fills the fields and const getters read them, with
 * no check of the arguments. Buttons, modifiers and modes are kept as bit masks, and the yes-or-no
 * queries of a mouse event each test one bit of them. A key event pairs the character with its key
 * code, and a help event pairs a position with a mode.
 */
#pragma once
// Mouse, key and help events as the windows receive them; positions are
// pixels of the window's output area.

#include "platform/base/Geometry.h"
#include "platform/gui/KeyCode.h"

#include <cstdint>

// Button bits combine with |: left and right together are 0x0001 | 0x0004 = 0x0005, and then both
// IsLeft and IsRight are true.
constexpr uint16_t MOUSE_LEFT = 0x0001;
constexpr uint16_t MOUSE_MIDDLE = 0x0002;
constexpr uint16_t MOUSE_RIGHT = 0x0004;

// Mode bits of a mouse event.
constexpr uint16_t MOUSE_SIMPLEMOVE = 0x0001;
// Mode bits reuse values of the button bits (0x0002 is also MOUSE_MIDDLE), so a bit must be tested
// against the field it belongs to.
constexpr uint16_t MOUSE_DRAGMOVE = 0x0002;
constexpr uint16_t MOUSE_ENTERWINDOW = 0x0010;
constexpr uint16_t MOUSE_LEAVEWINDOW = 0x0020;

class MouseEvent
{
public:
    MouseEvent() = default;
    // An event built from a position alone counts one click with no button, while a
    // default-constructed one counts zero clicks.
    MouseEvent(const Point& rxPos, uint16_t axClicks = 1, uint16_t axMode = 0, uint16_t axButtons = 0,
               uint16_t axModifier = 0, short axWheelDelta = 0)
        : amPos(rxPos), amClicks(axClicks), amMode(axMode), amButtons(axButtons), amModifier(axModifier),
          amWheelDelta(axWheelDelta) {}

    const Point& GetPosPixel() const { return amPos; }
    uint16_t GetClicks() const { return amClicks; }
    uint16_t GetMode() const { return amMode; }
    uint16_t GetButtons() const { return amButtons; }
    uint16_t GetModifier() const { return amModifier; }
    bool IsLeft() const { return amButtons & MOUSE_LEFT; }
    bool IsMiddle() const { return amButtons & MOUSE_MIDDLE; }
    bool IsRight() const { return amButtons & MOUSE_RIGHT; }
    bool IsShift() const { return amModifier & KEY_SHIFT; }
    bool IsMod1() const { return amModifier & KEY_MOD1; }
    bool IsMod2() const { return amModifier & KEY_MOD2; }
    bool IsEnterWindow() const { return amMode & MOUSE_ENTERWINDOW; }
    bool IsLeaveWindow() const { return amMode & MOUSE_LEAVEWINDOW; }
    // Wheel turns in eighths of a degree; positive away from the user.
    short GetWheelDelta() const { return amWheelDelta; }

private:
    Point amPos;
    uint16_t amClicks = 0;
    uint16_t amMode = 0;
    uint16_t amButtons = 0;
    uint16_t amModifier = 0;
    short amWheelDelta = 0;
};

class KeyEvent
{
public:
    KeyEvent() = default;
    KeyEvent(char16_t axChar, const KeyCode& rxKeyCode, uint16_t axRepeat = 0)
        : amChar(axChar), amKeyCode(rxKeyCode), amRepeat(axRepeat) {}
    char16_t GetCharCode() const { return amChar; }
    const KeyCode& GetKeyCode() const { return amKeyCode; }
    uint16_t GetRepeat() const { return amRepeat; }

private:
    char16_t amChar = 0;
    KeyCode amKeyCode;
    uint16_t amRepeat = 0;
};

enum HelpMode : uint16_t { HELPMODE_CONTEXT = 1, HELPMODE_EXTENDED = 2, HELPMODE_BALLOON = 4 };

class HelpEvent
{
public:
    HelpEvent() = default;
    HelpEvent(const Point& rxScreenPos, HelpMode axMode) : amPos(rxScreenPos), amMode(axMode) {}
    const Point& GetMousePosPixel() const { return amPos; }
    HelpMode GetMode() const { return amMode; }

private:
    Point amPos;
    HelpMode amMode = HELPMODE_CONTEXT;
};
