#include "platform/gui/System.h"

#include "platform/gui/GuiQt.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

namespace
{
Size agTestScreenSize;
boost::function<void(uint16_t)> agBeepHandler;
} // namespace

uint16_t System::GetMenuBarHeightPixel()
{
    guiqt::EnsureQtApplication();
    QMenuBar alBar;
    alBar.addMenu("M");
    return uint16_t(alBar.sizeHint().height());
}

Size System::GetScreenSizePixel()
{
    if (agTestScreenSize.Width() > 0 && agTestScreenSize.Height() > 0)
        return agTestScreenSize;
    guiqt::EnsureQtApplication();
    QScreen* plScreen = QGuiApplication::primaryScreen();
    return plScreen ? guiqt::FromQ(plScreen->size()) : Size(1024, 768);
}

uint16_t System::GetSystemType() { return SYSTEMTYPE_DESKTOP; }

void System::SetScreenSizeForTest(const Size& rxSize) { agTestScreenSize = rxSize; }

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
