/*
 * Carries out the window operations on the Qt frame widget that FrameOf finds for the window.
 * State changes go through ChangeState, which treats visible and hidden frames differently; the
 * queries read the state back from Qt, so nothing is stored twice. A missing frame widget makes
 * the changes do nothing and the queries answer false or an empty size. A frame size set for tests
 * is shared by all windows and replaces the measured one.
 */
#include "platform/gui/SysWin.h"

#include "platform/gui/Application.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/WorkWindow.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace
{
Size agTestFrameSize;
} // namespace

// The frame is what the outer rectangle has more than the inner one: 808 x 634 around 800 x 600
// gives 8 x 34. A widget that is no window of its own, such as an MDI child, gives an empty size.
Size guiqt::FrameSizeOf(const QWidget* pxFrame)
{
    if (!pxFrame || !pxFrame->isWindow())
        return Size();
    // One positive side is enough to switch to the test size. A hidden window still answers empty,
    // as it would before the platform has framed it.
    if (agTestFrameSize.Width() > 0 || agTestFrameSize.Height() > 0)
        return pxFrame->isVisible() ? agTestFrameSize : Size();
    const QSize alExtra = pxFrame->frameGeometry().size() - pxFrame->geometry().size();
    return Size(std::max(alExtra.width(), 0), std::max(alExtra.height(), 0));
}

SysWin::SysWin(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl) : Window(pxParent, axStyle, pxImpl) {}

SysWin::~SysWin() = default;

void SysWin::Activate() {}
void SysWin::Deactivate() {}

// Only hides: the object and its widget stay, and Show brings the window back.
bool SysWin::Close()
{
    Hide();
    return true;
}

namespace
{
// A visible frame changes at once through the show calls. A hidden one only gets the state noted,
// because those calls would make it appear.
void ChangeState(QWidget* pxFrame, Qt::WindowStates axState)
{
    if (!pxFrame)
        return;
    if (pxFrame->isVisible())
    {
        // A window made maximised while hidden keeps the state but not the
        // size: it is maximised again, so that it fills its area.
        QWidget* plArea = pxFrame->parentWidget();
        // Asking for a state the widget already has changes nothing, so it leaves the maximised
        // state first. A frame without a parent widget has no area to compare with and skips this.
        if ((axState & Qt::WindowMaximized) && (pxFrame->windowState() & Qt::WindowMaximized) && plArea &&
            pxFrame->size() != plArea->size())
            pxFrame->showNormal();
        if (axState & Qt::WindowMaximized)
            pxFrame->showMaximized();
        else if (axState & Qt::WindowMinimized)
            pxFrame->showMinimized();
        else
            pxFrame->showNormal();
    }
    else
        pxFrame->setWindowState(axState);
}
} // namespace

void SysWin::Maximize() { ChangeState(guiqt::FrameOf(this), Qt::WindowMaximized); }
void SysWin::Minimize() { ChangeState(guiqt::FrameOf(this), Qt::WindowMinimized); }
void SysWin::Restore() { ChangeState(guiqt::FrameOf(this), Qt::WindowNoState); }

bool SysWin::IsMaximized() const
{
    QWidget* plFrame = guiqt::FrameOf(this);
    return plFrame && (plFrame->windowState() & Qt::WindowMaximized);
}

bool SysWin::IsMinimized() const
{
    QWidget* plFrame = guiqt::FrameOf(this);
    return plFrame && (plFrame->windowState() & Qt::WindowMinimized);
}

// An MDI child is never a window to Qt, so its area is asked instead. It counts as active while it
// is the area's current child, even if the application is in the background.
bool SysWin::IsActive() const
{
    QWidget* plFrame = guiqt::FrameOf(this);
    if (!plFrame)
        return false;
    if (auto* plSub = qobject_cast<QMdiSubWindow*>(plFrame))
        return plSub->mdiArea() && plSub->mdiArea()->currentSubWindow() == plSub;
    return plFrame->isActiveWindow();
}

void SysWin::SetIcon(uint16_t axResId)
{
    // The icon is built before the frame is looked up, because it may become the application's
    // default even when this window has no frame widget.
    const QIcon alIcon(guiqt::PixmapOf(Bitmap(ResId(axResId))));
    if (QWidget* plFrame = guiqt::FrameOf(this))
        plFrame->setWindowIcon(alIcon);
    // The application window's icon is every window's and dialog's default.
    if (Application::GetAppWindow() == this || !Application::GetAppWindow())
        QApplication::setWindowIcon(alIcon);
}

Size SysWin::GetFrameSizePixel() const { return guiqt::FrameSizeOf(guiqt::FrameOf(this)); }

// The present frame size is stored with the handler as the value that later sizes are compared
// with.
void SysWin::SetFrameChangedHdl(const Link& rxLink)
{
    WindowImpl* plImpl = GetWindowImpl();
    plImpl->amFrameChangedHdl = rxLink;
    plImpl->amLastFrameSize = GetFrameSizePixel();
}

void SysWin::SetFrameSizeForTest(const Size& rxSize) { agTestFrameSize = rxSize; }
