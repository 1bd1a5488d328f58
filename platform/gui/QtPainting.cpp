/*
 * Draws a resolved DrawCall with a QPainter and measures texts. Render skips invisible calls, then
 * sets the clip, pen and brush from the call before it branches on the kind, so no call depends on
 * the one before it. Coordinates are the device pixels in amDevice, which must hold the points its
 * kind reads: two for a line, rectangle or erase, one for a pixel, text or bitmap. MeasureText and
 * the text branch both take their font from ToQFont, so a measured text matches a drawn one in
 * family, size and stretch.
 */
#include "platform/gui/QtPainting.h"

#include "platform/gui/BitmapQt.h"

#include "platform/base/LogFile.h"
#include "platform/gui/DrawCall.h"
#include "platform/gui/QtConvert.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>

#include <cmath>

using namespace QtConvert;

namespace
{
// A pen width of 0 or 1 becomes 0.0, which Qt draws one pixel wide under any scaling; a width of 3
// becomes 3.0.
QPen MakePen(const DrawCall& rxCall)
{
    const Pen& rlPen = rxCall.amState.amPen;
    if (rlPen.GetStyle() == PEN_NULL)
        return QPen(Qt::NoPen);
    // Up to one pixel the pen is cosmetic, so that lines include both end points.
    QPen alPen(ToQColor(rlPen.GetColor()), rxCall.amPenWidthPixel > 1 ? qreal(rxCall.amPenWidthPixel) : 0.0);
    // PEN_NULL has returned above, so a style other than PEN_DASH comes out solid.
    alPen.setStyle(rlPen.GetStyle() == PEN_DASH ? Qt::DashLine : Qt::SolidLine);
    alPen.setCapStyle(Qt::RoundCap);
    alPen.setJoinStyle(Qt::RoundJoin);
    return alPen;
}

QBrush MakeBrush(const Brush& rxBrush)
{
    return rxBrush.IsHollow() ? QBrush(Qt::NoBrush) : QBrush(ToQColor(rxBrush.GetColor()));
}

// The last point need not repeat the first, since drawPolygon closes the shape itself.
QPolygon MakePolygon(const std::vector<Point>& rxPoints)
{
    QPolygon alPolygon;
    alPolygon.reserve(qsizetype(rxPoints.size()));
    for (const Point& rlPoint : rxPoints)
        alPolygon.append(ToQPoint(rlPoint));
    return alPolygon;
}

// The outline covers the corner pixels; the fill covers the inside of it.
void RenderRect(QPainter& rxPainter, const DrawCall& rxCall)
{
    QRect alPixels = ToQRect(Rectangle(rxCall.amDevice[0], rxCall.amDevice[1]));
    // With a one-pixel pen, drawRect reaches one pixel past the width and height it is given.
    // Pixels 10 to 19 are 10 wide, so the stroke is 9 wide and its outline lies on 10 and 19.
    QRect alStroke(alPixels.topLeft(), QSize(alPixels.width() - 1, alPixels.height() - 1));
    if (rxCall.amRoundX > 0 || rxCall.amRoundY > 0)
    {
        // The rounded shape is filled and outlined in one call, with the pen that Render has set.
        rxPainter.setBrush(MakeBrush(rxCall.amState.amFillBrush));
        rxPainter.drawRoundedRect(alStroke, qreal(rxCall.amRoundX), qreal(rxCall.amRoundY));
        return;
    }
    // Fills the border pixels too, so the outline has to be drawn after it.
    if (!rxCall.amState.amFillBrush.IsHollow())
        rxPainter.fillRect(alPixels, ToQColor(rxCall.amState.amFillBrush.GetColor()));
    if (rxPainter.pen().style() != Qt::NoPen)
    {
        // The inside is already filled; with a brush set, drawRect would fill it again.
        rxPainter.setBrush(Qt::NoBrush);
        rxPainter.drawRect(alStroke);
    }
}

void RenderBitmap(QPainter& rxPainter, const DrawCall& rxCall)
{
    // Pixels, an entry of the bitmap table or a bitmap file.
    QImage alImage = guiqt::ImageOf(rxCall.amBitmap);
    // A missing image is logged and skipped, and drawing goes on with the next call.
    if (alImage.isNull())
    {
        LogFile::Instance().Write("Bitmap not found: " + rxCall.amBitmap.GetFile() + " "
                                      + std::to_string(rxCall.amBitmap.GetResId().GetId()),
                                  "GUI");
        return;
    }
    QPoint alTopLeft = ToQPoint(rxCall.amDevice[0]);
    // With both sides positive the image is scaled to that size; otherwise it is drawn at its own
    // size from the top left corner.
    if (rxCall.amDeviceSize.Width() > 0 && rxCall.amDeviceSize.Height() > 0)
        rxPainter.drawImage(QRect(alTopLeft, ToQSize(rxCall.amDeviceSize)), alImage);
    else
        rxPainter.drawImage(alTopLeft, alImage);
}
} // namespace

namespace QtPainting
{
void Render(QPainter& rxPainter, const DrawCall& rxCall)
{
    if (!rxCall.IsVisible())
        return;
    // Every call sets the whole state it draws with, so none is saved.
    rxPainter.setRenderHint(QPainter::Antialiasing, false);
    // setClipRect replaces the clip of the call before rather than narrowing it, and an unclipped
    // call has to switch a leftover clip off.
    if (rxCall.amState.amClipped)
        rxPainter.setClipRect(ToQRect(rxCall.amState.amClipPixel));
    else if (rxPainter.hasClipping())
        rxPainter.setClipping(false);
    rxPainter.setPen(MakePen(rxCall));
    rxPainter.setBrush(MakeBrush(rxCall.amState.amFillBrush));
    const std::vector<Point>& rlPoints = rxCall.amDevice;
    switch (rxCall.amKind)
    {
    case DRAW_LINE:
        rxPainter.drawLine(ToQPoint(rlPoints[0]), ToQPoint(rlPoints[1]));
        break;
    case DRAW_RECT:
        RenderRect(rxPainter, rxCall);
        break;
    case DRAW_ELLIPSE:
        // Two points are the corners of the bounding box; any other number is drawn as an outline
        // already worked out in points. As with RenderRect, Qt reaches one pixel further, so
        // corners 10 and 19 are passed as 10 to 18.
        if (rlPoints.size() == 2)
            rxPainter.drawEllipse(QRect(ToQPoint(rlPoints[0]), ToQPoint(rlPoints[1]) - QPoint(1, 1)));
        else
            rxPainter.drawPolygon(MakePolygon(rlPoints));
        break;
    case DRAW_POLYGON:
        rxPainter.drawPolygon(MakePolygon(rlPoints));
        break;
    case DRAW_POINT:
    case DRAW_PIXEL:
        // Points have their own colour, so this replaces the pen set above.
        rxPainter.setPen(QPen(ToQColor(rxCall.amColor), 0));
        rxPainter.drawPoint(ToQPoint(rlPoints[0]));
        break;
    case DRAW_TEXT:
    {
        QFont alFont = ToQFont(rxCall);
        rxPainter.setFont(alFont);
        rxPainter.setPen(ToQColor(rxCall.amState.amFont.GetColor()));
        QFontMetricsF alMetrics(alFont, rxPainter.device());
        // drawText wants the baseline, but the call gives the top of the text. With the top at 100
        // and an ascent of 12, the baseline is 112.
        rxPainter.drawText(QPointF(qreal(rlPoints[0].X()), qreal(rlPoints[0].Y()) + alMetrics.ascent()),
                           ToQString(rxCall.amText));
        break;
    }
    case DRAW_BITMAP:
        RenderBitmap(rxPainter, rxCall);
        break;
    case DRAW_ERASE:
        // A hollow background leaves the pixels as they are.
        if (!rxCall.amState.amBackgroundBrush.IsHollow())
            rxPainter.fillRect(ToQRect(Rectangle(rlPoints[0], rlPoints[1])),
                               ToQColor(rxCall.amState.amBackgroundBrush.GetColor()));
        break;
    }
}

Size MeasureText(const String& rxText, const DrawCall& rxState, const QPaintDevice* pxDevice)
{
    QFont alFont = ToQFont(rxState);
    QFontMetricsF alMetrics = pxDevice ? QFontMetricsF(alFont, pxDevice) : QFontMetricsF(alFont);
    // Rounded to the nearest pixel, so an advance of 41.5 gives 42. An empty text has no width but
    // still the font's height.
    return Size(std::lround(alMetrics.horizontalAdvance(ToQString(rxText))), std::lround(alMetrics.height()));
}
} // namespace QtPainting
