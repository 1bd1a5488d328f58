/*
 * Wraps a QTimer whose timeout calls the virtual Timeout, which calls the handler. The Qt callback
 * holds a shared token with the Timer's address instead of the address itself, and the destructor
 * clears it, so a late callback finds null and does nothing.
 */
#include "platform/gui/Timer.h"

#include "platform/gui/GuiQt.h"

#include <QTimer>

#include <boost/shared_ptr.hpp>

// The token is shared with the callback and can outlive both this struct and the Timer.
struct TimerImpl
{
    QTimer* pmTimer = nullptr;
    boost::shared_ptr<Timer*> amToken;
};

Timer::Timer() : Timer(false) {}

Timer::Timer(bool axRepeat) : pmImpl(new TimerImpl)
{
    guiqt::EnsureQtApplication();
    pmImpl->pmTimer = new QTimer;
    pmImpl->pmTimer->setSingleShot(!axRepeat);
    pmImpl->pmTimer->setInterval(0);
    pmImpl->amToken.reset(new Timer*(this));
    boost::shared_ptr<Timer*> alToken = pmImpl->amToken;
    QObject::connect(pmImpl->pmTimer, &QTimer::timeout, pmImpl->pmTimer, [alToken] {
        guiqt::Safely([&] {
            if (Timer* plTimer = *alToken)
                plTimer->Timeout();
        });
    });
}

Timer::~Timer()
{
    *pmImpl->amToken = nullptr;
    pmImpl->pmTimer->stop();
    // A handler may delete its own Timer. The QTimer is then still sending its signal, so its
    // deletion waits for the event loop.
    if (guiqt::Dispatch::IsRunning())
        pmImpl->pmTimer->deleteLater();
    else
        delete pmImpl->pmTimer;
    delete pmImpl;
}

void Timer::Timeout() { amTimeoutHdl.Call(this); }

void Timer::SetTimeout(unsigned long axMilliseconds)
{
    pmImpl->pmTimer->setInterval(int(axMilliseconds));
}

unsigned long Timer::GetTimeout() const { return (unsigned long)(pmImpl->pmTimer->interval()); }
void Timer::Start() { pmImpl->pmTimer->start(); }
void Timer::Stop() { pmImpl->pmTimer->stop(); }
bool Timer::IsActive() const { return pmImpl->pmTimer->isActive(); }

AutoTimer::AutoTimer() : Timer(true) {}
