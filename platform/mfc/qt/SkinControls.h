#pragma once
// The skinned controls: push buttons, check boxes and radio buttons drawn
// from the skin's bitmaps, the combo box, the progress bar, and the dialog
// with a bitmap frame, tiled background and a caption strip to drag it by.

#include "platform/mfc/qt/CDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

class CSkinButton : public QAbstractButton
{
public:
    enum Kind
    {
        Push,
        CheckBox,
        Radio
    };
    explicit CSkinButton(Kind axKind, QWidget* pxParent = nullptr);
    Kind GetKind() const { return amKind; }
    bool IsHovered() const { return amHover; }
    // The bitmap a push button shows now.
    std::string CurrentBitmap() const;
    QSize sizeHint() const override;

    // Where a text that does not fit on one line is split: the blank whose
    // wider half is narrowest; npos when it stays on one line.
    static std::size_t SplitPoint(const QString& rxText, const QFontMetrics& rxMetrics);

protected:
    void paintEvent(QPaintEvent* pxEvent) override;
    void enterEvent(QEnterEvent* pxEvent) override;
    void leaveEvent(QEvent* pxEvent) override;
    void keyPressEvent(QKeyEvent* pxEvent) override;

private:
    void PaintPush(QPainter& rxPainter);
    void PaintCheck(QPainter& rxPainter);

    Kind amKind;
    bool amHover = false;
};

class CSkinComboBox : public QComboBox
{
public:
    explicit CSkinComboBox(QWidget* pxParent = nullptr);
    // "combo-down" while the button is pressed or the list is open.
    std::string CurrentBitmap() const;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* pxEvent) override;
    void mousePressEvent(QMouseEvent* pxEvent) override;
    void mouseReleaseEvent(QMouseEvent* pxEvent) override;

private:
    void SetPressed(bool axPressed);

    bool amPressed = false;
};

class CSkinProgressCtrl : public QWidget
{
public:
    explicit CSkinProgressCtrl(QWidget* pxParent = nullptr);
    void SetRange(int axLower, int axUpper);
    void SetPos(int axPosition);
    int GetPos() const { return amPosition; }
    // The width the fill covers; 0 when the upper bound is 0.
    int FillWidth() const;

protected:
    void paintEvent(QPaintEvent* pxEvent) override;

private:
    int amLower = 0, amUpper = 100, amPosition = 0;
};

class CSkinDialog : public CDialog
{
public:
    CSkinDialog(const DialogTemplate& rxTemplate, QWidget* pxOwner);
    // The left and top insets of the client area.
    QPoint Insets() const { return QPoint(amSide, amTop); }

protected:
    void paintEvent(QPaintEvent* pxEvent) override;
    void mousePressEvent(QMouseEvent* pxEvent) override;
    void changeEvent(QEvent* pxEvent) override;

private:
    bool amHasCaption;
    bool amHasBorder;
    int amSide = 0, amTop = 0;
};

// Fills the widget with its dialog's skin brush, the pattern aligned with the dialog.
void FillParentBackground(QPainter& rxPainter, const QWidget& rxControl);
// Gives the edit and list boxes under the widget (a combo box's list
// included) the skin's window brush as their background.
void ApplyWindowBrush(QWidget& rxWidget);
