/*
 * Copies text and bitmaps to the system clipboard and reads text back, with every call going
 * through Board, which makes sure the Qt application exists before asking for its clipboard.
 */
#include "platform/gui/Clipboard.h"

#include "platform/gui/BitmapQt.h"
#include "platform/gui/GuiQt.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace
{
QClipboard* Board()
{
    guiqt::EnsureQtApplication();
    return QApplication::clipboard();
}
} // namespace

void Clipboard::Clear() { Board()->clear(); }

bool Clipboard::CopyString(const String& rxText)
{
    Board()->setText(guiqt::ToQ(rxText));
    return true;
}

bool Clipboard::CopyBitmap(const Bitmap& rxBitmap)
{
    QPixmap alPixmap = guiqt::PixmapOf(rxBitmap);
    // Returns before touching the clipboard, so a failed copy leaves the earlier content in place.
    if (alPixmap.isNull())
        return false;
    Board()->setPixmap(alPixmap);
    return true;
}

bool Clipboard::HasString()
{
    const QMimeData* plData = Board()->mimeData();
    return plData && plData->hasText();
}

bool Clipboard::HasBitmap()
{
    const QMimeData* plData = Board()->mimeData();
    return plData && plData->hasImage();
}

String Clipboard::PasteString() { return guiqt::FromQ(Board()->text()); }
