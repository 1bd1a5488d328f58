#pragma once
// Removes one file (never a folder); false when nothing was removed.

#include "platform/base/String.h"

bool THDeleteFile(const String& rxPath);
