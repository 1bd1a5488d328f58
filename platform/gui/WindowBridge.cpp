/*
 * Turns the Qt events of a window's widgets into calls of the window's virtual operations.
 * eventFilter hands each event to Forward, which converts it to the library's own event type and
 * answers whether the Qt widget may still see it. Size, position and visibility changes go through
 * Sync, which lays out first and reports afterwards, and a left-button drag that goes far enough
 * ends in RunDrag. A handler may end the window's life, so code that goes on after such a call
 * tests pmWindow before it uses pmImpl.
 */
#include "platform/gui/WindowImpl.h"

#include "platform/gui/DragQt.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/Menu.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/QtKeys.h"
#include "platform/gui/SysWin.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>



namespace guiqt
{
namespace
{
// Copy and link together, 0x0005, give CopyAction | LinkAction; bits other than the three options
// are ignored.
Qt::DropActions ToQtActions(uint16_t axOptions)
{
    Qt::DropActions alActions;
    if (axOptions & DRAG_COPYABLE)
        alActions |= Qt::CopyAction;
    if (axOptions & DRAG_MOVEABLE)
        alActions |= Qt::MoveAction;
    if (axOptions & DRAG_LINKABLE)
        alActions |= Qt::LinkAction;
    // With no known bit set the drag is still offered as a copy, so QDrag has at least one action.
    return alActions ? alActions : Qt::CopyAction;
}

// Serves both the action proposed by a drag over the window and the result of the window's own
// drag. A cancelled drag ends with IgnoreAction and so becomes DROP_NONE.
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
} // namespace

// The bridge is a Qt child of the frame, which deletes it.
WindowBridge::WindowBridge(Window* pxWindow, WindowImpl* pxImpl)
    : QObject(pxImpl->pmFrame), pmWindow(pxWindow), pmImpl(pxImpl)
{
    const quintptr alSelf = reinterpret_cast<quintptr>(this);
    // Frame and output may be the same widget; Qt then keeps a single installation of the filter,
    // so no event arrives twice.
    for (QWidget* plWidget : {pxImpl->pmFrame.data(), pxImpl->pmOutput.data()})
    {
        plWidget->installEventFilter(this);
        // WindowOf reads the property back as a quintptr, so the stored type has to match there.
        plWidget->setProperty(cgBridgeProperty, QVariant::fromValue(alSelf));
    }
}

// Makes Forward treat the widget's mouse and key events like those of the output. The widget must
// lie inside the output, because ToOutput maps between the two. There is one input widget at a
// time: a second call replaces pmInput.
void WindowBridge::AddInput(QWidget* pxWidget)
{
    pmImpl->pmInput = pxWidget;
    pxWidget->installEventFilter(this);
    // Without tracking, Qt sends moves only while a button is down.
    pxWidget->setMouseTracking(true);
}

// Resize and Move are called only for a real difference from the last reported values;
// axForceResize makes Resize run for an unchanged size too.
void WindowBridge::Sync(bool axForceResize)
{
    if (!pmWindow)
        return;
    // Layout comes first because it sets the geometry of the output, whose size is compared below.
    LayoutTopLevel(*pmImpl);
    LayoutMdiArea(*pmImpl);
    // A child at the parent's top or bottom edge takes room from the parent's MDI area, so that
    // area is laid out again as well.
    if (pmImpl->amKind == WindowKind::Child)
        if (Window* plParent = pmImpl->pmParent)
            if (plParent->GetWindowImpl()->pmMdiArea)
                LayoutMdiArea(*plParent->GetWindowImpl());
    Dispatch alDispatch;
    Size alSize = pmWindow->GetOutputSizePixel();
    if (axForceResize || !(alSize == amLastSize))
    {
        // Stored before Resize runs: a handler that changes sizes can lead back into Sync, which
        // then has to compare with the new value.
        amLastSize = alSize;
        // A canvas takes its new size when it is next drawn on: a window
        // resized many times before it shows makes its picture once.
        if (!pmImpl->amCanvas && pmImpl->pmOverlay)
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

// Runs the link once for each new frame size; moves and shows that leave the size alone end at the
// comparison.
void WindowBridge::ReportFrameChange()
{
    const Size alFrame = FrameSizeOf(pmImpl->pmFrame);
    if (alFrame == pmImpl->amLastFrameSize)
        return;
    pmImpl->amLastFrameSize = alFrame;
    if (pmImpl->amFrameChangedHdl.IsSet())
    {
        Dispatch alDispatch;
        // A copy, so the link being run survives a handler that sets another one or deletes the
        // window.
        const Link alLink = pmImpl->amFrameChangedHdl;
        alLink.Call(pmWindow);
    }
}

// An input widget at (10, 5) in the output with an event at (3, 4) gives (13, 9).
Point WindowBridge::ToOutput(QObject* pxWatched, const QPointF& rxPos) const
{
    QWidget* plOutput = pmImpl->pmOutput;
    auto* plWidget = static_cast<QWidget*>(pxWatched);
    if (plWidget == plOutput || !plOutput)
        return FromQ(rxPos.toPoint());
    return FromQ(plWidget->mapTo(plOutput, rxPos.toPoint()));
}

// True keeps the event from the widget, false lets the widget handle it as well.
bool WindowBridge::eventFilter(QObject* pxWatched, QEvent* pxEvent)
{
    if (!pmWindow)
        return false;
    bool alTaken = false;
    Safely([&] { alTaken = Forward(pxWatched, pxEvent); });
    return alTaken;
}

// A canvas has no behaviour of its own, so its mouse and wheel events end here; for a control they
// also go on to the Qt widget, which still has to react to them.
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
        // Taken out before Paint runs, so an area that Paint invalidates again stays pending. With
        // 100x100 invalid and an event for the left 50x100, the right half waits for a later
        // event.
        pmImpl->amInvalid -= alTodo;
        if (!alTodo.isEmpty())
        {
            if (!plWindow->GetBackgroundBrush().IsHollow())
            {
                // The painter ends with this block: Paint draws on the same picture, and Qt allows
                // one active painter per image.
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
        // PictureOf is asked again because Paint may have changed the output size and with it the
        // picture.
        alPainter.drawImage(alRect, PictureOf(*plWindow), alRect);
        return true;
    }
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (alOnFrame || pxWatched == plOutput)
        {
            // The size may have been reported before the frame was visible, leaving Sync no
            // difference to find, so the first show forces one Resize.
            const bool alFirstShow = pxEvent->type() == QEvent::Show && alOnFrame && !amShownOnce;
            amShownOnce = amShownOnce || alFirstShow;
            Sync(alFirstShow);
            if (alOnFrame && pmWindow && pmImpl->amKind == WindowKind::TopLevel)
                ReportFrameChange();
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
        // On a release buttons() no longer holds the released button; button() adds it, so the
        // window learns which one it was.
        uint16_t alButtons = FromQtButtons(plMouse->buttons() | plMouse->button());
        uint16_t alMode = 0;
        if (!alPress && !alRelease)
            alMode = plMouse->buttons() ? MOUSE_DRAGMOVE : MOUSE_SIMPLEMOVE;
        // The click count is 2 for a double click, 1 for a press or release and 0 for a move.
        MouseEvent alEvent(ToOutput(pxWatched, plMouse->position()),
                           pxEvent->type() == QEvent::MouseButtonDblClick ? 2 : (alPress || alRelease ? 1 : 0),
                           alMode, alButtons, FromQtModifiers(plMouse->modifiers()));
        if (alPress)
        {
            if (plMouse->button() == Qt::LeftButton)
            {
                amLeftDown = true;
                // A global position, so the drag distance stays right even if the window moves
                // under the mouse.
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
            // With a start distance of 10, a move by (6, 5) counts 11 and starts the drag, while
            // (4, 5) counts 9 and does not. amDragging stops a second drag from starting inside
            // the first.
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
            // A Leave event carries no position, so the cursor's is used; it may lie outside the
            // output.
            MouseEvent alEvent(FromQ(plOutput->mapFromGlobal(QCursor::pos())), 0, MOUSE_LEAVEWINDOW);
            plWindow->MouseMove(alEvent);
        }
        return false;
    case QEvent::Wheel:
    {
        if (!alOnOutput)
            return false;
        auto* plWheel = static_cast<QWheelEvent*>(pxEvent);
        // Only the vertical turn is passed on: a usual wheel notch gives 120 or -120, a purely
        // horizontal turn 0.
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
        // Plain F1 does not reach KeyInput; with a modifier it goes on as an ordinary key.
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
        // Carries only the first UTF-16 unit of the text; a key without text gives 0 and is told
        // apart by its code.
        KeyEvent alEvent(alText.isEmpty() ? u'\0' : char16_t(alText.at(0).unicode()),
                         alCode, plKey->isAutoRepeat() ? 1 : 0);
        // Cleared for each key, so the answer below concerns this key alone. If the flag is set
        // afterwards, the Qt widget gets the key too.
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
        // Kept for the Drop event, which reaches the window only if the last query agreed.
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
        // The window learns of the leave through the same operation; its answer has no effect
        // here.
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
            // A false answer from Close vetoes the closing. Ignoring the event keeps the frame
            // open, and returning true keeps the widget's own close handling from running.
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

// Asks the window and then its link whether to drag, runs the drag, and reports the result in the
// same order.
void WindowBridge::RunDrag(const MouseEvent& rxMove)
{
    amDragging = true;
    Window* plWindow = pmWindow;
    // A copy, since a press that arrives during the calls below would overwrite the member.
    MouseEvent alPress = amPressEvent;
    uint16_t alOptions = DRAG_COPYABLE;
    Region alRegion;
    bool alStarted = pmWindow && pmWindow->StartDragAction(&alPress, &rxMove, alOptions, alRegion);
    // The link runs after the window announced its formats: data it puts on
    // the DragServer (a dragged colour) takes their place.
    long alLinkAnswer = 0;
    if (pmWindow && pmImpl->amStartDragHdl.IsSet())
        alLinkAnswer = pmImpl->amStartDragHdl.Call(plWindow);
    alStarted = alStarted || alLinkAnswer != 0;
    if (pmWindow && alStarted)
    {
        DropAction alResult = DROP_NONE;
        // Without announced formats no Qt drag runs, yet the window still gets EndDragAction, with
        // DROP_NONE.
        if (HasOutgoingFormats())
        {
            auto* plDrag = new QDrag(pmImpl->pmOutput.data());
            plDrag->setMimeData(NewOutgoingMimeData());
            // exec returns only when the drag is over and handles events meanwhile, so the window
            // may be gone afterwards. Qt deletes the QDrag itself.
            alResult = FromQtAction(plDrag->exec(ToQtActions(alOptions)));
        }
        if (pmWindow)
            pmWindow->EndDragAction(alResult);
        if (pmWindow && pmImpl->amEndDragHdl.IsSet())
            pmImpl->amEndDragHdl.Call(pmWindow);
    }
    amDragging = false;
    // The drag swallows the button's release, so the press is ended here; otherwise the next move
    // could start another drag.
    amLeftDown = false;
}
} // namespace guiqt
