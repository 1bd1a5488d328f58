#include "app/ExitSignals.h"

#include "platform/gui/CancelRunningBoxes.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int agSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char alByte = 1;
    // Nothing else is safe in a signal handler.
    [[maybe_unused]] const ssize_t alWritten = ::write(agSignalPipe[1], &alByte, 1);
}
} // namespace

void InstallExitSignals(std::function<void()> axOnSignal)
{
    if (agSignalPipe[0] < 0 && ::pipe2(agSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* plNotifier = new QSocketNotifier(agSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(plNotifier, &QSocketNotifier::activated, [axOnSignal] {
        char alBuffer[16];
        while (::read(agSignalPipe[0], alBuffer, sizeof alBuffer) > 0)
        {
        }
        CancelRunningBoxesThen(axOnSignal);
    });
    struct sigaction alAction = {};
    alAction.sa_handler = OnSignal;
    sigemptyset(&alAction.sa_mask);
    alAction.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &alAction, nullptr);
    sigaction(SIGINT, &alAction, nullptr);
}
