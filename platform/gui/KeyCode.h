#pragma once
// Key codes: a key number in the low twelve bits plus modifier bits, or one
// of the standard key functions (new, open, print, quit, copy ...).

#include <cstdint>

// Keys.
constexpr uint16_t KEY_0 = 0x0100;        // KEY_0 + n for the digit n
constexpr uint16_t KEY_A = 0x0200;        // KEY_A + n for the n-th letter
constexpr uint16_t KEY_F1 = 0x0300;       // KEY_F1 + n for F(n+1), up to F24
constexpr uint16_t KEY_DOWN = 0x0400;
constexpr uint16_t KEY_UP = 0x0401;
constexpr uint16_t KEY_LEFT = 0x0402;
constexpr uint16_t KEY_RIGHT = 0x0403;
constexpr uint16_t KEY_HOME = 0x0404;
constexpr uint16_t KEY_END = 0x0405;
constexpr uint16_t KEY_PAGEUP = 0x0406;
constexpr uint16_t KEY_PAGEDOWN = 0x0407;
constexpr uint16_t KEY_RETURN = 0x0500;
constexpr uint16_t KEY_ESCAPE = 0x0501;
constexpr uint16_t KEY_TAB = 0x0502;
constexpr uint16_t KEY_BACKSPACE = 0x0503;
constexpr uint16_t KEY_SPACE = 0x0504;
constexpr uint16_t KEY_INSERT = 0x0505;
constexpr uint16_t KEY_DELETE = 0x0506;
constexpr uint16_t KEY_ADD = 0x0507;
constexpr uint16_t KEY_SUBTRACT = 0x0508;
constexpr uint16_t KEY_MULTIPLY = 0x0509;
constexpr uint16_t KEY_DIVIDE = 0x050A;
constexpr uint16_t KEY_POINT = 0x050B;
constexpr uint16_t KEY_COMMA = 0x050C;
constexpr uint16_t KEY_CODE_MASK = 0x0FFF;

// Modifiers.
constexpr uint16_t KEY_SHIFT = 0x1000;
constexpr uint16_t KEY_MOD1 = 0x2000;     // Ctrl
constexpr uint16_t KEY_MOD2 = 0x4000;     // Alt
constexpr uint16_t KEY_MODIFIERS_MASK = 0x7000;

enum KeyFuncType : uint16_t
{
    KEYFUNC_DONTKNOW = 0, KEYFUNC_NEW = 1, KEYFUNC_OPEN = 2, KEYFUNC_SAVE = 3, KEYFUNC_SAVEAS = 4,
    KEYFUNC_PRINT = 5, KEYFUNC_CLOSE = 6, KEYFUNC_QUIT = 7, KEYFUNC_CUT = 8, KEYFUNC_COPY = 9,
    KEYFUNC_PASTE = 10, KEYFUNC_UNDO = 11, KEYFUNC_REDO = 12, KEYFUNC_DELETE = 13, KEYFUNC_FIND = 14
};

class KeyCode
{
public:
    KeyCode() = default;
    explicit KeyCode(uint16_t axFullCode) : amCode(axFullCode) {}
    KeyCode(uint16_t axCode, uint16_t axModifiers) : amCode(uint16_t((axCode & KEY_CODE_MASK) | (axModifiers & KEY_MODIFIERS_MASK))) {}
    explicit KeyCode(KeyFuncType axFunction);

    uint16_t GetCode() const { return amCode & KEY_CODE_MASK; }
    uint16_t GetModifier() const { return amCode & KEY_MODIFIERS_MASK; }
    uint16_t GetFullCode() const { return amCode; }
    bool IsShift() const { return amCode & KEY_SHIFT; }
    bool IsMod1() const { return amCode & KEY_MOD1; }
    bool IsMod2() const { return amCode & KEY_MOD2; }
    bool IsFunction() const { return amFunction != KEYFUNC_DONTKNOW; }
    // The standard function this code stands for, or the one its key gives.
    KeyFuncType GetFunction() const;
    friend bool operator==(const KeyCode& a, const KeyCode& b) { return a.amCode == b.amCode && a.amFunction == b.amFunction; }

private:
    uint16_t amCode = 0;
    KeyFuncType amFunction = KEYFUNC_DONTKNOW;
};

// Whether Shift and Ctrl are held down at this moment; false without a GUI.
bool AreLeftShiftAndCtrlDown();
