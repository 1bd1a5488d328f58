/*
 * Draws into a QImage held in memory. The painter on that image is opened by the first Render and
 * stays open for the following ones. It has to end before the image is replaced or destroyed, so
 * both SetOutputSizePixel and the destructor close it first.
 */
#include "platform/gui/VirtualDevice.h"

#include "platform/gui/DeviceClip.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/QtPainting.h"
#include "platform/gui/QtRuntime.h"

#include <boost/make_shared.hpp>

#include <QImage>
#include <QPainter>

struct VirtualDevice::Impl
{
    QImage amImage{1, 1, QImage::Format_RGB32};
    std::unique_ptr<QPainter> pmPainter;

    // Opens the painter on demand; after EndPainting the next call opens a fresh one on the image
    // of that moment.
    QPainter& Painter()
    {
        if (!pmPainter)
            pmPainter = std::make_unique<QPainter>(&amImage);
        return *pmPainter;
    }
    void EndPainting() { pmPainter.reset(); }
};

VirtualDevice::VirtualDevice() : pmImpl(std::make_unique<Impl>())
{
    QtRuntime::Ensure();
    pmImpl->amImage.fill(Qt::white);
}

// The default constructor runs first, so the image exists before the settings are taken over. The
// size and the pixels of the other device are not copied.
VirtualDevice::VirtualDevice(const OutputDevice& rxCompatible) : VirtualDevice()
{
    ChangeMapMode(rxCompatible.GetMapMode());
    ChangeFont(rxCompatible.GetFont());
    ChangePen(rxCompatible.GetPen());
    ChangeFillInBrush(rxCompatible.GetFillInBrush());
    ChangeBackgroundBrush(rxCompatible.GetBackgroundBrush());
}

VirtualDevice::~VirtualDevice()
{
    pmImpl->EndPainting();
}

bool VirtualDevice::SetOutputSizePixel(const Size& rxSize, bool axErase)
{
    if (rxSize.Width() < 1 || rxSize.Height() < 1 || rxSize.Width() > DeviceClip::COORD_MAX
        || rxSize.Height() > DeviceClip::COORD_MAX)
        return false;
    // The new image is complete before the old one is touched. If memory runs out it is null, and
    // the device keeps its picture, size and open painter.
    QImage alImage(int(rxSize.Width()), int(rxSize.Height()), QImage::Format_RGB32);
    if (alImage.isNull())
        return false;
    pmImpl->EndPainting();
    const Brush& rlBackground = GetBackgroundBrush();
    // A hollow brush has no colour to fill with, so white is used. The fill also comes before old
    // pixels are copied, to cover the area by which the picture grows.
    alImage.fill(rlBackground.IsHollow() ? QColor(Qt::white) : QtConvert::ToQColor(rlBackground.GetColor()));
    if (!axErase)
    {
        // This painter lives only in the block, so it has ended when the image is handed over
        // below.
        QPainter alPainter(&alImage);
        alPainter.drawImage(QPoint(0, 0), pmImpl->amImage);
    }
    pmImpl->amImage = alImage;
    return true;
}

bool VirtualDevice::SetOutputSize(const Size& rxSize, bool axErase)
{
    return SetOutputSizePixel(LogicToPixel(rxSize), axErase);
}

Size VirtualDevice::GetOutputSizePixel() const
{
    return Size(pmImpl->amImage.width(), pmImpl->amImage.height());
}

void VirtualDevice::Render(const DrawCall& rxCall)
{
    QtPainting::Render(pmImpl->Painter(), rxCall);
}

Size VirtualDevice::MeasureText(const String& rxText, const DrawCall& rxState) const
{
    return QtPainting::MeasureText(rxText, rxState, &pmImpl->amImage);
}

// A point outside the picture answers a default Color.
Color VirtualDevice::ReadPixel(const Point& rxPixel) const
{
    const QImage& rlImage = pmImpl->amImage;
    if (!rlImage.valid(int(rxPixel.X()), int(rxPixel.Y())))
        return Color();
    return QtConvert::FromQColor(QColor(rlImage.pixel(int(rxPixel.X()), int(rxPixel.Y()))));
}

// The copy has the full size asked for, even where the rectangle runs past the picture.
Bitmap VirtualDevice::ReadBitmap(const Point& rxPixel, const Size& rxSizePixel) const
{
    QImage alCopy = pmImpl->amImage.copy(QRect(QtConvert::ToQPoint(rxPixel), QtConvert::ToQSize(rxSizePixel)));
    return Bitmap(boost::make_shared<const BitmapPixels>(QtConvert::FromQImage(alCopy)));
}
