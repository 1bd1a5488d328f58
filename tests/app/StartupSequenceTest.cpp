/*
 * Starts the program inside the test process with different settings, databases and data files,
 * and checks the startup steps it logs, the state it reaches and how it ends. RunWithCommands
 * takes commands for the running program; they copy what they see into local variables, which are
 * checked after the shutdown. Run serves the starts that are to end before that. Log, colour data,
 * default tolerance and installed exchange services belong to the whole process, so tests clear or
 * reset them where the next start would otherwise see them.
 */
#include "InProcessStart.h"

#include "platform/util/Language.h"

#include "app/MyApp.h"
#include "platform/gui/Application.h"
#include "platform/util/AppFolders.h"
#include "app/TintWardenApplicationController.h"
#include "app/TintWardenApplicationInfo.h"
#include "app/TintWardenStartupSequence.h"
#include "app/TintWardenUIProvider.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/ObserverClass.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/SpmSet.h"
#include "platform/cxf/CXFReference.h"
#include "platform/util/ui/StartupLogo.h"
#include "ui/menu/AuftragMenu.h"
#include "platform/base/AccessControl.h"
#include "platform/users/AccessRights.h"
#include "ui/menu/JobMenuPopups.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"

#include "dialogs/objectIdInfoModeless.h"
#include "domain/ExchangeServices.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/objui/ImportExportFormats.h"
#include "platform/cxf/CxF3.h"
#include "platform/util/AppName.h"
#include "platform/base/LogFile.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/GuiQt.h"
#include "platform/objdb/DBServer.h"
#include "platform/users/DBUserStore.h"
#include "platform/users/UserAdministration.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Takes the place of the program's exchange services and notes each path handed to it instead of
// importing the file.
class RecordingExchange : public ExchangeServices
{
public:
    void ImportFile(const std::string& rxPath) override { amImported.push_back(rxPath); }
    // In the order of the calls, so a test can compare the whole list.
    std::vector<std::string> amImported;
};

// Reads the file from the source tree. A file that cannot be opened gives an empty text.
std::string ShippedText(const std::string& rxName)
{
    std::ifstream alFile(TestPaths::Source("resources/Data/") + rxName);
    return std::string(std::istreambuf_iterator<char>(alFile), std::istreambuf_iterator<char>());
}

// Replaces the first occurrence. A passage that is not there is a test failure, so a changed
// shipped file is noticed and a test does not quietly run with unaltered data.
std::string Replaced(std::string axText, const std::string& rxFrom, const std::string& rxTo)
{
    const size_t alAt = axText.find(rxFrom);
    EXPECT_NE(alAt, std::string::npos) << rxFrom;
    return alAt == std::string::npos ? axText : axText.replace(alAt, rxFrom.size(), rxTo);
}

// A program under rxRoot/bin whose shipped resources are the build's, but for
// a "Data" folder of the given files (name, text). Answers the program path.
std::string ProgramWithData(const fs::path& rxRoot, const std::vector<std::pair<std::string, std::string>>& rxFiles)
{
    // Two steps up from the program file and down into share: build/bin/tintward leads to
    // build/share/tintward.
    const fs::path alShipped = fs::path(TestPaths::Of("tintward")).parent_path().parent_path() / "share" / "tintward";
    const fs::path alShare = rxRoot / "share" / "tintward";
    fs::create_directories(alShare / "Data");
    // Links instead of copies. "Data" must be left out, because a real folder of that name was
    // just made and the link could not be created over it.
    for (const fs::directory_entry& rlEntry : fs::directory_iterator(alShipped))
        if (rlEntry.path().filename() != "Data")
            fs::create_symlink(rlEntry.path(), alShare / rlEntry.path().filename());
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before a program can read it.
    for (const auto& [rlName, rlText] : rxFiles)
        std::ofstream(alShare / "Data" / rlName) << rlText;
    // The folder stays empty: the answered path names no real file and serves to find the share
    // folder beside bin.
    fs::create_directories(rxRoot / "bin");
    return (rxRoot / "bin" / "tintward").string();
}

// The shipped colour data, as the other tests of this program expect them.
void RestoreColourData()
{
    // The repositories belong to the process, so data loaded from a test's own folder would stay
    // in effect for the tests after it.
    pellucor::cmetry::CMetryFilter::Initialize(TestPaths::Source("resources/Data/CMetryFilters.xml"));
    pellucor::cmetry::DensityStandardRepository::Initialize(TestPaths::Source("resources/Data/DensityStandards.xml"));
}
} // namespace

// A complete run, from the first step to the last. Title, help number, formats and the information
// window are read while the program runs, as the windows no longer exist afterwards.
TEST_F(InProcessStart, AScriptedCloseRunsEveryStepInOrderAndShutsDown)
{
    MyApp alApp;
    bool alInfoWindowHidden = false;
    bool alCxFExporters = false;
    std::vector<std::string> alJobFormats, alStandardFormats;
    // The names in the order they are offered; a class without formats gives an empty list.
    const auto alFormatNames = [](ClassIDTYPE axClass) {
        std::vector<std::string> alNames;
        if (const auto alFormats = ExchangeServices::Get().GetImportExportFormats(axClass))
            for (const auto& alFormat : alFormats->GetFormats())
                alNames.push_back(alFormat->GetName());
        return alNames;
    };
    std::string alTitle;
    uint32_t alHelpId = 0;
    // A wrong sign is set on purpose before the start, so that the degree sign found later can
    // come from the start alone.
    ObserverClass::SetDegreeString(String(" deg"));
    RunWithCommands(alApp,
                    {[&] {
                        alTitle = alApp.GetMainWindow()->GetText().ToStdString();
                        alHelpId = alApp.GetMainWindow()->GetHelpId();
                        // The flag needs an exporter for both classes, jobs and standards.
                        alCxFExporters = ExchangeServices::Get().GetCXFExporter(ClassIDs::AuftragId) &&
                                         ExchangeServices::Get().GetCXFExporter(ClassIDs::Standard);
                        alJobFormats = alFormatNames(ClassIDs::AuftragId);
                        alStandardFormats = alFormatNames(ClassIDs::Standard);
                        MessWertInfoModeless* plInfo = GetMeasurementInfoWindow();
                        // The window must exist, be hidden and have no text yet; a missing window
                        // leaves the flag false.
                        alInfoWindowHidden = plInfo && !plInfo->IsVisible() && plInfo->GetText().IsEmpty();
                    }},
                    amBase);
    EXPECT_TRUE(alInfoWindowHidden);
    // The shutdown has taken the window away again.
    EXPECT_EQ(GetMeasurementInfoWindow(), nullptr);
    // Version 6.12, a release: no version information is shown.
    EXPECT_EQ(alTitle.rfind("TintWarden 6.12  -  [", 0), 0u) << alTitle;
    const ApplicationVersion& rlVersion = MyApp::GetVersion();
    EXPECT_EQ(rlVersion.GetVersionType(), 3);
    EXPECT_EQ(rlVersion.GetVersionString(3, true), "6.12.0 Jul 15 2013");
    EXPECT_FALSE(MyApp::ShowsVersionInfo());
    EXPECT_EQ(alHelpId, 8u);
    EXPECT_EQ(ObserverClass(TenDeg).GetText(), String(u"10\u00B0")) << "the language file's degree sign";
    // The whole list is compared, so a step that is missing, added, repeated or moved fails.
    EXPECT_EQ(StartupLabels(),
              (std::vector<std::string>{"Setup configuration", "Setup Language", "Setup UI", "Connect Database",
                                        "Setup Access control", "Setup communication", "Setup measurement device",
                                        "Setup HueRelay", "Setup Help", "Setup Printer", "Run", "Shutdown", "Save", "CleanUp"}));
    EXPECT_EQ(alApp.GetMainWindow(), nullptr);
    EXPECT_TRUE(Logged("Current locale: "));
    // The short name, a blank and the version.
    EXPECT_EQ(CxF3::GetDefaultCreator(), "TintWard " + AppName::Instance().GetVersionString());
    EXPECT_EQ(Application::GetAppName(), String("TintWarden")) << "the title of boxes without one";
    // The CxF entries wrap the program's own: the Mif formats stay offered.
    EXPECT_TRUE(alCxFExporters);
    EXPECT_EQ(alJobFormats, (std::vector<std::string>{"ShadeVault"}));
    EXPECT_EQ(alStandardFormats, (std::vector<std::string>{"Color eXchange Format", "ShadeVault standards"}));
    // Takes out the services this start installed, so that later tests do not find them.
    ExchangeServices::Install({});
}

// The start alone carries the setting over, so no command is needed. The default stays set after
// the shutdown, and a newly made reference shows it.
TEST_F(InProcessStart, TheUsersToleranceSetBecomesTheDefaultOfCxFReferences)
{
    fs::create_directories(amBase / "config");
    // Written before the start, which reads it. The two numbers after CMC become the values 0 and
    // 1 of the tolerance.
    std::ofstream(amBase / "config" / "user.ini") << "[Tolerance]\nMode=cmc\nCMC=2.5,1.25\n";
    // The default is shared by the process. It is reset here so that an earlier value cannot pass
    // for the user's, and again at the end for the tests that follow.
    CXFReference::SetDefaultTolerance(CXFTolerance());
    MyApp alApp;
    RunWithCommands(alApp, {}, amBase);
    const CXFTolerance alTolerance = CXFReference().GetTolerance();
    EXPECT_EQ(alTolerance.GetToleranceModus(), 3);
    EXPECT_FLOAT_EQ(alTolerance[0], 2.5f);
    EXPECT_FLOAT_EQ(alTolerance[1], 1.25f);
    CXFReference::SetDefaultTolerance(CXFTolerance());
}

// Two runs on the same data folder: the first writes the condition to the settings, the second has
// to find it there without a job being opened.
TEST_F(InProcessStart, TheSavedMeasuringConditionHoldsFromTheNextStartOnWithoutAJob)
{
    MeasuringCondition alSaved;
    // Unlike the built-in TenDeg, so that the value seen in the second run must come from the
    // settings.
    alSaved.SetObserver(ObserverClass(TwoDeg));
    {
        // The block ends the first program before the second is made.
        MyApp alApp;
        RunWithCommands(alApp, {[&] { SpmSet(alSaved).WriteDataToConfig(); }}, amBase);
    }
    // A new process starts from the built-in condition.
    KeptColorimetry::StartFresh();
    // Makes sure that the observer of the first run is gone from memory. Otherwise the second run
    // could show TwoDeg without having read anything.
    ASSERT_EQ(CMetry::Instance().GetMeasuringConditions().GetObserver().GetObserverType(), TenDeg);
    MyApp alApp;
    int alColorimetry = -1, alNewJob = -1;
    RunWithCommands(alApp,
                    {[&] {
                        alColorimetry = CMetry::Instance().GetMeasuringConditions().GetObserver().GetObserverType();
                        alNewJob = alApp.GetModel().GetDefaultMeasuringCondition().GetObserver().GetObserverType();
                    }},
                    amBase);
    EXPECT_EQ(alColorimetry, TwoDeg);
    EXPECT_EQ(alNewJob, TwoDeg) << "the condition the new-job and QuickCompare wizards start from";
}

// Each form is a ban: a negative number, a number of 20 digits that does not fit 64 bits, and
// plain 1. Each gets its own start, and the setting must stay as written.
TEST_F(InProcessStart, ANonZeroDeleteSampleBanHoldsThroughTheStartWhateverItsForm)
{
    for (const char* plValue : {"-1", "99999999999999999999", "1"})
    {
        SCOPED_TRACE(plValue);
        fs::create_directories(amBase / "config");
        // Opening the stream truncates the file, so nothing that an earlier pass saved remains.
        std::ofstream(amBase / "config" / "user.ini") << "[DisabledFunctions]\nDeleteSample=" << plValue << "\n";
        MyApp alApp;
        // Each flag starts at the opposite of what is expected, so a command that did not run
        // makes the test fail.
        bool alPanel = false, alButton = true;
        std::vector<bool> alItems;
        RunWithCommands(alApp,
                        {[&] {
                            ControlPannel* plPanel = GetControlPanel();
                            // The user's right to delete is checked too; without it, button and
                            // menu items could be disabled for a reason other than the ban.
                            alPanel = plPanel != nullptr &&
                                      AccessControl::UserHasAccessRight(AccessRights::TW_Samples_Delete());
                            const TOBitmapButton* plButton = plPanel ? plPanel->SearchButton(6) : nullptr;
                            alButton = plButton && plButton->IsEnabled();
                            SampleMenu& rlMenu = alApp.GetMainMenu()->GetAuftragMenu().GetSampleMenu();
                            // All three ways to delete in the sample menu must be closed, not just
                            // the one that matches the button.
                            for (uint16_t alId :
                                 {SampleMenu::DeleteCurrent, SampleMenu::DeleteLast, SampleMenu::DeleteFromTo})
                                alItems.push_back(rlMenu.IsItemEnabled(alId));
                        }},
                        amBase);
        EXPECT_TRUE(alPanel) << "the program ran with its panel, for a user who may delete";
        EXPECT_FALSE(alButton);
        EXPECT_EQ(alItems, (std::vector<bool>{false, false, false}));
        // Read after the shutdown, which saves the settings: the value must not have been turned
        // into another form.
        std::ifstream alFile(amBase / "config" / "user.ini");
        const std::string alText((std::istreambuf_iterator<char>(alFile)), std::istreambuf_iterator<char>());
        // The line end belongs to the search; without it, "DeleteSample=1" would be found in
        // "DeleteSample=12" too.
        EXPECT_NE(alText.find(std::string("DeleteSample=") + plValue + "\n"), std::string::npos) << alText;
    }
}

// The chosen language is given as the country code in the settings, written before the start.
TEST_F(InProcessStart, TheLanguageChosenInTheDeviceSetupIsTheLanguageOfTheNextStart)
{
    fs::create_directories(amBase / "config");
    std::ofstream(amBase / "config" / "user.ini") << "[Language]\nCountryCode=49\n";
    MyApp alApp;
    int alCode = -1;
    // The two negative values tell the failures apart: -1 when the command did not run, -2 when
    // there was no language.
    RunWithCommands(alApp, {[&] { alCode = Language::Instance() ? Language::Instance()->GetCountryCode() : -2; }},
                    amBase);
    EXPECT_EQ(alCode, 49);
}

TEST_F(InProcessStart, ARefusedLoginEndsTheStartWithoutAWindow)
{
    // A database whose access control is active.
    fs::create_directories(amBase / "data");
    // Registered before the database is opened, so that the step for the user tables is in place
    // by then.
    DBUserStore::RegisterUpdateStep();
    // The folder and the name are those the program uses under its data folder, so the start meets
    // this database with its user.
    DBServer::Open((amBase / "data" / "twsqlite.db").string());
    UserAdministration(boost::make_shared<DBUserStore>()).CreateUser("admin", "the admin's password", true);
    // Closed again, because the program opens the file itself.
    DBServer::Close();

    MyApp alApp;
    int alAsked = 0;
    // Counts the question and answers false, which means that the user gave no credentials.
    alApp.SetCredentialsProvider([&alAsked](const LoginPrompt&, Credentials&) { return ++alAsked, false; });
    Run(alApp, amBase);
    // The refusal is final: the user is not asked a second time.
    EXPECT_EQ(alAsked, 1);
    EXPECT_TRUE(Logged("Fail login"));
    EXPECT_EQ(alApp.GetExitCode(), 0) << "the user's end, no failure";
    // From the access control the start goes straight to "CleanUp". "Shutdown" and "Save" are not
    // logged, since "Run" was not reached.
    EXPECT_EQ(StartupLabels(), (std::vector<std::string>{"Setup configuration", "Setup Language", "Setup UI",
                                                          "Connect Database", "Setup Access control", "CleanUp"}));
    EXPECT_EQ(alApp.GetMainWindow(), nullptr);
}

// The program gets a plain file where its data folder should be. No folder can be made below it,
// whatever rights the user running the test has.
TEST_F(InProcessStart, AnUnwritableDataFolderEndsAfterTheConfigurationStep)
{
    std::ofstream((amBase / "plain-file").string()) << "x";
    MyApp alApp;
    Run(alApp, amBase / "plain-file");
    EXPECT_TRUE(Logged("cannot be created"));
    // A failure, unlike the refused login, which ends with 0.
    EXPECT_EQ(alApp.GetExitCode(), 1);
    EXPECT_EQ(StartupLabels(), (std::vector<std::string>{"Setup configuration", "CleanUp"}));
    EXPECT_EQ(alApp.GetMainWindow(), nullptr);
}

// A request may hold words around a path in quotes. Of the eight texts, the regular file and the
// link to it are handed on; the folder, the pipe, the missing file and the texts without a path
// are not.
TEST_F(InProcessStart, AnExternalRequestHandsOnRegularFilesOnly)
{
    auto alExchange = boost::make_shared<RecordingExchange>();
    ExchangeServices::Install(alExchange);
    const fs::path alFile = amBase / "job.twjx";
    std::ofstream(alFile.string()) << "<x/>";
    fs::create_directories(amBase / "folder.twjx");
    // Opening a pipe that nobody writes to would block, so it has to be recognized without being
    // read.
    ASSERT_EQ(mkfifo((amBase / "pipe.twjx").c_str(), 0600), 0);
    fs::create_symlink(alFile, amBase / "link.twjx");

    MyApp alApp;
    for (const std::string& rlRequest :
         {"import \"" + alFile.string() + "\" now", "\"" + (amBase / "folder.twjx").string() + "\"",
          "\"" + (amBase / "pipe.twjx").string() + "\"", "\"" + (amBase / "missing.twjx").string() + "\"",
          "\"" + (amBase / "link.twjx").string() + "\"", std::string("ToTop"), std::string("no quotes"),
          std::string("\"\"")})
        alApp.HandleExternalRequest(rlRequest.c_str());
    // A null request must be ignored like one without a path.
    alApp.HandleExternalRequest(nullptr);
    // The link is handed on under its own path and not under that of its target.
    EXPECT_EQ(alExchange->amImported, (std::vector<std::string>{alFile.string(), (amBase / "link.twjx").string()}));
    ExchangeServices::Install({});
}

// The program's "Data" folder holds a site's own colour data: they are in
// effect from the configuration step on; a file that is missing leaves the
// built-in copy in use and is logged.
TEST_F(InProcessStart, TheColourDataOfTheDataFolderTakeEffect)
{
    using namespace pellucor::cmetry;
    // The site's file is the shipped one with one more illuminant before the closing tag, which is
    // why "Booth" comes last in the list below.
    const std::string alFilters = Replaced(ShippedText("CMetryFilters.xml"), "</CMetryFilters>",
                                           "<Illuminant name=\"Booth\" display=\"Booth lamp\" start=\"380\" "
                                           "step=\"350\" count=\"2\">80 120</Illuminant></CMetryFilters>");
    // DensityStandards.xml is left out of the folder, which makes this the test of a missing file
    // as well.
    const std::string alProgram = ProgramWithData(amBase / "site", {{"CMetryFilters.xml", alFilters}});
    MyApp alApp;
    std::vector<std::string> alIlluminants;
    std::string alDensityDefault;
    RunWithCommands(alApp,
                    {[&] {
                        alIlluminants = IlluminantRepository::GetNames();
                        alDensityDefault = DensityStandardRepository::GetDefault()->GetName();
                    }},
                    amBase, std::chrono::seconds(120), alProgram);
    // The ten shipped illuminants in their order, and then the added one.
    EXPECT_EQ(alIlluminants, (std::vector<std::string>{"A", "C", "D50", "D65", "D75", "F2", "F7", "F11", "F12", "E",
                                                       "Booth"}));
    // The density data work without their file, from the built-in copy.
    EXPECT_EQ(alDensityDefault, "Status T");
    EXPECT_TRUE(Logged((amBase / "site" / "share" / "tintward" / "Data" / "DensityStandards.xml").string() +
                       " not found: the built-in copy serves"));
    EXPECT_EQ(StartupLabels(),
              (std::vector<std::string>{"Setup configuration", "Setup Language", "Setup UI", "Connect Database",
                                        "Setup Access control", "Setup communication", "Setup measurement device",
                                        "Setup HueRelay", "Setup Help", "Setup Printer", "Run", "Shutdown", "Save", "CleanUp"}));
    // Takes the added illuminant out of the process again; the next test counts ten names.
    RestoreColourData();
}

// A faulty data file ends the start after the configuration step, its fault
// logged with the file's path; the data in effect before stay.
TEST_F(InProcessStart, AFaultyColourDataFileEndsTheStart)
{
    using namespace pellucor::cmetry;
    // Each case names the file to spoil, its faulty text and a word that the logged fault must
    // contain: an unsupported version number in the first, XML that breaks off in the second.
    const struct
    {
        const char* pmName;
        std::string amText;
        const char* pmFault;
    } clCases[] = {
        {"CMetryFilters.xml", Replaced(ShippedText("CMetryFilters.xml"), "version=\"2\"", "version=\"1\""), "version"},
        {"DensityStandards.xml", "<DensityStandards", "offset"},
    };
    for (size_t i = 0; i < std::size(clCases); ++i)
    {
        SCOPED_TRACE(clCases[i].pmName);
        // A folder of its own for each case, because the links of the case before already exist in
        // the other.
        const fs::path alRoot = amBase / ("site" + std::to_string(i));
        // Both files start as shipped and one is replaced, so the fault can come from that one
        // alone.
        std::vector<std::pair<std::string, std::string>> alFiles = {{"CMetryFilters.xml", ShippedText("CMetryFilters.xml")},
                                                                    {"DensityStandards.xml", ShippedText("DensityStandards.xml")}};
        for (auto& rlFile : alFiles)
            if (rlFile.first == clCases[i].pmName)
                rlFile.second = clCases[i].amText;
        const std::string alProgram = ProgramWithData(alRoot, alFiles);
        // Lines of the case before would otherwise count in the checks of the log and the labels.
        LogFile::Instance().ClearRecent();
        MyApp alApp;
        Run(alApp, amBase, alProgram);
        const std::string alPath = (alRoot / "share" / "tintward" / "Data" / clCases[i].pmName).string();
        const auto alLines = LogFile::Instance().RecentLines();
        // Path and fault must stand in the same line, so that the message tells which file is
        // wrong.
        EXPECT_TRUE(std::any_of(alLines.begin(), alLines.end(), [&](const std::string& rxLine) {
            return rxLine.find(alPath) != std::string::npos && rxLine.find(clCases[i].pmFault) != std::string::npos;
        }));
        EXPECT_EQ(StartupLabels(), (std::vector<std::string>{"Setup configuration", "CleanUp"}));
        EXPECT_EQ(alApp.GetMainWindow(), nullptr);
    }
    // The counts are those of the data in effect before: nothing of a faulty file was taken over.
    EXPECT_EQ(IlluminantRepository::GetNames().size(), 10u);
    EXPECT_EQ(DensityStandardRepository::GetNames().size(), 4u);
}

// For country code 49 its own two files come first, then those of code 1, each time .chm before
// .hlp.
TEST(StartupSequence, HelpFilesAreTriedForTheLanguageThenForCountryOne)
{
    EXPECT_EQ(TintWardenStartupSequence::GetHelpCandidates(49),
              (std::vector<std::string>{"TW49.chm", "TW49.hlp", "TW1.chm", "TW1.hlp"}));
}

namespace
{
// Runs a command that throws what axThrow throws, answering its box, and
// then one that notes it ran; answers the boxes shown.
boost::shared_ptr<ScriptedBoxRunner> RunThrowing(MyApp& rxApp, const std::function<void()>& axThrow, bool& rxNextRan,
                                                 const fs::path& rxDataDir)
{
    // Set inside the first command, so it is null if the start did not get that far; the caller
    // asserts it.
    boost::shared_ptr<ScriptedBoxRunner> plBoxes;
    RunWithCommands(rxApp,
                    {[&] {
                         // Installed before the throw, with one answer ready, so that the error
                         // box does not wait for a user.
                         plBoxes = ScriptedBoxRunner::InstallNew();
                         plBoxes->Expect(1);
                         axThrow();
                     },
                     [&] { rxNextRan = true; }},
                    rxDataDir);
    return plBoxes;
}
} // namespace

// Whatever a command throws, the box comes and then the shutdown: the job is
// closed, "JobOpen" written, and no later command runs.
TEST_F(InProcessStart, AFailingCommandGetsABoxAndThenTheShutdown)
{
    // An exception derived from std::exception is logged with its own text; any other thrown value
    // has none and gets the general message.
    const struct
    {
        const char* amName;
        std::function<void()> amThrow;
        const char* amLogged;
    } alCases[] = {{"runtime_error", [] { throw std::runtime_error("disk full"); }, "Command failed: disk full"},
                   {"int", [] { throw 42; }, "Fatal error in a command"}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amName);
        LogFile::Instance().ClearRecent();
        // Removed so that a "JobOpen=false" saved by the first case cannot satisfy the check in
        // the second.
        fs::remove_all(amBase / "config");
        MyApp alApp;
        bool alNextRan = false;
        const auto plBoxes = RunThrowing(alApp, rlCase.amThrow, alNextRan, amBase);
        ASSERT_TRUE(plBoxes);
        EXPECT_EQ(plBoxes->ShownTexts(), (std::vector<std::string>{"An unexpected error has occured."}));
        EXPECT_FALSE(alNextRan) << "the run ended";
        EXPECT_TRUE(Logged(rlCase.amLogged));
        std::ifstream alSettings((amBase / "config" / "user.ini").string());
        const std::string alText((std::istreambuf_iterator<char>(alSettings)), std::istreambuf_iterator<char>());
        EXPECT_NE(alText.find("JobOpen=false"), std::string::npos);
        const std::vector<std::string> alLabels = StartupLabels();
        // The iterator arithmetic below needs at least three labels.
        ASSERT_GE(alLabels.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(alLabels.end() - 3, alLabels.end()),
                  (std::vector<std::string>{"Shutdown", "Save", "CleanUp"}));
        // The error must not lead to a second shutdown beside the regular one.
        EXPECT_EQ(std::count(alLabels.begin(), alLabels.end(), "Shutdown"), 1);
        // The close's quit is pending after the loop; the next run must not see it.
        Application::Quit();
        // This loop ends with the quit requested just before and uses up the pending one with it.
        Application::Execute();
    }
}

namespace
{
// Notes each progress text and passes it on to the real logo, which still displays it.
class RecordingLogo : public StartupLogo
{
public:
    explicit RecordingLogo(std::vector<std::string>& rxTexts) : StartupLogo(nullptr, {}), rmTexts(rxTexts) {}
    void DisplayProgress(const String& rxText) override
    {
        rmTexts.push_back(rxText.ToStdString());
        StartupLogo::DisplayProgress(rxText);
    }

private:
    // Refers to the provider's list, so the provider must outlive the logo.
    std::vector<std::string>& rmTexts;
};

// The program's own provider except for the logo. The list lives here and not in the logo, so the
// texts can be read whether or not the logo still exists.
class LogoProvider : public TintWardenUIProvider
{
public:
    using TintWardenUIProvider::TintWardenUIProvider;
    boost::shared_ptr<StartupLogo> CreateStartupLogo() override { return boost::make_shared<RecordingLogo>(amTexts); }
    std::vector<std::string> amTexts;
};
} // namespace

// Calls the startup steps directly on the controller, without the program's event loop, and
// compares the texts the logo was given.
TEST_F(InProcessStart, TheLogoShowsTheStepsFromItsOwnStepOn)
{
    MyApp alApp;
    TintWardenApplicationController alController(&alApp);
    auto plProvider = boost::make_shared<LogoProvider>(&alController);
    // Must come before RunStartup, which creates the logo through the provider.
    alController.SetUIProvider(plProvider);
    std::vector<std::string> alWords = {"--data-dir", amBase.string()};
    std::string alError;
    const AppFolders alFolders = ResolveAppFolders(alWords, TestPaths::Of("tintward"), alError);
    ASSERT_TRUE(alError.empty());
    alController.RunStartup({TestPaths::Of("tintward")}, alFolders, alError);
    // The steps for configuration, language and user interface have no text here, because the logo
    // is not there until the last of them.
    EXPECT_EQ(plProvider->amTexts,
              (std::vector<std::string>{"Connecting to the database...", "Logging in...", "Setting up communication...",
                                        "Setting up the measurement device...", "Setting up HueRelay...",
                                        "Setting up the help...",
                                        "Setting up the printer..."}));
    const std::vector<std::string> alLabels = StartupLabels();
    EXPECT_EQ(std::count(alLabels.begin(), alLabels.end(), "Setup UI"), 1) << "logged before the logo";
    // No shutdown follows RunStartup here, so the test closes the database that the start opened.
    DBServer::Close();
}

// The object registers itself as the process's identity when it is made and withdraws when it is
// destroyed, which the inner block shows. The first check needs a test program without an identity
// of its own.
TEST(TintWardenApplicationInfo, TellsTheLibrariesTheProgramsIdentity)
{
    EXPECT_EQ(ApplicationInfo::Instance(), nullptr);
    {
        const TintWardenApplicationInfo alInfo;
        const ApplicationInfo* plInfo = ApplicationInfo::Instance();
        ASSERT_EQ(plInfo, &alInfo);
        EXPECT_EQ(plInfo->GetApplicationName(), "TintWarden");
        EXPECT_EQ(plInfo->GetApplicationVersion(), "6.1");
        EXPECT_EQ(plInfo->GetDatabaseName(), "twsqlite");
        EXPECT_EQ(plInfo->GetDefaultDatabase(), "StdDb");
    }
    EXPECT_EQ(ApplicationInfo::Instance(), nullptr);
}
