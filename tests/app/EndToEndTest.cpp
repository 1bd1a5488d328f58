// The program as a technician uses it, from a first start to a restart: a
// customer and a job through the wizard and the job editor, a standard and
// five samples measured at the simulated instrument, every display kind,
// printing the active window and every window, the help's contents, and
// after a restart one more measurement that lands in the reopened job; and
// standards whose values are typed. Each step waits for the state it needs,
// never for a time.

#include "ChooseInMenu.h"
#include "InProcessStart.h"
#include "PrintedFiles.h"
#include "tests/model/PortGoneWords.h"
#include "tests/model/WizardDriver.h"
#include "tests/platform/gui/PdfInfo.h"

#include "app/AppWindow.h"
#include "dialogs/AuftragAendernWin.h"
#include "dialogs/EditKunde.h"
#include "dialogs/EditStandard.h"
#include "dialogs/SelectAndEditStandard.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "model/JobWizardSteps.h"
#include "model/TintWardenModel.h"
#include "platform/base/NumberText.h"
#include "platform/gui/Help.h"
#include "platform/gui/NumericField.h"
#include "platform/gui/WorkWindow.h"
#include "platform/gui/WindowImpl.h"
#include "platform/util/ui/TOBitmapButton.h"
#include "platform/wizard/ObjectInfoEntryStep.h"
#include "ui/menu/DatabaseMenu.h"
#include "ui/menu/HelpMenu.h"
#include "ui/menu/MainMenu.h"
#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/panel/NavigationControl.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"
#include "views/print/WindowPrinting.h"
#include "tests/support/TestPaths.h"
#include "tests/platform/util/WaitFor.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimInstrument.h"
#include "tools/kivex-sim/SimLink.h"
#include "platform/instrument/KivexSpmBackend.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/PostOfficeWire.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A step of the run: it acts once its state is there. A step that does not
// find its state within the deadline fails the run, which then ends.
struct Step
{
    std::string amName;
    std::function<bool()> amReady;
    std::function<void()> amAction;
};

// The display windows as they stand, for a step whose state did not come.
std::string WindowsNow()
{
    std::ostringstream alOut;
    if (WorkWindow* plMain = Application::GetAppWindow())
    {
        const Rectangle alArea = plMain->GetMDIArea();
        alOut << " area " << alArea.Left() << "," << alArea.Top() << " " << alArea.GetWidth() << "x" << alArea.GetHeight()
              << ";";
    }
    for (const auto& rlWindow : GetWindowList().GetWindows())
        if (rlWindow)
            alOut << " [kind " << rlWindow->GetDisplayID() << (rlWindow->GetSerie() ? "" : ", no series")
                  << (rlWindow->IsVisible() ? "" : ", hidden") << ", " << rlWindow->GetOutputSizePixel().Width() << "x"
                  << rlWindow->GetOutputSizePixel().Height() << (rlWindow->IsMinimized() ? ", minimised" : "")
                  << (rlWindow->IsMaximized() ? ", maximised" : "") << "]";
    return alOut.str();
}

const std::chrono::seconds cgStepDeadline = std::getenv("TW_E2E_QUICK") ? std::chrono::seconds(30) : cgHangBound;

// Runs the program on the data folder and the steps from its event loop,
// each as soon as its state holds; the program is closed after the last.
// The action runs outside the timer's call, so that a modal dialog it opens
// lets the following steps drive that dialog.
void RunSteps(MyApp& rxApp, const std::vector<Step>& rxSteps, const fs::path& rxDataDir)
{
    AutoTimer alTimer;
    size_t alNext = 0;
    bool alClosing = false;
    auto alSince = std::chrono::steady_clock::now();
    alTimer.SetTimeoutHdl(Link([&](void*) {
        if (!Application::IsInExecute())
            return 0L;
        // A failed run may leave a dialog standing: it goes first, so that the program can end.
        if (alNext >= rxSteps.size() && ::testing::Test::HasFailure())
            if (QWidget* plModal = QApplication::activeModalWidget())
            {
                plModal->close();
                return 0L;
            }
        if (alClosing)
            return 0L;
        if (alNext >= rxSteps.size())
        {
            alClosing = true;
            Link([&rxApp](void*) {
                rxApp.QueryExit();
                return 0L;
            }).CallAsync(nullptr);
            return 0L;
        }
        const Step& rlStep = rxSteps[alNext];
        if (rlStep.amReady && !rlStep.amReady())
        {
            if (std::chrono::steady_clock::now() - alSince > cgStepDeadline)
            {
                ADD_FAILURE() << "the state for \"" << rlStep.amName << "\" did not come; windows:" << WindowsNow();
                alNext = rxSteps.size();
            }
            return 0L;
        }
        ++alNext;
        alSince = std::chrono::steady_clock::now();
        Link([&rlStep](void*) {
            if (rlStep.amAction)
                rlStep.amAction();
            return 0L;
        }).CallAsync(nullptr);
        return 0L;
    }));
    alTimer.SetTimeout(20);
    alTimer.Start();
    std::string alProgram = TestPaths::Of("tintward"), alOption = "--data-dir", alDir = rxDataDir.string();
    char* alArgv[] = {alProgram.data(), alOption.data(), alDir.data()};
    rxApp.Main(3, alArgv);
    EXPECT_EQ(alNext, rxSteps.size()) << "the run ended before its steps";
}

template <class Dialog>
Dialog* ModalDialogOf()
{
    return dynamic_cast<Dialog*>(guiqt::WindowOf(QApplication::activeModalWidget()));
}

bool NoModalDialog() { return QApplication::activeModalWidget() == nullptr; }

boost::shared_ptr<Serie> FirstSerie(MyApp& rxApp)
{
    const boost::shared_ptr<Auftrag> plJob = rxApp.GetModel().GetCurrentJob();
    return plJob && !plJob->GetSeries().empty() ? plJob->GetSeries()[0] : boost::shared_ptr<Serie>();
}

int SampleCount(MyApp& rxApp)
{
    const boost::shared_ptr<Serie> plSerie = FirstSerie(rxApp);
    return plSerie ? plSerie->GetNrOfSamples() : -1;
}

// A press of the measure button is taken: no dialog stands and no
// measurement is under way (a press during one is dropped).
bool MeasureTakesAPress() { return NoModalDialog() && !JobHandler::Instance().IsMeasuring(); }

// The panel's measure button, as the technician presses it.
void PressMeasure()
{
    if (ControlPannel* plPanel = GetControlPanel())
        if (TOBitmapButton* plButton = plPanel->SearchButton(4))
            plButton->Click();
}

// A page of a PDF as grey pixels, and its words' boxes in those pixels.
struct Page
{
    long amWidth = 0;
    long amHeight = 0;
    std::vector<unsigned char> amPixels;
    std::vector<Rectangle> amWords;
    bool Dark(long x, long y) const { return amPixels[size_t(y * amWidth + x)] < 160; }
};

constexpr int cgDpi = 100;

Page ReadPage(const fs::path& rxPdf, int axPage, const fs::path& rxWork)
{
    Page alPage;
    const std::string alPage1 = std::to_string(axPage);
    const fs::path alImage = rxWork / ("page-" + alPage1);
    int alStatus = 0;
    CommandOutput("pdftoppm -gray -r " + std::to_string(cgDpi) + " -f " + alPage1 + " -l " + alPage1 +
                      " -singlefile '" + rxPdf.string() + "' '" + alImage.string() + "'",
                  alStatus);
    std::ifstream alIn(alImage.string() + ".pgm", std::ios::binary);
    std::string alMagic;
    long alMax = 0;
    alIn >> alMagic >> alPage.amWidth >> alPage.amHeight >> alMax;
    alIn.get();
    if (alMagic != "P5" || alPage.amWidth <= 0 || alPage.amHeight <= 0)
        return Page();
    alPage.amPixels.resize(size_t(alPage.amWidth * alPage.amHeight));
    alIn.read(reinterpret_cast<char*>(alPage.amPixels.data()), std::streamsize(alPage.amPixels.size()));
    const std::string alWords =
        CommandOutput("pdftotext -bbox -f " + alPage1 + " -l " + alPage1 + " '" + rxPdf.string() + "' -", alStatus);
    const std::regex cgWord(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)<)re");
    const double alScale = double(cgDpi) / 72.0;
    // pdftotext writes a decimal point whatever the locale, so it is read without one.
    const auto lPixels = [alScale](const std::ssub_match& rxNumber) {
        return long(NumberText::ToFloat(rxNumber.str()).value_or(0.0) * alScale);
    };
    for (std::sregex_iterator it(alWords.begin(), alWords.end(), cgWord), end; it != end; ++it)
        alPage.amWords.emplace_back(lPixels((*it)[1]) - 2, lPixels((*it)[2]) - 2, lPixels((*it)[3]) + 2,
                                    lPixels((*it)[4]) + 2);
    return alPage;
}

// The rows of the page's long horizontal lines, each run of rows once: the
// head line, the frame's top, its title band's bottom, any of the picture's
// own, the frame's bottom, the foot line.
std::vector<long> LongLines(const Page& rxPage)
{
    std::vector<long> alRows;
    for (long y = 0; y < rxPage.amHeight; ++y)
    {
        long alDark = 0;
        for (long x = 0; x < rxPage.amWidth; ++x)
            alDark += rxPage.Dark(x, y) ? 1 : 0;
        if (alDark > rxPage.amWidth / 2 && (alRows.empty() || alRows.back() < y - 1))
            alRows.push_back(y);
        else if (alDark > rxPage.amWidth / 2)
            alRows.back() = y;
    }
    return alRows;
}

// One printed display window: the header holds only text, the frame has the
// aspect of its kind and holds the window's picture, nothing lies below it.
// The frame's aspect, width to picture height; 0 when the page has no frame.
double ExpectPrintedWindow(const Page& rxPage, const std::string& rxWhat)
{
    EXPECT_GT(rxPage.amWidth, 0) << rxWhat << ": pdftoppm gave no page";
    const std::vector<long> alLines = LongLines(rxPage);
    // The picture may draw long lines of its own, between the band and the frame's bottom.
    EXPECT_GE(alLines.size(), 5u) << rxWhat << ": head line, frame top, title band, frame bottom, foot line";
    if (alLines.size() < 5u)
        return 0.0;
    const size_t n = alLines.size();
    const long alHead = alLines[0], alTop = alLines[1], alBand = alLines[2], alBottom = alLines[n - 2],
               alFoot = alLines[n - 1];
    long alLeft = -1, alRight = 0;
    for (long x = 0; x < rxPage.amWidth; ++x)
        if (rxPage.Dark(x, alTop))
        {
            alLeft = alLeft < 0 ? x : alLeft;
            alRight = x;
        }
    // The frame: the aspect of a kind, 11 : 6 or for the tables 11 : 12,
    // between the title band and the bottom.
    const double alAspect = double(alRight - alLeft) / double(alBottom - alBand);
    EXPECT_TRUE(std::abs(alAspect - 11.0 / 6.0) < 0.06 || std::abs(alAspect - 11.0 / 12.0) < 0.04)
        << rxWhat << ": aspect " << alAspect;
    // The header: every dark pixel belongs to a word.
    long alStray = 0;
    for (long y = alHead + 3; y < alTop - 1; ++y)
        for (long x = 0; x < rxPage.amWidth; ++x)
            if (rxPage.Dark(x, y) &&
                std::none_of(rxPage.amWords.begin(), rxPage.amWords.end(),
                             [&](const Rectangle& rxWord) { return rxWord.IsInside(Point(x, y)); }))
                ++alStray;
    EXPECT_EQ(alStray, 0) << rxWhat << ": drawing in the header";
    // The picture inside the frame, and nothing below the frame.
    long alPicture = 0, alBelow = 0;
    for (long y = alBand + 2; y < alBottom - 1; ++y)
        for (long x = alLeft + 2; x < alRight - 1; ++x)
            alPicture += rxPage.Dark(x, y) ? 1 : 0;
    for (long y = alBottom + 2; y < alFoot - 1; ++y)
        for (long x = 0; x < rxPage.amWidth; ++x)
            alBelow += rxPage.Dark(x, y) ? 1 : 0;
    EXPECT_GT(alPicture, 200) << rxWhat << ": the frame is empty";
    EXPECT_EQ(alBelow, 0) << rxWhat << ": drawing below the frame";
    return alAspect;
}

void Grab(QWidget* pxWidget, const std::string& rxName)
{
    if (const char* plKeep = std::getenv("TW_KEEP_SHOTS"); plKeep && pxWidget)
        pxWidget->grab().save(QString::fromStdString((fs::path(plKeep) / (rxName + ".png")).string()));
}

// A first start up to the job editor's OK: a customer made in the wizard,
// the job named, the measuring conditions kept. rxModel is the program's
// model once the main window stands.
std::vector<Step> NewJobSteps(MyApp& rxApp, TintWardenModel*& rxModel)
{
    return {
        {"the main window", [&rxApp] { return rxApp.GetMainWindow() && NoModalDialog(); },
         [&rxApp, &rxModel] {
             rxModel = &rxApp.GetModel();
             EXPECT_FALSE(rxModel->HasJob()) << "a first start opens no job";
             JobHandler::Instance().CreateNewJob(false);
         }},
        {"the wizard's customer step",
         [] { return RunningWizard() && CurrentStep<CustomerSelectionStep>(*RunningWizard()); },
         [] {
             Grab(guiqt::FrameOf(RunningWizard()), "wizard-1-customer");
             CurrentStep<CustomerSelectionStep>(*RunningWizard())->NewCustomerHdl(nullptr);
         }},
        {"the customer editor", [] { return ModalDialogOf<EditKunde>() != nullptr; },
         [] {
             EditKunde* plEditor = ModalDialogOf<EditKunde>();
             plEditor->GetNameField().SetText(String("Printing house"));
             plEditor->OkButton();
         }},
        {"the new customer in the list",
         [] {
             Wizard* plWizard = RunningWizard();
             auto* plStep = plWizard ? CurrentStep<CustomerSelectionStep>(*plWizard) : nullptr;
             return plStep && plStep->GetListBox()->GetEntryCount() == 1;
         },
         [] {
             Wizard& rlWizard = *RunningWizard();
             ListBox& rlList = *CurrentStep<CustomerSelectionStep>(rlWizard)->GetListBox();
             rlList.SelectEntryPos(0);
             rlList.Select();
             rlWizard.GetNextButton().Click();
         }},
        {"the job's designation",
         [] { return RunningWizard() && CurrentStep<ObjectInfoEntryStep>(*RunningWizard()); },
         [] {
             Wizard& rlWizard = *RunningWizard();
             Grab(guiqt::FrameOf(&rlWizard), "wizard-2-job");
             CurrentStep<ObjectInfoEntryStep>(rlWizard)->GetNameField()->SetText(String("Order 4711"));
             rlWizard.GetNextButton().Click();
         }},
        {"the measuring conditions",
         [] { return RunningWizard() && CurrentStep<PhysicalConditionsSelectionWizardStep>(*RunningWizard()); },
         [] {
             Grab(guiqt::FrameOf(RunningWizard()), "wizard-3-conditions");
             RunningWizard()->GetFinishButton().Click();
         }},
        {"the job editor", [] { return ModalDialogOf<AuftragAendernWin>() != nullptr; },
         [] {
             Grab(guiqt::FrameOf(ModalDialogOf<AuftragAendernWin>()), "job-editor");
             ModalDialogOf<AuftragAendernWin>()->OkHdl(nullptr);
         }},
    };
}

} // namespace

class EndToEnd : public InProcessStart
{
};

TEST_F(EndToEnd, FirstStartJobSamplesWindowsPrintsAndAMeasurementAfterTheRestart)
{
    const fs::path alData = amBase / "program";
    std::vector<uint32_t> alKinds;
    size_t alPrintsBefore = 0;
    std::string alJobName;

    {
        MyApp alApp;
        TintWardenModel* plModel = nullptr;
        std::vector<Step> alSteps = NewJobSteps(alApp, plModel);
        alSteps.push_back({"the new job open", [&] { return MeasureTakesAPress() && plModel->HasJob(); },
                           [&] {
                               alJobName = plModel->GetCurrentJobId()->GetBezeichnung().ToStdString();
                               EXPECT_EQ(alJobName, "Order 4711");
                               PressMeasure();
                           }});
        // The first measurement is the standard; five samples follow.
        alSteps.push_back({"the standard", [&] { return MeasureTakesAPress() && SampleCount(alApp) == 0; }, PressMeasure});
        for (int alSample = 1; alSample <= 5; ++alSample)
            alSteps.push_back({"sample " + std::to_string(alSample),
                               [&, alSample] { return MeasureTakesAPress() && SampleCount(alApp) == alSample; },
                               alSample < 5 ? std::function<void()>(PressMeasure) : std::function<void()>()});
        // Every display kind of the job, one after the other in job mode.
        alSteps.push_back({"the job's display kinds", nullptr, [&] {
                               const Einstellung& rlSettings = plModel->GetCurrentJob()->GetEinstellung();
                               for (int i = 0; i < rlSettings.GetNrOfOpenDisplays(); ++i)
                                   alKinds.push_back(uint32_t(rlSettings.GetOpenDisplay(i)));
                               EXPECT_GE(alKinds.size(), 2u);
                           }});
        for (size_t k = 0; k < 32; ++k)
            alSteps.push_back({"display kind " + std::to_string(k),
                               [&, k] {
                                   if (k == 0)
                                       return true;
                                   if (k > alKinds.size())
                                       return true;
                                   // The kind before opened whole, not as a title bar.
                                   for (const auto& rlWindow : GetWindowList().GetWindows())
                                       if (rlWindow && rlWindow->GetDisplayID() == alKinds[k - 1] &&
                                           rlWindow->GetSerie() && rlWindow->IsVisible())
                                           return rlWindow->GetOutputSizePixel().Height() >= 100;
                                   return false;
                               },
                               [&, k] {
                                   if (k < alKinds.size())
                                       plModel->SetActiveView(uint16_t(alKinds[k]));
                               }});
        // Series mode with every kind: one window of each for the series.
        alSteps.push_back({"series mode with every kind", nullptr,
                           [&] {
                               std::vector<int> alAll(alKinds.begin(), alKinds.end());
                               plModel->SetOpenViews(alAll, {0}, 1);
                           }});
        alSteps.push_back({"a window of each kind",
                           [&] {
                               std::set<uint32_t> alShown;
                               for (const auto& rlWindow : GetWindowList().GetWindows())
                                   if (rlWindow && rlWindow->GetSerie() && rlWindow->IsVisible())
                                       alShown.insert(rlWindow->GetDisplayID());
                               return alShown.size() == alKinds.size() && GetWindowList().GetActiveWindow();
                           },
                           [&] {
                               Grab(guiqt::FrameOf(alApp.GetMainWindow()), "main-window-all-kinds");
                               alPrintsBefore = PrintedFiles(amBase).size();
                               FrameServices::Get().PrintActiveWindow();
                           }});
        alSteps.push_back({"the active window printed", [&] { return PrintedFiles(amBase).size() == alPrintsBefore + 1; },
                           [&] { FrameServices::Get().PrintAllWindows(); }});
        alSteps.push_back({"every window printed", [&] { return PrintedFiles(amBase).size() == alPrintsBefore + 2; },
                           [&] {
                               HelpMenu alHelp;
                               alHelp.ExecuteCommand(HelpMenu::Contents);
                           }});
        alSteps.push_back({"the help's contents",
                           [] { return Application::GetHelp() && Application::GetHelp()->IsShown(); },
                           [] { EXPECT_EQ(Application::GetHelp()->GetShownPage(), String("index.html")); }});
        RunSteps(alApp, alSteps, alData);
        ASSERT_FALSE(HasFailure());
    }

    // The printouts: the active window on one page, every window one page each.
    const std::vector<fs::path> alPrints = PrintedFiles(amBase);
    ASSERT_EQ(alPrints.size(), alPrintsBefore + 2);
    // Two files of one second sort by their number, not by time: the pages tell them apart.
    fs::path alActive = alPrints[alPrints.size() - 2], alAll = alPrints.back();
    if (PdfPageCount(alActive.string()) > PdfPageCount(alAll.string()))
        std::swap(alActive, alAll);
    const fs::path alWork = amBase / "pages";
    fs::create_directories(alWork);
    ASSERT_EQ(PdfPageCount(alActive.string()), 1);
    ASSERT_EQ(PdfPageCount(alAll.string()), int(alKinds.size()));
    ExpectPrintedWindow(ReadPage(alActive, 1, alWork), "the active window");
    // One page per kind, the tables' pages at their own aspect.
    const auto lIsTable = [](double axAspect) { return std::abs(axAspect - 11.0 / 12.0) < 0.04; };
    size_t alTablePages = 0;
    for (int alPage = 1; alPage <= int(alKinds.size()); ++alPage)
        alTablePages += lIsTable(ExpectPrintedWindow(ReadPage(alAll, alPage, alWork), "page " + std::to_string(alPage)));
    EXPECT_EQ(alTablePages, size_t(std::count_if(alKinds.begin(), alKinds.end(), [&](uint32_t axKind) {
                  return lIsTable(WindowPrinting::AspectOfKind(axKind).GetValue());
              })));
    if (const char* plKeep = std::getenv("TW_KEEP_SHOTS"))
        fs::copy_file(alAll, fs::path(plKeep) / "all-windows.pdf", fs::copy_options::overwrite_existing);

    // The restart reopens the job in series mode; a measurement lands in it.
    {
        MyApp alApp;
        const std::vector<Step> alSecondRun = {
            {"the job reopened", [&] { return alApp.GetMainWindow() && MeasureTakesAPress() && SampleCount(alApp) == 5; },
             [&] {
                 const boost::shared_ptr<Auftrag> plJob = alApp.GetModel().GetCurrentJob();
                 EXPECT_EQ(alApp.GetModel().GetCurrentJobId()->GetBezeichnung().ToStdString(), alJobName);
                 EXPECT_EQ(alApp.GetModel().GetViewMode(), 1);
                 EXPECT_TRUE(plJob->GetCurrentSerie()) << "series mode has a current series";
                 ControlPannel* plPanel = GetControlPanel();
                 ASSERT_TRUE(plPanel);
                 EXPECT_TRUE(plPanel->GetNavigationControl().IsVisible());
                 EXPECT_FALSE(plPanel->GetNavigationControl().GetSampleNumberField().GetText().IsEmpty());
                 PressMeasure();
             }},
            {"the measurement in the reopened job", [&] { return NoModalDialog() && SampleCount(alApp) == 6; },
             nullptr},
        };
        RunSteps(alApp, alSecondRun, alData);
    }

    // The log names no picture that is missing.
    for (const auto& rlEntry : fs::recursive_directory_iterator(alData))
        if (rlEntry.path().extension() == ".log")
        {
            std::ifstream alLog(rlEntry.path());
            for (std::string alLine; std::getline(alLog, alLine);)
                EXPECT_EQ(alLine.find("Bitmap not found"), std::string::npos) << alLine;
        }
}

namespace
{
// Types into a field as a technician does: what stood there is replaced.
void Type(Edit& rxField, const char* pxText)
{
    QTest::keyClick(guiqt::OutputOf(&rxField), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(guiqt::OutputOf(&rxField), Qt::Key_Delete);
    QTest::keyClicks(guiqt::OutputOf(&rxField), pxText);
}

SelectAndEditStandard* StandardsCardIndex() { return ModalDialogOf<SelectAndEditStandard>(); }

// The standards of the open job's customer as the database holds them.
Kunde::StandardList StoredStandards(TintWardenModel& rxModel)
{
    Kunde::StandardList alStandards;
    const boost::shared_ptr<AuftragId> plJob = rxModel.GetCurrentJobId();
    if (const boost::shared_ptr<Kunde> plCustomer = plJob ? plJob->GetKunde() : nullptr)
    {
        plCustomer->ClearStandards();
        plCustomer->GetStandards(alStandards);
    }
    return alStandards;
}

boost::shared_ptr<Standard> StoredStandard(TintWardenModel& rxModel, const std::string& rxName)
{
    for (const boost::shared_ptr<Standard>& rlStandard : StoredStandards(rxModel))
        if (rlStandard && rlStandard->GetBezeichnung().ToStdString() == rxName)
            return rlStandard;
    return {};
}

QMessageBox* MessageBoxShown() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

// A standard typed in the editor: its name, L*, a*, b* and the first tolerance value.
struct TypedStandard
{
    const char* pmName;
    const char* pmLab[3];
    const char* pmTolerance;
};

void TypeStandard(EditStandard& rxEditor, const TypedStandard& rxTyped)
{
    rxEditor.GetNameField().SetText(String(rxTyped.pmName));
    for (int i = 0; i < 3; ++i)
        Type(rxEditor.GetLabField(i), rxTyped.pmLab[i]);
    Type(rxEditor.GetTolSetVisual().GetField(0), rxTyped.pmTolerance);
}
} // namespace

// The standards card index of the open job's customer: a standard's L*a*b*
// and a tolerance of 15 and of 1,5 (a German keyboard's decimal key) typed
// into the standard editor are stored as typed, without spectrum, under the
// editor's condition; values beyond the fields' ranges are refused with a
// box and nothing is stored.
TEST_F(EndToEnd, AStandardsTypedLabAndTolerancesAreStoredAsTypedOrRefused)
{
    MyApp alApp;
    TintWardenModel* plModel = nullptr;
    MeasuringCondition alEditorCondition;
    std::vector<Step> alSteps = NewJobSteps(alApp, plModel);
    const auto lNewStandard = [] {
        PushButton* plNew = StandardsCardIndex()->GetButton(SELECTFLAG_NEW);
        ASSERT_TRUE(plNew && plNew->IsEnabled()) << "a customer's card index makes new standards";
        plNew->Click();
    };
    const auto lTheEditor = [] { return ModalDialogOf<EditStandard>() != nullptr; };
    const auto lTheIndexWith = [&plModel](size_t axStored) {
        return [&plModel, axStored] {
            return StandardsCardIndex() && !ModalDialogOf<EditStandard>() &&
                   StoredStandards(*plModel).size() == axStored;
        };
    };
    const auto lTypeAndConfirm = [&alEditorCondition](const TypedStandard& rxTyped) {
        return [&alEditorCondition, rxTyped] {
            EditStandard& rlEditor = *ModalDialogOf<EditStandard>();
            EXPECT_EQ(rlEditor.GetTolSetVisual().GetSelectedMode(), 0) << "the default tolerance: CIELAB dE*";
            TypeStandard(rlEditor, rxTyped);
            alEditorCondition = rlEditor.GetMeasuringCondition();
            Grab(guiqt::FrameOf(&rlEditor), std::string("standard-editor-") + rxTyped.pmTolerance);
            rlEditor.OkButton();
        };
    };
    const auto lExpectStored = [&](const char* pxName, std::array<float, 3> axLab, float axTolerance) {
        const boost::shared_ptr<Standard> plStored = StoredStandard(*plModel, pxName);
        ASSERT_TRUE(plStored) << pxName;
        EXPECT_FALSE(plStored->IsSpectrum()) << pxName;
        ASSERT_TRUE(plStored->IsLab()) << pxName;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(plStored->GetMeasuredLab()[i], axLab[size_t(i)]) << pxName << " " << i;
        EXPECT_EQ(plStored->GetMeasuringCondition().GetIllum().GetName(), alEditorCondition.GetIllum().GetName());
        EXPECT_EQ(plStored->GetMeasuringCondition().GetObserver(), alEditorCondition.GetObserver());
        EXPECT_TRUE(EditMesswert::FitsCondition(*plStored, alEditorCondition)) << pxName;
        EXPECT_EQ(plStored->GetToleranz().GetToleranceModus(), 0) << pxName;
        EXPECT_FLOAT_EQ(plStored->GetToleranz()[0], axTolerance) << pxName;
    };
    // Database > Standards chosen with the mouse, as the technician does.
    MenuChoice alStandardsChoice;
    alSteps.push_back({"the new job open", [&] { return NoModalDialog() && plModel->HasJob(); },
                       [&] {
                           ChooseLater(alApp, alApp.GetMainMenu()->GetDatabaseMenu(), DatabaseMenu::Standards,
                                       ChosenBy::Mouse, alStandardsChoice);
                       }});
    alSteps.push_back({"the standards card index", lTheIndexWith(0), [&] {
                           EXPECT_EQ(StandardsCardIndex()->GetHelpId(), 61u);
                           // The job's customer, chosen as the technician does.
                           ListBox& rlCustomers = StandardsCardIndex()->GetFilterListBox();
                           rlCustomers.SelectEntry(String("Printing house"));
                           rlCustomers.Select();
                           Grab(guiqt::FrameOf(StandardsCardIndex()), "standards-card-index");
                           lNewStandard();
                       }});
    alSteps.push_back({"the editor of the first standard", lTheEditor,
                       lTypeAndConfirm({"Typed fifteen", {"62,5", "-3.25", "18"}, "15"})});
    alSteps.push_back({"the first standard stored", lTheIndexWith(1), [&] {
                           lExpectStored("Typed fifteen", {62.5F, -3.25F, 18.0F}, 15.0F);
                           lNewStandard();
                       }});
    alSteps.push_back({"the editor of the second standard", lTheEditor,
                       lTypeAndConfirm({"Typed one and a half", {"40", "0,5", "-20,25"}, "1,5"})});
    alSteps.push_back({"the second standard stored", lTheIndexWith(2), [&] {
                           lExpectStored("Typed one and a half", {40.0F, 0.5F, -20.25F}, 1.5F);
                           lNewStandard();
                       }});
    // Beyond the ranges: each refused with a box, the editor keeping what was typed.
    alSteps.push_back({"the editor of the third standard", lTheEditor, [] {
                           EditStandard& rlEditor = *ModalDialogOf<EditStandard>();
                           TypeStandard(rlEditor, {"Refused", {"50", "10", "10"}, "150"});
                           rlEditor.OkButton();
                       }});
    alSteps.push_back({"the box on the tolerance", [] { return MessageBoxShown() != nullptr; }, [] {
                           EXPECT_EQ(MessageBoxShown()->text().toStdString(),
                                     "A tolerance value must be a number from 0.00 to 99.99.\n\n"
                                     "Please correct the value.");
                           MessageBoxShown()->button(QMessageBox::Ok)->click();
                       }});
    const auto lTheEditorAfterTheBox = [] { return !MessageBoxShown() && ModalDialogOf<EditStandard>(); };
    alSteps.push_back({"the editor after the tolerance's box", lTheEditorAfterTheBox,
                       [] {
                           EditStandard& rlEditor = *ModalDialogOf<EditStandard>();
                           EXPECT_EQ(rlEditor.GetTolSetVisual().GetField(0).GetText().ToStdString(), "150");
                           Type(rlEditor.GetTolSetVisual().GetField(0), "15");
                           Type(rlEditor.GetLabField(0), "100,01");
                           rlEditor.OkButton();
                       }});
    alSteps.push_back({"the box on L*", [] { return MessageBoxShown() != nullptr; }, [] {
                           EXPECT_EQ(MessageBoxShown()->text().toStdString(),
                                     "L* must be a number from 0.00 to 100.00, a* and b* numbers from -150.00 to "
                                     "150.00.\n\nPlease correct the value.");
                           MessageBoxShown()->button(QMessageBox::Ok)->click();
                       }});
    alSteps.push_back({"the editor after the box on L*", lTheEditorAfterTheBox,
                       [] {
                           EditStandard& rlEditor = *ModalDialogOf<EditStandard>();
                           EXPECT_EQ(rlEditor.GetLabField(0).GetText().ToStdString(), "100.01");
                           rlEditor.EndDialog(0);
                       }});
    alSteps.push_back({"the card index after the cancelled editor", lTheIndexWith(2), [&plModel] {
                           EXPECT_FALSE(StoredStandard(*plModel, "Refused")) << "nothing refused is stored";
                           StandardsCardIndex()->GetButton(SELECTFLAG_CLOSE)->Click();
                       }});
    alSteps.push_back({"the card index closed", [] { return NoModalDialog(); }, nullptr});
    RunSteps(alApp, alSteps, amBase / "program");
}

// The program measuring through the Kivex driver on an in-process kivex-sim,
// as the README sets it up: tintward.ini names the built driver, Kivex.ini
// the simulator's pseudo-terminal.
class KivexEndToEnd : public EndToEnd
{
protected:
    // A fixed seed: the same measurements at every run.
    KivexEndToEnd() : amInstrument(amEngine, 1), amPty(amEngine, (amBase / "tty").string()) {}

    void SetUp() override
    {
        ASSERT_TRUE(amPty.Start());
        fs::create_directories(amBase / "xdg/Pellucor");
        fs::create_directories(amBase / "program/config");
        if (const char* plOld = std::getenv("XDG_DATA_HOME"))
            amOldDataHome = plOld;
        ::setenv("XDG_DATA_HOME", (amBase / "xdg").c_str(), 1);
        std::ofstream(amBase / "xdg/Pellucor/Kivex.ini")
            << "[Options]\nConnection=COM7\n[Ports]\nCOM7=" << (amBase / "tty").string() << "\n";
        std::ifstream alShipped(fs::path(TestPaths::Of("source")) / "resources/tintward.ini");
        std::stringstream alIni;
        alIni << alShipped.rdbuf();
        const std::string alText =
            std::regex_replace(alIni.str(), std::regex("\nDriver=[^\n]*"), std::string("\nDriver=") + TestPaths::Of("kivex"));
        std::ofstream(amBase / "program/config/tintward.ini") << alText;
    }
    void TearDown() override
    {
        // The driver goes with its threads and its log before the folder does.
        InstallSpmBackend(nullptr);
        amPty.Stop();
        if (amOldDataHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", amOldDataHome.c_str(), 1);
    }

    // The box of a failed measurement: its text kept, over the main window,
    // answered with OK.
    Step FailureBox(const std::string& rxName)
    {
        return {rxName, [] { return MessageBoxShown() != nullptr; }, [this] {
                    QMessageBox* plBox = MessageBoxShown();
                    amBoxTexts.push_back(plBox->text().toStdString());
                    Grab(plBox->window(), "measurement-failed-" + std::to_string(amBoxTexts.size()));
                    Grab(guiqt::TopLevelOf(GetControlPanel()), "main-window-at-failure-" + std::to_string(amBoxTexts.size()));
                    EXPECT_EQ(plBox->parentWidget(), guiqt::TopLevelOf(GetControlPanel()));
                    plBox->button(QMessageBox::Ok)->click();
                }};
    }
    // After the box: no second one, the status line names the failure, and
    // nothing was stored; then the instrument comes back and F2 is pressed.
    Step FailureTold(const std::string& rxName, MyApp& rxApp, int axSamples)
    {
        return {rxName, [] { return !JobHandler::Instance().IsMeasuring(); }, [this, &rxApp, axSamples] {
                    EXPECT_FALSE(MessageBoxShown()) << "a second box";
                    ASSERT_FALSE(amBoxTexts.empty());
                    const std::string& rlText = amBoxTexts.back();
                    EXPECT_EQ(rlText.rfind("The measurement failed: ", 0), 0u) << rlText;
                    EXPECT_TRUE(EndsWithPortGoneWords(rlText)) << "in words: " << rlText;
                    EXPECT_EQ(rxApp.GetMainWindow()->GetStatusText(1).ToStdString(), rlText);
                    EXPECT_EQ(SampleCount(rxApp), axSamples) << "nothing stored";
                    ASSERT_TRUE(amPty.Start());
                    PressMeasure();
                }};
    }

    SimEngine amEngine;
    SimInstrument amInstrument;
    SimPty amPty;
    std::string amOldDataHome;
    std::vector<std::string> amBoxTexts;
};

// The simulator stopped before F2 and during a busy measurement: each time
// one box with the driver's reason, the status line names it and nothing is
// stored; with the simulator back the next F2 stores the standard, and then a
// sample.
TEST_F(KivexEndToEnd, AFailedMeasurementIsToldOnceAndOnceTheInstrumentIsBackTheNextIsStored)
{
    MyApp alApp;
    TintWardenModel* plModel = nullptr;
    std::thread alStopper;
    std::vector<Step> alSteps = NewJobSteps(alApp, plModel);
    alSteps.push_back({"the new job open", [&] { return NoModalDialog() && plModel->HasJob(); }, [&] {
                           MeasuringCondition alCondition;
                           plModel->GetCurrentJob()->GetMeasuringCondition(alCondition);
                           const ValueFilterType alFilter =
                               alCondition.GetPhysicalConditions().GetActualFilter().GetFilterType();
                           amInstrument.SetIllumination(KivexSpmBackend::SetNameOf(alFilter) == "M1" ? "M1" : "M0");
                           ASSERT_TRUE(SPMLib::Instance()->IsConnected());
                           amPty.Stop();
                           PressMeasure();
                       }});
    alSteps.push_back(FailureBox("the box of the instrument gone before F2"));
    alSteps.push_back(FailureTold("the failure before F2 told", alApp, -1));
    alSteps.push_back({"the standard measured", [&] { return NoModalDialog() && SampleCount(alApp) == 0; }, [&] {
                           EXPECT_TRUE(alApp.GetMainWindow()->GetStatusText(1).IsEmpty());
                           // Busy for as long as the test needs; the link goes during the busy replies.
                           amEngine.SetBusy("MEAS", 20, 3000, 1000000);
                           amEngine.ClearLog();
                           alStopper = std::thread([this] {
                               const auto alBusy = [this] {
                                   const std::vector<std::string> alLog = amEngine.CommandLog();
                                   return std::count(alLog.begin(), alLog.end(), "MEAS done?") >= 2;
                               };
                               EXPECT_TRUE(WaitFor(alBusy));
                               amPty.Stop();
                           });
                           PressMeasure();
                       }});
    alSteps.push_back(FailureBox("the box of the instrument gone while busy"));
    alSteps.push_back({"the stopper ended", nullptr, [&] {
                           alStopper.join();
                           amEngine.SetBusy("MEAS", 20, 3000, 1);
                       }});
    alSteps.push_back(FailureTold("the failure while busy told", alApp, 0));
    alSteps.push_back({"a sample measured", [&] { return NoModalDialog() && SampleCount(alApp) == 1; }, [&] {
                           EXPECT_TRUE(alApp.GetMainWindow()->GetStatusText(1).IsEmpty());
                           EXPECT_EQ(amBoxTexts.size(), 2u);
                       }});
    RunSteps(alApp, alSteps, amBase / "program");
    if (alStopper.joinable())
        alStopper.join();
}

// A second instance: the first holds the post-office name and the
// instrument's port. One box at start says both.
TEST_F(KivexEndToEnd, ASecondInstanceTellsOnceThatThePostOfficeNameIsTakenAndTheInstrumentHeld)
{
    std::string alError;
    const std::string alSocketPath = postoffice::SocketPath(postoffice::PrivateFolder(alError), "tintward");
    ASSERT_FALSE(alSocketPath.empty()) << alError;
    const int alFirst = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    alSocketPath.copy(alAddress.sun_path, sizeof alAddress.sun_path - 1);
    ASSERT_EQ(::bind(alFirst, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress), 0);
    ASSERT_EQ(::listen(alFirst, 4), 0);
    const int alPort = ::open((amBase / "tty").c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(alPort, 0);
    ASSERT_EQ(::flock(alPort, LOCK_EX | LOCK_NB), 0);

    MyApp alApp;
    std::vector<Step> alSteps;
    alSteps.push_back({"the box at start", [] { return MessageBoxShown() != nullptr; }, [&] {
                           QMessageBox* plBox = MessageBoxShown();
                           amBoxTexts.push_back(plBox->text().toStdString());
                           plBox->button(QMessageBox::Ok)->click();
                       }});
    alSteps.push_back({"the main window after the box", [&] { return alApp.GetMainWindow() != nullptr; }, [&] {
                           EXPECT_FALSE(MessageBoxShown()) << "told once";
                           EXPECT_FALSE(SPMLib::Instance()->IsConnected());
                       }});
    RunSteps(alApp, alSteps, amBase / "program");
    ::close(alPort);
    ::close(alFirst);
    ::unlink(alSocketPath.c_str());

    ASSERT_EQ(amBoxTexts.size(), 1u);
    EXPECT_NE(amBoxTexts[0].find("the post-office name \"tintward\" is taken"), std::string::npos) << amBoxTexts[0];
    EXPECT_NE(amBoxTexts[0].find("The instrument is held by the other TintWard"), std::string::npos) << amBoxTexts[0];
}
