#pragma once
// Names as fields of tab-separated clipboard text.

#include "platform/base/String.h"

// Tabs and line breaks become blanks: they would split the line.
String ExportField(const String& rxName);
