#pragma once
// The application base of the maker's programs: user events, the post office
// with its standard answers, the connection to another program, the start of
// the instrument library and the release of the shared resources. ui/ and
// dialogs/ reach the program's application object through its virtuals.

#include "platform/base/Geometry.h"
#include "platform/gui/Application.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class AutoTimer;
class PostOfficeApplication;
class StartupLogo;
class TORVELEvent;

class TORVELApp : public MDIApplication
{
public:
    TORVELApp();
    ~TORVELApp() override;

    // The application object; null when it is none of ours.
    static TORVELApp* GetApp();

    bool QueryExit() override;
    // 4321 runs the queued asynchronous link call; others are logged.
    void UserEvent(unsigned long axEvent, void* pxData) override;

    virtual bool UsesSVLook() { return false; }
    virtual boost::shared_ptr<StartupLogo> CreateStartupLogo();
    // The INI file named after the program, in the settings folder.
    virtual std::string GetProductIniPath();
    virtual bool GetDefaultPosition(Point& rxPoint);
    virtual void RestoreDatabase() {}
    virtual void BackupDatabase() {}
    virtual std::vector<std::string> GetCredits();
    // Imports an exchange file; nothing by default.
    virtual void ImportFile(const std::string&) {}

    // Nothing asks the program to quit before its start-up.
    bool QuitBeforeStartup(const std::string& /*rxProgramPath*/) { return false; }
    static void SetSilentStart(bool axSilent);
    static bool IsSilentStart();

    // Registers under the program's base name and answers 5, 6, 7 and 49;
    // the event loop serves the office from then on.
    void InstallPostOffice();
    // Throws std::runtime_error: "Unknown application", "Application not
    // found", "Connection failed" (aborted, no answer, or not running within
    // 15 seconds), "No application version".
    void ConnectToApplication(const boost::shared_ptr<PostOfficeApplication>& rxPartner,
                              const std::string& rxWindowTitle, int axMinimalVersion);
    // Creates the instrument library; a configured measurement server is
    // waited for until it runs, for at most 15 seconds or until the user aborts.
    void StartInstrumentLibrary();
    void CloseStartupLogo();
    void ReleaseResources();

    // The answers, for the post office.
    long AnswerReadyState(TORVELEvent* pxEvent);
    long AnswerVersion(TORVELEvent* pxEvent);
    long AnswerWindowRectangle(TORVELEvent* pxEvent);
    long AnswerBringToFront(TORVELEvent* pxEvent);

    static constexpr int cgOwnVersion = 500;
    static constexpr unsigned cgConnectSeconds = 15;

protected:
    boost::shared_ptr<StartupLogo> amStartupLogo;

private:
    long PollPostOffice(void*);
    std::unique_ptr<AutoTimer> pmPostTimer;
};
