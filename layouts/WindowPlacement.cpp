/*
 * Places a window from stored numbers on construction and stores its state again on destruction.
 * The constructor bounds position and size to the screen, applies them, and only then maximises or
 * minimises. While the frame size is still unknown, a handler waits for it and lets KeepInRoom cut
 * the size once. The window is held by reference and must outlive the placement, whose destructor
 * still asks it for its state.
 */
#include "layouts/WindowPlacement.h"

#include "domain/AppServices.h"
#include "platform/gui/Application.h"
#include "platform/gui/SysWin.h"
#include "platform/gui/System.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/UserConfig.h"

#include <algorithm>

namespace
{
long ReadNumber(const String& rxGroup, const char* pxKey, long axDefault)
{
    return UserConfig::Instance()->ReadKey(rxGroup, pxKey, String(int(axDefault))).ToLong();
}

// As the 16-bit coordinates of the window system.
String Coordinate(long axValue) { return String(int(int16_t(axValue))); }

// The size a window may take on the screen: the work area less the window
// manager's frame, so that the frame fits as well.
Size RoomFor(const SysWin& rxWindow)
{
    const Size alArea = System::GetWorkAreaSizePixel();
    const Size alFrame = rxWindow.GetFrameSizePixel();
    return Size(alArea.Width() - alFrame.Width(), alArea.Height() - alFrame.Height());
}
} // namespace

WindowPlacement::WindowPlacement(SysWin& rxWindow, const String& rxGroup, bool axNoSave)
    : rmWindow(rxWindow), amGroup(rxGroup), amNoSave(axNoSave)
{
    const long alX = ReadNumber(amGroup, "posX", 0);
    const long alY = ReadNumber(amGroup, "posY", 0);
    const Size alScreen = System::GetScreenSizePixel();
    const Size alRoom = RoomFor(rmWindow);
    long alWidth = 0;
    long alHeight = 0;
    // The application window on a desktop defaults to nine tenths of the screen, 1728 by 972 on
    // 1920 by 1080, and is at least 640 by 480 before the cut to the room. Other windows start
    // from 640 by 480.
    if (System::GetSystemType() == SYSTEMTYPE_DESKTOP && &rmWindow == Application::GetAppWindow())
    {
        alWidth = std::max(ReadNumber(amGroup, "sizeX", long(alScreen.Width() * 0.9)), 640L);
        alHeight = std::max(ReadNumber(amGroup, "sizeY", long(alScreen.Height() * 0.9)), 480L);
    }
    else
    {
        alWidth = ReadNumber(amGroup, "sizeX", 640);
        alHeight = ReadNumber(amGroup, "sizeY", 480);
    }
    // The room is applied last and wins over the minimum: in a room 400 wide the width is 400, not
    // 480.
    alWidth = std::min(std::max(alWidth, 480L), long(alRoom.Width()));
    alHeight = std::min(std::max(alHeight, 280L), long(alRoom.Height()));
    // Keeps the upper left corner 50 pixels or more inside the right and lower edges: a stored x
    // of 3000 on a screen 1920 wide becomes 1870. There is no lower bound, so small negative
    // positions stay.
    rmWindow.SetPosSizePixel(Point(int16_t(std::min(alX, long(alScreen.Width() - 50))),
                                   int16_t(std::min(alY, long(alScreen.Height() - 50)))),
                             Size(int16_t(alWidth), int16_t(alHeight)));
    // A window placed before it shows learns its frame then.
    if (rmWindow.GetFrameSizePixel() == Size())
        rmWindow.SetFrameChangedHdl(Link([this](void*) {
            KeepInRoom();
            return 0L;
        }));
    if (UserConfig::Instance()->ReadKey(amGroup, "Max", "no") != String("no"))
        rmWindow.Maximize();
    // Comes last, so a silent start minimises even a window just maximised.
    if (AppServices::Get().IsSilentStart())
        rmWindow.Minimize();
}

void WindowPlacement::KeepInRoom()
{
    // Taken off first, so the cut happens once and later frame changes leave the size alone.
    rmWindow.SetFrameChangedHdl(Link());
    if (rmWindow.IsMaximized() || rmWindow.IsMinimized())
        return;
    const Size alRoom = RoomFor(rmWindow);
    const Size alSize = rmWindow.GetSizePixel();
    const Size alCut(std::min(alSize.Width(), alRoom.Width()), std::min(alSize.Height(), alRoom.Height()));
    if (!(alCut == alSize))
        rmWindow.SetSizePixel(alCut);
}

WindowPlacement::~WindowPlacement()
{
    // The handler refers to this object, so it must go even when nothing is saved.
    rmWindow.SetFrameChangedHdl(Link());
    if (amNoSave || rmWindow.IsMinimized())
        return;
    UserConfig* plConfig = UserConfig::Instance();
    if (rmWindow.IsMaximized())
    {
        // Position and size are left as stored, since those of a maximised window would overwrite
        // the normal ones.
        plConfig->WriteKey(amGroup, "Max", "yes");
        return;
    }
    const Point alPos = rmWindow.GetPosPixel();
    const Size alSize = rmWindow.GetSizePixel();
    plConfig->WriteKey(amGroup, "Max", "no");
    plConfig->WriteKey(amGroup, "posX", Coordinate(alPos.X()));
    plConfig->WriteKey(amGroup, "posY", Coordinate(alPos.Y()));
    plConfig->WriteKey(amGroup, "sizeX", Coordinate(alSize.Width()));
    plConfig->WriteKey(amGroup, "sizeY", Coordinate(alSize.Height()));
}
