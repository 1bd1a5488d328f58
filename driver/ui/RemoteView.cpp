/*
 * Shows the instrument's screen in a dialog and sends touches back to it. A click or flick button
 * becomes a text command that goes through Send, which waits and then calls Refresh; Refresh hands
 * the fetched bitmap to ApplyAnswer, which checks it, turns it and puts it in the picture label.
 * amPicture changes only when an answer passes all checks, so a bad answer leaves the last picture
 * standing. Everything runs synchronously in the calling thread.
 */
#include "driver/ui/RemoteView.h"

#include "driver/CInstrument.h"
#include "driver/ScreenImage.h"
#include "driver/TextCommands.h"
#include "platform/base/Clock.h"
#include "platform/mfc/qt/CSkin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace
{
constexpr int VIEW_WIDTH = 320;
constexpr int VIEW_HEIGHT = 240;
constexpr int COMMAND_MS = 3000;

// Widens each 5-bit channel to 8 bits by repeating its top three bits below it, so both ends of
// the range are reached: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132, and 0 stays 0.
QImage ToImage(const Rgb555Image& rxImage)
{
    QImage alImage(rxImage.amWidth, rxImage.amHeight, QImage::Format_RGB32);
    for (int y = 0; y < rxImage.amHeight; ++y)
        for (int x = 0; x < rxImage.amWidth; ++x)
        {
            const uint16_t alPixel = rxImage.amPixels[std::size_t(y * rxImage.amWidth + x)];
            const int r = (alPixel >> 10) & 31, g = (alPixel >> 5) & 31, b = alPixel & 31;
            alImage.setPixel(x, y, qRgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2));
        }
    return alImage;
}
} // namespace

VirtualScreen::VirtualScreen(QWidget* pxOwner) : CDialog(DialogTemplate::Load(116), pxOwner, true)
{
    PictureControl()->clear();
    const std::pair<int, const char*> alFlicks[] = {{1042, "Screen Touch FlickLeft 150 150"},
                                                    {1043, "Screen Touch FlickUp 150 150"},
                                                    {1044, "Screen Touch FlickDown 150 150"},
                                                    {1045, "Screen Touch FlickRight 150 150"}};
    for (const auto& [alId, plCommand] : alFlicks)
    {
        // Each lambda captures its own string, because the loop's bindings are gone by the time
        // the button is clicked.
        const std::string alCommand = plCommand;
        connect(ItemAs<QAbstractButton>(alId), &QAbstractButton::clicked, this, [this, alCommand] { Send(alCommand); });
    }
    // The picture is fetched once after opening.
    QTimer::singleShot(200, this, [this] {
        if (Kivex::TheInstrument().IsConnected())
            Refresh();
    });
}

void VirtualScreen::paintEvent(QPaintEvent*)
{
    CSkin::Get().Load();
    QPainter alPainter(this);
    alPainter.fillRect(rect(), CSkin::Get().amDialogBrush);
}

QLabel* VirtualScreen::PictureControl() const
{
    return ItemAs<QLabel>(1159);
}

bool VirtualScreen::ApplyAnswer(const std::string& rxAnswer)
{
    int alWidth = 0, alHeight = 0;
    // The sign test must come before the casts to std::size_t below, where a negative size would
    // turn into a huge one.
    if (rxAnswer.size() < 8 || std::sscanf(rxAnswer.c_str(), "%dx%d", &alWidth, &alHeight) != 2 || alWidth <= 0 ||
        alHeight <= 0)
        return false;
    // The buffer holds one display: 320 x 240 pixels.
    if (std::size_t(alWidth) * std::size_t(alHeight) * 2 != Kivex::SCREEN_BUFFER_BYTES ||
        rxAnswer.size() < 8 + Kivex::SCREEN_BUFFER_BYTES)
        return false;
    Rgb555Image alImage;
    alImage.amWidth = alWidth;
    alImage.amHeight = alHeight;
    alImage.amPixels.resize(std::size_t(alWidth * alHeight));
    // The pixels start at byte 8, after the size text, low byte first: 0x00 0x7C gives 0x7C00,
    // full red. The uint8_t casts keep a byte from 0x80 up from being sign-extended over the other
    // half. Bytes beyond the last pixel are ignored.
    for (std::size_t i = 0; i < alImage.amPixels.size(); ++i)
        alImage.amPixels[i] = uint16_t(uint8_t(rxAnswer[8 + 2 * i]) | uint8_t(rxAnswer[9 + 2 * i]) << 8);
    amPicture = ToImage(alImage.Rotated270());
    QLabel* plPicture = PictureControl();
    plPicture->setPixmap(QPixmap::fromImage(amPicture));
    // The label takes the picture's exact size, so a position in the label is also a pixel of the
    // picture.
    plPicture->resize(amPicture.size());
    plPicture->update();
    return true;
}

void VirtualScreen::Refresh()
{
    ApplyAnswer(Kivex::ScreenBitmapReply(Kivex::TheInstrument(), COMMAND_MS));
}

void VirtualScreen::Send(const std::string& rxCommand)
{
    // A failed command is ignored here; the picture is fetched again anyway.
    Kivex::TheInstrument().SendRawCommand(rxCommand, COMMAND_MS);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Clock::Get().Sleep(250);
    Refresh();
    QApplication::restoreOverrideCursor();
}

void VirtualScreen::mousePressEvent(QMouseEvent* pxEvent)
{
    CDialog::mousePressEvent(pxEvent);
    if (pxEvent->button() != Qt::LeftButton || !Kivex::TheInstrument().IsConnected())
        return;
    // The position arrives in dialog coordinates and is mapped into the label. The bounds are half
    // open: 319, 239 is the last point sent, and clicks beside the picture send nothing.
    const QPoint alPoint = PictureControl()->mapFrom(this, pxEvent->position().toPoint());
    if (alPoint.x() < 0 || alPoint.y() < 0 || alPoint.x() >= VIEW_WIDTH || alPoint.y() >= VIEW_HEIGHT)
        return;
    char alCommand[64];
    std::snprintf(alCommand, sizeof alCommand, "Screen Touch Click %d %d", alPoint.x(), alPoint.y());
    Send(alCommand);
}
