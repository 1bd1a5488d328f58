/*
 * Loads an HTML document once, at construction, into a text browser that is resized with the
 * dialog.
 */
#include "driver/ui/BluetoothHelp.h"

#include <QFile>
#include <QTextBrowser>

BTHelp::BTHelp(QWidget* pxOwner, const QString& rxDocument) : CDialog(DialogTemplate::Load(117), pxOwner)
{
    QTextBrowser* plText = ItemAs<QTextBrowser>(1164);
    plText->setReadOnly(true);
    // With link opening off, a click on a link does not replace the shown document.
    plText->setOpenLinks(false);
    plText->setFocusPolicy(Qt::NoFocus);
    QFile alFile(rxDocument);
    if (alFile.open(QIODevice::ReadOnly))
        plText->setHtml(QString::fromUtf8(alFile.readAll()));
}

void BTHelp::resizeEvent(QResizeEvent* pxEvent)
{
    CDialog::resizeEvent(pxEvent);
    Item(1164)->setGeometry(5, 5, width() - 10, height() - 10);
}
