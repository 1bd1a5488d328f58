#pragma once
// Inside platform/gui only: conversions between the values of platform/base
// and platform/gui and their Qt counterparts.

#include "platform/base/BitmapPixels.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/String.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

struct DrawCall;

namespace QtConvert
{
QString ToQString(const String& rxText);
String FromQString(const QString& rxText);
QColor ToQColor(const Color& rxColor);
Color FromQColor(const QColor& rxColor);
QPoint ToQPoint(const Point& rxPoint);
QSize ToQSize(const Size& rxSize);
// The pixels left to right inclusive, as Qt fills them.
QRect ToQRect(const Rectangle& rxRect);
QImage ToQImage(const BitmapPixels& rxPixels);
BitmapPixels FromQImage(const QImage& rxImage);
// The bundled font in the call's font resolved to pixels.
QFont ToQFont(const DrawCall& rxCall);
} // namespace QtConvert
