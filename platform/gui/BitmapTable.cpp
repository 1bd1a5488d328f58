/*
 * Turns a Bitmap, which is a table id, a file name or pixels in memory, into Qt images and
 * pixmaps, and answers path, existence, size and pixels for it. GetPath resolves ids and names
 * through a table read on first use; ImageOf then picks the pixel, resource or plain file route,
 * and PixmapOf goes through CachedPixmap, which calls ImageOf on a miss. Decoded images sit in
 * caches behind one mutex, while the pixmap caches have no lock and rely on the GUI thread.
 */
#include "platform/gui/BitmapTable.h"

#include "platform/base/LogFile.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/QtConvert.h"

#include <QBitmap>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

#include <boost/weak_ptr.hpp>

#include <map>
#include <mutex>
#include <unordered_map>

namespace
{
// Each line is cut at '#', split at tabs and trimmed: "12<TAB>save.png # note" gives the key "12"
// and the value "save.png". Lines without exactly two filled fields are skipped, and a repeated
// key keeps its last value.
const std::map<std::string, std::string>& Table()
{
    static std::map<std::string, std::string> agTable;
    static bool agLoaded = false;
    if (agLoaded)
        return agTable;
    // Set before the file is opened, so a missing table is logged once and stays empty for the
    // run.
    agLoaded = true;
    QFile alFile(":/bitmaps/bitmaps.tsv");
    if (!alFile.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        LogFile::Instance().Write("No bitmap table", "Resource");
        return agTable;
    }
    QTextStream alStream(&alFile);
    while (!alStream.atEnd())
    {
        QString alLine = alStream.readLine();
        qsizetype alComment = alLine.indexOf('#');
        if (alComment >= 0)
            alLine.truncate(alComment);
        QStringList alParts = alLine.split('\t', Qt::SkipEmptyParts);
        if (alParts.size() == 2)
            agTable[alParts[0].trimmed().toStdString()] = alParts[1].trimmed().toStdString();
    }
    return agTable;
}

// Drawing may happen off the GUI thread (printing): the caches are guarded.
std::mutex& CacheMutex()
{
    // Not recursive: ResourceImage and ImageOfPixels each take it, so neither may call the other
    // while holding it.
    static std::mutex agMutex;
    return agMutex;
}

// A picture with an alpha channel whose pixels are all opaque is held as
// RGB32, the screen's own format: it is drawn and made a pixmap of by a
// plain copy, where an alpha format converts every pixel each time.
QImage OpaqueAsRgb32(QImage axImage)
{
    // A null image has another format and leaves here too, so the loop sees only 32-bit pixels.
    if (axImage.format() != QImage::Format_ARGB32)
        return axImage;
    for (int alY = 0; alY < axImage.height(); ++alY)
    {
        const auto* plLine = reinterpret_cast<const QRgb*>(axImage.constScanLine(alY));
        for (int alX = 0; alX < axImage.width(); ++alX)
            if (qAlpha(plLine[alX]) != 255)
                return axImage;
    }
    // Both formats use 32 bits a pixel, so only the label changes and no pixel is rewritten.
    axImage.reinterpretAsFormat(QImage::Format_RGB32);
    return axImage;
}

// A compiled-in bitmap, decoded once: resources never change.
QImage ResourceImage(const std::string& rxPath)
{
    static std::map<std::string, QImage> agDecoded;
    std::lock_guard<std::mutex> alLock(CacheMutex());
    auto alFound = agDecoded.find(rxPath);
    if (alFound != agDecoded.end())
        return alFound->second;
    // A picture that fails to decode is stored as a null image, so it is not tried again.
    QImage alImage = OpaqueAsRgb32(QImage(QString::fromStdString(rxPath)));
    agDecoded.emplace(rxPath, alImage);
    return alImage;
}

// Pixels converted once while they live: a window that draws the same
// pixels again draws the picture already made.
QImage ImageOfPixels(const boost::shared_ptr<const BitmapPixels>& rxPixels)
{
    struct Converted
    {
        boost::weak_ptr<const BitmapPixels> amPixels;
        QImage amImage;
    };
    static std::unordered_map<const BitmapPixels*, Converted> agConverted;
    std::lock_guard<std::mutex> alLock(CacheMutex());
    auto alFound = agConverted.find(rxPixels.get());
    // The key is a bare address, which a new object may get after the old one is freed. The weak
    // pointer tells them apart: for freed pixels lock() gives null, which differs from rxPixels,
    // and the picture is made anew.
    if (alFound != agConverted.end() && alFound->second.amPixels.lock() == rxPixels)
        return alFound->second.amImage;
    // Entries of dead pixels are dropped on each miss, which keeps the cache from growing with
    // every bitmap ever drawn.
    std::erase_if(agConverted, [](const auto& rlEntry) { return rlEntry.second.amPixels.expired(); });
    QImage alImage = QtConvert::ToQImage(*rxPixels);
    agConverted[rxPixels.get()] = Converted{rxPixels, alImage};
    return alImage;
}

// With start position 0, rfind tests the beginning only: ":/bitmaps/a.png" matches, "C:/a.png"
// does not.
bool IsResource(const std::string& rxPath) { return rxPath.rfind(":/", 0) == 0; }

// Pixmaps made once: a resource's for the run, a pixel bitmap's while its
// pixels live. Widgets take pixmaps on the GUI thread only.
QPixmap CachedPixmap(const Bitmap& rxBitmap, bool axKeyTransparent)
{
    struct Made
    {
        boost::weak_ptr<const BitmapPixels> amPixels;
        QPixmap amPixmap;
    };
    static std::map<std::pair<std::string, bool>, QPixmap> agOfResources;
    static std::map<std::pair<const BitmapPixels*, bool>, Made> agOfPixels;
    if (const boost::shared_ptr<const BitmapPixels>& rlPixels = rxBitmap.GetPixels())
    {
        // The flag is part of the key because the same pixels give two different pixmaps, with and
        // without the transparent colour.
        const std::pair<const BitmapPixels*, bool> alKey(rlPixels.get(), axKeyTransparent);
        auto alFound = agOfPixels.find(alKey);
        if (alFound != agOfPixels.end() && alFound->second.amPixels.lock() == rlPixels)
            return alFound->second.amPixmap;
        std::erase_if(agOfPixels, [](const auto& rlEntry) { return rlEntry.second.amPixels.expired(); });
        QImage alImage = guiqt::ImageOf(rxBitmap, axKeyTransparent);
        QPixmap alPixmap = alImage.isNull() ? QPixmap() : QPixmap::fromImage(std::move(alImage));
        agOfPixels[alKey] = Made{rlPixels, alPixmap};
        return alPixmap;
    }
    const std::string alPath = BitmapTable::GetPath(rxBitmap);
    // Bitmap files outside the resources are read again on each call, as their content can change
    // during the run.
    if (!IsResource(alPath))
    {
        QImage alImage = guiqt::ImageOf(rxBitmap, axKeyTransparent);
        return alImage.isNull() ? QPixmap() : QPixmap::fromImage(std::move(alImage));
    }
    const std::pair<std::string, bool> alKey(alPath, axKeyTransparent);
    auto alFound = agOfResources.find(alKey);
    if (alFound != agOfResources.end())
        return alFound->second;
    QImage alImage = guiqt::ImageOf(rxBitmap, axKeyTransparent);
    // A null pixmap is stored as well, so a resource that cannot be decoded costs one attempt for
    // each flag value.
    return agOfResources.emplace(alKey, alImage.isNull() ? QPixmap() : QPixmap::fromImage(std::move(alImage)))
        .first->second;
}
} // namespace

// Pixel bitmaps have no path. Otherwise the file name, or the id in decimal when there is no name,
// is the key: id 12 looks up "12", and the entry "save.png" gives ":/bitmaps/save.png". The table
// wins over a file of the same name on disk.
std::string BitmapTable::GetPath(const Bitmap& rxBitmap)
{
    const auto& rlTable = Table();
    if (rxBitmap.GetPixels())
        return std::string();
    std::string alKey = rxBitmap.GetFile().empty() ? std::to_string(rxBitmap.GetResId().GetId()) : rxBitmap.GetFile();
    auto alIt = rlTable.find(alKey);
    if (alIt != rlTable.end())
        return ":/bitmaps/" + alIt->second;
    // A bitmap file outside the table, given by its path.
    if (!rxBitmap.GetFile().empty() && QFileInfo(QString::fromStdString(rxBitmap.GetFile())).isFile())
        return rxBitmap.GetFile();
    return std::string();
}

// For a bitmap without pixels, true means that a path was found, not that the picture decodes.
bool BitmapTable::Exists(const Bitmap& rxBitmap) { return rxBitmap.GetPixels() || !GetPath(rxBitmap).empty(); }

// Pixels know their own size; any other bitmap is decoded to learn it, and one that is not there
// gives the size of a null image, 0 by 0.
Size BitmapTable::GetSizePixel(const Bitmap& rxBitmap)
{
    if (rxBitmap.GetPixels())
        return rxBitmap.GetPixels()->GetSizePixel();
    guiqt::EnsureQtApplication();
    return guiqt::FromQ(guiqt::ImageOf(rxBitmap).size());
}

BitmapPixels BitmapTable::GetPixels(const Bitmap& rxBitmap)
{
    if (rxBitmap.GetPixels())
        return *rxBitmap.GetPixels();
    guiqt::EnsureQtApplication();
    QImage alImage = guiqt::ImageOf(rxBitmap);
    return alImage.isNull() ? BitmapPixels() : QtConvert::FromQImage(alImage);
}

namespace guiqt
{
QImage ImageOf(const Bitmap& rxBitmap, bool axKeyTransparent)
{
    QImage alImage;
    if (rxBitmap.GetPixels())
        alImage = ImageOfPixels(rxBitmap.GetPixels());
    else
    {
        std::string alPath = BitmapTable::GetPath(rxBitmap);
        if (IsResource(alPath))
            alImage = ResourceImage(alPath);
        else if (!alPath.empty())
            alImage.load(QString::fromStdString(alPath));
    }
    if (alImage.isNull())
        return alImage;
    if (axKeyTransparent)
    {
        // Gives every pixel an alpha channel to clear. The image may share its data with a cache,
        // but the non-const scanLine below detaches it first, so the cached picture keeps its
        // colours.
        alImage = alImage.convertToFormat(QImage::Format_ARGB32);
        // Read before the loop, which clears pixel (0, 0) itself. Only exact matches go: a shade
        // that is one step off stays opaque.
        const QRgb alKey = alImage.pixel(0, 0);
        for (int alY = 0; alY < alImage.height(); ++alY)
        {
            auto* plLine = reinterpret_cast<QRgb*>(alImage.scanLine(alY));
            for (int alX = 0; alX < alImage.width(); ++alX)
                if (plLine[alX] == alKey)
                    plLine[alX] = qRgba(0, 0, 0, 0);
        }
    }
    return alImage;
}

QPixmap PixmapOf(const Bitmap& rxBitmap, bool axKeyTransparent)
{
    return CachedPixmap(rxBitmap, axKeyTransparent);
}
} // namespace guiqt
