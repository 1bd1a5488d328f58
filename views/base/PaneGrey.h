#pragma once
// The light grey behind the display windows' panes.

#include "platform/base/Color.h"

inline const Color cgPaneGrey(0xD4D4, 0xD4D4, 0xD4D4);
