#pragma once
// The program's UI provider: messages in message boxes over the active top
// window, and the wait cursor.

#include "platform/util/THVUIProvider.h"

class TintWardenApplicationController;

class TintWardenUIProvider : public THVUIProvider
{
public:
    // The controller that made the provider; not owned.
    explicit TintWardenUIProvider(TintWardenApplicationController* pxController) : pmController(pxController) {}

    bool HasUserInterface() override { return true; }
    void PostInfo(const std::string& rxText) override;
    void PostWarning(std::string axText) override;
    void PostError(std::string axText) override;
    boost::shared_ptr<WaitHandler> GetWaitHandler(bool axWait) override;

    TintWardenApplicationController* GetController() const { return pmController; }

private:
    TintWardenApplicationController* pmController;
};
