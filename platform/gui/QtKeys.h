#pragma once
// Inside platform/gui: key codes to and from Qt.

#include "platform/gui/KeyCode.h"

#include <QKeySequence>

namespace guiqt
{
KeyCode FromQtKey(int axKey, Qt::KeyboardModifiers axModifiers);
uint16_t FromQtModifiers(Qt::KeyboardModifiers axModifiers);
uint16_t FromQtButtons(Qt::MouseButtons axButtons);
QKeySequence ToQtKeySequence(const KeyCode& rxKey);
} // namespace guiqt
