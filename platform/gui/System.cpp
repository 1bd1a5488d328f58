/*
 * Answers screen and menu measures from Qt and sounds the beep. Values set for tests are looked at
 * first, and as they return before Qt is touched, a test that sets them needs no screen or
 * application for these calls. The test values are shared by the whole process until they are set
 * again.
 */
#include "platform/gui/System.h"

#include "platform/gui/GuiQt.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

namespace
{
Size agTestScreenSize;
Size agTestWorkArea;

// Both sides must be positive; a size of 800 x 0 counts as not set.
bool IsSet(const Size& rxSize) { return rxSize.Width() > 0 && rxSize.Height() > 0; }
boost::function<void(uint16_t)> agBeepHandler;
} // namespace

// Measures a throwaway menu bar. It gets one entry so that the height includes a line of text.
uint16_t System::GetMenuBarHeightPixel()
{
    guiqt::EnsureQtApplication();
    QMenuBar alBar;
    alBar.addMenu("M");
    return uint16_t(alBar.sizeHint().height());
}

Size System::GetScreenSizePixel()
{
    if (IsSet(agTestScreenSize))
        return agTestScreenSize;
    guiqt::EnsureQtApplication();
    QScreen* plScreen = QGuiApplication::primaryScreen();
    return plScreen ? guiqt::FromQ(plScreen->size()) : Size(1024, 768);
}

Size System::GetWorkAreaSizePixel()
{
    // The test screen size decides here as well: a test work area without it is ignored and the
    // real screen is asked.
    if (IsSet(agTestScreenSize))
        return IsSet(agTestWorkArea) ? agTestWorkArea : agTestScreenSize;
    guiqt::EnsureQtApplication();
    QScreen* plScreen = QGuiApplication::primaryScreen();
    return plScreen ? guiqt::FromQ(plScreen->availableGeometry().size()) : Size(1024, 768);
}

uint16_t System::GetSystemType() { return SYSTEMTYPE_DESKTOP; }

void System::SetScreenSizeForTest(const Size& rxSize, const Size& rxWorkArea)
{
    agTestScreenSize = rxSize;
    agTestWorkArea = rxWorkArea;
}

void Sound::Beep(uint16_t axKind)
{
    if (agBeepHandler)
    {
        agBeepHandler(axKind);
        return;
    }
    guiqt::EnsureQtApplication();
    QApplication::beep();
}

void Sound::SetBeepHandlerForTest(boost::function<void(uint16_t)> axHandler) { agBeepHandler = std::move(axHandler); }
