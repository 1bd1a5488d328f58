/*
 * Loads the skin images into one process-wide object and draws them, either as one stretched part
 * or cut in nine. Load has to run before the rest is used: until then Bitmap answers a null image
 * and the border sizes are 0. Magenta is turned into alpha while loading, so drawing needs no
 * colour test.
 */
#include "platform/mfc/qt/CSkin.h"

#include "platform/mfc/qt/CDialog.h"

#include <QPainter>

namespace
{
const char* const cgNames[] = {"border-caption", "border-plain",  "dialog-background", "window-background",
                               "button-up",      "button-down",   "button-hover",      "button-focus",
                               "button-disabled", "check-on",     "check-off",         "radio-on",
                               "radio-off",      "combo-up",      "combo-down",        "combo-disabled",
                               "pb-background",  "progress"};

// String-table colours "r,g,b".
QColor Colour(int axRed, int axGreen, int axBlue)
{
    return QColor(axRed, axGreen, axBlue);
}

QImage Keyed(const QImage& rxImage)
{
    // ARGB32 gives each pixel one 32-bit QRgb with alpha, which the cast below relies on. The
    // comparison masks the alpha out, so an opaque 0xFFFF00FF matches, and writing 0 makes the
    // pixel fully transparent.
    QImage alImage = rxImage.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < alImage.height(); ++y)
    {
        auto* plLine = reinterpret_cast<QRgb*>(alImage.scanLine(y));
        for (int x = 0; x < alImage.width(); ++x)
            if ((plLine[x] & 0xFFFFFF) == 0xFF00FF)
                plLine[x] = 0;
    }
    return alImage;
}
} // namespace

CSkin& CSkin::Get()
{
    static CSkin agSkin;
    return agSkin;
}

void CSkin::Load()
{
    if (amLoaded)
        return;
    for (const char* plName : cgNames)
    {
        QImage alImage(QStringLiteral(":/kivex/skin/%1.png").arg(QLatin1String(plName)));
        // A missing image is left out of the map, and a size derived from it becomes 0.
        if (!alImage.isNull())
            amBitmaps[plName] = Keyed(alImage);
    }
    // A third is the corner size DrawNinePatch uses: a bitmap 24 pixels wide gives a border of 8.
    amBorderWidth = Bitmap("border-plain").width() / 3;
    amCaptionHeight = Bitmap("border-caption").height() / 3;
    amButtonText = Colour(255, 255, 255);
    amButtonTextDisabled = Colour(200, 200, 200);
    amCheckText = Colour(0, 0, 0);
    amCheckTextDisabled = Colour(128, 128, 128);
    amDialogBrush = QBrush(Bitmap("dialog-background"));
    amWindowBrush = QBrush(Bitmap("window-background"));
    amFont = DriverFont(8);
    // Replaces the 8 points set above; a size in pixels does not change with the screen's
    // resolution.
    amFont.setPixelSize(13);
    amFont.setWeight(QFont::Normal);
    amFont.setStyleStrategy(QFont::PreferAntialias);
    amLoaded = true;
}

const QImage& CSkin::Bitmap(const std::string& rxName) const
{
    // Static, so the reference returned for an unknown name stays valid.
    static const QImage agNone;
    auto alFound = amBitmaps.find(rxName);
    return alFound == amBitmaps.end() ? agNone : alFound->second;
}

void DrawTransparent(QPainter& rxPainter, const QRect& rxDestination, const QImage& rxBitmap, const QRect& rxSource)
{
    // DrawNinePatch gets here with a negative size when two corners do not fit: 10 pixels with
    // corners of 8 leave 10 - 16 = -6 for the middle.
    if (rxDestination.width() <= 0 || rxDestination.height() <= 0)
        return;
    rxPainter.drawImage(rxDestination, rxBitmap, rxSource);
}

void DrawNinePatch(QPainter& rxPainter, const QRect& rxRectangle, const QImage& rxBitmap)
{
    const int w = rxBitmap.width(), h = rxBitmap.height();
    const int cw = w / 3, ch = h / 3;
    // QRect::right() is left + width - 1, hence the 1. A rectangle 100 wide at 0 and a bitmap 24
    // wide give columns at 0, 8 and 92 with widths 8, 84 and 8.
    const int R = rxRectangle.right() + 1, B = rxRectangle.bottom() + 1;
    // The last third is measured from the far edge: a width of 25 gives 0, 8 and 17, and pixel
    // column 16 is not drawn.
    const int alColumns[] = {0, cw, w - cw};
    const int alRows[] = {0, ch, h - ch};
    // Destination columns and rows: corner, stretched middle, corner.
    const int alLeft[] = {0, cw, R - cw};
    const int alWidth[] = {cw, R - 2 * cw, cw};
    const int alTop[] = {0, ch, B - ch};
    const int alHeight[] = {ch, B - 2 * ch, ch};
    rxPainter.save();
    // Smoothing would blend neighbouring pixels into the stretched parts. The save and restore
    // give the caller's hint back.
    rxPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            DrawTransparent(rxPainter, QRect(alLeft[c], alTop[r], alWidth[c], alHeight[r]), rxBitmap,
                            QRect(alColumns[c], alRows[r], cw, ch));
    rxPainter.restore();
}
