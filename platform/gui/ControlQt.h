#pragma once
// Inside platform/gui: building controls on Qt widgets and wiring their signals.

#include "platform/gui/Control.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"

#include <QPointer>

namespace guiqt
{
// The control's own widget.
template <class W>
W* WidgetOf(const Window* pxWindow)
{
    return static_cast<W*>(OutputOf(pxWindow));
}

inline WindowImpl* NewControlImpl(Window* pxParent, QWidget* pxWidget)
{
    return NewImpl(pxParent, WindowKind::Child, pxWidget);
}

// Calls axCall with the control when the signal comes, while the control lives.
template <class C, class Sender, class Signal, class F>
void ConnectControl(C* pxControl, Sender* pxSender, Signal axSignal, F axCall)
{
    QPointer<QWidget> alFrame = FrameOf(pxControl);
    QObject::connect(pxSender, axSignal, pxSender, [alFrame, axCall]() {
        Safely([&] {
            if (auto* plControl = dynamic_cast<C*>(WindowOf(alFrame)))
                axCall(plControl);
        });
    });
}

Qt::Alignment TextAlignment(WinBits axStyle);
} // namespace guiqt
