/*
 * Gives the driver its message boxes, progress window and dialogs inside the host's QApplication.
 * Each window operation passes through OnGuiThread, so callers on worker threads block until it is
 * done, and the window pointers are changed on the GUI thread only. The progress and modeless
 * windows outlive the call that opens them and are tracked by QPointer, which turns null when Qt
 * deletes them. The other windows run a nested event loop and return when closed.
 */
#include "driver/ui/QtDriverUi.h"

#include "driver/CInstrument.h"
#include "driver/SkinLibrary.h"
#include "driver/ui/CancelDialog.h"
#include "driver/ui/ConfigDialog.h"
#include "driver/ui/RemoteView.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <functional>

namespace
{
// Runs the call on the GUI thread and waits for it.
template <typename R> R OnGuiThread(const std::function<R()>& rxCall)
{
    // A blocking queued call to the own thread would deadlock, so on the GUI thread the function
    // runs directly.
    if (QThread::currentThread() == qApp->thread())
        return rxCall();
    // R needs a default value and cannot be void, which is why callers without a result return a
    // dummy bool. Capturing by reference is sound because this thread waits until the call has
    // finished, which needs the GUI thread to process its events.
    R alResult{};
    QMetaObject::invokeMethod(qApp, [&] { alResult = rxCall(); }, Qt::BlockingQueuedConnection);
    return alResult;
}

QMessageBox::Icon IconOf(unsigned axStyle)
{
    switch (axStyle & 0xF0)
    {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

DriverUi* WindowedUi()
{
    // Created on the first call that finds a QApplication and never deleted. Until then each call
    // returns null and tests again, so the host may create its application later.
    static QtDriverUi* pgUi = nullptr;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    if (!pgUi)
    {
        InitKivexUiResources();
        pgUi = new QtDriverUi;
    }
    return pgUi;
}
} // namespace

void InitKivexUiResources()
{
    // Q_INIT_RESOURCE declares an external function and must not be used inside a namespace, hence
    // this global function.
    Q_INIT_RESOURCE(kivex_ui);
}

void RegisterQtDriverUi()
{
    // Hands over the function, not an object, so the test for a QApplication is made when a window
    // is wanted.
    DriverUi::SetFallback(&WindowedUi);
}

QWidget* QtDriverUi::FindHostWindow()
{
    // Skips hidden, untitled and owned windows, and the driver's own dialogs, which derive from
    // CDialog.
    for (QWidget* plWindow : QApplication::topLevelWidgets())
        if (plWindow->isVisible() && !plWindow->parentWidget() && !plWindow->windowTitle().isEmpty() &&
            !dynamic_cast<CDialog*>(plWindow))
            return plWindow;
    return nullptr;
}

std::string QtDriverUi::HostWindowTitle()
{
    return OnGuiThread<std::string>([] {
        QWidget* plHost = FindHostWindow();
        return plHost ? plHost->windowTitle().toStdString() : std::string();
    });
}

int QtDriverUi::MessageBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle)
{
    return OnGuiThread<int>([&] {
        QMessageBox alBox(IconOf(axStyle), QString::fromStdString(rxCaption), QString::fromStdString(rxText),
                          QMessageBox::NoButton, FindHostWindow());
        // The button that stands for Esc and for closing the window: Cancel if there is one, No in
        // a Yes/No box, otherwise OK.
        QAbstractButton* plEscape = nullptr;
        std::map<QAbstractButton*, int> alAnswers;
        auto Add = [&](QMessageBox::StandardButton axButton, int axAnswer) {
            QAbstractButton* plButton = alBox.addButton(axButton);
            alAnswers[plButton] = axAnswer;
            return plButton;
        };
        switch (axStyle & 0xF)
        {
        case MB_OKCANCEL:
            Add(QMessageBox::Ok, IDOK);
            plEscape = Add(QMessageBox::Cancel, IDCANCEL);
            break;
        case MB_YESNOCANCEL:
            Add(QMessageBox::Yes, IDYES);
            Add(QMessageBox::No, IDNO);
            plEscape = Add(QMessageBox::Cancel, IDCANCEL);
            break;
        case MB_YESNO:
            Add(QMessageBox::Yes, IDYES);
            plEscape = Add(QMessageBox::No, IDNO);
            break;
        default:
            plEscape = Add(QMessageBox::Ok, IDOK);
        }
        alBox.setEscapeButton(plEscape);
        alBox.exec();
        auto alFound = alAnswers.find(alBox.clickedButton());
        // If no known button was clicked, the answer is that of the escape button, so a caller
        // always gets one of the answers offered.
        return alFound == alAnswers.end() ? alAnswers[plEscape] : alFound->second;
    });
}

void QtDriverUi::ShowModelessBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle)
{
    OnGuiThread<bool>([&] {
        // Closing the previous box runs its finished handler, which sets the cancelled flag. The
        // flag is therefore cleared after this and not before.
        if (pmModeless)
            pmModeless->close();
        amModelessCancelled = false;
        auto* plBox = new QMessageBox(IconOf(axStyle), QString::fromStdString(rxCaption),
                                      QString::fromStdString(rxText), QMessageBox::Cancel, FindHostWindow());
        // The box deletes itself once closed, and pmModeless then becomes null by itself.
        plBox->setAttribute(Qt::WA_DeleteOnClose);
        plBox->setWindowModality(Qt::NonModal);
        if (axStyle & MB_SYSTEMMODAL)
            plBox->setWindowFlag(Qt::WindowStaysOnTopHint);
        // Cancel, Esc or the close button of the window: answered Cancel.
        QObject::connect(plBox, &QMessageBox::finished, plBox, [this, plBox] {
            if (plBox->property("closedByCaller").toBool())
                return;
            amModelessCancelled = true;
        });
        pmModeless = plBox;
        plBox->show();
        plBox->raise();
        return true;
    });
}

void QtDriverUi::CloseModelessBox()
{
    OnGuiThread<bool>([&] {
        if (QMessageBox* plBox = pmModeless)
        {
            // Must be set before close, since the finished handler runs during it and would
            // otherwise record a cancel by the operator.
            plBox->setProperty("closedByCaller", true);
            plBox->close();
        }
        pmModeless = nullptr;
        return true;
    });
}

bool QtDriverUi::UpdateProgress(const ProgressUpdate& rxUpdate)
{
    return OnGuiThread<bool>([&] {
        bool alCreated = false;
        // The first update creates the dialog; later ones reuse it until StopProgress deletes it.
        if (!pmDialog)
        {
            Kivex::RunSkinLibrary();
            pmOwner = FindHostWindow();
            pmDialog = new CCancelDlg(nullptr);
            pmDialog->setWindowTitle(QString::fromLatin1(Kivex::MODEL_NAME));
            if (pmOwner)
            {
                pmDialog->move(pmOwner->geometry().center() - pmDialog->rect().center());
                // The host window takes no input while progress is shown. StopProgress has to
                // follow, as nothing else here enables it again.
                pmOwner->setEnabled(false);
            }
            pmDialog->show();
            pmDialog->raise();
            alCreated = true;
        }
        // A new dialog is drawn even if the update equals its initial values; otherwise unchanged
        // updates cost no redraw.
        if (pmDialog->Apply(rxUpdate) || alCreated)
            pmDialog->Refresh();
        // Handles waiting events, so that repaints and a click on Cancel get through while the
        // caller keeps the GUI thread busy. It comes before the flag is read, so a click handled
        // here counts in this result.
        if (QThread::currentThread() == qApp->thread())
            QCoreApplication::processEvents();
        return !pmDialog->IsCancelled();
    });
}

bool QtDriverUi::IsProgressCancelled()
{
    return OnGuiThread<bool>([&] { return pmDialog && pmDialog->IsCancelled(); });
}

void QtDriverUi::StopProgress()
{
    OnGuiThread<bool>([&] {
        if (pmDialog)
        {
            pmDialog->Close();
            delete pmDialog;
        }
        // The host may have destroyed its window meanwhile; the pointer is then null and there is
        // nothing to enable.
        if (pmOwner)
            pmOwner->setEnabled(true);
        pmOwner = nullptr;
        return true;
    });
}

int QtDriverUi::RunConfigurationDialog()
{
    return OnGuiThread<int>([] {
        ConfigDlg alDialog(FindHostWindow());
        // Any way out other than accept, such as Esc or closing the window, counts as IDCANCEL.
        return alDialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
}

void QtDriverUi::RunRemoteView()
{
    OnGuiThread<bool>([] {
        VirtualScreen alView(FindHostWindow());
        alView.exec();
        return true;
    });
}
