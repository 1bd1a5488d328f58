#include "platform/gui/Window.h"

#include "platform/gui/Application.h"
#include "platform/gui/DragQt.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/Help.h"
#include "platform/gui/Menu.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/QtKeys.h"
#include "platform/gui/QtPainting.h"
#include "platform/gui/Resource.h"
#include "platform/gui/SysWin.h"
#include "platform/gui/WindowImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

#include <boost/make_shared.hpp>

namespace guiqt
{
namespace
{
const char* const cgBridgeProperty = "twWindowBridge";

Qt::DropActions ToQtActions(uint16_t axOptions)
{
    Qt::DropActions alActions;
    if (axOptions & DRAG_COPYABLE)
        alActions |= Qt::CopyAction;
    if (axOptions & DRAG_MOVEABLE)
        alActions |= Qt::MoveAction;
    if (axOptions & DRAG_LINKABLE)
        alActions |= Qt::LinkAction;
    return alActions ? alActions : Qt::CopyAction;
}

DropAction FromQtAction(Qt::DropAction axAction)
{
    switch (axAction)
    {
    case Qt::CopyAction: return DROP_COPY;
    case Qt::MoveAction: return DROP_MOVE;
    case Qt::LinkAction: return DROP_LINK;
    default: return DROP_NONE;
    }
}

// Places the menu bar and the output area of a top-level window with a bar.
void LayoutTopLevel(WindowImpl& rxImpl)
{
    QWidget* plFrame = rxImpl.pmFrame;
    QWidget* plOutput = rxImpl.pmOutput;
    if (!plFrame || !plOutput || plFrame == plOutput)
        return;
    int alBarHeight = 0;
    for (QObject* plChild : plFrame->children())
    {
        auto* plWidget = qobject_cast<QWidget*>(plChild);
        if (!plWidget || plWidget == plOutput || plWidget->isHidden())
            continue;
        alBarHeight = plWidget->sizeHint().height();
        plWidget->setGeometry(0, 0, plFrame->width(), alBarHeight);
    }
    plOutput->setGeometry(0, alBarHeight, plFrame->width(), std::max(0, plFrame->height() - alBarHeight));
}
// Shows what was drawn on a control over the control's own painting.
class OverlayWidget : public QWidget
{
public:
    OverlayWidget(QWidget* pxControl, const QImage* pxPicture) : QWidget(pxControl), pmPicture(pxPicture)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(pxControl->rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent* pxEvent) override
    {
        QPainter alPainter(this);
        alPainter.drawImage(pxEvent->rect(), *pmPicture, pxEvent->rect());
    }

private:
    const QImage* pmPicture;
};

QColor BackgroundOf(const Window& rxWindow, const QWidget* pxOutput)
{
    const Brush& rlBrush = rxWindow.GetBackgroundBrush();
    return rlBrush.IsHollow() ? pxOutput->palette().color(QPalette::Window) : QtConvert::ToQColor(rlBrush.GetColor());
}
} // namespace

QImage& PictureOf(Window& rxWindow)
{
    WindowImpl& rlImpl = *rxWindow.GetWindowImpl();
    QWidget* plOutput = rlImpl.pmOutput;
    QSize alSize = plOutput ? plOutput->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
    if (rlImpl.amPicture.size() == alSize)
        return rlImpl.amPicture;
    if (rlImpl.amCanvas)
    {
        QImage alPicture(alSize, QImage::Format_RGB32);
        alPicture.fill(plOutput ? BackgroundOf(rxWindow, plOutput) : QColor(Qt::white));
        if (!rlImpl.amPicture.isNull())
        {
            QPainter alPainter(&alPicture);
            alPainter.drawImage(QPoint(0, 0), rlImpl.amPicture);
        }
        rlImpl.amPicture = alPicture;
    }
    else
    {
        QImage alPicture(alSize, QImage::Format_ARGB32_Premultiplied);
        alPicture.fill(Qt::transparent);
        rlImpl.amPicture = alPicture;
        if (plOutput && !rlImpl.pmOverlay)
            rlImpl.pmOverlay = new OverlayWidget(plOutput, &rlImpl.amPicture);
        if (rlImpl.pmOverlay)
            rlImpl.pmOverlay->setGeometry(QRect(QPoint(0, 0), alSize));
    }
    return rlImpl.amPicture;
}

void InvalidateAll(WindowImpl& rxImpl)
{
    if (QWidget* plOutput = rxImpl.pmOutput)
    {
        rxImpl.amInvalid = QRegion(plOutput->rect());
        plOutput->update();
    }
}

WindowImpl* NewImpl(Window* pxParent, WindowKind axKind, QWidget* pxFrame, QWidget* pxOutput)
{
    auto* plImpl = new WindowImpl;
    plImpl->amKind = axKind;
    plImpl->pmFrame = pxFrame;
    plImpl->pmOutput = pxOutput ? pxOutput : pxFrame;
    plImpl->pmParent = pxParent;
    if (axKind == WindowKind::Child && pxParent && OutputOf(pxParent))
        pxFrame->setParent(OutputOf(pxParent));
    pxFrame->hide();
    pxFrame->setMouseTracking(true);
    plImpl->pmOutput->setMouseTracking(true);
    return plImpl;
}

QWidget* NewCanvasWidget()
{
    EnsureQtApplication();
    auto* plWidget = new QWidget;
    // The window's picture covers all of it.
    plWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    plWidget->setFocusPolicy(Qt::ClickFocus);
    return plWidget;
}

WindowImpl* NewCanvasImpl(Window* pxParent)
{
    WindowImpl* plImpl = NewImpl(pxParent, pxParent ? WindowKind::Child : WindowKind::TopLevel, NewCanvasWidget());
    plImpl->amCanvas = true;
    return plImpl;
}

QWidget* OutputOf(const Window* pxWindow)
{
    return pxWindow && pxWindow->GetWindowImpl() ? pxWindow->GetWindowImpl()->pmOutput.data() : nullptr;
}

QWidget* FrameOf(const Window* pxWindow)
{
    return pxWindow && pxWindow->GetWindowImpl() ? pxWindow->GetWindowImpl()->pmFrame.data() : nullptr;
}

QWidget* TopLevelOf(const Window* pxWindow)
{
    QWidget* plFrame = FrameOf(pxWindow);
    return plFrame ? plFrame->window() : nullptr;
}

Window* WindowOf(const QObject* pxWidget)
{
    if (!pxWidget)
        return nullptr;
    auto* plBridge = reinterpret_cast<WindowBridge*>(pxWidget->property(cgBridgeProperty).value<quintptr>());
    return plBridge ? plBridge->GetWindow() : nullptr;
}

void LayoutMdiArea(WindowImpl& rxImpl)
{
    QMdiArea* plArea = rxImpl.pmMdiArea;
    QWidget* plOutput = rxImpl.pmOutput;
    if (!plArea || !plOutput)
        return;
    const int alWidth = plOutput->width();
    const int alHeight = plOutput->height();
    int alTop = 0;
    int alBottom = alHeight;
    for (Window* plChild : rxImpl.amChildren)
    {
        QWidget* plFrame = FrameOf(plChild);
        if (!plFrame || plChild->GetWindowImpl()->amKind != WindowKind::Child || plFrame->isHidden())
            continue;
        QRect alRect = plFrame->geometry();
        if (alRect.left() > 2 || alRect.right() < alWidth - 3)
            continue;
        if (alRect.center().y() < alHeight / 2)
            alTop = std::max(alTop, alRect.bottom() + 1);
        else
            alBottom = std::min(alBottom, alRect.top());
    }
    plArea->setGeometry(0, alTop, alWidth, std::max(0, alBottom - alTop));
    plArea->lower();
}

WindowBridge::WindowBridge(Window* pxWindow, WindowImpl* pxImpl)
    : QObject(pxImpl->pmFrame), pmWindow(pxWindow), pmImpl(pxImpl)
{
    const quintptr alSelf = reinterpret_cast<quintptr>(this);
    for (QWidget* plWidget : {pxImpl->pmFrame.data(), pxImpl->pmOutput.data()})
    {
        plWidget->installEventFilter(this);
        plWidget->setProperty(cgBridgeProperty, QVariant::fromValue(alSelf));
    }
}

void WindowBridge::AddInput(QWidget* pxWidget)
{
    pmImpl->pmInput = pxWidget;
    pxWidget->installEventFilter(this);
    pxWidget->setMouseTracking(true);
}

void WindowBridge::Sync(bool axForceResize)
{
    if (!pmWindow)
        return;
    LayoutTopLevel(*pmImpl);
    LayoutMdiArea(*pmImpl);
    if (pmImpl->amKind == WindowKind::Child)
        if (Window* plParent = pmImpl->pmParent)
            if (plParent->GetWindowImpl()->pmMdiArea)
                LayoutMdiArea(*plParent->GetWindowImpl());
    Dispatch alDispatch;
    Size alSize = pmWindow->GetOutputSizePixel();
    if (axForceResize || !(alSize == amLastSize))
    {
        amLastSize = alSize;
        if (pmImpl->amCanvas || pmImpl->pmOverlay)
            PictureOf(*pmWindow);
        InvalidateAll(*pmImpl);
        pmWindow->Resize();
        if (!pmWindow)
            return;
    }
    Point alPos = pmWindow->GetPosPixel();
    if (!(alPos == amLastPos))
    {
        amLastPos = alPos;
        pmWindow->Move();
    }
}

Point WindowBridge::ToOutput(QObject* pxWatched, const QPointF& rxPos) const
{
    QWidget* plOutput = pmImpl->pmOutput;
    auto* plWidget = static_cast<QWidget*>(pxWatched);
    if (plWidget == plOutput || !plOutput)
        return FromQ(rxPos.toPoint());
    return FromQ(plWidget->mapTo(plOutput, rxPos.toPoint()));
}

bool WindowBridge::eventFilter(QObject* pxWatched, QEvent* pxEvent)
{
    if (!pmWindow)
        return false;
    bool alTaken = false;
    Safely([&] { alTaken = Forward(pxWatched, pxEvent); });
    return alTaken;
}

bool WindowBridge::Forward(QObject* pxWatched, QEvent* pxEvent)
{
    QWidget* plOutput = pmImpl->pmOutput;
    QWidget* plFrame = pmImpl->pmFrame;
    const bool alOnOutput = pxWatched == plOutput || (pmImpl->pmInput && pxWatched == pmImpl->pmInput);
    const bool alOnFrame = pxWatched == plFrame;
    const bool alCanvas = pmImpl->amCanvas;
    Window* plWindow = pmWindow;

    switch (pxEvent->type())
    {
    case QEvent::Paint:
    {
        if (pxWatched != plOutput || !alCanvas)
            return false;
        // Erase what is invalid and let the window paint it, then show the picture.
        QRect alRect = static_cast<QPaintEvent*>(pxEvent)->rect();
        QImage& rlPicture = PictureOf(*plWindow);
        QRegion alTodo = pmImpl->amInvalid.intersected(alRect);
        pmImpl->amInvalid -= alTodo;
        if (!alTodo.isEmpty())
        {
            if (!plWindow->GetBackgroundBrush().IsHollow())
            {
                QPainter alPainter(&rlPicture);
                alPainter.setClipRegion(alTodo);
                alPainter.fillRect(alTodo.boundingRect(), BackgroundOf(*plWindow, plOutput));
            }
            pmImpl->amInPaint = true;
            plWindow->Paint(FromQ(alTodo.boundingRect()));
            if (!pmWindow)
                return true;
            pmImpl->amInPaint = false;
        }
        QPainter alPainter(plOutput);
        alPainter.drawImage(alRect, PictureOf(*plWindow), alRect);
        return true;
    }
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (alOnFrame || pxWatched == plOutput)
        {
            const bool alFirstShow = pxEvent->type() == QEvent::Show && alOnFrame && !amShownOnce;
            amShownOnce = amShownOnce || alFirstShow;
            Sync(alFirstShow);
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    {
        if (!alOnOutput)
            return false;
        auto* plMouse = static_cast<QMouseEvent*>(pxEvent);
        const bool alPress = pxEvent->type() == QEvent::MouseButtonPress
                             || pxEvent->type() == QEvent::MouseButtonDblClick;
        const bool alRelease = pxEvent->type() == QEvent::MouseButtonRelease;
        uint16_t alButtons = FromQtButtons(plMouse->buttons() | plMouse->button());
        uint16_t alMode = 0;
        if (!alPress && !alRelease)
            alMode = plMouse->buttons() ? MOUSE_DRAGMOVE : MOUSE_SIMPLEMOVE;
        MouseEvent alEvent(ToOutput(pxWatched, plMouse->position()),
                           pxEvent->type() == QEvent::MouseButtonDblClick ? 2 : (alPress || alRelease ? 1 : 0),
                           alMode, alButtons, FromQtModifiers(plMouse->modifiers()));
        if (alPress)
        {
            if (plMouse->button() == Qt::LeftButton)
            {
                amLeftDown = true;
                amPressPos = plMouse->globalPosition().toPoint();
                amPressEvent = alEvent;
            }
            plWindow->MouseButtonDown(alEvent);
        }
        else if (alRelease)
        {
            if (plMouse->button() == Qt::LeftButton)
                amLeftDown = false;
            plWindow->MouseButtonUp(alEvent);
        }
        else
        {
            plWindow->MouseMove(alEvent);
            if (pmWindow && amLeftDown && !amDragging && (plMouse->buttons() & Qt::LeftButton)
                && (plMouse->globalPosition().toPoint() - amPressPos).manhattanLength()
                       >= QApplication::startDragDistance())
                RunDrag(alEvent);
        }
        return alCanvas || !pmWindow;
    }
    case QEvent::Leave:
        if (alOnOutput && pxWatched == plOutput)
        {
            MouseEvent alEvent(FromQ(plOutput->mapFromGlobal(QCursor::pos())), 0, MOUSE_LEAVEWINDOW);
            plWindow->MouseMove(alEvent);
        }
        return false;
    case QEvent::Wheel:
    {
        if (!alOnOutput)
            return false;
        auto* plWheel = static_cast<QWheelEvent*>(pxEvent);
        MouseEvent alEvent(ToOutput(pxWatched, plWheel->position()), 0, 0, FromQtButtons(plWheel->buttons()),
                           FromQtModifiers(plWheel->modifiers()), short(plWheel->angleDelta().y()));
        plWindow->MouseWheelEvent(alEvent);
        return alCanvas || !pmWindow;
    }
    case QEvent::KeyPress:
    {
        if (!alOnOutput)
            return false;
        auto* plKey = static_cast<QKeyEvent*>(pxEvent);
        if (plKey->key() == Qt::Key_F1 && plKey->modifiers() == Qt::NoModifier)
        {
            plWindow->RequestHelp(HelpEvent(FromQ(QCursor::pos()), HELPMODE_CONTEXT));
            return true;
        }
        QString alText = plKey->text();
        KeyCode alCode = FromQtKey(plKey->key(), plKey->modifiers());
        // Modifier keys alone are no input.
        if (alCode.GetCode() == 0 && alText.isEmpty())
            return false;
        KeyEvent alEvent(alText.isEmpty() ? u'\0' : char16_t(alText.at(0).unicode()),
                         alCode, plKey->isAutoRepeat() ? 1 : 0);
        pmImpl->amKeyPassedOn = false;
        plWindow->KeyInput(alEvent);
        return !pmWindow || !pmImpl->amKeyPassedOn;
    }
    case QEvent::FocusIn:
        if (alOnOutput)
            plWindow->GetFocus();
        return false;
    case QEvent::FocusOut:
        if (alOnOutput)
            plWindow->LoseFocus();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    {
        if (!alOnOutput || !pmImpl->amDropEnabled)
            return false;
        auto* plDrag = static_cast<QDragMoveEvent*>(pxEvent);
        IncomingDrag alIncoming(plDrag->mimeData());
        DropEvent alEvent(ToOutput(pxWatched, plDrag->position()), FromQtAction(plDrag->proposedAction()));
        amDropAccepted = plWindow->QueryDrop(alEvent);
        if (!pmWindow)
            return true;
        if (amDropAccepted)
            plDrag->acceptProposedAction();
        else if (pxEvent->type() == QEvent::DragEnter)
        {
            // Keep the moves coming: the answer may change with the position.
            plDrag->accept();
            plDrag->setDropAction(Qt::IgnoreAction);
        }
        else
            plDrag->ignore();
        return true;
    }
    case QEvent::DragLeave:
    {
        if (!alOnOutput || !pmImpl->amDropEnabled)
            return false;
        IncomingDrag alIncoming(nullptr);
        DropEvent alEvent(FromQ(plOutput->mapFromGlobal(QCursor::pos())), DROP_NONE, true);
        amDropAccepted = false;
        plWindow->QueryDrop(alEvent);
        return true;
    }
    case QEvent::Drop:
    {
        if (!alOnOutput || !pmImpl->amDropEnabled)
            return false;
        auto* plDrop = static_cast<QDropEvent*>(pxEvent);
        if (!amDropAccepted)
        {
            plDrop->ignore();
            return true;
        }
        amDropAccepted = false;
        IncomingDrag alIncoming(plDrop->mimeData());
        DropEvent alEvent(ToOutput(pxWatched, plDrop->position()), FromQtAction(plDrop->proposedAction()));
        bool alTaken = plWindow->Drop(alEvent);
        if (pmWindow && alTaken)
            plDrop->acceptProposedAction();
        else
            plDrop->ignore();
        return true;
    }
    case QEvent::Close:
        if (alOnFrame && pmImpl->amKind != WindowKind::Child && !pmImpl->amCloseByDialog)
        {
            auto* plSysWin = dynamic_cast<SysWin*>(plWindow);
            if (plSysWin && !plSysWin->Close() && pmWindow)
            {
                pxEvent->ignore();
                return true;
            }
        }
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (alOnFrame && pmImpl->amKind == WindowKind::TopLevel)
            if (auto* plSysWin = dynamic_cast<SysWin*>(plWindow))
            {
                if (pxEvent->type() == QEvent::WindowActivate)
                    plSysWin->Activate();
                else
                    plSysWin->Deactivate();
            }
        return false;
    case QEvent::ContextMenu:
        if (alOnOutput && pmImpl->pmContextMenu)
        {
            auto* plContext = static_cast<QContextMenuEvent*>(pxEvent);
            pmImpl->pmContextMenu->Execute(plWindow, ToOutput(pxWatched, QPointF(plContext->pos())));
            return true;
        }
        return false;
    default:
        return false;
    }
}

void WindowBridge::RunDrag(const MouseEvent& rxMove)
{
    amDragging = true;
    Window* plWindow = pmWindow;
    MouseEvent alPress = amPressEvent;
    long alLinkAnswer = 0;
    if (pmImpl->amStartDragHdl.IsSet())
        alLinkAnswer = pmImpl->amStartDragHdl.Call(plWindow);
    uint16_t alOptions = DRAG_COPYABLE;
    Region alRegion;
    bool alStarted = pmWindow && pmWindow->StartDragAction(&alPress, &rxMove, alOptions, alRegion);
    alStarted = alStarted || alLinkAnswer != 0;
    if (pmWindow && alStarted)
    {
        DropAction alResult = DROP_NONE;
        if (HasOutgoingFormats())
        {
            auto* plDrag = new QDrag(pmImpl->pmOutput.data());
            plDrag->setMimeData(NewOutgoingMimeData());
            alResult = FromQtAction(plDrag->exec(ToQtActions(alOptions)));
        }
        if (pmWindow)
            pmWindow->EndDragAction(alResult);
        if (pmWindow && pmImpl->amEndDragHdl.IsSet())
            pmImpl->amEndDragHdl.Call(pmWindow);
    }
    amDragging = false;
    amLeftDown = false;
}
} // namespace guiqt

using namespace guiqt;

Window::Window(Window* pxParent, WinBits axStyle) : Window(pxParent, axStyle, NewCanvasImpl(pxParent)) {}

Window::Window(Window* pxParent, const ResId& rxId) : Window(pxParent, 0, NewCanvasImpl(pxParent))
{
    WindowImpl* plParent = pxParent ? pxParent->GetWindowImpl() : nullptr;
    if (plParent && plParent->amResource)
        if (const ControlResource* plEntry = plParent->amResource->Find("Window", rxId.GetId()))
        {
            ApplyControlResource(*this, *plEntry);
            pmImpl->amStyle = plEntry->amStyle;
            return;
        }
    pmImpl->amResource = Resource::Load(rxId);
    if (const DialogResource* plResource = pmImpl->amResource.get())
    {
        pmImpl->amStyle = plResource->amStyle;
        if (plResource->amHasPos)
            SetPosPixel(plResource->amPos);
        SetOutputSizePixel(plResource->amSize);
        if (plResource->amHasTitle)
            SetText(plResource->amTitle);
    }
}

Window::Window(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl) : pmImpl(pxImpl)
{
    pmImpl->pmOwner = this;
    pmImpl->amStyle = axStyle;
    pmImpl->pmBridge = new WindowBridge(this, pmImpl);
    if (QWidget* plOutput = pmImpl->pmOutput)
    {
        ChangeBackgroundBrush(Brush(QtConvert::FromQColor(plOutput->palette().color(QPalette::Window))));
        pmImpl->amInvalid = QRegion(plOutput->rect());
    }
    if (pxParent)
        pxParent->pmImpl->amChildren.push_back(this);
}

Window::~Window()
{
    WindowImpl* plImpl = pmImpl;
    if (plImpl->pmBridge)
        plImpl->pmBridge->Detach();
    for (Window* plChild : plImpl->amChildren)
        plChild->pmImpl->pmParent = nullptr;
    if (Window* plParent = plImpl->pmParent)
    {
        auto& rlSiblings = plParent->pmImpl->amChildren;
        rlSiblings.erase(std::remove(rlSiblings.begin(), rlSiblings.end(), this), rlSiblings.end());
        if (plParent->pmImpl->pmActiveMdiChild == this)
            plParent->pmImpl->pmActiveMdiChild = nullptr;
        if (plParent->pmImpl->pmMdiArea)
            LayoutMdiArea(*plParent->pmImpl);
    }
    if (QWidget* plFrame = plImpl->pmFrame)
    {
        // Qt may still be inside this window's own event: its widget goes later.
        if (Dispatch::IsRunning())
        {
            plFrame->hide();
            plFrame->deleteLater();
        }
        else
            delete plFrame;
    }
    delete plImpl;
}

Size Window::GetOutputSizePixel() const
{
    QWidget* plOutput = pmImpl->pmOutput;
    return plOutput ? FromQ(plOutput->size()) : Size();
}

void Window::MouseMove(const MouseEvent&) {}
void Window::MouseButtonDown(const MouseEvent&) {}
void Window::MouseButtonUp(const MouseEvent&) {}
void Window::MouseWheelEvent(const MouseEvent&) {}
void Window::KeyInput(const KeyEvent&) { pmImpl->amKeyPassedOn = true; }
void Window::Paint(const Rectangle&) {}
void Window::Resize() {}
void Window::Move() {}
void Window::GetFocus() {}
void Window::LoseFocus() {}

void Window::RequestHelp(const HelpEvent& rxEvent)
{
    if (pmImpl->amHelpId != 0 || !pmImpl->amHelpPage.IsEmpty())
    {
        if (Help* plHelp = Application::GetHelp())
            plHelp->Start(pmImpl->amHelpId, pmImpl->amHelpPage);
        return;
    }
    if (pmImpl->pmParent)
        pmImpl->pmParent->RequestHelp(rxEvent);
}

bool Window::Drop(const DropEvent&) { return false; }
bool Window::QueryDrop(DropEvent&) { return false; }

void Window::Show()
{
    if (QWidget* plFrame = pmImpl->pmFrame)
        plFrame->show();
}

void Window::Hide()
{
    if (QWidget* plFrame = pmImpl->pmFrame)
        plFrame->hide();
}

void Window::Enable()
{
    if (QWidget* plFrame = pmImpl->pmFrame)
        plFrame->setEnabled(true);
}

void Window::Disable()
{
    if (QWidget* plFrame = pmImpl->pmFrame)
        plFrame->setEnabled(false);
}

bool Window::IsEnabled() const
{
    QWidget* plFrame = pmImpl->pmFrame;
    return plFrame && !plFrame->testAttribute(Qt::WA_ForceDisabled);
}

bool Window::StartDragAction(const MouseEvent*, const MouseEvent*, uint16_t&, Region&) { return false; }
void Window::EndDragAction(DropAction) {}
void Window::TerminalServerStateChanged() {}

bool Window::IsVisible() const
{
    QWidget* plFrame = pmImpl->pmFrame;
    return plFrame && !plFrame->isHidden();
}

void Window::ToTop(uint16_t axFlags)
{
    QWidget* plFrame = pmImpl->pmFrame;
    if (!plFrame)
        return;
    switch (pmImpl->amKind)
    {
    case WindowKind::TopLevel:
        if ((axFlags & TOTOP_RESTOREWHENMIN) && plFrame->isMinimized())
            plFrame->showNormal();
        Raise(plFrame);
        if (!(axFlags & TOTOP_NOGRABFOCUS) && plFrame->isVisible())
            plFrame->activateWindow();
        break;
    case WindowKind::MdiChild:
        if (auto* plSub = qobject_cast<QMdiSubWindow*>(plFrame))
            if (QMdiArea* plArea = plSub->mdiArea())
                plArea->setActiveSubWindow(plSub);
        plFrame->raise();
        break;
    case WindowKind::Child:
        plFrame->raise();
        break;
    }
}

void Window::GrabFocus()
{
    ToTop();
    if (QWidget* plOutput = pmImpl->pmOutput)
        plOutput->setFocus(Qt::OtherFocusReason);
}

bool Window::HasFocus() const
{
    QWidget* plOutput = pmImpl->pmOutput;
    return plOutput && plOutput->hasFocus();
}

void Window::Update()
{
    if (QWidget* plOutput = pmImpl->pmOutput)
        plOutput->repaint();
}

void Window::Invalidate() { InvalidateAll(*pmImpl); }

void Window::Invalidate(const Rectangle& rxRect)
{
    if (QWidget* plOutput = pmImpl->pmOutput)
    {
        pmImpl->amInvalid += ToQ(rxRect);
        plOutput->update(ToQ(rxRect));
    }
}

void Window::Render(const DrawCall& rxCall)
{
    QWidget* plOutput = pmImpl->pmOutput;
    if (!plOutput)
        return;
    {
        QPainter alPainter(&PictureOf(*this));
        QtPainting::Render(alPainter, rxCall);
    }
    // Drawing outside Paint shows at once; it is no invalidation.
    if (!pmImpl->amInPaint)
    {
        plOutput->update();
        if (pmImpl->pmOverlay)
            pmImpl->pmOverlay->update();
    }
}

Size Window::MeasureText(const String& rxText, const DrawCall& rxState) const
{
    return QtPainting::MeasureText(rxText, rxState, pmImpl->pmOutput.data());
}

namespace
{
// What the window shows: a canvas's picture, a control's widget with its drawing.
QImage Shown(const Window& rxWindow)
{
    WindowImpl& rlImpl = *rxWindow.GetWindowImpl();
    if (rlImpl.amCanvas)
        return PictureOf(const_cast<Window&>(rxWindow));
    QWidget* plOutput = rlImpl.pmOutput;
    return plOutput ? plOutput->grab().toImage() : QImage();
}
} // namespace

Color Window::ReadPixel(const Point& rxPixel) const
{
    QImage alImage = Shown(*this);
    if (!alImage.valid(int(rxPixel.X()), int(rxPixel.Y())))
        return Color();
    return QtConvert::FromQColor(QColor(alImage.pixel(int(rxPixel.X()), int(rxPixel.Y()))));
}

Bitmap Window::ReadBitmap(const Point& rxPixel, const Size& rxSizePixel) const
{
    QImage alCopy = Shown(*this).copy(QRect(ToQ(rxPixel), ToQ(rxSizePixel)));
    return Bitmap(boost::make_shared<const BitmapPixels>(QtConvert::FromQImage(alCopy)));
}

Point Window::GetPosPixel() const
{
    QWidget* plFrame = pmImpl->pmFrame;
    if (!plFrame)
        return Point();
    if (pmImpl->amKind == WindowKind::MdiChild && pmImpl->pmParent)
        if (QWidget* plParentOutput = OutputOf(pmImpl->pmParent))
            return FromQ(plFrame->mapTo(plParentOutput, QPoint(0, 0)));
    return FromQ(plFrame->pos());
}

Size Window::GetSizePixel() const
{
    QWidget* plFrame = pmImpl->pmFrame;
    if (!plFrame)
        return Size();
    return FromQ(pmImpl->amKind == WindowKind::TopLevel ? plFrame->frameGeometry().size() : plFrame->size());
}

void Window::SetPosSizePixel(const Point& rxPos, const Size& rxSize)
{
    SetPosPixel(rxPos);
    SetSizePixel(rxSize);
}

void Window::SetPosPixel(const Point& rxPos)
{
    QWidget* plFrame = pmImpl->pmFrame;
    if (!plFrame)
        return;
    QPoint alPos = ToQ(rxPos);
    if (pmImpl->amKind == WindowKind::MdiChild && pmImpl->pmParent && plFrame->parentWidget())
        if (QWidget* plParentOutput = OutputOf(pmImpl->pmParent))
            alPos = plFrame->parentWidget()->mapFrom(plParentOutput, alPos);
    plFrame->move(alPos);
    if (pmImpl->pmBridge)
        pmImpl->pmBridge->Sync();
}

void Window::SetSizePixel(const Size& rxSize)
{
    QWidget* plFrame = pmImpl->pmFrame;
    if (!plFrame)
        return;
    QSize alSize = ToQ(rxSize);
    if (pmImpl->amKind == WindowKind::TopLevel)
        alSize -= plFrame->frameGeometry().size() - plFrame->size();
    plFrame->resize(alSize.expandedTo(QSize(0, 0)));
    if (pmImpl->pmBridge)
        pmImpl->pmBridge->Sync();
}

void Window::SetOutputSizePixel(const Size& rxSize)
{
    QWidget* plFrame = pmImpl->pmFrame;
    QWidget* plOutput = pmImpl->pmOutput;
    if (!plFrame || !plOutput)
        return;
    if (pmImpl->pmBridge)
        pmImpl->pmBridge->Sync();
    plFrame->resize((ToQ(rxSize) + (plFrame->size() - plOutput->size())).expandedTo(QSize(0, 0)));
    if (pmImpl->pmBridge)
        pmImpl->pmBridge->Sync();
}

void Window::SetMinOutputSizePixel(const Size& rxSize)
{
    if (QWidget* plOutput = pmImpl->pmOutput)
        plOutput->setMinimumSize(ToQ(rxSize));
    if (QWidget* plFrame = pmImpl->pmFrame; plFrame && plFrame != pmImpl->pmOutput)
        plFrame->setMinimumSize(plFrame->minimumSizeHint().expandedTo(ToQ(rxSize)));
}

Size Window::GetMinOutputSizePixel() const
{
    QWidget* plOutput = pmImpl->pmOutput;
    return plOutput ? FromQ(plOutput->minimumSize()) : Size();
}

Point Window::OutputToScreenPixel(const Point& rxPos) const
{
    QWidget* plOutput = pmImpl->pmOutput;
    return plOutput ? FromQ(plOutput->mapToGlobal(ToQ(rxPos))) : rxPos;
}

Point Window::ScreenToOutputPixel(const Point& rxPos) const
{
    QWidget* plOutput = pmImpl->pmOutput;
    return plOutput ? FromQ(plOutput->mapFromGlobal(ToQ(rxPos))) : rxPos;
}

void Window::SetText(const String& rxText)
{
    pmImpl->amText = rxText;
    QWidget* plFrame = pmImpl->pmFrame;
    QWidget* plOutput = pmImpl->pmOutput;
    if (!plFrame || !plOutput)
        return;
    pmImpl->amSettingText = true;
    struct Reset
    {
        bool& rmFlag;
        ~Reset() { rmFlag = false; }
    } alReset{pmImpl->amSettingText};
    if (pmImpl->amKind != WindowKind::Child)
        plFrame->setWindowTitle(ToQ(rxText));
    else if (auto* plLabel = qobject_cast<QLabel*>(plOutput))
        plLabel->setText(MnemonicToQ(rxText));
    else if (auto* plButton = qobject_cast<QAbstractButton*>(plOutput))
        plButton->setText(MnemonicToQ(rxText));
    else if (auto* plLine = qobject_cast<QLineEdit*>(plOutput))
        plLine->setText(ToQ(rxText));
    else if (auto* plPlain = qobject_cast<QPlainTextEdit*>(plOutput))
        plPlain->setPlainText(ToQ(rxText));
    else if (auto* plGroup = qobject_cast<QGroupBox*>(plOutput))
        plGroup->setTitle(MnemonicToQ(rxText));
    else if (auto* plCombo = qobject_cast<QComboBox*>(plOutput); plCombo && plCombo->isEditable())
        plCombo->setEditText(ToQ(rxText));
}

String Window::GetText() const
{
    QWidget* plOutput = pmImpl->pmOutput;
    if (pmImpl->amKind == WindowKind::Child && plOutput)
    {
        if (auto* plLine = qobject_cast<QLineEdit*>(plOutput))
            return FromQ(plLine->text());
        if (auto* plPlain = qobject_cast<QPlainTextEdit*>(plOutput))
            return FromQ(plPlain->toPlainText());
        if (auto* plCombo = qobject_cast<QComboBox*>(plOutput); plCombo && plCombo->isEditable())
            return FromQ(plCombo->currentText());
    }
    return pmImpl->amText;
}

WinBits Window::GetStyle() const { return pmImpl->amStyle; }
Window* Window::GetParent() const { return pmImpl->pmParent; }
uint16_t Window::GetChildCount() const { return uint16_t(pmImpl->amChildren.size()); }

Window* Window::GetChild(uint16_t axIndex) const
{
    return axIndex < pmImpl->amChildren.size() ? pmImpl->amChildren[axIndex] : nullptr;
}

void Window::ChangeHelpId(uint32_t axHelpId, const String& rxHelpPage)
{
    pmImpl->amHelpId = axHelpId;
    pmImpl->amHelpPage = rxHelpPage;
}

uint32_t Window::GetHelpId() const { return pmImpl->amHelpId; }
String Window::GetHelpPage() const { return pmImpl->amHelpPage; }

void Window::EnableDrop(bool axEnable)
{
    pmImpl->amDropEnabled = axEnable;
    if (QWidget* plOutput = pmImpl->pmOutput)
        plOutput->setAcceptDrops(axEnable);
    if (QWidget* plInput = pmImpl->pmInput)
        plInput->setAcceptDrops(axEnable);
}

bool Window::IsDropEnabled() const { return pmImpl->amDropEnabled; }
void Window::SetStartDragActionHdl(const Link& rxLink) { pmImpl->amStartDragHdl = rxLink; }
void Window::SetEndDragActionHdl(const Link& rxLink) { pmImpl->amEndDragHdl = rxLink; }
const Link& Window::GetStartDragActionHdl() const { return pmImpl->amStartDragHdl; }
const Link& Window::GetEndDragActionHdl() const { return pmImpl->amEndDragHdl; }

void Window::CaptureMouse()
{
    QWidget* plOutput = pmImpl->pmOutput;
    if (plOutput && plOutput->isVisible())
        plOutput->grabMouse();
    pmImpl->amMouseCaptured = true;
}

void Window::ReleaseMouse()
{
    if (QWidget* plOutput = pmImpl->pmOutput; plOutput && QWidget::mouseGrabber() == plOutput)
        plOutput->releaseMouse();
    pmImpl->amMouseCaptured = false;
}

bool Window::IsMouseCaptured() const { return pmImpl->amMouseCaptured; }
void Window::ChangeContextMenu(PopupMenu* pxMenu) { pmImpl->pmContextMenu = pxMenu; }
PopupMenu* Window::GetContextMenu() const { return pmImpl->pmContextMenu; }
