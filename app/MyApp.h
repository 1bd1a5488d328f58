#pragma once
// The program's application object: it runs the start-up sequence, shows the
// main window with the display windows of the model, reopens the last job,
// runs the event loop and saves and releases everything after.

#include "model/TintWardenModel.h"
#include "platform/users/UserAdministration.h"
#include "platform/util/ui/TORVELApp.h"
#include "views/frame/MyMDIWindowList.h"

#include <memory>
#include <string>
#include <vector>

class AppWindow;
class JobLockKeeper;
class TintWardenApplicationController;
class MainMenu;
class MessWertInfoModeless;
class ApplicationVersion;
class WindowPlacement;

class MyApp : public TORVELApp
{
public:
    MyApp();
    ~MyApp() override;

    void Main(int axArgc, char* pxArgv[]) override;
    bool QueryExit() override;
    bool UsesSVLook() override { return true; }
    // The database backup and restore commands.
    void BackupDatabase() override;
    void RestoreDatabase() override;
    // Imports an exchange file through the installed exchange services.
    void ImportFile(const std::string& rxPath) override;
    // "ToTop" brings the main window forward; otherwise the text's first
    // double-quoted part names a file to import, taken only when it is a
    // regular file.
    void HandleExternalRequest(const char* pxRequest);

    static const ApplicationVersion& GetVersion();
    // Whether the build is no release and shows its notes at start.
    static bool ShowsVersionInfo();
    // Writes the application settings' defaults that are missing.
    static void EnsureAppConfigDefaults();

    // Start-up steps of the application object.
    void InstallUIServices();
    void InstallInstrument();
    // After each login with the main window up.
    void UserLoggedIn();
    // After a login that failed with the main window up: the bar and the
    // panel of no user.
    void UserLoggedOut();
    // The controller of the run; null outside Main.
    TintWardenApplicationController* GetController() const { return pmController; }
    void SetController(TintWardenApplicationController* pxController) { pmController = pxController; }

    AppWindow* GetMainWindow() const { return pmAppWindow.get(); }
    // The menu bar of the user logged in; made anew after each login, it
    // does nothing without a main window.
    void RebuildMainMenu();
    MainMenu* GetMainMenu() const { return pmMainMenu; }
    TintWardenModel& GetModel() { return *pmModel; }
    // The lines of the About box's credits.
    virtual std::vector<String> GetCredits() const;

    // Tests: who answers the login (default: the login dialog).
    void SetCredentialsProvider(const CredentialsProvider& rxProvider) { amCredentials = rxProvider; }

private:
    void CreateMainWindow();
    // The menu bar and the panel's buttons of the user logged in now.
    void OfferUserCommands();
    void RunEventLoop();
    // A start that cannot go on: the reason in the log and on stderr, and the
    // process ends with 1.
    void FailStart(const std::string& rxReason);
    // After a failure: the error box, then the main window is closed as for
    // the end of the run.
    void EndAfterFailure();
    void Shutdown();
    // A quit that asks nothing: a QuickCompare job goes unstored.
    void EndOnSignal();
    // Before the error box's "Yes" ends the process through exit: the run's
    // windows and model are let go unfreed, since the services their
    // destructors need end first.
    void LetGoAtOnce();

    boost::shared_ptr<TintWardenModel> pmModel;
    std::unique_ptr<MyMDIWindowList> pmWindowList;
    std::unique_ptr<AppWindow> pmAppWindow;
    std::unique_ptr<WindowPlacement> pmPlacement;
    // The measured-value information window, hidden until the navigation bar shows it.
    std::unique_ptr<MessWertInfoModeless> pmInfoWindow;
    // Takes the open job's lock again after the server's connection was lost.
    std::unique_ptr<JobLockKeeper> pmLockKeeper;
    CredentialsProvider amCredentials;
    // Owned by the application, which deletes the bar it replaces.
    MainMenu* pmMainMenu = nullptr;
    TintWardenApplicationController* pmController = nullptr;
};
