/*
 * Edits the stored measurement options and the connection choice. The constructor loads both from
 * the shared instrument session, fills the device list and sets the controls; from then on the
 * controls hold the truth and ReadControls copies them back into the members. The connection lives
 * in the option "Connection_Method" as "USB" or a device name, apart from the other fields.
 * Nothing is written before accept, which stores the option first and the configuration after it.
 */
#include "driver/ui/ConfigDialog.h"

#include "driver/CInstrument.h"
#include "driver/DriverTexts.h"
#include "driver/ui/BluetoothHelp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>

#include <algorithm>

namespace
{
constexpr int CONNECTION_GROUP = 1163;
constexpr int CONDITION_GROUP = 1154;
constexpr int BEEPER_GROUP = 1150;
} // namespace

ConfigDlg::ConfigDlg(QWidget* pxOwner) : CDialog(DialogTemplate::Load(109), pxOwner)
{
    Kivex::TranslateDialog(109, Window());
    Kivex::CInstrument& rlSession = Kivex::TheInstrument();
    const Kivex::ConfigFields alFields = rlSession.LoadStoredConfig();
    amConnection = alFields.amConnection;
    amCondition = alFields.amCondition;
    amClosedShoe = alFields.amTrigger != 0 ? 1 : 0;
    amBeeper = alFields.amBeeper;
    amCertification = alFields.amCertification;

    std::vector<std::string> alDevices;
    // Each search is read out before the next one starts. The results are appended without a check
    // for duplicates, so a name found by both prefixes is listed twice.
    for (const char* plPrefix : {Kivex::MODEL_NAME, "ZEV"})
    {
        const int alCount = rlSession.Bluetooth().FindDevices(plPrefix);
        for (int i = 0; i < alCount; ++i)
            alDevices.push_back(rlSession.Bluetooth().GetDeviceName(i));
    }
    // The list sorts as a sorted drop-down list does: ignoring letter case.
    std::stable_sort(alDevices.begin(), alDevices.end(), [](const std::string& rxA, const std::string& rxB) {
        return QString::fromStdString(rxA).compare(QString::fromStdString(rxB), Qt::CaseInsensitive) < 0;
    });
    QComboBox* plList = ItemAs<QComboBox>(1010);
    for (const std::string& rlName : alDevices)
        plList->addItem(QString::fromStdString(rlName));
    // With no device found the index is -1 and the current text empty, which accept treats as no
    // device chosen.
    plList->setCurrentIndex(alDevices.empty() ? -1 : 0);

    const QString alConnection = QString::fromStdString(rlSession.GetOption("Connection_Method"));
    // Replaces the connection loaded with the fields above: the option decides, and any text other
    // than exactly "USB" counts as Bluetooth.
    amConnection = alConnection == QLatin1String("USB") ? 0 : 1;
    // MatchFixedString compares the whole name but ignores letter case.
    const int alMatch = plList->findText(alConnection, Qt::MatchFixedString);
    if (alMatch >= 0)
        plList->setCurrentIndex(alMatch);
    // A stored connection that the list does not offer (a serial port) is
    // shown as Bluetooth on the first device, and kept unless the operator
    // chooses a connection or another device.
    amKeptIndex = amConnection == 1 && alMatch < 0 ? plList->currentIndex() : NOT_KEPT;

    SetRadioIndex(CONNECTION_GROUP, amConnection);
    SetRadioIndex(CONDITION_GROUP, amCondition);
    SetRadioIndex(BEEPER_GROUP, amBeeper);
    ItemAs<QCheckBox>(1162)->setChecked(amClosedShoe != 0);
    ItemAs<QCheckBox>(1161)->setChecked(amCertification != 0);
    UpdateControls();

    // The clicked signal comes from the operator, not from setting a button in code, so the setup
    // above does not drop the kept index. Choosing a connection does, even if it is the one
    // already shown.
    for (int alId : {1163, 1155})
        connect(ItemAs<QAbstractButton>(alId), &QAbstractButton::clicked, this, [this] {
            amKeptIndex = NOT_KEPT;
            UpdateControls();
        });
    connect(ItemAs<QAbstractButton>(1139), &QAbstractButton::clicked, this, [this] {
        BTHelp alHelp(this);
        alHelp.exec();
    });
    // accept is virtual, so this reaches ConfigDlg::accept and stores the values before the dialog
    // closes.
    connect(ItemAs<QAbstractButton>(1), &QAbstractButton::clicked, this, &QDialog::accept);
}

void ConfigDlg::ReadControls()
{
    // A negative index, as for a group with nothing selected, becomes the first choice.
    amConnection = std::max(0, RadioIndex(CONNECTION_GROUP));
    amCondition = std::max(0, RadioIndex(CONDITION_GROUP));
    amBeeper = std::max(0, RadioIndex(BEEPER_GROUP));
    amClosedShoe = ItemAs<QCheckBox>(1162)->isChecked() ? 1 : 0;
    amCertification = ItemAs<QCheckBox>(1161)->isChecked() ? 1 : 0;
}

void ConfigDlg::UpdateControls()
{
    // Reads the controls first, because the enabling below depends on the connection selected now.
    ReadControls();
    for (int alId : {1138, 1010, 1139})
        Item(alId)->setEnabled(amConnection == 1);
}

void ConfigDlg::accept()
{
    ReadControls();
    Kivex::CInstrument& rlSession = Kivex::TheInstrument();
    const std::string alDevice = ItemAs<QComboBox>(1010)->currentText().toStdString();
    // Bluetooth without a device, or with the stored connection kept, leaves it.
    const bool alKept = amKeptIndex != NOT_KEPT && ItemAs<QComboBox>(1010)->currentIndex() == amKeptIndex;
    // With "COM3" stored and not in the list, the first device is shown at index 0 and kept, so OK
    // leaves "COM3" in place. Picking the entry at index 1, or clicking a connection button, makes
    // the name shown be stored instead.
    if (amConnection == 0)
        rlSession.SetOption("Connection_Method", "USB");
    else if (!alDevice.empty() && !alKept)
        rlSession.SetOption("Connection_Method", alDevice);
    Kivex::ConfigFields alFields;
    alFields.amConnection = amConnection;
    alFields.amCondition = amCondition;
    alFields.amTrigger = amClosedShoe;
    alFields.amBeeper = amBeeper;
    alFields.amCertification = amCertification;
    rlSession.StoreConfig(alFields);
    QDialog::accept();
}
