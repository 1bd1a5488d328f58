#pragma once
// The Bluetooth help (layout 117): how to pair the instrument, a read-only
// document that fills the dialog with a 5-pixel margin.

#include "platform/mfc/qt/CDialog.h"

class BTHelp : public CDialog
{
public:
    // The document from the Qt resource; a missing one leaves the text empty.
    explicit BTHelp(QWidget* pxOwner, const QString& rxDocument = QStringLiteral(":/kivex/help/bluetooth.html"));

protected:
    void resizeEvent(QResizeEvent* pxEvent) override;
};
