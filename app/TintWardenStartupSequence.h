#pragma once
// The steps that prepare the program before its main window: configuration,
// language, user interface, start-up logo, database, login, communication,
// instrument, HueRelay, help and printer, in this order. A step that cannot go on
// throws std::runtime_error and the steps after it do not run.

#include "platform/util/AppFolders.h"

#include <boost/shared_ptr.hpp>

#include <stdexcept>
#include <string>
#include <vector>

// The start ended by the user at the login: no failure.
class StartupCancelled : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A step that failed and has shown its reason in a box of its own.
class StartupFailureShown : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class MyApp;
class StartupLogo;
class TintWardenApplicationController;

class TintWardenStartupSequence
{
public:
    TintWardenStartupSequence(TintWardenApplicationController* pxController, MyApp* pxApp)
        : pmController(pxController), pmApp(pxApp) {}
    virtual ~TintWardenStartupSequence();

    void Run(const std::vector<std::string>& rxArguments, const AppFolders& rxFolders, const std::string& rxFolderError);

    // Each step's text on the logo (once there is one), its label in the log.
    void LogStep(const std::string& rxText, const std::string& rxLabel);

    // The four help files tried, in this order.
    static std::vector<std::string> GetHelpCandidates(uint16_t axCountryCode);

private:
    void CheckWindowsVersion();
    void SetupConfiguration(const std::string& rxFolderError);
    void SetupLanguage();
    void LoadTexts(const std::string& rxName);
    void SetupUI();
    void ShowStartupLogo();
    void ShowVersionInfo();
    void ConnectDatabase();
    void SetupAccessControl();
    void SetupPhysicalFilterNames();
    void SetupCommunication();
    void SetupMeasurementDevice();
    void SetupHueRelay();
    void SetupDefaultTolerance();
    void SetupHelp();
    void SetupPrinter();

    TintWardenApplicationController* pmController;
    MyApp* pmApp;
    std::vector<std::string> amArguments;
    AppFolders amFolders;
    boost::shared_ptr<StartupLogo> pmStartupLogo;
};
