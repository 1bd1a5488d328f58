/*
 * Builds the buttons on Qt widgets and routes their clicks. Each class hands Control a factory
 * that makes its widget; the Button constructor then connects the widget's clicked signal to the
 * virtual Click. The base Click calls the handler, and OK, Cancel and Help override it to act by
 * themselves when no handler is set.
 */
#include "platform/gui/Button.h"

#include "platform/base/Boxes.h"
#include "platform/gui/BitmapQt.h"
#include "platform/gui/ControlQt.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Events.h"

#include <QCheckBox>
#include <QCursor>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>

namespace
{
WindowImpl* NewPushButton(Window* pxParent, WinBits)
{
    guiqt::EnsureQtApplication();
    auto* plButton = new QPushButton;
    // Qt makes push buttons in a dialog auto-default, so that Enter could press whichever has the
    // focus; here only an explicit default button takes that part.
    plButton->setAutoDefault(false);
    return guiqt::NewControlImpl(pxParent, plButton);
}

WindowImpl* NewDefaultButton(Window* pxParent, WinBits axStyle)
{
    WindowImpl* plImpl = NewPushButton(pxParent, axStyle);
    // The cast holds because NewPushButton has just put a QPushButton there.
    static_cast<QPushButton*>(plImpl->pmOutput.data())->setDefault(true);
    return plImpl;
}

WindowImpl* NewCheckBox(Window* pxParent, WinBits)
{
    guiqt::EnsureQtApplication();
    return guiqt::NewControlImpl(pxParent, new QCheckBox);
}

WindowImpl* NewRadioButton(Window* pxParent, WinBits)
{
    guiqt::EnsureQtApplication();
    return guiqt::NewControlImpl(pxParent, new QRadioButton);
}

// Ends the modal dialog the button stands in, when it is one.
void EndParentDialog(Window* pxButton, short axResult)
{
    // Under any other parent the cast gives null and the click does nothing.
    if (auto* plDialog = dynamic_cast<ModalDialog*>(pxButton->GetParent()))
        plDialog->EndDialog(axResult);
}
} // namespace

Button::Button(Window* pxParent, WinBits axStyle, ImplFactory axFactory) : Control(pxParent, axStyle, axFactory)
{
    ConnectClick();
}

Button::Button(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory)
    : Control(pxParent, rxId, pxKind, axFactory)
{
    ConnectClick();
}

Button::~Button() = default;

void Button::ConnectClick()
{
    // Click is looked up when the signal comes, not during construction, so the override of the
    // finished class runs. Qt changes the check state before it sends clicked, so a handler that
    // asks IsChecked sees the new state.
    guiqt::ConnectControl(this, guiqt::WidgetOf<QAbstractButton>(this), &QAbstractButton::clicked,
                          [](Button* pxButton) { pxButton->Click(); });
}

void Button::Click()
{
    amClickHdl.Call(this);
}

PushButton::PushButton(Window* pxParent, WinBits axStyle) : Button(pxParent, axStyle, &NewPushButton) {}
PushButton::PushButton(Window* pxParent, const ResId& rxId) : Button(pxParent, rxId, "PushButton", &NewPushButton) {}
// Builds a default button for every kind passed here; the classes that must not be the default
// turn it off in their own constructors.
PushButton::PushButton(Window* pxParent, const ResId& rxId, const char* pxKind)
    : Button(pxParent, rxId, pxKind, &NewDefaultButton)
{
}
PushButton::PushButton(Window* pxParent, WinBits axStyle, bool axDefault)
    : Button(pxParent, axStyle, axDefault ? &NewDefaultButton : &NewPushButton)
{
}
PushButton::~PushButton() = default;

// The colour of the image's top left pixel is made transparent, so the button's face shows
// through.
void PushButton::SetImage(const Bitmap& rxBitmap)
{
    // Stored even when no pixmap can be made, so GetImage returns what was set, not what is shown.
    amImage = rxBitmap;
    QPixmap alPixmap = guiqt::PixmapOf(rxBitmap, true);
    auto* plButton = guiqt::WidgetOf<QPushButton>(this);
    plButton->setIcon(alPixmap.isNull() ? QIcon() : QIcon(alPixmap));
    // Without this Qt would scale a larger picture down to the style's icon size.
    if (!alPixmap.isNull())
        plButton->setIconSize(alPixmap.size());
}

OKButton::OKButton(Window* pxParent, WinBits axStyle) : PushButton(pxParent, axStyle, true) {}
OKButton::OKButton(Window* pxParent, const ResId& rxId) : PushButton(pxParent, rxId, "OKButton") {}

// A handler replaces the default action: with one set, the dialog stays open unless the handler
// ends it.
void OKButton::Click()
{
    if (GetClickHdl().IsSet())
        Button::Click();
    else
        EndParentDialog(this, RET_OK);
}

CancelButton::CancelButton(Window* pxParent, WinBits axStyle) : PushButton(pxParent, axStyle, false) {}
CancelButton::CancelButton(Window* pxParent, const ResId& rxId) : PushButton(pxParent, rxId, "CancelButton")
{
    // Undoes the default state that the shared resource constructor gives, so that Enter does not
    // cancel.
    guiqt::WidgetOf<QPushButton>(this)->setDefault(false);
}

void CancelButton::Click()
{
    if (GetClickHdl().IsSet())
        Button::Click();
    else
        EndParentDialog(this, RET_CANCEL);
}

HelpButton::HelpButton(Window* pxParent, WinBits axStyle) : PushButton(pxParent, axStyle, false) {}
HelpButton::HelpButton(Window* pxParent, const ResId& rxId) : PushButton(pxParent, rxId, "HelpButton")
{
    // As in CancelButton, the shared constructor made this the default button.
    guiqt::WidgetOf<QPushButton>(this)->setDefault(false);
}

void HelpButton::Click()
{
    if (GetClickHdl().IsSet())
        Button::Click();
    else if (Window* plParent = GetParent())
        plParent->RequestHelp(HelpEvent(guiqt::FromQ(QCursor::pos()), HELPMODE_CONTEXT));
}

CheckBox::CheckBox(Window* pxParent, WinBits axStyle) : Button(pxParent, axStyle, &NewCheckBox) {}
CheckBox::CheckBox(Window* pxParent, const ResId& rxId) : Button(pxParent, rxId, "CheckBox", &NewCheckBox) {}
CheckBox::~CheckBox() = default;

// setChecked does not send clicked, so a change made by code does not run Click or its handler.
void CheckBox::Check(bool axCheck)
{
    if (auto* plBox = guiqt::WidgetOf<QCheckBox>(this))
        plBox->setChecked(axCheck);
}

bool CheckBox::IsChecked() const
{
    auto* plBox = guiqt::WidgetOf<QCheckBox>(this);
    return plBox && plBox->isChecked();
}

RadioButton::RadioButton(Window* pxParent, WinBits axStyle) : Button(pxParent, axStyle, &NewRadioButton) {}
RadioButton::RadioButton(Window* pxParent, const ResId& rxId) : Button(pxParent, rxId, "RadioButton", &NewRadioButton) {}
RadioButton::~RadioButton() = default;

// Unchecking takes the button out of its exclusive group for a moment; afterwards the group can
// stand with no button checked.
void RadioButton::Check(bool axCheck)
{
    auto* plButton = guiqt::WidgetOf<QRadioButton>(this);
    if (!plButton)
        return;
    // Qt does not let a checked radio button of a group be unchecked directly.
    bool alExclusive = plButton->autoExclusive();
    if (!axCheck)
        plButton->setAutoExclusive(false);
    plButton->setChecked(axCheck);
    // Must come after setChecked, and puts back the earlier value, so the button again excludes
    // its siblings.
    plButton->setAutoExclusive(alExclusive);
}

bool RadioButton::IsChecked() const
{
    auto* plButton = guiqt::WidgetOf<QRadioButton>(this);
    return plButton && plButton->isChecked();
}
