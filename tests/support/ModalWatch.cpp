/*
 * Polls for the active modal widget every 100 ms and, once the same one has stood for the grace,
 * fails the running test and closes it. Install runs as the application object is made and queues
 * the creation of a Watch, which that object then owns. The grace is a variable of this file that
 * GraceScope swaps and restores, so a running Watch follows the change at its next tick.
 */
#include "tests/support/ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace std::chrono;

std::chrono::milliseconds agGrace = ModalWatch::cgGrace;

constexpr milliseconds cgTick(100);
// A longer pause between two ticks is the loop stalled, not the dialog waiting.
constexpr milliseconds cgLongestTick(1000);

std::string Described(QWidget& rxModal)
{
    std::string alWhat = "\"" + rxModal.windowTitle().toStdString() + "\" (" + rxModal.metaObject()->className();
    if (auto* plBox = qobject_cast<QMessageBox*>(&rxModal))
        alWhat += ", text \"" + plBox->text().toStdString() + "\"";
    return alWhat + ")";
}

class Watch : public QObject
{
public:
    explicit Watch(QObject* pxParent) : QObject(pxParent), amLastTick(steady_clock::now())
    {
        amTimer.setInterval(cgTick);
        connect(&amTimer, &QTimer::timeout, this, [this] { Tick(); });
        amTimer.start();
    }

private:
    void Tick()
    {
        const auto alNow = steady_clock::now();
        // A tick adds at most one second: a loop stalled for 8 s brings the window 1 s closer to
        // its grace, not 8.
        const milliseconds alStep = std::min(duration_cast<milliseconds>(alNow - amLastTick), cgLongestTick);
        amLastTick = alNow;
        QWidget* plModal = QApplication::activeModalWidget();
        // The QPointer becomes null when its widget dies, so a new window at the same address
        // still starts from zero.
        if (plModal != pmStanding)
        {
            pmStanding = plModal;
            amStood = milliseconds(0);
            amTold = false;
            return;
        }
        if (!plModal)
            return;
        amStood += alStep;
        if (amStood < agGrace)
            return;
        // Starting over gives a window that survives the closing another try after a further
        // grace, while amTold keeps it to one failure.
        amStood = milliseconds(0);
        if (!amTold)
            ADD_FAILURE() << "a modal window " << Described(*plModal) << " stood " << agGrace.count()
                          << " ms and no script of the test took it; it is closed";
        amTold = true;
        // As a running dialog is cancelled: its loop ends with 0, asking nothing.
        if (auto* plDialog = qobject_cast<QDialog*>(plModal))
            plDialog->done(0);
        else
            plModal->close();
    }

    QTimer amTimer;
    steady_clock::time_point amLastTick;
    QPointer<QWidget> pmStanding;
    milliseconds amStood{0};
    bool amTold = false;
};

// Called as the application object is made; the watch starts in its first
// event loop, once the object is whole.
void Install()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // A program without widgets has no modal windows to watch.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                new Watch(QCoreApplication::instance());
        },
        Qt::QueuedConnection);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)

ModalWatch::GraceScope::GraceScope(std::chrono::milliseconds axGrace) : amBefore(agGrace) { agGrace = axGrace; }

ModalWatch::GraceScope::~GraceScope() { agGrace = amBefore; }
