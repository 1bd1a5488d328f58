/*
 * Runs the start-up steps in one fixed order, later ones relying on what earlier ones set up. Run
 * keeps its own copies of the arguments and folders, which the steps share as members. A step that
 * cannot go on throws, and the exception passes through RunStartup to MyApp::Main:
 * StartupCancelled for a refused login, StartupFailureShown for a missing database connection, a
 * plain runtime_error for bad folders or language files. Missing colour data files, help or a
 * printer do not stop the start.
 */
#include "app/TintWardenStartupSequence.h"

#include "app/AppExchangeServices.h"

#include "app/MyApp.h"
#include "app/TintWardenApplicationController.h"
#include "app/TintWardenUIProvider.h"
#include "platform/instrument/Toleranz.h"
#include "domain/TolSet.h"
#include "exchange/ExchangeRegistration.h"
#include "exchange/cxf/CxfExchangeServices.h"
#include "dialogs/ObjectTreeNodes.h"
#include "exchange/hue/SampleWithToleranceHueRelayAdapter.h"
#include "model/ProgramDatabase.h"
#include "model/TintWardenModel.h"
#include "platform/base/LogFile.h"
#include "platform/base/StoredEnums.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/PhysicalConditions.h"
#include "platform/colour/THSetting.h"
#include "platform/cxf/CXFReference.h"
#include "platform/cxf/CxF3.h"
#include "platform/gui/Application.h"
#include "platform/gui/Help.h"
#include "platform/gui/PdfPrinter.h"
#include "platform/objui/Database.h"
#include "platform/util/AppConfig.h"
#include "platform/util/AppDir.h"
#include "platform/util/AppName.h"
#include "platform/util/Language.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/TORVELConfig.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/StartupLogo.h"
#include "platform/util/ui/TORVELApp.h"

#include <boost/make_shared.hpp>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
// Finds the translated texts only after SetupLanguage has loaded them, which is why that step
// passes a literal text to LogStep.
String StartupText(int axIndex)
{
    return TextSegment(String("StartupSequence"))[axIndex];
}

// The colour data files of the folder replace the copies built into the
// program. A missing file leaves the built-in copy in use; a faulty one
// throws with the reader's message naming the file.
void InitializeColourData(const fs::path& rxFolder)
{
    const struct
    {
        const char* pmName;
        void (*pmInitialize)(const std::string&);
    } clFiles[] = {{"CMetryFilters.xml", &pellucor::cmetry::CMetryFilter::Initialize},
                   {"DensityStandards.xml", &pellucor::cmetry::DensityStandardRepository::Initialize}};
    for (const auto& rlFile : clFiles)
    {
        const fs::path alPath = rxFolder / rlFile.pmName;
        // An error in looking up the file counts as a missing file, because this form of exists
        // returns false instead of throwing.
        std::error_code alError;
        if (fs::exists(alPath, alError))
            rlFile.pmInitialize(alPath.string());
        else
            LogFile::Instance().Write(alPath.string() + " not found: the built-in copy serves", "Data");
    }
}
} // namespace

TintWardenStartupSequence::~TintWardenStartupSequence() = default;

void TintWardenStartupSequence::Run(const std::vector<std::string>& rxArguments, const AppFolders& rxFolders,
                                    const std::string& rxFolderError)
{
    amArguments = rxArguments;
    amFolders = rxFolders;
    // Held until Run returns or throws, so that the wait state covers the steps below. Without a
    // provider it stays null.
    boost::shared_ptr<WaitHandler> alWait;
    if (pmController->GetUIProvider())
        alWait = pmController->GetUIProvider()->GetWaitHandler(true);
    // The order is binding. The configuration creates the AppDir whose language folder
    // SetupLanguage reads, the translated step texts need the language, and the login comes after
    // the database connection. SetupDefaultTolerance reads the UserConfig that SetupConfiguration
    // makes.
    CheckWindowsVersion();
    SetupConfiguration(rxFolderError);
    SetupLanguage();
    SetupUI();
    ShowStartupLogo();
    ShowVersionInfo();
    ConnectDatabase();
    SetupAccessControl();
    SetupPhysicalFilterNames();
    SetupCommunication();
    SetupMeasurementDevice();
    SetupHueRelay();
    SetupDefaultTolerance();
    SetupHelp();
    SetupPrinter();
}

// The logo shows the translated text, or the label when that text is empty. The log gets the label
// whatever the language, so its lines stay comparable. Before ShowStartupLogo there is no logo and
// only the log is written.
void TintWardenStartupSequence::LogStep(const std::string& rxText, const std::string& rxLabel)
{
    if (pmStartupLogo)
        pmStartupLogo->DisplayProgress(String(rxText.empty() ? rxLabel : rxText));
    LogFile::Instance().Write(rxLabel, "Startup");
}

std::vector<std::string> TintWardenStartupSequence::GetHelpCandidates(uint16_t axCountryCode)
{
    // Country 49 gives TW49.chm, TW49.hlp, TW1.chm and TW1.hlp, in the order they are tried. For
    // country 1 the second pair repeats the first.
    const std::string alOwn = "TW" + std::to_string(axCountryCode);
    return {alOwn + ".chm", alOwn + ".hlp", "TW1.chm", "TW1.hlp"};
}

void TintWardenStartupSequence::CheckWindowsVersion()
{
    // Every system this program builds for is recent enough.
}

void TintWardenStartupSequence::SetupConfiguration(const std::string& rxFolderError)
{
    LogFile::Instance().Write("Setup configuration", "Startup");
    const char* plLocale = std::setlocale(LC_ALL, nullptr);
    LogFile::Instance().Write(std::string("Current locale: ") + (plLocale ? plLocale : ""), "Locale");
    if (!rxFolderError.empty())
        throw std::runtime_error(rxFolderError);
    bool alSilent = false;
    // Compared before SetupLanguage turns the arguments into capitals, so "-S" counts and "-s"
    // does not.
    for (const std::string& rlArgument : amArguments)
        alSilent = alSilent || rlArgument == "-S";
    TORVELApp::SetSilentStart(alSilent);
    // The program path must be taken here, in its own case, as SetupLanguage changes amArguments
    // later. The steps that follow get their folders from AppDir::Instance().
    AppDir::CreateAppDir(amArguments.empty() ? std::string("tintward") : amArguments.front(), amFolders.amSettings,
                         amFolders.amData);
    AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard", MyApp::GetVersion());
    // Message boxes without a title of their own bear the program's.
    Application::SetAppName(String(AppName::Instance().GetTitel()));
    CxF3::SetDefaultCreator(AppName::Instance().GetShortName() + " " + AppName::Instance().GetVersionString());
    const String alVersion(MyApp::GetVersion().GetVersionString(2, false));
    OpenAppSettings(amFolders, AppDir::Instance()->GetBaseName(), alVersion);
    UserConfig::CreateUserConfig((fs::path(amFolders.amSettings) / "user.ini").string(), alVersion);
    TORVELConfig::CreateTORVELConfig((fs::path(amFolders.amSettings) / "Torvel.INI").string());
    InitializeColourData(fs::path(AppDir::Instance()->GetResourceDir()) / "Data");
    THSetting::Instance().LoadProperties();
    MyApp::EnsureAppConfigDefaults();
}

void TintWardenStartupSequence::SetupLanguage()
{
    LogStep("Setup Language", "Setup Language");
    // "-LNG" wins over the language chosen in the device setup.
    uint16_t alCode = Language::FindCountryCode(amArguments, Language::GetStoredCountryCode());
    // Only the sequence's own copy changes, not the caller's list. The cast is needed because
    // toupper is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127.
    for (std::string& rlArgument : amArguments)
        for (char& rlChar : rlArgument)
            rlChar = char(std::toupper(static_cast<unsigned char>(rlChar)));
    const std::string alFile = (fs::path(AppDir::Instance()->GetLanguageDir()) / "TW.LNG").string();
    if (!Language::CreateLanguage(alFile))
        throw std::runtime_error("The language file " + alFile + " cannot be read.");
    // With code 0 no language was chosen, and the one that CreateLanguage left is kept.
    if (alCode != 0)
        Language::Instance()->SetLanguageByCountryCode(alCode);
    // Comes after the language is set, because LoadText is given the current country code. It
    // reads the same TW.LNG that CreateLanguage has read.
    LoadTexts("TW");
}

void TintWardenStartupSequence::LoadTexts(const std::string& rxName)
{
    const std::string alPath = (fs::path(AppDir::Instance()->GetLanguageDir()) / (rxName + ".LNG")).string();
    std::string alFault;
    if (!Text::LoadText(alPath, Language::Instance()->GetCountryCode(), &alFault))
        throw std::runtime_error("The language file " + alPath + " cannot be read" +
                                 (alFault.empty() ? "" : ": " + alFault) + ".");
}

void TintWardenStartupSequence::SetupUI()
{
    LogStep(StartupText(10).ToStdString(), "Setup UI");
    Application::EnableSVLook(true);
    pmApp->InstallUIServices();
}

void TintWardenStartupSequence::ShowStartupLogo()
{
    const boost::shared_ptr<TintWardenUIProvider> alProvider = pmController->GetTintWardenUIProvider();
    // Null also when the controller's provider is of another type, as the lookup is a dynamic
    // cast. The start then goes on without a logo.
    if (!alProvider)
        return;
    pmStartupLogo = alProvider->CreateStartupLogo();
    if (!pmStartupLogo)
        return;
    pmStartupLogo->Show();
    // The event loop is not running yet, so these rounds let waiting events through and give the
    // logo a chance to be painted before the next steps.
    for (int alI = 0; alI < 20; ++alI)
        Application::Reschedule();
}

void TintWardenStartupSequence::ShowVersionInfo()
{
    if (const boost::shared_ptr<TintWardenUIProvider> alProvider = pmController->GetTintWardenUIProvider())
        alProvider->ShowVersionInfo();
}

void TintWardenStartupSequence::ConnectDatabase()
{
    LogStep(StartupText(1).ToStdString(), "Connect Database");
    RegisterExchangeClasses();
    ExchangeServices::Install(boost::make_shared<CxfExchangeServices>(boost::make_shared<AppExchangeServices>()));
    // This type of exception tells Main that the reason was already shown, so that it opens no
    // second box.
    if (!ConnectProgramDatabase(pmController->GetUIProvider(), amFolders.amData))
        throw StartupFailureShown("No database connection: " + Database::GetLastFault());
}

void TintWardenStartupSequence::SetupAccessControl()
{
    LogStep(StartupText(2).ToStdString(), "Setup Access control");
    // Main ends such a run with exit code 0 and without an error box.
    if (!pmController->Login())
        throw StartupCancelled("Fail login");
}

void TintWardenStartupSequence::SetupPhysicalFilterNames()
{
    const TextSegment alNames(String("PhysicalFilterStrings"));
    // The type number is also the index of its name: type 5 gets text 5. Types 4 and 6 are not in
    // the list, so their names are not set here.
    for (int alType : {1, 3, 5, 2, 7, 8, 9})
        ActualFilterClass::SetDisplayFilterName(ValueFilterType(alType), alNames[alType]);
}

void TintWardenStartupSequence::SetupCommunication()
{
    LogStep(StartupText(3).ToStdString(), "Setup communication");
    pmApp->InstallPostOffice();
}

void TintWardenStartupSequence::SetupMeasurementDevice()
{
    LogStep(StartupText(5).ToStdString(), "Setup measurement device");
    const boost::shared_ptr<THVUIProvider>& rlProvider = pmController->GetUIProvider();
    // Without a user interface the instrument library is not started, but the measuring condition
    // and the instrument are still set up.
    if (rlProvider && rlProvider->HasUserInterface())
        pmApp->StartInstrumentLibrary();
    TintWardenModel::ApplyUserMeasuringCondition();
    pmApp->InstallInstrument();
}

void TintWardenStartupSequence::SetupHueRelay()
{
    LogStep(StartupText(4).ToStdString(), "Setup HueRelay");
    HueRelay::Instance().SetRootObject(boost::make_shared<ObjectTintWarden>(pmController->GetUIProvider(), amFolders.amData));
    RegisterHueRelayAdapter();
}

void TintWardenStartupSequence::SetupDefaultTolerance()
{
    Toleranz alTolerance;
    float alCheckFactor = 0;
    TolSet(UserConfig::Instance()).GetData(alTolerance, alCheckFactor);
    CXFReference::SetDefaultTolerance(alTolerance);
}

void TintWardenStartupSequence::SetupHelp()
{
    LogStep(StartupText(7).ToStdString(), "Setup Help");
    const fs::path alFolder = AppDir::Instance()->GetHelpDir();
    const uint16_t alCountry = Language::Instance()->GetCountryCode();
    std::vector<fs::path> alCandidates;
    for (const std::string& rlName : GetHelpCandidates(alCountry))
        alCandidates.push_back(alFolder / rlName);
    // The pages of this program: a folder per country, English the fallback.
    alCandidates.push_back(alFolder / std::to_string(alCountry));
    alCandidates.push_back(alFolder / "1");
    // The first path that exists wins. For country 49 the folders 49 and 1 come after the four
    // files, so they serve only when none of those is there.
    for (const fs::path& rlCandidate : alCandidates)
    {
        std::error_code alError;
        if (!fs::exists(rlCandidate, alError))
            continue;
        auto* plHelp = new Help;
        plHelp->SetHelpFile(String(rlCandidate.string()));
        // ChangeHelp hands back the former help, which has to be freed here; the new one is left
        // with the application.
        delete Application::ChangeHelp(plHelp);
        Application::EnableHelp(3);
        return;
    }
    LogFile::Instance().Write("No help found in " + alFolder.string(), "Help");
}

void TintWardenStartupSequence::SetupPrinter()
{
    LogStep(StartupText(8).ToStdString(), "Setup Printer");
    PdfPrinter::Install(amFolders.amData);
    MyPrinter* plPrinter = MyPrinter::CreateMyPrinter(String());
    // A missing key reads as "1", and a text that does not begin with a number becomes 0 through
    // atoi.
    auto ReadType = [](const char* pxKey) {
        return THHeaderFooterTYPE(std::atoi(
            AppConfig::Instance()->ReadKey(String("Settings"), String(pxKey), String("1")).ToStdString().c_str()));
    };
    if (plPrinter)
    {
        plPrinter->SetHeaderType(ReadType("PrintHeader"));
        plPrinter->SetFooterType(ReadType("PrintFooter"));
    }
}
