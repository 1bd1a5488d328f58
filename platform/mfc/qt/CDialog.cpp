/*
 * Turns a dialog layout into Qt widgets and presents them to the driver as a tree of CWnd objects.
 * The constructor measures the font first, since the units it yields convert each position and
 * size, then makes the controls in layout order, which also decides the radio groups. Item,
 * RadioIndex and SetRadioIndex look things up in the maps filled there. The dialog owns the
 * widgets as their Qt parent, while pmWindow owns just the wrappers that point at them.
 */
#include "platform/mfc/qt/CDialog.h"

#include "platform/mfc/qt/SkinControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

namespace
{
QString Q(const std::string& rxText)
{
    return QString::fromStdString(rxText);
}

// A control's text as the driver's window interface sees it.
class ControlWnd : public CWnd
{
public:
    ControlWnd(QWidget* pxWidget, int axId) : pmWidget(pxWidget), amId(axId) {}
    void SetWindowText(const std::string& rxText) override
    {
        // Labels, buttons and group boxes keep their text in different places, so each type is
        // tried in turn. For another widget, such as a combo box, the call does nothing and
        // GetWindowText answers an empty string.
        if (auto* plLabel = qobject_cast<QLabel*>(pmWidget))
            plLabel->setText(Q(rxText));
        else if (auto* plButton = qobject_cast<QAbstractButton*>(pmWidget))
            plButton->setText(Q(rxText));
        else if (auto* plGroup = qobject_cast<QGroupBox*>(pmWidget))
            plGroup->setTitle(Q(rxText));
    }
    std::string GetWindowText() const override
    {
        if (auto* plLabel = qobject_cast<QLabel*>(pmWidget))
            return plLabel->text().toStdString();
        if (auto* plButton = qobject_cast<QAbstractButton*>(pmWidget))
            return plButton->text().toStdString();
        if (auto* plGroup = qobject_cast<QGroupBox*>(pmWidget))
            return plGroup->title().toStdString();
        return {};
    }
    int GetDlgCtrlID() const override { return amId; }
    std::vector<CWnd*> GetChildren() const override { return {}; }

private:
    QWidget* pmWidget;
    int amId;
};

class DialogWnd : public CWnd
{
public:
    explicit DialogWnd(QDialog& rxDialog) : rmDialog(rxDialog) {}
    void SetWindowText(const std::string& rxText) override { rmDialog.setWindowTitle(Q(rxText)); }
    std::string GetWindowText() const override { return rmDialog.windowTitle().toStdString(); }
    int GetDlgCtrlID() const override { return 0; }
    std::vector<CWnd*> GetChildren() const override
    {
        // The pointers stay owned by amChildren, so callers must not delete them or keep them
        // beyond the dialog.
        std::vector<CWnd*> alChildren;
        for (const auto& plChild : amChildren)
            alChildren.push_back(plChild.get());
        return alChildren;
    }
    std::vector<std::unique_ptr<ControlWnd>> amChildren;

private:
    QDialog& rmDialog;
};

Qt::Alignment AlignmentOf(const ControlTemplate& rxControl)
{
    // Any value but "center" and "right" aligns left; the text starts at the top in each case.
    const std::string alAlign = rxControl.Value("align");
    if (alAlign == "center")
        return Qt::AlignHCenter | Qt::AlignTop;
    if (alAlign == "right")
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}
} // namespace

QFont DriverFont(int axPoints)
{
    // Worked out on the first call and kept, so a QGuiApplication must exist by then.
    // addApplicationFont answers -1 on failure; the font is then asked for by its family name, and
    // Qt substitutes another if that is not installed.
    static const QString agFamily = [] {
        const int alId = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList alFamilies = alId >= 0 ? QFontDatabase::applicationFontFamilies(alId) : QStringList();
        return alFamilies.isEmpty() ? QStringLiteral("DejaVu Sans") : alFamilies.front();
    }();
    QFont alFont(agFamily);
    alFont.setPointSize(axPoints);
    return alFont;
}

DialogUnits DialogUnits::Of(const QFont& rxFont)
{
    const QFontMetrics alMetrics(rxFont);
    // The average letter width, rounded: 52 letters 338 pixels wide give 338 / 26 = 13, then (13 +
    // 1) / 2 = 7 for an average of 6.5. With that base, X(50) is (350 + 2) / 4 = 88.
    const int alWidth = alMetrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogUnits{(alWidth / 26 + 1) / 2, alMetrics.height()};
}

CDialog::CDialog(const DialogTemplate& rxTemplate, QWidget* pxOwner, bool axSkinned)
    : QDialog(pxOwner), amTemplate(rxTemplate), amSkinned(axSkinned)
{
    const QFont alFont = DriverFont(amTemplate.amFontPoints);
    setFont(alFont);
    amUnits = DialogUnits::Of(alFont);
    setWindowTitle(Q(amTemplate.amTitle));
    auto plWindow = std::make_unique<DialogWnd>(*this);
    // The first identifier of the open radio group; 0 while none is open.
    int alGroupStart = 0;
    for (const ControlTemplate& rlControl : amTemplate.amControls)
    {
        QWidget* plWidget = MakeControl(rlControl);
        plWidget->setGeometry(amUnits.X(rlControl.amX), amUnits.Y(rlControl.amY), amUnits.X(rlControl.amWidth),
                              amUnits.Y(rlControl.amHeight));
        if (!rlControl.Flag("visible", true))
            plWidget->hide();
        // A group box is a sibling of the controls it frames. Made after them it would lie on top
        // and take their clicks, so it goes to the bottom of the stack.
        if (qobject_cast<QGroupBox*>(plWidget))
            plWidget->lower();
        if (auto* plRadio = qobject_cast<QAbstractButton*>(plWidget);
            plRadio && (rlControl.amKind == "RadioButton"))
        {
            // A radio button opens a group when its template says so or when none is open; a
            // control of another kind closes the open one. The group is filed under its first
            // button's identifier, the key that RadioIndex and SetRadioIndex expect.
            if (rlControl.Flag("group") || alGroupStart == 0)
            {
                alGroupStart = rlControl.amId;
                amGroups[alGroupStart] = new QButtonGroup(this);
            }
            // The size before the add serves as the button's index: buttons 1010, 1011 and 1012
            // get 0, 1 and 2 in group 1010.
            amGroups[alGroupStart]->addButton(plRadio, int(amGroups[alGroupStart]->buttons().size()));
        }
        else if (rlControl.amKind != "RadioButton")
            alGroupStart = 0;
        // Controls with identifier 0 are shown, but Item cannot find them and Window does not list
        // them.
        if (rlControl.amId != 0)
        {
            amItems[rlControl.amId] = plWidget;
            plWindow->amChildren.push_back(std::make_unique<ControlWnd>(plWidget, rlControl.amId));
        }
        // 2 is the value of IDCANCEL in DriverUi.h; a click on that button ends the dialog as
        // rejected.
        if (rlControl.amId == 2)
            if (auto* plButton = qobject_cast<QAbstractButton*>(plWidget))
                connect(plButton, &QAbstractButton::clicked, this, &QDialog::reject);
    }
    pmWindow = std::move(plWindow);
    // The controls sit at fixed pixel positions without a Qt layout, so they would not follow a
    // resize.
    setFixedSize(ClientSize());
}

CDialog::~CDialog() = default;

QSize CDialog::ClientSize() const
{
    return QSize(amUnits.X(amTemplate.amWidth), amUnits.Y(amTemplate.amHeight));
}

QWidget* CDialog::MakeControl(const ControlTemplate& rxControl)
{
    const QString alText = Q(rxControl.amText);
    const std::string& rlKind = rxControl.amKind;
    // With a skin these three kinds share CSkinButton; without one, check boxes and radio buttons
    // go on to the plain Qt classes below.
    if (rlKind == "PushButton" || (amSkinned && (rlKind == "CheckBox" || rlKind == "RadioButton")))
    {
        if (amSkinned)
        {
            auto* plButton = new CSkinButton(rlKind == "CheckBox"    ? CSkinButton::CheckBox
                                             : rlKind == "RadioButton" ? CSkinButton::Radio
                                                                       : CSkinButton::Push,
                                             this);
            plButton->setText(alText);
            return plButton;
        }
        auto* plButton = new QPushButton(alText, this);
        plButton->setDefault(rxControl.Flag("default"));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // whichever has the focus instead of the layout's default.
        plButton->setAutoDefault(rxControl.Flag("default"));
        return plButton;
    }
    if (rlKind == "RadioButton")
    {
        auto* plRadio = new QRadioButton(alText, this);
        // All radio buttons share the dialog as parent, so exclusiveness is left to the
        // QButtonGroup that the constructor puts them in.
        plRadio->setAutoExclusive(false);
        return plRadio;
    }
    if (rlKind == "CheckBox")
        return new QCheckBox(alText, this);
    if (rlKind == "GroupBox")
        return new QGroupBox(alText, this);
    if (rlKind == "ComboBox")
        return amSkinned ? new CSkinComboBox(this) : new QComboBox(this);
    if (rlKind == "ProgressBar")
    {
        if (amSkinned)
            return new CSkinProgressCtrl(this);
        auto* plBar = new QProgressBar(this);
        plBar->setTextVisible(false);
        return plBar;
    }
    if (rlKind == "FixedLine")
    {
        auto* plLine = new QFrame(this);
        plLine->setFrameShape(QFrame::HLine);
        plLine->setFrameShadow(QFrame::Sunken);
        return plLine;
    }
    if (rlKind == "TextBrowser")
        return new QTextBrowser(this);
    // Any kind not matched above becomes a label.
    auto* plLabel = new QLabel(alText, this);
    plLabel->setAlignment(AlignmentOf(rxControl));
    plLabel->setWordWrap(rxControl.Flag("wrap"));
    if (rxControl.Flag("sunken"))
        plLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return plLabel;
}

QWidget* CDialog::Item(int axId) const
{
    auto alFound = amItems.find(axId);
    return alFound == amItems.end() ? nullptr : alFound->second;
}

CWnd& CDialog::Window()
{
    return *pmWindow;
}

int CDialog::RadioIndex(int axFirstId) const
{
    // Just the first button's identifier is a key; that of another button in the group gives -1.
    auto alFound = amGroups.find(axFirstId);
    if (alFound == amGroups.end())
        return -1;
    const QList<QAbstractButton*> alButtons = alFound->second->buttons();
    for (int i = 0; i < alButtons.size(); ++i)
        if (alButtons[i]->isChecked())
            return alFound->second->id(alButtons[i]);
    return -1;
}

void CDialog::SetRadioIndex(int axFirstId, int axIndex)
{
    auto alFound = amGroups.find(axFirstId);
    if (alFound == amGroups.end())
        return;
    // An index outside the group finds no button and leaves the choice as it was. Otherwise the
    // exclusive group clears the button set before.
    if (QAbstractButton* plButton = alFound->second->button(axIndex))
        plButton->setChecked(true);
}
