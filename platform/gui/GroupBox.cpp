/*
 * Backs the control with a QGroupBox that is put at the bottom of the stacking order.
 */
#include "platform/gui/GroupBox.h"

#include "platform/gui/ControlQt.h"

#include <QGroupBox>

namespace
{
WindowImpl* NewGroupBox(Window* pxParent, WinBits)
{
    guiqt::EnsureQtApplication();
    auto* plBox = new QGroupBox;
    WindowImpl* plImpl = guiqt::NewControlImpl(pxParent, plBox);
    // Qt lowers a widget among its siblings, so this follows the call that is given the parent;
    // otherwise the frame could cover the controls it surrounds.
    plBox->lower();
    return plImpl;
}
} // namespace

GroupBox::GroupBox(Window* pxParent, WinBits axStyle) : Control(pxParent, axStyle, &NewGroupBox) {}
GroupBox::GroupBox(Window* pxParent, const ResId& rxId) : Control(pxParent, rxId, "GroupBox", &NewGroupBox) {}
GroupBox::~GroupBox() = default;
