/*
 * Builds the Qt frame of a top-level work window, with a canvas widget as its output area, and
 * answers queries about the MDI children in it. The public constructor makes these widgets and
 * notes a window without parent as a work window; the protected one takes an implementation the
 * caller has made. The MDI queries read pmMdiArea and allow for its being unset.
 */
#include "platform/gui/WorkWindow.h"

#include "platform/gui/AppImpl.h"
#include "platform/gui/Application.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/MDIWindow.h"
#include "platform/gui/WindowImpl.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{
WindowImpl* NewWorkImpl(Window* pxParent)
{
    // Qt needs its application object before the first widget is made.
    guiqt::EnsureQtApplication();
    QWidget* plParentTop = guiqt::TopLevelOf(pxParent);
    auto* plFrame = new QWidget(plParentTop, Qt::Window);
    QWidget* plOutput = guiqt::NewCanvasWidget();
    plOutput->setParent(plFrame);
    plOutput->show();
    WindowImpl* plImpl = guiqt::NewImpl(pxParent, WindowKind::TopLevel, plFrame, plOutput);
    plImpl->amCanvas = true;
    plFrame->resize(400, 300);
    return plImpl;
}
} // namespace

WorkWindow::WorkWindow(Window* pxParent, WinBits axStyle) : SysWin(pxParent, axStyle, NewWorkImpl(pxParent))
{
    if (!pxParent)
        guiqt::NoteWorkWindow(this);
}

WorkWindow::WorkWindow(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl) : SysWin(pxParent, axStyle, pxImpl) {}

WorkWindow::~WorkWindow() { guiqt::ForgetWorkWindow(this); }

bool WorkWindow::Close()
{
    if (Application::GetAppWindow() == this)
        Application::Quit();
    return SysWin::Close();
}

std::vector<MDIWindow*> WorkWindow::GetMDIWindows() const
{
    std::vector<MDIWindow*> alWindows;
    // The cast passes over children of other kinds, such as bars.
    for (uint16_t alIndex = 0; alIndex < GetChildCount(); ++alIndex)
        if (auto* plMdi = dynamic_cast<MDIWindow*>(GetChild(alIndex)))
            alWindows.push_back(plMdi);
    return alWindows;
}

MDIWindow* WorkWindow::GetActiveMDIWindow() const
{
    QMdiArea* plArea = GetWindowImpl()->pmMdiArea;
    if (!plArea)
        return nullptr;
    return dynamic_cast<MDIWindow*>(guiqt::WindowOf(plArea->currentSubWindow()));
}

Rectangle WorkWindow::GetMDIArea() const
{
    if (QMdiArea* plArea = GetWindowImpl()->pmMdiArea)
        return guiqt::FromQ(plArea->geometry());
    // Without an MDI area the whole output counts, from its origin.
    return Rectangle(Point(0, 0), GetOutputSizePixel());
}
