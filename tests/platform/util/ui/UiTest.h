#pragma once
// Shared by the tests of the utility windows: the language file and a
// picture of a window to look at.

#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/util/TextSegment.h"
#include "tests/platform/gui/GuiTest.h"

#include <QPixmap>

#include <filesystem>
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

class UiTest : public GuiTest
{
protected:
    UiTest() { Text::LoadText(std::string(TW_SOURCE_DIR) + "/resources/TW.LNG", 0); }

    static bool Grab(const Window& rxWindow, const std::string& rxName) { return !GrabPicture(rxWindow, rxName).empty(); }
};
