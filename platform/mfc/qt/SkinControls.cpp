/*
 * Draws buttons, check boxes, radio buttons, combo boxes, progress bars and dialogs with the
 * bitmaps, brushes, font and colours of the shared CSkin. The event handlers only change a little
 * state and ask for a repaint; the paint handlers then choose a bitmap name from that state and
 * look it up in the skin. CSkinDialog draws its own frame, so its constructor moves the controls
 * inwards and enlarges the window by the same insets. Check boxes and radio buttons repeat the
 * dialog's pattern behind themselves through FillParentBackground.
 */
#include "platform/mfc/qt/SkinControls.h"

#include "platform/mfc/qt/CSkin.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace
{
// Calls Load at each use, in constructors and paint handlers alike, so that no caller depends on
// another one having loaded the skin before.
CSkin& LoadedSkin()
{
    CSkin& rlSkin = CSkin::Get();
    rlSkin.Load();
    return rlSkin;
}
} // namespace

void FillParentBackground(QPainter& rxPainter, const QWidget& rxControl)
{
    const QWidget* plDialog = rxControl.window();
    QBrush alBrush = LoadedSkin().amDialogBrush;
    const QPoint alOrigin = rxControl.mapTo(plDialog, QPoint(0, 0));
    // Shifts the pattern back by the control's place in the dialog: for a control at (40, 30) its
    // own corner shows the pattern's point (40, 30), so no seam appears at its edge.
    alBrush.setTransform(QTransform::fromTranslate(-alOrigin.x(), -alOrigin.y()));
    rxPainter.fillRect(rxControl.rect(), alBrush);
}

void ApplyWindowBrush(QWidget& rxWidget)
{
    const QBrush& rlBrush = LoadedSkin().amWindowBrush;
    const auto lApply = [&rlBrush](QWidget& rxBox) {
        // Works on a copy of the box's palette, so that its other colour roles stay as they are.
        QPalette alPalette = rxBox.palette();
        alPalette.setBrush(QPalette::Base, rlBrush);
        rxBox.setPalette(alPalette);
    };
    // Finds the boxes that exist now; one created later is not reached by this call.
    QList<QWidget*> alBoxes;
    for (QLineEdit* plEdit : rxWidget.findChildren<QLineEdit*>())
        alBoxes.push_back(plEdit);
    for (QAbstractScrollArea* plArea : rxWidget.findChildren<QAbstractScrollArea*>())
        alBoxes.push_back(plArea);
    // A combo box's list lives in a window of its own.
    for (QComboBox* plCombo : rxWidget.findChildren<QComboBox*>())
        if (plCombo->view())
            alBoxes.push_back(plCombo->view());
    for (QWidget* plBox : alBoxes)
        lApply(*plBox);
}

CSkinButton::CSkinButton(Kind axKind, QWidget* pxParent) : QAbstractButton(pxParent), amKind(axKind)
{
    LoadedSkin();
    // Check boxes and radio buttons keep a checked state, a push button does not.
    setCheckable(axKind != Push);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

QSize CSkinButton::sizeHint() const
{
    return QSize(75, 23);
}

std::string CSkinButton::CurrentBitmap() const
{
    // The order of the tests decides: hover goes before focus, and focus before disabled. A button
    // held down skips the first two, so it shows "button-down" although the mouse is over it.
    const bool alPressed = isDown();
    if (amHover && !alPressed)
        return "button-hover";
    if (hasFocus() && !alPressed)
        return "button-focus";
    if (!isEnabled())
        return "button-disabled";
    return alPressed ? "button-down" : "button-up";
}

void CSkinButton::enterEvent(QEnterEvent* pxEvent)
{
    // Only push buttons have a hover bitmap, so amHover stays false for the other kinds.
    if (amKind == Push && !amHover)
    {
        amHover = true;
        update();
    }
    QAbstractButton::enterEvent(pxEvent);
}

void CSkinButton::leaveEvent(QEvent* pxEvent)
{
    amHover = false;
    update();
    QAbstractButton::leaveEvent(pxEvent);
}

void CSkinButton::keyPressEvent(QKeyEvent* pxEvent)
{
    // Arrow keys move the set radio button within its group.
    QButtonGroup* plGroup = group();
    const int alKey = pxEvent->key();
    const bool alForward = alKey == Qt::Key_Down || alKey == Qt::Key_Right;
    const bool alBack = alKey == Qt::Key_Up || alKey == Qt::Key_Left;
    if (amKind != Radio || !plGroup || !(alForward || alBack))
    {
        QAbstractButton::keyPressEvent(pxEvent);
        return;
    }
    const QList<QAbstractButton*> alButtons = plGroup->buttons();
    const int alCount = int(alButtons.size());
    const int alHere = int(alButtons.indexOf(this));
    // Going back adds alCount - 1 instead of subtracting 1, which keeps the remainder from turning
    // negative: of 4 buttons, back from 0 gives 3 % 4 = 3, and forward from 3 gives 4 % 4 = 0.
    QAbstractButton* plNext = alButtons[(alHere + (alForward ? 1 : alCount - 1)) % alCount];
    plNext->setFocus(Qt::TabFocusReason);
    // setChecked sends toggled but not clicked. In an exclusive group it also clears the button
    // that was set before.
    plNext->setChecked(true);
}

std::size_t CSkinButton::SplitPoint(const QString& rxText, const QFontMetrics& rxMetrics)
{
    std::size_t alBest = std::string::npos;
    // The start value is a limit as well: a split whose wider half measures 1000 pixels or more is
    // not taken.
    int alBestWidth = 1000;
    // Starts at 1, as a split at a leading blank would leave the first line empty.
    for (int i = 1; i < rxText.size(); ++i)
    {
        if (rxText[i] != QLatin1Char(' '))
            continue;
        const int alWidth = std::max(rxMetrics.horizontalAdvance(rxText.left(i)),
                                     rxMetrics.horizontalAdvance(rxText.mid(i + 1)));
        // With halves of 30 and 50 pixels at one blank and 60 and 20 at the next, 50 beats 60 and
        // the first blank wins. Of equal widths the earlier blank stays.
        if (alWidth < alBestWidth)
        {
            alBestWidth = alWidth;
            alBest = std::size_t(i);
        }
    }
    return alBest;
}

void CSkinButton::paintEvent(QPaintEvent*)
{
    QPainter alPainter(this);
    if (amKind == Push)
        PaintPush(alPainter);
    else
        PaintCheck(alPainter);
}

void CSkinButton::PaintPush(QPainter& rxPainter)
{
    CSkin& rlSkin = LoadedSkin();
    const QImage& rlBitmap = rlSkin.Bitmap(CurrentBitmap());
    if (rlBitmap.isNull())
        rxPainter.fillRect(rect(), palette().button());
    else
        DrawNinePatch(rxPainter, rect(), rlBitmap);
    const QString alText = text();
    if (alText.isEmpty())
        return;
    rxPainter.setFont(rlSkin.amFont);
    rxPainter.setPen(isEnabled() ? rlSkin.amButtonText : rlSkin.amButtonTextDisabled);
    const QFontMetrics alMetrics(rlSkin.amFont);
    const int alLine = alMetrics.height();
    // A text exactly as wide as the button does not count as fitting, and a button no higher than
    // one line also leads to the split.
    const bool alFits = alMetrics.horizontalAdvance(alText) < width() && alLine < height();
    const std::size_t alSplit = alFits ? std::string::npos : SplitPoint(alText, alMetrics);
    if (alSplit == std::string::npos)
    {
        // Also reached by a text that is too wide but has no usable blank; it is then drawn on one
        // line all the same.
        rxPainter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, alText);
        return;
    }
    // Centres the two lines: for height 23 and line height 13 this is (23 - 26) / 2 = -1, and the
    // second line starts at -1 + 13 - 2 = 10. In a very low button the start is held at -3.
    const int alTop = std::max((height() - 2 * alLine) / 2, -3);
    rxPainter.drawText(QRect(0, alTop, width(), alLine), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                       alText.left(int(alSplit)));
    rxPainter.drawText(QRect(0, alTop + alLine - 2, width(), alLine),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                       alText.mid(int(alSplit) + 1));
}

void CSkinButton::PaintCheck(QPainter& rxPainter)
{
    CSkin& rlSkin = LoadedSkin();
    // The background comes first, so that the dialog's pattern shows wherever bitmap and text
    // leave it uncovered.
    FillParentBackground(rxPainter, *this);
    const char* plName = amKind == CheckBox ? (isChecked() ? "check-on" : "check-off")
                                            : (isChecked() ? "radio-on" : "radio-off");
    const QImage& rlBitmap = rlSkin.Bitmap(plName);
    DrawTransparent(rxPainter, QRect(QPoint(0, 0), rlBitmap.size()), rlBitmap, rlBitmap.rect());
    if (text().isEmpty())
        return;
    rxPainter.setFont(rlSkin.amFont);
    rxPainter.setPen(isEnabled() ? rlSkin.amCheckText : rlSkin.amCheckTextDisabled);
    const QRect alText(rlBitmap.width() + 5, 0, width() - rlBitmap.width() - 5, height());
    rxPainter.drawText(alText, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    // The outline reaches one pixel beyond the size of its rectangle, so taking off 2 keeps it
    // inside the text area. A button without text has returned before and shows no focus frame.
    if (hasFocus())
        rxPainter.drawRect(alText.adjusted(0, 0, -2, -2));
}

CSkinComboBox::CSkinComboBox(QWidget* pxParent) : QComboBox(pxParent)
{
    LoadedSkin();
}

std::string CSkinComboBox::CurrentBitmap() const
{
    if (!isEnabled())
        return "combo-disabled";
    const bool alDroppedDown = view() && view()->isVisible();
    return amPressed || alDroppedDown ? "combo-down" : "combo-up";
}

void CSkinComboBox::SetPressed(bool axPressed)
{
    if (amPressed == axPressed)
        return;
    amPressed = axPressed;
    update();
}

void CSkinComboBox::mousePressEvent(QMouseEvent* pxEvent)
{
    if (pxEvent->button() == Qt::LeftButton)
        SetPressed(true);
    QComboBox::mousePressEvent(pxEvent);
}

// The release of a press that opened the list goes to the list; its closing ends the press.
void CSkinComboBox::mouseReleaseEvent(QMouseEvent* pxEvent)
{
    if (pxEvent->button() == Qt::LeftButton)
        SetPressed(false);
    QComboBox::mouseReleaseEvent(pxEvent);
}

void CSkinComboBox::hidePopup()
{
    // Repaints even when amPressed was already false, because the open list alone also selects
    // "combo-down".
    QComboBox::hidePopup();
    amPressed = false;
    update();
}

void CSkinComboBox::paintEvent(QPaintEvent* pxEvent)
{
    CSkin& rlSkin = LoadedSkin();
    const QImage& rlBitmap = rlSkin.Bitmap(CurrentBitmap());
    if (rlBitmap.isNull())
    {
        QComboBox::paintEvent(pxEvent);
        return;
    }
    // The painter is made only after the fallback above, since Qt's own paint opens one on the
    // same widget and two may not be active at once.
    QPainter alPainter(this);
    DrawNinePatch(alPainter, rect(), rlBitmap);
    // An editable combo box shows its text in its own line edit.
    if (!isEditable())
        alPainter.drawText(rect().adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           currentText());
}

CSkinProgressCtrl::CSkinProgressCtrl(QWidget* pxParent) : QWidget(pxParent)
{
    LoadedSkin();
}

void CSkinProgressCtrl::SetRange(int axLower, int axUpper)
{
    amLower = axLower;
    amUpper = axUpper;
    update();
}

void CSkinProgressCtrl::SetPos(int axPosition)
{
    amPosition = axPosition;
    update();
}

// With width 200, position 30 and upper bound 120 this gives 50. The product is formed in 64 bits,
// as 500 pixels times position 5000000 exceeds an int. The position is not clamped to the range.
int CSkinProgressCtrl::FillWidth() const
{
    // The lower bound is not used.
    return amUpper == 0 ? 0 : int(qint64(width()) * amPosition / amUpper);
}

void CSkinProgressCtrl::paintEvent(QPaintEvent*)
{
    CSkin& rlSkin = LoadedSkin();
    const QImage& rlBackground = rlSkin.Bitmap("pb-background");
    const QImage& rlFill = rlSkin.Bitmap("progress");
    if (rlBackground.isNull() || rlFill.isNull())
        return;
    QPainter alPainter(this);
    DrawNinePatch(alPainter, rect(), rlBackground);
    const int alFill = FillWidth();
    // A fill narrower than its bitmap is left out: with a bitmap 10 pixels wide the bar looks
    // empty until FillWidth reaches 10.
    if (alFill >= rlFill.width())
        DrawNinePatch(alPainter, QRect(0, 0, alFill, height()), rlFill);
}

CSkinDialog::CSkinDialog(const DialogTemplate& rxTemplate, QWidget* pxOwner)
    : CDialog(rxTemplate, pxOwner, true), amHasCaption(rxTemplate.amCaption), amHasBorder(rxTemplate.amBorder)
{
    CSkin& rlSkin = LoadedSkin();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    if (amHasCaption)
    {
        amTop = rlSkin.CaptionHeight();
        amSide = rlSkin.BorderWidth();
    }
    else if (amHasBorder)
        amTop = amSide = rlSkin.BorderWidth();
    const QSize alClient = ClientSize();
    // Only direct children are moved; widgets nested in them go along, as their positions are
    // relative to the parent.
    for (QWidget* plChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        plChild->move(plChild->pos() + QPoint(amSide, amTop));
    // The bottom inset equals the side inset: a client area of 261 x 77 with side 4 and top 28
    // gives a window of 269 x 109.
    setFixedSize(alClient.width() + 2 * amSide, alClient.height() + amTop + amSide);
    ApplyWindowBrush(*this);
}

void CSkinDialog::paintEvent(QPaintEvent*)
{
    CSkin& rlSkin = LoadedSkin();
    QPainter alPainter(this);
    alPainter.fillRect(rect(), rlSkin.amDialogBrush);
    if (!amHasCaption && !amHasBorder)
        return;
    DrawNinePatch(alPainter, rect(), rlSkin.Bitmap(amHasCaption ? "border-caption" : "border-plain"));
    if (amHasCaption)
    {
        alPainter.setPen(rlSkin.amButtonText);
        alPainter.setFont(rlSkin.amFont);
        alPainter.drawText(QRect(5, 0, width() - 5, 28), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           windowTitle());
    }
}

void CSkinDialog::mousePressEvent(QMouseEvent* pxEvent)
{
    // A plain border also makes amTop positive, hence the test for a caption. The window handle is
    // null until the native window exists.
    if (pxEvent->button() == Qt::LeftButton && pxEvent->position().y() < amTop && amHasCaption && windowHandle())
    {
        windowHandle()->startSystemMove();
        return;
    }
    CDialog::mousePressEvent(pxEvent);
}

void CSkinDialog::changeEvent(QEvent* pxEvent)
{
    // The title is drawn by paintEvent, so a new one needs a repaint of the strip.
    if (pxEvent->type() == QEvent::WindowTitleChange)
        update(0, 0, width(), amTop);
    CDialog::changeEvent(pxEvent);
}
