#pragma once
// Inside platform/gui: bitmaps (table entries, files, pixels) as Qt images.

#include "platform/base/Bitmap.h"

#include <QImage>
#include <QPixmap>

namespace guiqt
{
// A null pixmap for a bitmap that is not there. With axKeyTransparent the
// colour of pixel (0, 0) becomes transparent.
QImage ImageOf(const Bitmap& rxBitmap, bool axKeyTransparent = false);
QPixmap PixmapOf(const Bitmap& rxBitmap, bool axKeyTransparent = false);
} // namespace guiqt
