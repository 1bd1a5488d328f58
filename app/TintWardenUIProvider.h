#pragma once
// The program's UI provider: messages in message boxes over the active top
// window, and the wait cursor.

#include "platform/util/THVUIProvider.h"

class StartupLogo;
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

    // The logo with the add-on modules' icons.
    virtual boost::shared_ptr<StartupLogo> CreateStartupLogo();
    // The notes of a build that is not a release, from VersionInfo.txt in
    // the resources folder; nothing for a release or without the file.
    virtual void ShowVersionInfo();
    // The lines of the file in the window "Version info", waiting until the
    // user closes it: nothing without the file, an empty window when it
    // cannot be read.
    static void ShowVersionNotes(const std::string& rxPath);

    TintWardenApplicationController* GetController() const { return pmController; }

private:
    TintWardenApplicationController* pmController;
};
