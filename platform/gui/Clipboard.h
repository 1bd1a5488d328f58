#pragma once
// The system clipboard; each copy replaces what it held.

#include "platform/base/Bitmap.h"
#include "platform/base/String.h"

class Clipboard
{
public:
    static void Clear();
    static bool CopyString(const String& rxText);
    // A bitmap of the bitmap table or a bitmap file.
    static bool CopyBitmap(const Bitmap& rxBitmap);
    static bool HasString();
    static bool HasBitmap();
    static String PasteString();
};
