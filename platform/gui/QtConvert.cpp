/*
 * Converts strings, colours, geometry, pixels and fonts between the platform's value types and
 * Qt's. The functions return new values and keep no state; ToQFont also needs the Qt application
 * and ensures it itself. Colours travel as 16-bit channels and images as 32-bit pixels.
 */
#include "platform/gui/QtConvert.h"

#include "platform/gui/DrawCall.h"
#include "platform/gui/QtRuntime.h"

#include <algorithm>
#include <cstring>

namespace QtConvert
{
QString ToQString(const String& rxText)
{
    const std::u16string& rlUnits = rxText.Units();
    // Both sides use 16-bit units, so the cast is enough; the explicit length keeps embedded zero
    // characters.
    return QString(reinterpret_cast<const QChar*>(rlUnits.data()), qsizetype(rlUnits.size()));
}

String FromQString(const QString& rxText)
{
    return String(std::u16string(reinterpret_cast<const char16_t*>(rxText.utf16()), std::size_t(rxText.size())));
}

QColor ToQColor(const Color& rxColor)
{
    return QColor::fromRgba64(rxColor.GetRed(), rxColor.GetGreen(), rxColor.GetBlue());
}

Color FromQColor(const QColor& rxColor)
{
    QRgba64 alRgb = rxColor.rgba64();
    // The alpha value is dropped, as Color is built from red, green and blue alone.
    return Color(alRgb.red(), alRgb.green(), alRgb.blue());
}

QPoint ToQPoint(const Point& rxPoint)
{
    return QPoint(int(rxPoint.X()), int(rxPoint.Y()));
}

QSize ToQSize(const Size& rxSize)
{
    return QSize(int(rxSize.Width()), int(rxSize.Height()));
}

QRect ToQRect(const Rectangle& rxRect)
{
    if (rxRect.IsEmpty())
        return QRect();
    // QRect takes its second corner as inclusive, so left 10 and right 19 give a width of 10.
    return QRect(QPoint(int(rxRect.Left()), int(rxRect.Top())), QPoint(int(rxRect.Right()), int(rxRect.Bottom())));
}

QImage ToQImage(const BitmapPixels& rxPixels)
{
    Size alSize = rxPixels.GetSizePixel();
    QImage alImage(int(alSize.Width()), int(alSize.Height()), QImage::Format_RGB32);
    const int alWidth = alImage.width();
    const int alHeight = alImage.height();
    for (int y = 0; y < alHeight; ++y)
    {
        auto* plLine = reinterpret_cast<QRgb*>(alImage.scanLine(y));
        const uint32_t* plSource = rxPixels.Rgb().data() + std::size_t(y) * std::size_t(alWidth);
        // Format_RGB32 expects the top byte to be 0xFF: 0x00123456 becomes 0xFF123456. FromQImage
        // clears it again.
        for (int x = 0; x < alWidth; ++x)
            plLine[x] = 0xFF000000u | plSource[x];
    }
    return alImage;
}

BitmapPixels FromQImage(const QImage& rxImage)
{
    // Brings each source format to 32 bits per pixel, without which the rows could not be read as
    // QRgb.
    QImage alImage = rxImage.convertToFormat(QImage::Format_RGB32);
    const int alWidth = alImage.width();
    const int alHeight = alImage.height();
    BitmapPixels alPixels(Size(alWidth, alHeight), Color());
    for (int y = 0; y < alHeight; ++y)
    {
        const auto* plLine = reinterpret_cast<const QRgb*>(alImage.constScanLine(y));
        uint32_t* plTarget = alPixels.Rgb().data() + std::size_t(y) * std::size_t(alWidth);
        for (int x = 0; x < alWidth; ++x)
            plTarget[x] = plLine[x] & 0x00FFFFFFu;
    }
    return alPixels;
}

QFont ToQFont(const DrawCall& rxCall)
{
    QtRuntime::Ensure();
    QFont alFont(rxCall.amState.amFont.IsFixedPitch() ? QtRuntime::FixedFontFamily() : QtRuntime::FontFamily());
    // At least 1, both for setPixelSize and because the stretch below divides by it.
    long alHeight = std::max(1L, rxCall.amFontSizePixel.Height());
    alFont.setPixelSize(int(std::min(alHeight, 32767L)));
    long alWidth = rxCall.amFontSizePixel.Width();
    // A width of 0 keeps the font's natural proportions. Otherwise a width of half the height
    // counts as 100 percent: at height 16, width 8 gives 8 * 200 / 16 = 100 and width 12 gives
    // 150.
    if (alWidth > 0)
        alFont.setStretch(int(std::clamp(alWidth * 200 / alHeight, 1L, 4000L)));
    alFont.setWeight(rxCall.amState.amFont.IsBold() ? QFont::Bold : QFont::Normal);
    // Without hinting and kerning, a character's advance depends neither on the pixel grid nor on
    // its neighbours.
    alFont.setHintingPreference(QFont::PreferNoHinting);
    alFont.setKerning(false);
    return alFont;
}
} // namespace QtConvert
