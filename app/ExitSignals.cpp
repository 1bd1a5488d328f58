/*
 * Turns signals into work for the event loop: the signal handler writes one byte to a pipe, and a
 * notifier on its read end cancels the boxes and then runs the callback. Both pipe ends must stay
 * open.
 */
#include "app/ExitSignals.h"

#include "platform/base/Boxes.h"
#include "platform/gui/CancelRunningBoxes.h"

#include <boost/make_shared.hpp>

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

class UnshownBoxRunner : public BoxRunner
{
public:
    short Run(const BoxRequest& rxRequest) override
    {
        return AnswerUnshown(rxRequest, " (the program was ended by a signal)", true);
    }
};
} // namespace

void InstallExitSignals(std::function<void()> axOnSignal)
{
    // Both ends are non-blocking: a full pipe cannot stall the signal handler, and the read loop
    // below ends when the pipe is empty.
    if (agSignalPipe[0] < 0 && ::pipe2(agSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* plNotifier = new QSocketNotifier(agSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(plNotifier, &QSocketNotifier::activated, [axOnSignal] {
        char alBuffer[16];
        // Empties the pipe, so several signals waiting together lead to one cancellation.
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

void AnswerBoxesUnshown()
{
    BoxRunner::Install(boost::make_shared<UnshownBoxRunner>());
}
