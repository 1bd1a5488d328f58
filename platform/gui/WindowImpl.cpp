/*
 * Builds the Qt side of a window, lays it out and keeps the picture that holds its drawing.
 * NewImpl joins frame, output and parent in one WindowImpl, and the layout functions divide the
 * room between bars, output and MDI area. A canvas has an opaque picture as its whole content,
 * while a control gets a transparent one that an overlay shows above it.
 */
#include "platform/gui/WindowImpl.h"

#include "platform/gui/GuiQt.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/WindowImpl.h"

#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>


namespace guiqt
{
namespace
{
// Shows what was drawn on a control over the control's own painting.
class OverlayWidget : public QWidget
{
public:
    // The overlay is a Qt child of the control and is deleted with it. Mouse events pass through
    // to the control, and with no system background the control stays visible under the
    // transparent parts.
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
    // Not owned: this is the window's amPicture, which has to outlive the overlay. PictureOf
    // assigns new images to that same object, so the pointer holds across size changes.
    const QImage* pmPicture;
};

} // namespace

// A hollow brush leaves the choice to the widget's palette; pxOutput must not be null then.
QColor BackgroundOf(const Window& rxWindow, const QWidget* pxOutput)
{
    const Brush& rlBrush = rxWindow.GetBackgroundBrush();
    return rlBrush.IsHollow() ? pxOutput->palette().color(QPalette::Window) : QtConvert::ToQColor(rlBrush.GetColor());
}

// Places the menu bar and the output area of a top-level window with a bar.
void LayoutTopLevel(WindowImpl& rxImpl)
{
    QWidget* plFrame = rxImpl.pmFrame;
    QWidget* plOutput = rxImpl.pmOutput;
    if (!plFrame || !plOutput || plFrame == plOutput)
        return;
    // An MDI child's sub-window keeps its title bar and borders: the output
    // lies inside them, where the sub-window itself would put it.
    if (rxImpl.amKind == WindowKind::MdiChild)
    {
        QStyle* plStyle = plFrame->style();
        const int alBorder = plStyle->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, plFrame);
        const int alTitle = plStyle->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, plFrame);
        // A 200x150 frame with border 4 and title 20 gives an output of 192x126 at (4, 20).
        plOutput->setGeometry(alBorder, alTitle, std::max(0, plFrame->width() - 2 * alBorder),
                              std::max(0, plFrame->height() - alTitle - alBorder));
        return;
    }
    int alBarHeight = 0;
    for (QObject* plChild : plFrame->children())
    {
        auto* plWidget = qobject_cast<QWidget*>(plChild);
        // isHidden stays false for a bar whose frame is not shown yet, so its room is kept before
        // the first show too.
        if (!plWidget || plWidget == plOutput || plWidget->isHidden())
            continue;
        alBarHeight = plWidget->sizeHint().height();
        plWidget->setGeometry(0, 0, plFrame->width(), alBarHeight);
    }
    // A 400x300 frame with a bar of 22 leaves 400x278 at y 22.
    plOutput->setGeometry(0, alBarHeight, plFrame->width(), std::max(0, plFrame->height() - alBarHeight));
}

// Returns the window's one picture, remade when the output size differs. It is at least 1x1, since
// QPainter cannot work on an empty image.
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
        // Earlier drawing stays at the top left until the window paints again.
        if (!rlImpl.amPicture.isNull())
        {
            QPainter alPainter(&alPicture);
            alPainter.drawImage(QPoint(0, 0), rlImpl.amPicture);
        }
        rlImpl.amPicture = alPicture;
    }
    else
    {
        // Earlier drawing on a control is not carried over to the new size.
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

// update() only queues a paint event; the window paints when the bridge receives it.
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
    // Only a child is placed inside its parent's output; the other kinds just remember the parent.
    if (axKind == WindowKind::Child && pxParent && OutputOf(pxParent))
        pxFrame->setParent(OutputOf(pxParent));
    pxFrame->hide();
    pxFrame->setMouseTracking(true);
    plImpl->pmOutput->setMouseTracking(true);
    return plImpl;
}

QWidget* NewCanvasWidget()
{
    // Qt needs its application object before the first widget is made.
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

// A widget without the property reads as 0 and gives null; its parents are not searched.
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
        // Only a child that spans the width, give or take 2 pixels, counts as a bar: at width 800
        // its left is at most 2 and its right at least 797.
        if (alRect.left() > 2 || alRect.right() < alWidth - 3)
            continue;
        // In an 800x600 output, a bar over rows 0 to 27 sets the top to 28 and one starting at 580
        // sets the bottom to 580, leaving the area 552 high.
        if (alRect.center().y() < alHeight / 2)
            alTop = std::max(alTop, alRect.bottom() + 1);
        else
            alBottom = std::min(alBottom, alRect.top());
    }
    plArea->setGeometry(0, alTop, alWidth, std::max(0, alBottom - alTop));
    // Keeps the bars and other children above the area where they overlap.
    plArea->lower();
}
} // namespace guiqt
