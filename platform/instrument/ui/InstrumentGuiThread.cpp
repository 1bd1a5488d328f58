/*
 * Gives MeasureAtSPM a function that queues each report as a call on the Qt application object, to
 * run later in that object's thread.
 */
#include "platform/instrument/ui/InstrumentGuiThread.h"

#include "platform/instrument/MeasureAtSPM.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

void InstallInstrumentGuiThread()
{
    // The inner lambda copies rxCall, because the queued call runs after this function has
    // returned.
    MeasureAtSPM::SetGuiThreadPoster([](const MeasureAtSPM::GuiCall& rxCall)
                                     {
                                         // Without an application the report waits for DeliverPending.
                                         if (QCoreApplication* plApp = QCoreApplication::instance())
                                             QMetaObject::invokeMethod(plApp, [rxCall] { rxCall(); }, Qt::QueuedConnection);
                                     });
}
