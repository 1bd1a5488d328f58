#pragma once
// Inside platform/gui: the Qt side of a window and the bridge that turns Qt
// events into the window's virtual operations.

#include "platform/gui/Events.h"
#include "platform/gui/Window.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <vector>

class QMdiArea;
struct DialogResource;

enum class WindowKind { Child, TopLevel, MdiChild };

namespace guiqt
{
class WindowBridge;
}

struct WindowImpl
{
    Window* pmOwner = nullptr;
    WindowKind amKind = WindowKind::Child;
    QPointer<QWidget> pmFrame;    // what is placed and shown
    QPointer<QWidget> pmOutput;   // where children, painting and input are
    QPointer<QWidget> pmInput;    // a further widget whose input counts (a list's viewport)
    QPointer<guiqt::WindowBridge> pmBridge;
    Window* pmParent = nullptr;
    std::vector<Window*> amChildren;
    WinBits amStyle = 0;
    bool amCanvas = false;        // painted by Paint, takes its own input
    QImage amPicture;             // a canvas's pixels; a control's drawing over it
    QRegion amInvalid;            // to be erased and painted again
    bool amInPaint = false;
    QPointer<QWidget> pmOverlay;  // shows a control's drawing
    String amText;
    boost::shared_ptr<const DialogResource> amResource;
    uint32_t amHelpId = 0;
    String amHelpPage;
    Link amStartDragHdl;
    Link amEndDragHdl;
    Link amFrameChangedHdl;       // top-level windows: the window manager's frame changed
    Size amLastFrameSize;
    PopupMenu* pmContextMenu = nullptr;
    bool amDropEnabled = false;
    bool amKeyPassedOn = false;
    bool amMouseCaptured = false;
    bool amCloseByDialog = false;
    bool amSettingText = false;   // a change of the widget's text by SetText, not the user  // a dialog asks Close through its reject
    // Work windows only.
    QPointer<QMdiArea> pmMdiArea;
    Window* pmActiveMdiChild = nullptr;
};

namespace guiqt
{
// The widget property that leads from a window's widgets to its bridge.
inline constexpr const char* cgBridgeProperty = "twWindowBridge";

// Builds the Qt side: widget becomes the frame and (without output) the output.
WindowImpl* NewImpl(Window* pxParent, WindowKind axKind, QWidget* pxFrame, QWidget* pxOutput = nullptr);
// A plain child window that paints through Paint (top-level without parent).
WindowImpl* NewCanvasImpl(Window* pxParent);
QWidget* NewCanvasWidget();

QWidget* OutputOf(const Window* pxWindow);
QWidget* FrameOf(const Window* pxWindow);
QWidget* TopLevelOf(const Window* pxWindow);
// What the window manager's frame adds to a top-level widget's size; empty when not known.
Size FrameSizeOf(const QWidget* pxFrame);
Window* WindowOf(const QObject* pxWidget);

// The picture at the output's size (a canvas keeps its pixels, new parts in
// the background, and all of it to be painted again).
QImage& PictureOf(Window& rxWindow);
void InvalidateAll(WindowImpl& rxImpl);
// What erases the window: its background brush, else the style's window colour.
QColor BackgroundOf(const Window& rxWindow, const QWidget* pxOutput);
// A top-level window's menu bar along its top, the output area below.
void LayoutTopLevel(WindowImpl& rxImpl);

// The work window's MDI area is kept between the bars along its top and bottom edges.
void LayoutMdiArea(WindowImpl& rxWorkWindow);

class WindowBridge : public QObject
{
public:
    WindowBridge(Window* pxWindow, WindowImpl* pxImpl);
    void Detach() { pmWindow = nullptr; }
    Window* GetWindow() const { return pmWindow; }
    // A further widget whose input events belong to the window.
    void AddInput(QWidget* pxWidget);
    // Lays out the frame and MDI area, then reports changed size and position
    // (the size also on the first showing, when the window is complete).
    void Sync(bool axForceResize = false);
    bool eventFilter(QObject* pxWatched, QEvent* pxEvent) override;

private:
    bool Forward(QObject* pxWatched, QEvent* pxEvent);
    void ReportFrameChange();
    void RunDrag(const MouseEvent& rxMove);
    Point ToOutput(QObject* pxWatched, const QPointF& rxPos) const;

    Window* pmWindow;
    WindowImpl* pmImpl;
    Size amLastSize{-1, -1};
    Point amLastPos{-32768, -32768};
    QPoint amPressPos;
    MouseEvent amPressEvent;
    bool amLeftDown = false;
    bool amDragging = false;
    bool amDropAccepted = false;
    bool amShownOnce = false;
};
} // namespace guiqt
