#pragma once
// A wait cursor for the lifetime of the handler. A handler made with false
// suspends the wait of the handlers around it while it lives (a question asked
// in the middle of a long operation). The GUI installs the display that shows it.

#include <boost/shared_ptr.hpp>

class WaitDisplay
{
public:
    virtual ~WaitDisplay() = default;
    // Called whenever the cursor changes between waiting and not waiting.
    virtual void ShowWait(bool axWaiting) = 0;
};

class WaitHandler
{
public:
    explicit WaitHandler(bool axWait = true);
    ~WaitHandler();
    WaitHandler(const WaitHandler&) = delete;
    WaitHandler& operator=(const WaitHandler&) = delete;

    // The flag of the innermost handler alive; false with none.
    static bool IsWaiting();
    // An empty display restores the default, which shows nothing.
    static void InstallDisplay(const boost::shared_ptr<WaitDisplay>& rxDisplay);

private:
    bool amWait;
};
