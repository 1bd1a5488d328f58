/*
 * Shows a box request as a modal Qt message box and turns the clicked button back into the
 * request's short answer. Run adds a button for each answer the style gives, remembers which
 * button stands for which answer, and blocks until the box closes. Install hands a new runner to
 * BoxRunner.
 */
#include "platform/gui/QtBoxRunner.h"

#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace
{
QMessageBox::StandardButton ButtonOf(short axAnswer)
{
    switch (axAnswer)
    {
    case RET_OK: return QMessageBox::Ok;
    case RET_YES: return QMessageBox::Yes;
    case RET_NO: return QMessageBox::No;
    case RET_RETRY: return QMessageBox::Retry;
    default: return QMessageBox::Cancel;
    }
}

QMessageBox::Icon IconOf(BoxKind axKind)
{
    switch (axKind)
    {
    case BoxKind::Info: return QMessageBox::Information;
    case BoxKind::Warning: return QMessageBox::Warning;
    case BoxKind::Error: return QMessageBox::Critical;
    case BoxKind::Query: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

short QtBoxRunner::Run(const BoxRequest& rxRequest)
{
    guiqt::EnsureQtApplication();
    QWidget* plParent = guiqt::TopLevelOf(rxRequest.pmParent);
    // Without a parent window the box belongs to the active one, which may be null as well.
    if (!plParent)
        plParent = QApplication::activeWindow();
    QMessageBox alBox(plParent);
    alBox.setIcon(IconOf(rxRequest.amKind));
    alBox.setWindowTitle(rxRequest.amTitle.IsEmpty() ? QApplication::applicationDisplayName()
                                                     : guiqt::ToQ(rxRequest.amTitle));
    alBox.setText(guiqt::ToQ(rxRequest.amText));
    std::vector<short> alAnswers = BoxAnswersForStyle(rxRequest.amStyle);
    std::map<QAbstractButton*, short> alByButton;
    for (short alAnswer : alAnswers)
        alByButton[alBox.addButton(ButtonOf(alAnswer))] = alAnswer;
    // Needs at least one answer in the list, since front() of an empty vector is undefined.
    QAbstractButton* plDefault = alBox.button(ButtonOf(alAnswers.front()));
    // WB_DEF_NO moves the default to the second answer unless WB_DEF_FIRST is set too: of two
    // answers, style 0x0400 picks alAnswers[1] and 0x1400 keeps the first.
    if ((rxRequest.amStyle & WB_DEF_NO) && alAnswers.size() > 1 && !(rxRequest.amStyle & WB_DEF_FIRST))
        plDefault = alBox.button(ButtonOf(alAnswers[1]));
    alBox.setDefaultButton(static_cast<QPushButton*>(plDefault));
    alBox.setEscapeButton(alBox.button(ButtonOf(BoxCancelAnswer(rxRequest.amStyle))));
    {
        QPointer<QMessageBox> alGuard(&alBox);
        guiqt::LoopScope alScope([alGuard] {
            if (alGuard)
                alGuard->reject();
        });
        alBox.exec();
    }
    // Called after exec has returned and alScope is gone, so an exception thrown here does not
    // pass through Qt's event loop.
    guiqt::RethrowStored();
    auto alIt = alByButton.find(alBox.clickedButton());
    return alIt == alByButton.end() ? BoxCancelAnswer(rxRequest.amStyle) : alIt->second;
}

void QtBoxRunner::Install() { BoxRunner::Install(boost::shared_ptr<BoxRunner>(new QtBoxRunner)); }
