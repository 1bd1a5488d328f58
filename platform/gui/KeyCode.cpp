/*
 * Translates keys between Qt's values and the program's 16-bit codes, in both directions, and ties
 * codes to standard functions such as copy or print. Two tables drive it: cgFunctionKeys gives
 * each function its code and its Qt standard key, while cgNamedKeys pairs single keys. Letters,
 * digits and F keys are converted by offset from the first of their range instead. On the way in,
 * FromQtKey builds a KeyCode whose function is worked out from the code when asked for; on the way
 * out, ToQtKeySequence prefers a stored function to the code.
 */
#include "platform/gui/KeyCode.h"

#include "platform/gui/Events.h"
#include "platform/gui/QtKeys.h"

#include <QGuiApplication>

namespace
{
struct FunctionKey
{
    KeyFuncType amFunction;
    // The full code, modifiers included: New is 0x0200 + 0x000D + 0x2000 = 0x220D.
    uint16_t amCode;
    QKeySequence::StandardKey amStandard;
};

// The keys each standard function stands for.
const FunctionKey cgFunctionKeys[] = {
    {KEYFUNC_NEW, uint16_t(KEY_A + ('N' - 'A') + KEY_MOD1), QKeySequence::New},
    {KEYFUNC_OPEN, uint16_t(KEY_A + ('O' - 'A') + KEY_MOD1), QKeySequence::Open},
    {KEYFUNC_SAVE, uint16_t(KEY_A + ('S' - 'A') + KEY_MOD1), QKeySequence::Save},
    {KEYFUNC_SAVEAS, uint16_t(KEY_A + ('S' - 'A') + KEY_MOD1 + KEY_SHIFT), QKeySequence::SaveAs},
    {KEYFUNC_PRINT, uint16_t(KEY_A + ('P' - 'A') + KEY_MOD1), QKeySequence::Print},
    {KEYFUNC_CLOSE, uint16_t(KEY_A + ('W' - 'A') + KEY_MOD1), QKeySequence::Close},
    {KEYFUNC_QUIT, uint16_t(KEY_A + ('Q' - 'A') + KEY_MOD1), QKeySequence::Quit},
    {KEYFUNC_CUT, uint16_t(KEY_A + ('X' - 'A') + KEY_MOD1), QKeySequence::Cut},
    {KEYFUNC_COPY, uint16_t(KEY_A + ('C' - 'A') + KEY_MOD1), QKeySequence::Copy},
    {KEYFUNC_PASTE, uint16_t(KEY_A + ('V' - 'A') + KEY_MOD1), QKeySequence::Paste},
    {KEYFUNC_UNDO, uint16_t(KEY_A + ('Z' - 'A') + KEY_MOD1), QKeySequence::Undo},
    {KEYFUNC_REDO, uint16_t(KEY_A + ('Y' - 'A') + KEY_MOD1), QKeySequence::Redo},
    {KEYFUNC_DELETE, KEY_DELETE, QKeySequence::Delete},
    {KEYFUNC_FIND, uint16_t(KEY_A + ('F' - 'A') + KEY_MOD1), QKeySequence::Find},
};

struct NamedKey
{
    uint16_t amCode;
    Qt::Key amKey;
};

const NamedKey cgNamedKeys[] = {
    {KEY_DOWN, Qt::Key_Down}, {KEY_UP, Qt::Key_Up}, {KEY_LEFT, Qt::Key_Left}, {KEY_RIGHT, Qt::Key_Right},
    {KEY_HOME, Qt::Key_Home}, {KEY_END, Qt::Key_End}, {KEY_PAGEUP, Qt::Key_PageUp},
    {KEY_PAGEDOWN, Qt::Key_PageDown}, {KEY_RETURN, Qt::Key_Return}, {KEY_ESCAPE, Qt::Key_Escape},
    {KEY_TAB, Qt::Key_Tab}, {KEY_BACKSPACE, Qt::Key_Backspace}, {KEY_SPACE, Qt::Key_Space},
    {KEY_INSERT, Qt::Key_Insert}, {KEY_DELETE, Qt::Key_Delete}, {KEY_ADD, Qt::Key_Plus},
    {KEY_SUBTRACT, Qt::Key_Minus}, {KEY_MULTIPLY, Qt::Key_Asterisk}, {KEY_DIVIDE, Qt::Key_Slash},
    {KEY_POINT, Qt::Key_Period}, {KEY_COMMA, Qt::Key_Comma},
};
} // namespace

// Looks the code up, so that GetFullCode answers for a function too; KEYFUNC_DONTKNOW is not in
// the table and leaves the code 0.
KeyCode::KeyCode(KeyFuncType axFunction) : amFunction(axFunction)
{
    for (const auto& rlKey : cgFunctionKeys)
        if (rlKey.amFunction == axFunction)
            amCode = rlKey.amCode;
}

// A stored function wins. Otherwise the whole code must match, modifiers too: 0x220D answers
// KEYFUNC_NEW, the bare letter 0x020D KEYFUNC_DONTKNOW.
KeyFuncType KeyCode::GetFunction() const
{
    if (amFunction != KEYFUNC_DONTKNOW)
        return amFunction;
    for (const auto& rlKey : cgFunctionKeys)
        if (rlKey.amCode == amCode)
            return rlKey.amFunction;
    return KEYFUNC_DONTKNOW;
}

namespace guiqt
{
uint16_t FromQtModifiers(Qt::KeyboardModifiers axModifiers)
{
    uint16_t alModifier = 0;
    if (axModifiers & Qt::ShiftModifier)
        alModifier |= KEY_SHIFT;
    if (axModifiers & Qt::ControlModifier)
        alModifier |= KEY_MOD1;
    if (axModifiers & Qt::AltModifier)
        alModifier |= KEY_MOD2;
    return alModifier;
}

uint16_t FromQtButtons(Qt::MouseButtons axButtons)
{
    uint16_t alButtons = 0;
    if (axButtons & Qt::LeftButton)
        alButtons |= MOUSE_LEFT;
    if (axButtons & Qt::MiddleButton)
        alButtons |= MOUSE_MIDDLE;
    if (axButtons & Qt::RightButton)
        alButtons |= MOUSE_RIGHT;
    return alButtons;
}

KeyCode FromQtKey(int axKey, Qt::KeyboardModifiers axModifiers)
{
    uint16_t alModifier = FromQtModifiers(axModifiers);
    if (axKey >= Qt::Key_A && axKey <= Qt::Key_Z)
        return KeyCode(uint16_t(KEY_A + (axKey - Qt::Key_A)), alModifier);
    if (axKey >= Qt::Key_0 && axKey <= Qt::Key_9)
        return KeyCode(uint16_t(KEY_0 + (axKey - Qt::Key_0)), alModifier);
    if (axKey >= Qt::Key_F1 && axKey <= Qt::Key_F24)
        return KeyCode(uint16_t(KEY_F1 + (axKey - Qt::Key_F1)), alModifier);
    // The keypad's Enter is a key of its own in Qt; it shares KEY_RETURN here, so ToQtKeySequence
    // turns it into Key_Return.
    if (axKey == Qt::Key_Enter)
        return KeyCode(KEY_RETURN, alModifier);
    // Qt reports Shift+Tab as Key_Backtab; Shift is set here whatever the modifiers say, which
    // gives 0x1502.
    if (axKey == Qt::Key_Backtab)
        return KeyCode(KEY_TAB, uint16_t(alModifier | KEY_SHIFT));
    for (const auto& rlKey : cgNamedKeys)
        if (rlKey.amKey == axKey)
            return KeyCode(rlKey.amCode, alModifier);
    // An unknown key keeps its modifiers over code 0, which ToQtKeySequence turns into an empty
    // sequence.
    return KeyCode(0, alModifier);
}

QKeySequence ToQtKeySequence(const KeyCode& rxKey)
{
    // A stored function takes the platform's own binding, which can differ from the table's code.
    // A KeyCode made from 0x220D stores no function and goes on below as plain Ctrl+N.
    if (rxKey.IsFunction())
        for (const auto& rlKey : cgFunctionKeys)
            if (rlKey.amFunction == rxKey.GetFunction())
                return QKeySequence(rlKey.amStandard);
    int alKey = 0;
    uint16_t alCode = rxKey.GetCode();
    if (alCode >= KEY_A && alCode < KEY_A + 26)
        alKey = Qt::Key_A + (alCode - KEY_A);
    else if (alCode >= KEY_0 && alCode < KEY_0 + 10)
        alKey = Qt::Key_0 + (alCode - KEY_0);
    else if (alCode >= KEY_F1 && alCode < KEY_F1 + 24)
        alKey = Qt::Key_F1 + (alCode - KEY_F1);
    else
        for (const auto& rlKey : cgNamedKeys)
            if (rlKey.amCode == alCode)
                alKey = rlKey.amKey;
    if (!alKey)
        return QKeySequence();
    int alModifiers = 0;
    if (rxKey.IsShift())
        alModifiers |= Qt::SHIFT;
    if (rxKey.IsMod1())
        alModifiers |= Qt::CTRL;
    if (rxKey.IsMod2())
        alModifiers |= Qt::ALT;
    // 0x3212 comes out as Key_S with Shift and Ctrl.
    return QKeySequence(alKey | alModifiers);
}
} // namespace guiqt

bool AreLeftShiftAndCtrlDown()
{
    if (!QGuiApplication::instance())
        return false;
    // Asks the window system for the present state, where keyboardModifiers would give that of the
    // last event handled. The flags do not tell left keys from right ones.
    const Qt::KeyboardModifiers alDown = QGuiApplication::queryKeyboardModifiers();
    return alDown.testFlag(Qt::ShiftModifier) && alDown.testFlag(Qt::ControlModifier);
}
