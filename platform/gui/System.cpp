#include "platform/gui/System.h"

#include "platform/gui/GuiQt.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

uint16_t System::GetMenuBarHeightPixel()
{
    guiqt::EnsureQtApplication();
    QMenuBar alBar;
    alBar.addMenu("M");
    return uint16_t(alBar.sizeHint().height());
}

Size System::GetScreenSizePixel()
{
    guiqt::EnsureQtApplication();
    QScreen* plScreen = QGuiApplication::primaryScreen();
    return plScreen ? guiqt::FromQ(plScreen->size()) : Size(1024, 768);
}

uint16_t System::GetSystemType() { return SYSTEMTYPE_DESKTOP; }

void Sound::Beep(uint16_t)
{
    guiqt::EnsureQtApplication();
    QApplication::beep();
}
