/*
 * Builds a control's widget through the factory its class passes in, either from a style or from a
 * resource entry looked up by kind and id.
 */
#include "platform/gui/Control.h"

#include "platform/gui/ControlQt.h"
#include "platform/gui/Resource.h"

Control::Control(Window* pxParent, WinBits axStyle, ImplFactory axFactory)
    : Window(pxParent, axStyle, axFactory(pxParent, axStyle))
{
}

Control::Control(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory)
    : Control(pxParent, guiqt::FindControlResource(pxParent, pxKind, rxId), axFactory)
{
}

// Without an entry the control is still built, with style 0 and nothing applied.
Control::Control(Window* pxParent, const ControlResource* pxEntry, ImplFactory axFactory)
    : Window(pxParent, pxEntry ? pxEntry->amStyle : 0, axFactory(pxParent, pxEntry ? pxEntry->amStyle : 0)),
      pmEntry(pxEntry)
{
    // Runs before the derived constructors, so virtual calls on the control do not reach their
    // overrides yet.
    if (pxEntry)
        guiqt::ApplyControlResource(*this, *pxEntry);
}

Control::~Control() = default;

namespace guiqt
{
Qt::Alignment TextAlignment(WinBits axStyle)
{
    // Centre wins when both flags are set.
    if (axStyle & WB_CENTER)
        return Qt::AlignHCenter | Qt::AlignTop;
    if (axStyle & WB_RIGHT)
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}
} // namespace guiqt
