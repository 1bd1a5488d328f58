#pragma once
// One QApplication for the driver's window tests (offscreen) and the
// driver's layouts, skin and help in the resources.

#include "driver/ui/KivexUi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <functional>

inline void EnsureUiApp()
{
    static int agArgc = 1;
    static char agName[] = "test_driver_ui";
    static char* agArgv[] = {agName, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(agArgc, agArgv);
    InitKivexUiResources();
}

// Processes events until the condition holds or the time is up.
inline bool SpinUntil(const std::function<bool()>& rxCondition, int axMs)
{
    QElapsedTimer alTimer;
    alTimer.start();
    while (!rxCondition())
    {
        if (alTimer.elapsed() > axMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The colour of an image pixel without alpha.
inline QRgb Rgb(const QImage& rxImage, int axX, int axY)
{
    return rxImage.pixel(axX, axY) & 0xFFFFFF;
}
