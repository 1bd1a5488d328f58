/*
 * Wraps a QScrollBar as a control. The range and the visible size are kept here and mapped to Qt's
 * range by Apply, while the thumb position lives in the widget. Both constructors run Connect,
 * which routes the user's actions to Scroll and EndScroll, and these call the handlers.
 */
#include "platform/gui/ScrollBar.h"

#include "platform/gui/ControlQt.h"

#include <QScrollBar>

#include <algorithm>

using namespace guiqt;

namespace
{
WindowImpl* NewScrollBar(Window* pxParent, WinBits axStyle)
{
    EnsureQtApplication();
    auto* plBar = new QScrollBar(axStyle & WB_VERT ? Qt::Vertical : Qt::Horizontal);
    plBar->resize(plBar->sizeHint());
    return NewControlImpl(pxParent, plBar);
}

} // namespace

ScrollBar::ScrollBar(Window* pxParent, WinBits axStyle) : Control(pxParent, axStyle, &NewScrollBar) { Connect(); }
ScrollBar::ScrollBar(Window* pxParent, const ResId& rxId) : Control(pxParent, rxId, "ScrollBar", &NewScrollBar) { Connect(); }
ScrollBar::~ScrollBar() = default;

void ScrollBar::Connect()
{
    auto* plBar = WidgetOf<QScrollBar>(this);
    Apply();
    // Becomes null when the widget is destroyed, which a scroll handler may cause; the test after
    // Scroll then keeps pxBar from being used.
    QPointer<QScrollBar> alBar(plBar);
    ConnectControl(this, plBar, &QAbstractSlider::actionTriggered, [alBar](ScrollBar* pxBar) {
        // The action's new position is only taken after this signal.
        if (alBar)
            alBar->setValue(alBar->sliderPosition());
        pxBar->Scroll();
        // During a drag the slider is down and sliderReleased ends the scroll; a click on an arrow
        // or the trough ends it at once.
        if (alBar && !alBar->isSliderDown())
            pxBar->EndScroll();
    });
    ConnectControl(this, plBar, &QAbstractSlider::sliderReleased, [](ScrollBar* pxBar) { pxBar->EndScroll(); });
}

void ScrollBar::Scroll() { amScrollHdl.Call(this); }
void ScrollBar::EndScroll() { amEndScrollHdl.Call(this); }

void ScrollBar::Apply()
{
    auto* plBar = WidgetOf<QScrollBar>(this);
    // Qt's maximum is the last position of the thumb, so the visible part is taken off: 0 to 100
    // with 20 visible gives 80. When everything is visible, the maximum falls back to the minimum
    // and the thumb cannot move.
    long alMax = std::max(amRange.Min(), amRange.Max() - amVisibleSize);
    plBar->setRange(int(amRange.Min()), int(alMax));
    plBar->setPageStep(int(std::max<long>(1, amVisibleSize)));
}

void ScrollBar::ChangeRange(const Range& rxRange)
{
    amRange = rxRange;
    Apply();
}

// Qt limits the value to the range. A change made here does not emit actionTriggered, so Scroll is
// not called.
void ScrollBar::ChangeThumbPos(long axPos) { WidgetOf<QScrollBar>(this)->setValue(int(axPos)); }
long ScrollBar::GetThumbPos() const { return WidgetOf<QScrollBar>(this)->value(); }

void ScrollBar::ChangeVisibleSize(long axSize)
{
    amVisibleSize = axSize;
    Apply();
}

void ScrollBar::ChangeLineSize(long axSize) { WidgetOf<QScrollBar>(this)->setSingleStep(int(axSize)); }
void ScrollBar::ChangePageSize(long axSize) { WidgetOf<QScrollBar>(this)->setPageStep(int(axSize)); }
