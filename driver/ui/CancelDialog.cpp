/*
 * Shows the progress of a long operation from values pushed in by Apply and steps added by the
 * timer. Both paths change the same members, and Refresh copies them to the controls, so Apply
 * alone draws nothing. Cancelling just sets a flag that the caller has to poll. Close stops the
 * timer and hides the window but does not delete it.
 */
#include "driver/ui/CancelDialog.h"

#include "driver/DriverTexts.h"
#include "platform/base/NumberText.h"
#include "platform/mfc/DriverUi.h"

#include <QLabel>
#include <QProgressBar>


CCancelDlg::CCancelDlg(QWidget* pxOwner) : CDialog(DialogTemplate::Load(108), pxOwner)
{
    Kivex::TranslateDialog(108, Window());
    for (int alId : {1093, 1098, 1092, 1094, 1095})
        ItemAs<QLabel>(alId)->clear();
    ItemAs<QLabel>(1097)->setText(QStringLiteral("0%"));
    QProgressBar* plBar = ItemAs<QProgressBar>(1096);
    // The bar counts tenths of a percent: position 1 of 4 is 25.0 percent and sets it to 250.
    plBar->setRange(0, 1000);
    plBar->setValue(0);
    amTimer.setInterval(100);
    QObject::connect(&amTimer, &QTimer::timeout, this, [this] { Tick(); });
    amTimer.start();
}

bool CCancelDlg::Apply(const ProgressUpdate& rxUpdate)
{
    bool alChanged = false;
    // A null pointer in the update means that the value stays as it is; an equal value does not
    // count as a change.
    auto Take = [&](auto* pxValue, auto& rxMember) {
        if (pxValue && *pxValue != rxMember)
        {
            rxMember = *pxValue;
            alChanged = true;
        }
    };
    Take(rxUpdate.pmTitle, amTitle);
    Take(rxUpdate.pmText, amText);
    Take(rxUpdate.pmPosition, amPosition);
    Take(rxUpdate.pmMaximum, amMaximum);
    Take(rxUpdate.pmMode, amMode);
    return alChanged;
}

void CCancelDlg::Refresh()
{
    if (!isVisible())
        return;
    if (amMode == 2)
    {
        Item(1096)->hide();
        Item(1097)->hide();
        Item(1160)->show();
    }
    ItemAs<QLabel>(1092)->setText(QStringLiteral("0"));
    ItemAs<QLabel>(1094)->setText(QStringLiteral("0"));
    ItemAs<QLabel>(1095)->setText(QString::number(amPosition));
    ItemAs<QLabel>(1093)->setText(QString::fromStdString(amTitle));
    ItemAs<QLabel>(1098)->setText(QString::fromStdString(amText));
    // Until a maximum is set the percentage and bar keep their last state, which also avoids a
    // division by zero.
    if (amMaximum > 0)
    {
        const float alPercent = float(amPosition) * 100.0f / float(amMaximum);
        ItemAs<QLabel>(1097)->setText(QString::fromStdString(NumberText::Decimals(alPercent, 1) + "%"));
        ItemAs<QProgressBar>(1096)->setValue(int(alPercent * 10));
    }
}

void CCancelDlg::Tick()
{
    if (amClosing)
    {
        amTimer.stop();
        return;
    }
    // In modes other than 0 each tick adds one step and stops at the maximum: from 0 to 50 takes
    // about 5 seconds. In mode 0 the position moves through Apply alone.
    if (amMode != 0 && amPosition < amMaximum)
        ++amPosition;
    Refresh();
}

void CCancelDlg::Close()
{
    amClosing = true;
    amTimer.stop();
    hide();
}
