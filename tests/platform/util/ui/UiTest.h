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

class UiTest : public GuiTest
{
protected:
    UiTest() { Text::LoadText(std::string(TW_SOURCE_DIR) + "/resources/TW.LNG", 0); }

    // Saves a picture of the window as grabs/<name>.png; false when none could be made.
    static bool Grab(const Window& rxWindow, const std::string& rxName)
    {
        QWidget* plFrame = guiqt::FrameOf(&rxWindow);
        if (!plFrame)
            return false;
        plFrame->show();
        Process();
        std::filesystem::create_directories("grabs");
        return plFrame->grab().save(QString::fromStdString("grabs/" + rxName + ".png"));
    }
};
