#include "platform/gui/CancelRunningBoxes.h"

#include "platform/gui/Application.h"
#include "platform/gui/GuiQt.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace
{
// How often a box is asked to go, and how many times before it is ended
// without its own Cancel (a Cancel that asks again would hold the run).
constexpr int cgTickMs = 20;
constexpr int cgAsksBeforeEnd = 50;

QPointer<QTimer> pgPending;

// True when a box, dialog or menu was still there to be cancelled.
bool CancelInnermost(QPointer<QWidget>& rxLast, int& rxAsks)
{
    QWidget* plWindow = QApplication::activePopupWidget();
    if (!plWindow)
        plWindow = QApplication::activeModalWidget();
    if (!plWindow)
        return false;
    rxAsks = plWindow == rxLast ? rxAsks + 1 : 1;
    rxLast = plWindow;
    auto* plDialog = qobject_cast<QDialog*>(plWindow);
    if (!plDialog)
        plWindow->close();
    else if (rxAsks < cgAsksBeforeEnd)
        plDialog->reject();
    else
        plDialog->QDialog::done(QDialog::Rejected);
    return true;
}
} // namespace

void CancelRunningBoxesThen(std::function<void()> axThen)
{
    guiqt::EnsureQtApplication();
    if (pgPending)
        return;
    auto* plTimer = new QTimer(QCoreApplication::instance());
    pgPending = plTimer;
    plTimer->setInterval(cgTickMs);
    QObject::connect(plTimer, &QTimer::timeout, plTimer,
                     [plTimer, axThen = std::move(axThen), alLast = QPointer<QWidget>(), alAsks = 0]() mutable {
                         if (CancelInnermost(alLast, alAsks))
                             return;
                         // A handler that ran a box goes on once it is gone.
                         if (!Application::IsInExecute() || guiqt::Dispatch::IsRunning())
                             return;
                         plTimer->stop();
                         plTimer->deleteLater();
                         // A later call cancels the boxes this work runs.
                         pgPending.clear();
                         guiqt::Safely(axThen);
                     });
    plTimer->start();
}
