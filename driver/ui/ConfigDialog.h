#pragma once
// The configuration dialog (layout 109): USB or a paired Bluetooth device,
// measurement condition, closed-shoe mode, certification and beeper. OK
// stores the connection and the configuration string "Config"; Cancel
// writes nothing.

#include "platform/mfc/qt/CDialog.h"

class ConfigDlg : public CDialog
{
public:
    explicit ConfigDlg(QWidget* pxOwner);

    void accept() override;

private:
    void ReadControls();
    void UpdateControls();

    int amConnection = 0;
    int amCondition = 0;
    int amClosedShoe = 0;
    int amBeeper = 0;
    int amCertification = 0;
    // The list's entry shown for a stored connection it does not offer.
    static constexpr int NOT_KEPT = -2;
    int amKeptIndex = NOT_KEPT;
};
