/*
 * Carries one run of the program from the command line to the exit. Main resolves the folders,
 * lets the controller run the start-up steps, builds the model, its services and the main window,
 * enters the event loop and then calls Shutdown. Several global slots hold plain pointers to
 * objects that MyApp owns, so CreateMainWindow and Shutdown form a pair: what one installs, the
 * other withdraws before the owner frees it. Logins, quits and signals come back through small
 * methods, and several of them test pmAppWindow because they can arrive before it exists.
 */
#include "app/MyApp.h"

#include "domain/GrundEinstellung.h"

#include "platform/util/AppFolders.h"
#include "app/AppFrameServices.h"
#include "app/AppWindow.h"
#include "app/ArgumentList.h"
#include "app/ExitSignals.h"
#include "app/SecondInstance.h"
#include "app/TintWardenStartupSequence.h"
#include "app/TintWardenApplicationController.h"
#include "dialogs/DialogEditors.h"
#include "dialogs/SelectAndEditKunde.h"
#include "dialogs/SelectAndEditStandard.h"
#include "exchange/ImportCustomerChoice.h"
#include "platform/objui/HueRelay.h"
#include "dialogs/objectIdInfoModeless.h"
#include "domain/Editors.h"
#include "domain/ExchangeServices.h"
#include "exchange/backup/BackupRestore.h"
#include "model/ApplicationModel.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "model/JobLockKeeper.h"
#include "model/ModelAppServices.h"
#include "platform/base/Assertion.h"
#include "platform/base/Boxes.h"
#include "platform/base/LogFile.h"
#include "platform/gui/QtBoxRunner.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Link.h"
#include "platform/instrument/ui/InstrumentGuiThread.h"
#include "platform/objdb/DBServer.h"
#include "platform/util/AppConfig.h"
#include "platform/util/ApplicationVersion.h"
#include "platform/util/OSInfo.h"
#include "platform/util/RegistryHandler.h"
#include "platform/colour/ObserverClass.h"
#include "platform/colour/THSetting.h"
#include "platform/util/AppDir.h"
#include "platform/util/TextSegment.h"
#include "platform/util/VisualizerDisplays.h"
#include "platform/util/ui/GuiVisualizerDisplays.h"
#include "platform/util/ui/UILogger.h"
#include "layouts/WindowPlacement.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/WindowMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/panel/MainBars.h"
#include "views/frame/WindowListServices.h"
#include "app/AppDisplayServices.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SpmBackend.h"
#include "platform/instrument/ui/ScanPositionDialog.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
void LogStartup(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "Startup");
}
} // namespace

MyApp::MyApp() = default;
MyApp::~MyApp() = default;

const ApplicationVersion& MyApp::GetVersion()
{
    static const ApplicationVersion agVersion(6, 12, 3, 0, "Jul 15 2013");
    return agVersion;
}

bool MyApp::ShowsVersionInfo()
{
    return GetVersion().GetVersionType() != 3;
}

void MyApp::EnsureAppConfigDefaults()
{
    // The fallback doubles as a marker: getting it back means that the key is missing. Only then
    // is the default of 1000 written; a stored value is left alone.
    const String alUnknown("Unknown Entry");
    if (AppConfig::Instance()->ReadKey(String("Settings"), String("NumberOfDisplayColorInList"), alUnknown) == alUnknown)
        AppConfig::Instance()->WriteKey(String("Settings"), String("NumberOfDisplayColorInList"), String("1000"));
}

void MyApp::Main(int axArgc, char* pxArgv[])
{
    RegistryHandler::SetRootPath("Software\\Pellucor\\TintWarden");
    const std::string alProgram = axArgc > 0 ? pxArgv[0] : "tintward";
    if (QuitBeforeStartup(alProgram))
        return;
    // A signal during start-up is handled once the event loop runs.
    InstallExitSignals([this] { EndOnSignal(); });
    // The program's own name is left out: with an axArgc of 3 the words are pxArgv[1] and
    // pxArgv[2]. The std::min keeps the range empty instead of reversed when axArgc is 0.
    std::vector<std::string> alWords(pxArgv + std::min(axArgc, 1), pxArgv + axArgc);
    // A folder error is only carried along here. SetupConfiguration throws it inside the try block
    // below, where it is reported.
    std::string alFolderError;
    const AppFolders alFolders = ResolveAppFolders(alWords, alProgram, alFolderError);
    if (alFolderError.empty())
        LogFile::Instance().SetFile((fs::path(alFolders.amData) / "tintward.log").string());
    const std::vector<std::string> alList = BuildArgumentList(alProgram, alWords);
    for (size_t alI = 0; alI < alList.size(); ++alI)
        LogFile::Instance().Write("Command line argument [" + std::to_string(alI) + "]: " + alList[alI], "Language");

    TintWardenApplicationController alController(this);
    SetController(&alController);
    if (amCredentials)
        alController.SetCredentialsProvider(amCredentials);
    SetExitCode(0);
    bool alStarted = false, alUnexpected = false;
    try
    {
        // The login inside RunStartup happens while there is no main window, so it skips
        // UserLoggedIn; CreateMainWindow starts the measuring and the lock keeper itself. The
        // window's creation also needs the AppDir that the start-up steps make.
        alController.RunStartup(alList, alFolders, alFolderError);
        CreateMainWindow();
        JobHandler::Instance().ReopenLastJob();
        // Over the main window once the event loop runs, the window as it is then.
        Link([](void*) {
            TellOfAnotherInstance(Application::GetAppWindow());
            return 0L;
        }).CallAsync(nullptr);
        alStarted = true;
    }
    catch (const StartupCancelled& rxEnd)
    {
        // A cancelled start, such as a refused login, does not count as a failure: the exit code
        // stays 0 and no box appears here.
        LogFile::Instance().Write(rxEnd.what());
        std::fprintf(stderr, "%s\n", rxEnd.what());
    }
    catch (const std::runtime_error& rxError)
    {
        // A start-up step's reason, seen in a box unless the step showed it.
        alUnexpected = pmModel != nullptr;
        // CreateMainWindow makes the model near its beginning, so a set pmModel tells that the
        // start-up steps were through and the window's creation failed. That case gets the general
        // box of EndAfterFailure, an earlier failure a box with its own reason.
        FailStart(alUnexpected ? std::string("Start-up failed: ") + rxError.what() : rxError.what());
        CloseStartupLogo();
        if (!alUnexpected && !dynamic_cast<const StartupFailureShown*>(&rxError) && Application::ShowsWindows())
        {
            // The failure may come before SetupUI has installed the box runner, so it is installed
            // here for this box.
            QtBoxRunner::Install();
            ErrorBox(nullptr, WB_OK, String(rxError.what())).Execute();
        }
    }
    catch (const std::exception& rxError)
    {
        FailStart(std::string("Start-up failed: ") + rxError.what());
        alUnexpected = true;
    }
    catch (...)
    {
        FailStart("Fatal error at start-up");
        alUnexpected = true;
    }
    if (alStarted)
        RunEventLoop();
    else if (alUnexpected)
    {
        // Anything else that fails the start is told, and the run ends as
        // after a failed command.
        CloseStartupLogo();
        EndAfterFailure();
    }
    // What the main window's creation made goes, also when it failed half way.
    if (pmModel)
        Shutdown();
    alController.SetUIProvider({});
    SetController(nullptr);
    LogStartup("CleanUp");
    ReleaseResources();
    DBServer::Close();
    Application::Wait(false);
    LogFile::Instance().Flush();
}

void MyApp::FailStart(const std::string& rxReason)
{
    LogFile::Instance().Write(rxReason);
    std::fprintf(stderr, "%s\n", rxReason.c_str());
    SetExitCode(1);
}

void MyApp::InstallUIServices()
{
    QtBoxRunner::Install();
    QtFileDialogRunner::Install();
    // File dialogs start where the program keeps its files.
    if (const AppDir* plFolders = AppDir::Instance())
        FileDialog::SetDefaultFolder(plFolders->GetDataDir());
    ReportSink::Install(boost::make_shared<BoxReportSink>([this] { LetGoAtOnce(); }));
    VisualizerDisplays::Install(boost::make_shared<GuiVisualizerDisplays>());
}

void MyApp::InstallInstrument()
{
    InstallInstrumentGuiThread();
}

void MyApp::UserLoggedIn()
{
    OfferUserCommands();
    JobHandler::Instance().StartInstrumentMeasuring();
    pmLockKeeper = std::make_unique<JobLockKeeper>(*pmModel);
}

void MyApp::UserLoggedOut()
{
    // A login refused during the start-up also arrives here, when neither the window nor the model
    // exists. The last line would then dereference a null pmModel.
    if (!pmAppWindow)
        return;
    OfferUserCommands();
    // The instrument's listener goes with the old user's right.
    JobHandler::Instance().StartInstrumentMeasuring();
    pmLockKeeper = std::make_unique<JobLockKeeper>(*pmModel);
}

void MyApp::OfferUserCommands()
{
    if (!pmAppWindow)
        return;
    RebuildMainMenu();
    pmAppWindow->Resize();
    if (ControlPannel* plPanel = GetControlPanel())
    {
        plPanel->RebuildButtons();
        plPanel->Refresh();
    }
}

// Builds from the model outwards: the services and the window list get a reference to it, and the
// main window follows them. The model is stored in pmModel early, so that Main calls Shutdown even
// when a later step throws.
void MyApp::CreateMainWindow()
{
    ObserverClass::SetDegreeString(TextSegment(String("SpecialCharacters"))[0]);
    pmModel = boost::make_shared<TintWardenModel>();
    ApplicationModel::Install(pmModel);
    AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
    // The basic settings are read now, a missing filter date becomes today's.
    AppServices::Get().GetGrundEinstellung();
    FrameServices::Install(boost::make_shared<AppFrameServices>(*this));
    Editors::Install(boost::make_shared<DialogEditors>());
    SelectAndEditKunde::InstallImportCustomerChoice();
    SelectAndEditStandard::InstallReferenceMeasurer(&DialogEditors::MeasureReference);
    ScanPositionDialog::Install();
    pmWindowList = std::make_unique<MyMDIWindowList>(*pmModel);
    // A plain pointer goes into the global slot while pmWindowList keeps the ownership. Shutdown
    // clears the slot before it frees the list.
    InstallWindowList(pmWindowList.get());
    DisplayServices::Install(boost::make_shared<AppDisplayServices>());
    pmModel->RegisterView(*pmWindowList, "WindowList");

    pmAppWindow = std::make_unique<AppWindow>(*pmModel, 4);
    if (LogFile::Instance().IsSwitchOn("UILog"))
        LogFile::Instance().AddLogListener(boost::make_shared<UILogger>(nullptr));
    TintWardenModel::ApplyUserMeasuringCondition();
    pmAppWindow->SetOutputSizePixel(Size(1012, 700));
    pmAppWindow->SetIcon(AppWindow::IconTORVELICON);
    pmPlacement = std::make_unique<WindowPlacement>(*pmAppWindow, String("AppWindow"));
    pmAppWindow->ChangeHelpId(8, String());
    if (OSInfo::IsTerminalServer())
        pmAppWindow->Maximize();
    RebuildMainMenu();
    pmAppWindow->Show();
    // A silent start ("-S") shows the window without bringing it to the front.
    if (!IsSilentStart())
        pmAppWindow->ToTop();
    pmInfoWindow = std::make_unique<MessWertInfoModeless>(pmAppWindow.get(), boost::shared_ptr<objectId>(), String(),
                                                          String());
    SetMeasurementInfoWindow(pmInfoWindow.get());
    pmInfoWindow->Hide();
    pmModel->LoadPresets((fs::path(AppDir::Instance()->GetResourceDir()) / "DefaultPresets.xml").string());
    JobHandler::Instance().StartInstrumentMeasuring();
    pmLockKeeper = std::make_unique<JobLockKeeper>(*pmModel);
}

void MyApp::RebuildMainMenu()
{
    if (!pmAppWindow)
        return;
    auto* plBar = new MainMenu;
    Application::ChangeAppMenu(plBar);
    pmMainMenu = plBar;
    plBar->EnableEntries();
    // The window menu is a part of the bar, so each new bar must hand over its own. Otherwise the
    // MDI application would keep the one of the former bar.
    MDIApplication::ChangeMDIMenu(&plBar->GetWindowMenu());
}

void MyApp::RunEventLoop()
{
    LogStartup("Run");
    LogFile::Instance().Flush();
    Application::Wait(false);
    // A command that fails is reported, then the run ends as a quit does:
    // the job is closed and the shutdown follows, so that nothing half done
    // lives on.
    try
    {
        Execute();
        return;
    }
    catch (const std::exception& rxError)
    {
        LogFile::Instance().Write(std::string("Command failed: ") + rxError.what());
    }
    catch (...)
    {
        LogFile::Instance().Write("Fatal error in a command");
    }
    EndAfterFailure();
}

// Serves a failed command and a failed start, so the box may have no parent and there may be no
// window to close. The answer of Close is not looked at, unlike in QueryExit, because Main goes on
// to the clean-up in either case.
void MyApp::EndAfterFailure()
{
    ErrorBox(pmAppWindow.get(), 0x10, String("An unexpected error has occured.")).Execute();
    if (pmAppWindow)
    {
        pmAppWindow->SetClosingForExit(true);
        pmAppWindow->Close();
    }
}

// The closing flag is raised before Close, so that the window can tell the end of the run from an
// ordinary close, and is taken back when Close refuses. Left set, it would still mark a later
// ordinary close as an exit. Without a window there is nothing to ask and the quit goes through at
// once.
bool MyApp::QueryExit()
{
    if (!pmAppWindow)
    {
        Quit();
        return true;
    }
    pmAppWindow->SetClosingForExit(true);
    const bool alClosed = pmAppWindow->Close();
    if (!alClosed)
        pmAppWindow->SetClosingForExit(false);
    return alClosed;
}

// The order matters: boxes are set to be answered unshown and the window is told of the signal
// before QueryExit closes it, so that both are in force during that close.
void MyApp::EndOnSignal()
{
    AnswerBoxesUnshown();
    if (pmAppWindow)
        pmAppWindow->SetEndedBySignal();
    QueryExit();
}

void MyApp::LetGoAtOnce()
{
    LogFile::Instance().Write("The program ends at once after an error report.", "Startup");
    // The instrument's threads end now, before the statics they use do.
    if (const std::shared_ptr<SpmBackend> plBackend = GetSpmBackend())
        plBackend->SetMeasurementHandler({}, MeasuringCondition());
    InstallSpmBackend(nullptr);
    // Nothing else of the run is stored or freed: the process ends now.
    (void)pmPlacement.release();
    (void)pmInfoWindow.release();
    (void)pmAppWindow.release();
    (void)pmWindowList.release();
    pmMainMenu = nullptr;
    // Moving the pointer into a heap object that nobody deletes keeps one reference for good. The
    // model's destructor can then not run when MyApp or the global slots go.
    new boost::shared_ptr<TintWardenModel>(std::move(pmModel));
}

void MyApp::BackupDatabase()
{
    BackupRestore().Backup();
}

void MyApp::RestoreDatabase()
{
    BackupRestore().Restore();
}

void MyApp::ImportFile(const std::string& rxPath)
{
    ExchangeServices::Get().ImportFile(rxPath);
}

void MyApp::HandleExternalRequest(const char* pxRequest)
{
    const std::string alRequest = pxRequest ? pxRequest : "";
    if (alRequest == "ToTop")
    {
        if (pmAppWindow)
            pmAppWindow->ToTop();
        return;
    }
    // For the text x "ab" y the quotes stand at 2 and 5, so substr(3, 2) gives ab. Without a
    // closing quote the rest of the text is the path; without any quote the path stays empty and
    // is refused below.
    const size_t alOpen = alRequest.find('"');
    const size_t alClose = alOpen == std::string::npos ? alOpen : alRequest.find('"', alOpen + 1);
    const std::string alPath =
        alOpen == std::string::npos ? std::string() : alRequest.substr(alOpen + 1, alClose == std::string::npos ? std::string::npos : alClose - alOpen - 1);
    // With the error code, a path that cannot be examined counts as no regular file instead of
    // throwing.
    std::error_code alError;
    if (alPath.empty() || !fs::is_regular_file(alPath, alError))
    {
        LogFile::Instance().Write("External request refused, no regular file: " + alPath, "Application");
        return;
    }
    ImportFile(alPath);
}

// Takes down what CreateMainWindow built. Users go before what they use: the lock keeper before
// the model's services, the placement and the information window before the main window, and the
// global pointers before the objects they point to.
void MyApp::Shutdown()
{
    LogStartup("Shutdown");
    pmLockKeeper.reset();
    Application::Wait(true);
    THSetting::Instance().SaveProperties();
    pmPlacement.reset();
    SetMeasurementInfoWindow(nullptr);
    pmInfoWindow.reset();
    MDIApplication::ChangeMDIMenu(nullptr);
    Application::ChangeAppMenu(nullptr);
    delete pmMainMenu;
    pmMainMenu = nullptr;
    LogFile::Instance().RemoveListeners();
    pmAppWindow.reset();
    LogStartup("Save");
    // The basic settings that new jobs copy, once the main window is gone.
    if (const GrundEinstellung* plBasics = AppServices::Get().GetGrundEinstellung())
        plBasics->SaveToConfig();
    InstallWindowList(nullptr);
    pmWindowList.reset();
    DisplayServices::Install({});
    ExchangeServices::Install({});
    Editors::Install({});
    ImportCustomerChoice::Install({});
    SelectAndEditStandard::InstallReferenceMeasurer({});
    SPMLib::SetScanPositionRunner({});
    HueRelay::Instance().SetRootObject({});
    FrameServices::Install({});
    // The services read the model; neither outlives the run.
    AppServices::Install({});
    ApplicationModel::Install({});
}
