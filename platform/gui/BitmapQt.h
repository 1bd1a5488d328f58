#pragma once
// Inside platform/gui: bitmaps as Qt pixmaps.

#include "platform/base/Bitmap.h"

#include <QPixmap>

namespace guiqt
{
// A null pixmap for a bitmap that is not there. With axKeyTransparent the
// colour of pixel (0, 0) becomes transparent.
QPixmap PixmapOf(const Bitmap& rxBitmap, bool axKeyTransparent = false);
} // namespace guiqt
