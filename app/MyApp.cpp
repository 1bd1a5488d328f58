#include "app/MyApp.h"

#include "app/AppFolders.h"
#include "app/ArgumentList.h"
#include "app/AppWindow.h"
#include "app/ExitSignals.h"
#include "domain/ClassRegistration.h"
#include "exchange/ExchangeRegistration.h"
#include "model/ApplicationModel.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "model/ModelAppServices.h"
#include "platform/base/Assertion.h"
#include "platform/base/LogFile.h"
#include "platform/gui/QtBoxRunner.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/PtBase.h"
#include "platform/objui/Database.h"
#include "app/TintWardenUIProvider.h"
#include "platform/util/AppConfig.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/util/VisualizerDisplays.h"
#include "platform/util/ui/GuiVisualizerDisplays.h"
#include "views/frame/WindowListServices.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
const ApplicationVersion cgVersion(1, 0, 3, 1, "2026-12-15");

// What the model and the windows ask of the main window.
class AppFrameServices : public FrameServices
{
public:
    explicit AppFrameServices(MyApp& rxApp) : rmApp(rxApp) {}
    void RebuildDisplayWindows() override
    {
        if (AppWindow* plWindow = rmApp.GetMainWindow())
            plWindow->ModelChanged("");
    }
    void UpdateDisplayWindows() override { GetWindowList().UpdateAll(); }
    void SetStatusText(int axItem, const String& rxText) override
    {
        if (AppWindow* plWindow = rmApp.GetMainWindow())
            plWindow->SetStatusText(uint16_t(axItem), rxText);
    }
    void ClearStatusTexts() override
    {
        if (AppWindow* plWindow = rmApp.GetMainWindow())
            plWindow->ClearStatusTexts();
    }

private:
    MyApp& rmApp;
};

void Step(const char* pxLabel) { LogFile::Instance().Write(pxLabel, "Startup"); }

// tintward.ini comes with the program and is copied at the first start.
void EnsureProductIni(const AppFolders& rxFolders)
{
    const fs::path alTarget = fs::path(rxFolders.amSettings) / "tintward.ini";
    std::error_code alError;
    if (!fs::exists(alTarget))
        fs::copy_file(fs::path(rxFolders.amResources) / "tintward.ini", alTarget, alError);
    AppConfig::CreateAppConfig(alTarget.string(), String(cgVersion.GetVersionString(2, false)));
    const String alUnknown("Unknown Entry");
    if (AppConfig::Instance()->ReadKey(String("Settings"), String("NumberOfDisplayColorInList"), alUnknown) == alUnknown)
        AppConfig::Instance()->WriteKey(String("Settings"), String("NumberOfDisplayColorInList"), String("1000"));
}
} // namespace

MyApp::MyApp() = default;
MyApp::~MyApp() = default;

void MyApp::Main(int axArgc, char* pxArgv[])
{
    std::vector<std::string> alArguments(pxArgv + 1, pxArgv + axArgc);
    // A signal during start-up is handled once the event loop runs.
    InstallExitSignals([this] { QueryExit(); });
    try
    {
        Startup(alArguments, axArgc > 0 ? pxArgv[0] : "tintward");
    }
    catch (const std::runtime_error& rxError)
    {
        LogFile::Instance().Write(rxError.what());
        std::fprintf(stderr, "%s\n", rxError.what());
        LogFile::Instance().Write("CleanUp", "Startup");
        return;
    }
    ReopenLastJob();
    LogFile::Instance().Flush();
    Execute();
    Shutdown();
}

void MyApp::Startup(std::vector<std::string> axArguments, const std::string& rxProgram)
{
    std::string alError;
    const AppFolders alFolders = ResolveAppFolders(axArguments, rxProgram, alError);
    if (!alError.empty())
        throw std::runtime_error(alError);
    LogFile::Instance().SetFile((fs::path(alFolders.amData) / "tintward.log").string());
    const std::vector<std::string> alList = BuildArgumentList(rxProgram, axArguments);
    for (size_t alI = 0; alI < alList.size(); ++alI)
        LogFile::Instance().Write("Command line argument [" + std::to_string(alI) + "]: " + alList[alI], "Language");

    Step("Setup configuration");
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", cgVersion);
    EnsureProductIni(alFolders);
    UserConfig::CreateUserConfig((fs::path(alFolders.amSettings) / "user.ini").string(),
                                 String(cgVersion.GetVersionString(2, false)));

    Step("Setup language");
    if (!Text::LoadText((fs::path(alFolders.amResources) / "TW.LNG").string(), 0))
        throw std::runtime_error("The language file " + alFolders.amResources + "/TW.LNG cannot be read.");

    Step("Setup user interface");
    QtBoxRunner::Install();
    ReportSink::Install(boost::make_shared<BoxReportSink>());
    VisualizerDisplays::Install(boost::make_shared<GuiVisualizerDisplays>());

    Step("Connect database");
    RegisterDatabaseClasses();
    RegisterExchangeClasses();
    if (!DBServer::IsUpdateStepRegistered(eStepQNRAConversion))
        DBServer::RegisterDatabaseUpdateStep(eStepQNRAConversion, [] { return 0ul; });
    if (!Database::Connect(boost::make_shared<TintWardenUIProvider>(nullptr), alFolders.amData))
        throw std::runtime_error("No database connection");
    DB::CreateDBSQL();

    pmModel = boost::make_shared<TintWardenModel>();
    ApplicationModel::Install(pmModel);
    AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
    FrameServices::Install(boost::make_shared<AppFrameServices>(*this));
    pmWindowList = std::make_unique<MyMDIWindowList>(*pmModel);
    InstallWindowList(pmWindowList.get());
    DisplayServices::Install(boost::make_shared<WindowListServices>());
    pmModel->RegisterView(*pmWindowList, "WindowList");

    pmAppWindow = std::make_unique<AppWindow>(*pmModel, 4);
    pmAppWindow->SetOutputSizePixel(Size(1012, 700));
    pmAppWindow->Show();
    pmAppWindow->ToTop();
}

void MyApp::ReopenLastJob()
{
    JobHandler::Instance().ReopenLastJob();
}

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

void MyApp::Shutdown()
{
    LogFile::Instance().Write("Shutdown", "Startup");
    pmAppWindow.reset();
    LogFile::Instance().Write("Save", "Startup");
    InstallWindowList(nullptr);
    pmWindowList.reset();
    DisplayServices::Install({});
    FrameServices::Install({});
    LogFile::Instance().Write("CleanUp", "Startup");
    DBServer::Close();
    LogFile::Instance().Flush();
}
