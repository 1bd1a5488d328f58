#pragma once
// The driver's skin: 18 bitmaps (24-bit, magenta transparent) from the Qt
// resources ":/kivex/skin/<name>.png", their colours and font, loaded once
// for the process, and the two ways they are drawn.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>

#include <map>
#include <string>

class QPainter;

class CSkin
{
public:
    static CSkin& Get();
    // Loads the bitmaps, brushes, colours and font once.
    void Load();
    bool IsLoaded() const { return amLoaded; }

    // The bitmap with magenta made transparent; a null image when missing.
    const QImage& Bitmap(const std::string& rxName) const;

    int BorderWidth() const { return amBorderWidth; }
    int CaptionHeight() const { return amCaptionHeight; }
    QColor amButtonText, amButtonTextDisabled, amCheckText, amCheckTextDisabled;
    QBrush amDialogBrush, amWindowBrush;
    QFont amFont;

private:
    bool amLoaded = false;
    int amBorderWidth = 0;
    int amCaptionHeight = 0;
    std::map<std::string, QImage> amBitmaps;
};

// The part of the bitmap stretched into the destination; transparent pixels left out.
void DrawTransparent(QPainter& rxPainter, const QRect& rxDestination, const QImage& rxBitmap, const QRect& rxSource);
// The bitmap cut in thirds over the rectangle from the origin to its right
// and bottom: corners at their own size, edges and centre stretched.
void DrawNinePatch(QPainter& rxPainter, const QRect& rxRectangle, const QImage& rxBitmap);
