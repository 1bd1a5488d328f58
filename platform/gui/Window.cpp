/*
 * Puts the window interface on top of Qt widgets held in a WindowImpl. The frame widget carries
 * position, size, visibility and enabling; the output widget carries drawing, focus and pixel
 * coordinates, and for simple windows the two can be the same. Drawing goes into a stored picture,
 * and the widget is then asked to show it. Constructors enter a window in its parent's child list
 * and the destructor takes it out again. Either widget can be missing, so methods test for it
 * before use.
 */
#include "platform/gui/Window.h"

#include "platform/gui/Application.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/Help.h"
#include "platform/gui/Menu.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/QtPainting.h"
#include "platform/gui/QtRuntime.h"
#include "platform/gui/Resource.h"
#include "platform/gui/SysWin.h"
#include "platform/gui/WindowImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

#include <boost/make_shared.hpp>

using namespace guiqt;

Window::Window(Window* pxParent, WinBits axStyle) : Window(pxParent, axStyle, NewCanvasImpl(pxParent)) {}

// Looks in two places. If the parent was built from a resource that has a "Window" entry with this
// id, that entry sets the window up. Otherwise the window loads a resource of its own, and if
// there is none it stays as the plain canvas made above.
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
        // The size in the resource is that of the output area, so the frame comes on top of it.
        SetOutputSizePixel(plResource->amSize);
        if (plResource->amHasTitle)
            SetText(plResource->amTitle);
    }
}

// The other constructors end here. The window takes over pxImpl, which must not be null, and
// deletes it in its destructor.
Window::Window(Window* pxParent, WinBits axStyle, WindowImpl* pxImpl) : pmImpl(pxImpl)
{
    pmImpl->pmOwner = this;
    pmImpl->amStyle = axStyle;
    pmImpl->pmBridge = new WindowBridge(this, pmImpl);
    if (QWidget* plOutput = pmImpl->pmOutput)
    {
        // The brush starts with the widget's own background colour. Render compares pen colours
        // with it to tell erasing from drawing.
        ChangeBackgroundBrush(Brush(QtConvert::FromQColor(plOutput->palette().color(QPalette::Window))));
        // The whole area starts as invalid, as nothing has been painted yet.
        pmImpl->amInvalid = QRegion(plOutput->rect());
    }
    // Children are listed in the order they are made, which is the order GetChild counts in.
    if (pxParent)
        pxParent->pmImpl->amChildren.push_back(this);
}

// Takes the window apart from the outside in: first the bridge, then the ties to children and
// parent, then the widget, and last the WindowImpl that all these steps read.
Window::~Window()
{
    WindowImpl* plImpl = pmImpl;
    // Detached first, because hiding or deleting the widget below still sends events, and these
    // must not reach a window that is half destroyed.
    if (plImpl->pmBridge)
        plImpl->pmBridge->Detach();
    // The child objects are not deleted, they only lose their parent. Their own destructors then
    // find null and leave this window's list alone.
    for (Window* plChild : plImpl->amChildren)
        plChild->pmImpl->pmParent = nullptr;
    if (Window* plParent = plImpl->pmParent)
    {
        auto& rlSiblings = plParent->pmImpl->amChildren;
        rlSiblings.erase(std::remove(rlSiblings.begin(), rlSiblings.end(), this), rlSiblings.end());
        if (plParent->pmImpl->pmActiveMdiChild == this)
            plParent->pmImpl->pmActiveMdiChild = nullptr;
        // The area is laid out after the window has left the child list, so that it is no longer
        // counted.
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
// Notes that the key was not used here. An override that handles a key leaves the base out; one
// that calls it passes the key on.
void Window::KeyInput(const KeyEvent&) { pmImpl->amKeyPassedOn = true; }
void Window::Paint(const Rectangle&) {}
void Window::Resize() {}
void Window::Move() {}
void Window::GetFocus() {}
void Window::LoseFocus() {}

// Climbs from parent to parent until a window has a help id or page. That window ends the search
// even when the application has no Help object; a chain without either does nothing.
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
    // Reads the window's own setting. A window that was not disabled itself still counts as
    // enabled inside a disabled parent.
    return plFrame && !plFrame->testAttribute(Qt::WA_ForceDisabled);
}

bool Window::StartDragAction(const MouseEvent*, const MouseEvent*, uint16_t&, Region&) { return false; }
void Window::EndDragAction(DropAction) {}
void Window::TerminalServerStateChanged() {}

bool Window::IsVisible() const
{
    QWidget* plFrame = pmImpl->pmFrame;
    // Asks whether the window itself is hidden, so a shown child of a hidden parent answers true.
    return plFrame && !plFrame->isHidden();
}

// What coming to the top means depends on the kind of window. The flags matter for top-level
// windows only.
void Window::ToTop(uint16_t axFlags)
{
    QWidget* plFrame = pmImpl->pmFrame;
    if (!plFrame)
        return;
    switch (pmImpl->amKind)
    {
    case WindowKind::TopLevel:
        // Restored before it is raised, as a minimised window would stay out of sight.
        if ((axFlags & TOTOP_RESTOREWHENMIN) && plFrame->isMinimized())
            plFrame->showNormal();
        Raise(plFrame);
        // Unless the caller forbids it, a visible window also becomes the active one; a hidden
        // window is not activated.
        if (!(axFlags & TOTOP_NOGRABFOCUS) && plFrame->isVisible())
            plFrame->activateWindow();
        break;
    case WindowKind::MdiChild:
        // Making the child current in its area also moves the activation, which raising alone
        // would not do.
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

// The window comes up first, because Qt gives a widget the keyboard only once its window is
// active.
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

// Paints before it returns, whereas Invalidate leaves the painting to the event loop.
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
        // The rectangle is noted in the window's own region as well as given to Qt, and the notes
        // add up over several calls.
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
        // The block ends the painter before the widget is asked to show the picture.
        QPainter alPainter(&PictureOf(*this));
        // On a control, a line in the background colour takes the drawing
        // there away and shows the control again.
        if (!pmImpl->amCanvas && rxCall.amKind == DRAW_LINE && !GetBackgroundBrush().IsHollow() &&
            rxCall.amState.amPen.GetColor() == GetBackgroundBrush().GetColor())
            alPainter.setCompositionMode(QPainter::CompositionMode_Clear);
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
// Asks whether a child would show if the output were visible, so the answer also holds for a
// window that is still hidden.
bool HasShownChildren(const QWidget& rxOutput)
{
    for (const QObject* plChild : rxOutput.children())
        if (const auto* plWidget = qobject_cast<const QWidget*>(plChild); plWidget && plWidget->isVisibleTo(&rxOutput))
            return true;
    return false;
}

// What the window shows: a canvas's picture with the child windows over it,
// a control's widget with its drawing. Inside its own Paint a canvas gives
// its picture alone, as painting the widget again would paint it once more.
QImage Shown(const Window& rxWindow)
{
    WindowImpl& rlImpl = *rxWindow.GetWindowImpl();
    QWidget* plOutput = rlImpl.pmOutput;
    // The stored picture is enough when no child covers it, and it saves painting the widget.
    // Without a widget it is all there is.
    if (rlImpl.amCanvas && (!plOutput || rlImpl.amInPaint || !HasShownChildren(*plOutput)))
        return PictureOf(const_cast<Window&>(rxWindow));
    if (!plOutput)
        return QImage();
    // On a scaled screen the grab has more pixels than the window.
    QImage alImage = plOutput->grab().toImage();
    // Makes one image pixel stand for one window pixel. A window of 100 x 50 on a screen with
    // scale 2 is grabbed as 200 x 100 and brought back to 100 x 50; the ratio is then set to 1 so
    // that it is not applied again.
    if (alImage.size() != plOutput->size() && !plOutput->size().isEmpty())
    {
        alImage = alImage.scaled(plOutput->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        alImage.setDevicePixelRatio(1.0);
    }
    return alImage;
}
} // namespace

// Builds the image of the whole window for a single pixel. To read an area, ReadBitmap does this
// once.
Color Window::ReadPixel(const Point& rxPixel) const
{
    QImage alImage = Shown(*this);
    if (!alImage.valid(int(rxPixel.X()), int(rxPixel.Y())))
        return Color();
    return QtConvert::FromQColor(QColor(alImage.pixel(int(rxPixel.X()), int(rxPixel.Y()))));
}

Bitmap Window::ReadBitmap(const Point& rxPixel, const Size& rxSizePixel) const
{
    // The bitmap has the size asked for even where the rectangle runs past the window.
    QImage alCopy = Shown(*this).copy(QRect(ToQ(rxPixel), ToQ(rxSizePixel)));
    return Bitmap(boost::make_shared<const BitmapPixels>(QtConvert::FromQImage(alCopy)));
}

Point Window::GetPosPixel() const
{
    QWidget* plFrame = pmImpl->pmFrame;
    if (!plFrame)
        return Point();
    // An MDI child's widget lies inside the area, so its own position counts from there. Callers
    // get it in the parent's output pixels: with the area 30 pixels down, a child at (10, 10) in
    // it answers (10, 40).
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
    // A top-level window's size is that of its own area, without the frame the
    // window manager adds: the frame is not known before the window is first
    // shown, so a size read and set again stays the same.
    return FromQ(plFrame->size());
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
    // The reverse of GetPosPixel: with the area 30 pixels down, (10, 40) becomes (10, 10) in it.
    // Both must use the same conversion, or a position read and set again would move the window.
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
    // Negative sides become 0.
    plFrame->resize(ToQ(rxSize).expandedTo(QSize(0, 0)));
    if (pmImpl->pmBridge)
        pmImpl->pmBridge->Sync();
}

void Window::SetOutputSizePixel(const Size& rxSize)
{
    QWidget* plFrame = pmImpl->pmFrame;
    QWidget* plOutput = pmImpl->pmOutput;
    if (!plFrame || !plOutput)
        return;
    // The sum below relies on the difference between frame and output, so both sizes are brought
    // up to date first.
    if (pmImpl->pmBridge)
        pmImpl->pmBridge->Sync();
    // Adds what the frame has beyond the output. With a frame of 310 x 240 around an output of 300
    // x 200, asking for 400 x 300 sizes the frame to 410 x 340.
    plFrame->resize((ToQ(rxSize) + (plFrame->size() - plOutput->size())).expandedTo(QSize(0, 0)));
    if (pmImpl->pmBridge)
        pmImpl->pmBridge->Sync();
}

void Window::SetMinOutputSizePixel(const Size& rxSize)
{
    if (QWidget* plOutput = pmImpl->pmOutput)
        plOutput->setMinimumSize(ToQ(rxSize));
    // A frame of its own needs a limit too, or it could be made smaller than its output. It takes
    // the larger of its own hint and the wanted size, side by side.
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
    // Without a widget there is nothing to convert with, and the point comes back unchanged.
    return plOutput ? FromQ(plOutput->mapToGlobal(ToQ(rxPos))) : rxPos;
}

Point Window::ScreenToOutputPixel(const Point& rxPos) const
{
    QWidget* plOutput = pmImpl->pmOutput;
    return plOutput ? FromQ(plOutput->mapFromGlobal(ToQ(rxPos))) : rxPos;
}

void Window::SetText(const String& rxText)
{
    // Stored before the widgets are looked at, so GetText can answer even when there is none.
    pmImpl->amText = rxText;
    QWidget* plFrame = pmImpl->pmFrame;
    QWidget* plOutput = pmImpl->pmOutput;
    if (!plFrame || !plOutput)
        return;
    // Qt reports a text change from inside the calls below. The flag is up for that time and tells
    // such a change from one by the user.
    pmImpl->amSettingText = true;
    // Takes the flag down on every way out, an exception included.
    struct Reset
    {
        bool& rmFlag;
        ~Reset() { rmFlag = false; }
    } alReset{pmImpl->amSettingText};
    // Windows with a frame of their own take the text as title. Among controls, labels, buttons
    // and group boxes have their mnemonic mark converted, while editable fields get the text as it
    // is, since there the mark is content. Other widgets show nothing of it and only the stored
    // text changes.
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

void Window::SetQuickHelpText(const String& rxText)
{
    // A tooltip has no mnemonic: the mark of a menu text goes.
    if (QWidget* plFrame = pmImpl->pmFrame)
        plFrame->setToolTip(ToQ(rxText).remove('~'));
}

String Window::GetQuickHelpText() const
{
    QWidget* plFrame = pmImpl->pmFrame;
    return plFrame ? FromQ(plFrame->toolTip()) : String();
}

// Editable fields are asked directly, because the user may have changed them since SetText. The
// others answer the stored text, with its mnemonic mark still in it.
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
    // An index past the end answers null, so a caller may count up until then.
    return axIndex < pmImpl->amChildren.size() ? pmImpl->amChildren[axIndex] : nullptr;
}

void Window::ChangeHelpId(uint32_t axHelpId, const String& rxHelpPage)
{
    pmImpl->amHelpId = axHelpId;
    pmImpl->amHelpPage = rxHelpPage;
}

uint32_t Window::GetHelpId() const { return pmImpl->amHelpId; }
String Window::GetHelpPage() const { return pmImpl->amHelpPage; }

// A window can have a separate input widget besides its output, and a drop may land on either.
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
    // Qt lets only a visible widget grab the mouse. The flag below is set in any case, so
    // IsMouseCaptured tells what was asked for, not whether Qt holds the grab.
    if (plOutput && plOutput->isVisible())
        plOutput->grabMouse();
    pmImpl->amMouseCaptured = true;
}

void Window::ReleaseMouse()
{
    // Lets go only if this window's output holds the grab, so another widget's grab is left alone.
    if (QWidget* plOutput = pmImpl->pmOutput; plOutput && QWidget::mouseGrabber() == plOutput)
        plOutput->releaseMouse();
    pmImpl->amMouseCaptured = false;
}

bool Window::IsMouseCaptured() const { return pmImpl->amMouseCaptured; }
void Window::ChangeContextMenu(PopupMenu* pxMenu) { pmImpl->pmContextMenu = pxMenu; }
PopupMenu* Window::GetContextMenu() const { return pmImpl->pmContextMenu; }

// Brings a change of pitch to the widget. The widget's font is set when the new font is fixed or
// the present one is, so that it can also return from fixed to proportional.
void Window::FontChanged(const Font& rxFont)
{
    QWidget* plWidget = FrameOf(this);
    if (!plWidget)
        return;
    const bool alWasFixed = plWidget->font().family() == QtRuntime::FixedFontFamily();
    // From one proportional font to another the widget keeps its font, even if size or weight
    // differ.
    if (!rxFont.IsFixedPitch() && !alWasFixed)
        return;
    QFont alFont(rxFont.IsFixedPitch() ? QtRuntime::FixedFontFamily() : QtRuntime::FontFamily());
    // A height of 0 or less means none was given, and the default height is used, as Qt takes only
    // positive pixel sizes.
    alFont.setPixelSize(int(rxFont.GetSize().Height() > 0 ? rxFont.GetSize().Height() : Font::DEFAULT_HEIGHT));
    alFont.setBold(rxFont.IsBold());
    plWidget->setFont(alFont);
}
