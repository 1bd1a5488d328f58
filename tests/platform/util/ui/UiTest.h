#pragma once
// Shared by the tests of the utility windows: the language file, a picture
// of a window to look at and checks of what the picture shows.

#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/util/TextSegment.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/support/TestPaths.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

// Saves a picture of the window's frame as grabs/<name>.png in the working
// folder and answers its path; empty when none could be made.
inline std::string GrabPicture(const Window& rxWindow, const std::string& rxName)
{
    QWidget* plFrame = guiqt::FrameOf(&rxWindow);
    if (!plFrame)
        return std::string();
    plFrame->show();
    for (int alRound = 0; alRound < 3; ++alRound)
        QCoreApplication::processEvents();
    std::filesystem::create_directories("grabs");
    const std::string alPath = (std::filesystem::current_path() / "grabs" / (rxName + ".png")).string();
    return plFrame->grab().save(QString::fromStdString(alPath)) ? alPath : std::string();
}

// The picture of the window's frame that GrabPicture saved; null when none.
inline QImage GrabImage(const Window& rxWindow, const std::string& rxName)
{
    const std::string alPath = GrabPicture(rxWindow, rxName);
    return alPath.empty() ? QImage() : QImage(QString::fromStdString(alPath));
}

// The box of a part of the window (a child at any depth) in the window's
// picture; empty when the part is not shown inside the window.
inline QRect BoxIn(const Window& rxWindow, const Window& rxPart)
{
    QWidget* plFrame = guiqt::FrameOf(&rxWindow);
    QWidget* plPart = guiqt::FrameOf(&rxPart);
    if (!plFrame || !plPart || !plFrame->isAncestorOf(plPart) || !plPart->isVisible())
        return QRect();
    return QRect(plPart->mapTo(plFrame, QPoint(0, 0)), plPart->size());
}

// Whether an area of a picture, inside it, shows more than plain background
// and a frame: at least axColours colours.
inline ::testing::AssertionResult IsDrawn(const QImage& rxPicture, const QRect& rxArea, int axColours = 3)
{
    if (rxPicture.isNull())
        return ::testing::AssertionFailure() << "no picture";
    if (rxArea.isEmpty() || !rxPicture.rect().contains(rxArea))
        return ::testing::AssertionFailure() << "the area " << rxArea.x() << "," << rxArea.y() << " " << rxArea.width()
                                             << "x" << rxArea.height() << " is not inside the picture of "
                                             << rxPicture.width() << "x" << rxPicture.height();
    std::set<QRgb> alColours;
    for (int y = rxArea.top(); y <= rxArea.bottom(); ++y)
        for (int x = rxArea.left(); x <= rxArea.right(); ++x)
            if (alColours.insert(rxPicture.pixel(x, y)).second && int(alColours.size()) >= axColours)
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "only " << alColours.size() << " colours in the area " << rxArea.x()
                                         << "," << rxArea.y() << " " << rxArea.width() << "x" << rxArea.height();
}
inline ::testing::AssertionResult IsDrawn(const QImage& rxPicture) { return IsDrawn(rxPicture, rxPicture.rect()); }

class UiTest : public GuiTest
{
protected:
    UiTest() { Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0); }

    static bool Grab(const Window& rxWindow, const std::string& rxName) { return !GrabPicture(rxWindow, rxName).empty(); }
};
