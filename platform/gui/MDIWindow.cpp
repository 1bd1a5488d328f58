/*
 * Makes MDI children: a canvas inside a QMdiSubWindow, placed in the one QMdiArea of the parent
 * work window. The first child creates that area and connects its activation signal. From then on
 * the parent's pmActiveMdiChild holds the current child, and a change of it runs Deactivate on the
 * old one before Activate on the new.
 */
#include "platform/gui/MDIWindow.h"

#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{
QMdiArea* MdiAreaOf(WorkWindow* pxParent)
{
    WindowImpl* plImpl = pxParent->GetWindowImpl();
    if (plImpl->pmMdiArea)
        return plImpl->pmMdiArea;
    auto* plArea = new QMdiArea(plImpl->pmOutput);
    plArea->setFrameShape(QFrame::NoFrame);
    plArea->show();
    plImpl->pmMdiArea = plArea;
    QPointer<QWidget> alFrame = plImpl->pmFrame;
    // Activate and Deactivate follow the active child; leaving the whole
    // application keeps the child current and tells it nothing.
    QObject::connect(plArea, &QMdiArea::subWindowActivated, plArea, [alFrame, plArea](QMdiSubWindow* pxSub) {
        guiqt::Safely([&] {
            Window* plWork = guiqt::WindowOf(alFrame);
            if (!plWork || (!pxSub && plArea->currentSubWindow()))
                return;
            WindowImpl* plWorkImpl = plWork->GetWindowImpl();
            auto* plNow = dynamic_cast<SysWin*>(guiqt::WindowOf(pxSub));
            auto* plBefore = dynamic_cast<SysWin*>(plWorkImpl->pmActiveMdiChild);
            if (plNow == plBefore)
                return;
            // Stored before the two calls, so that code run by them already finds the new child.
            plWorkImpl->pmActiveMdiChild = plNow;
            if (plBefore)
                plBefore->Deactivate();
            // Deactivate can run code that destroys the new child, so the sub-window is asked
            // again before plNow is used.
            if (plNow && guiqt::WindowOf(pxSub) == plNow)
                plNow->Activate();
        });
    });
    guiqt::LayoutMdiArea(*plImpl);
    return plArea;
}

WindowImpl* NewMdiImpl(WorkWindow* pxParent)
{
    // Without a parent there is no area to stand in, so the window becomes an ordinary canvas.
    if (!pxParent)
        return guiqt::NewCanvasImpl(nullptr);
    QMdiArea* plArea = MdiAreaOf(pxParent);
    QWidget* plContent = guiqt::NewCanvasWidget();
    auto* plSub = new QMdiSubWindow;
    plSub->setAttribute(Qt::WA_DeleteOnClose, false);
    plSub->setWidget(plContent);
    plArea->addSubWindow(plSub);
    plContent->show();
    WindowImpl* plImpl = guiqt::NewImpl(pxParent, WindowKind::MdiChild, plSub, plContent);
    plImpl->amCanvas = true;
    plSub->resize(300, 200);
    return plImpl;
}
} // namespace

MDIWindow::MDIWindow(WorkWindow* pxParent, WinBits axStyle) : WorkWindow(pxParent, axStyle, NewMdiImpl(pxParent)) {}

MDIWindow::~MDIWindow() = default;
