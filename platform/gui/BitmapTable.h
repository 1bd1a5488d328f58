#pragma once
// The program's bitmaps: PNG files of our own, compiled in under
// ":/bitmaps/". The table ":/bitmaps/bitmaps.tsv" maps each resource id, and
// each bitmap file name that a resource names (such as "logo.bmp"), to its
// PNG file: one entry a line, "<id or name><TAB><png file>", '#' starts a comment.

#include "platform/base/Bitmap.h"
#include "platform/base/Geometry.h"

#include <string>

class BitmapTable
{
public:
    // The compiled-in path of the bitmap, or empty when the table has none.
    static std::string GetPath(const Bitmap& rxBitmap);
    static bool Exists(const Bitmap& rxBitmap);
    static Size GetSizePixel(const Bitmap& rxBitmap);
    // The bitmap's pixels; empty pixels for a bitmap that is not there.
    static BitmapPixels GetPixels(const Bitmap& rxBitmap);
};
