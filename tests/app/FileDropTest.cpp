/*
 * Drops files and colours on a main window built in the test's own process and checks what the
 * program makes of them. The fixture sets up the model, the installed services, scripted message
 * boxes and the window. The tests then either send Qt drag events to the window or start a
 * ColorDrag and call the window's own drop methods. Outcomes are read back from the stored jobs,
 * the job held by the model, the boxes shown and the count of customer questions. A few tests use
 * the same window for its title, for closing and for the key written on closing.
 */
#include "tests/exchange/ExchangeFixture.h"

#include "app/AppExchangeServices.h"
#include "app/AppWindow.h"
#include "app/MyApp.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "exchange/ImportCustomerChoice.h"
#include "model/ApplicationModel.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/Application.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/UserConfig.h"
#include "views/base/MyMDIWindow.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/objui/ImportExportFormats.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/util/AppName.h"
#include "platform/util/ApplicationVersion.h"
#include "platform/util/RecordingVisualizerDisplays.h"
#include "platform/util/TextSegment.h"
#include "tests/support/KeptColorimetry.h"
#include "tests/support/TestPaths.h"

#include <QCoreApplication>
#include <QTimer>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <boost/make_shared.hpp>

#include <optional>
#include <set>

namespace
{
// Files dropped on the main window of the program in this process.
class FileDropTest : public ExchangeTest
{
protected:
    // The order matters: the Qt application comes before the first widget, and the model before
    // the services and the window, which are given a reference to it. TearDown takes the parts
    // down again, starting with the window.
    void SetUp() override
    {
        guiqt::EnsureQtApplication();
        pmApp = std::make_unique<MyApp>();
        ExchangeTest::SetUp();
        Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
        AppName::CreateAppName("Pellucor TintWarden", "TintWarden", "TintWard",
                               ApplicationVersion(1, 0, 3, 1, "2026-12-15"));
        // Whatever the box runner reports through this callback fails the running test, so a box
        // that a test provokes on purpose has to be announced with Expect beforehand.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        pmDisplays = boost::make_shared<RecordingVisualizerDisplays>();
        VisualizerDisplays::Install(pmDisplays);
        pmAcme = StoredCustomer("ACME");
        // Stands in for the dialog that asks for the customer of an import: it answers ACME at
        // once and counts the question. It holds this, so TearDown has to uninstall it before the
        // fixture goes.
        ImportCustomerChoice::Install([this](Window*, const String&, std::vector<boost::shared_ptr<objectId>>& rxChosen) {
            ++amAsked;
            rxChosen.push_back(pmAcme);
            return true;
        });
        pmModel = boost::make_shared<TintWardenModel>();
        ApplicationModel::Install(pmModel);
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
        ExchangeServices::Install(boost::make_shared<AppExchangeServices>());
        pmWindow = std::make_unique<AppWindow>(*pmModel, 4);
        pmWindow->Show();
        // The window is larger than the point (200, 200) at which DropData drops. The pending show
        // and resize events are handled before a test begins.
        pmWindow->SetOutputSizePixel(Size(800, 600));
        QCoreApplication::processEvents();
    }
    // The window goes first, while the model and services it was built with still exist. The
    // installed objects are then replaced by empty ones so that none of them reaches the next
    // test, and the application object goes last, after the base fixture.
    void TearDown() override
    {
        pmWindow.reset();
        ExchangeServices::Install({});
        AppServices::Install({});
        ApplicationModel::Install({});
        ImportCustomerChoice::Install({});
        VisualizerDisplays::Install({});
        BoxRunner::Install({});
        ExchangeTest::TearDown();
        pmApp.reset();
    }

    // Drags the files over the window's work area and drops them.
    bool DropFile(const std::string& rxPath) { return DropFiles({rxPath}); }
    // The paths travel as one list of file URLs in a single drop, in the order given. The result
    // is whether the window accepted that drop, not how many files were imported.
    bool DropFiles(const std::vector<std::string>& rxPaths)
    {
        QMimeData alData;
        QList<QUrl> alUrls;
        for (const std::string& rlPath : rxPaths)
            alUrls.push_back(QUrl::fromLocalFile(QString::fromStdString(rlPath)));
        alData.setUrls(alUrls);
        return DropData(alData);
    }
    // Drags a colour value, as a display window offers it, and drops it.
    bool DropColour(TPtMesswert axValue)
    {
        std::vector<uint8_t> alBytes;
        EXPECT_TRUE(ColorDrag::ToData(axValue, alBytes));
        QMimeData alData;
        // QByteArray copies the bytes, so alBytes need not outlive the call. The cast is there
        // because QByteArray takes char and not uint8_t.
        alData.setData(QStringLiteral("application/x-tintward-CXF"),
                       QByteArray(reinterpret_cast<const char*>(alBytes.data()), int(alBytes.size())));
        return DropData(alData);
    }
    // Plays a whole drag in two synchronous events, so the drop has been handled when this
    // returns. The events keep only a pointer to rxData's object, the caller's alData, which
    // therefore has to live until the end of the call.
    bool DropData(QMimeData& alData)
    {
        QWidget* plFrame = guiqt::FrameOf(pmWindow.get());
        // The point is meant in the work area's coordinates, but the events go to the native
        // window of the frame, so it is converted to the frame's coordinates first.
        const QPoint alAt = guiqt::OutputOf(pmWindow.get())->mapTo(plFrame, QPoint(200, 200));
        // Qt hands a drop to the widget that the preceding enter event found, so a drop sent
        // without this event would not arrive.
        QDragEnterEvent alEnter(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plFrame->windowHandle(), &alEnter);
        QDropEvent alDrop(alAt, Qt::CopyAction, &alData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plFrame->windowHandle(), &alDrop);
        return alDrop.isAccepted();
    }

    // Writes a job file without storing the job, so a job found in the database later comes from
    // the import. The name serves both as the job's name and as the file's, which lets one test
    // write several files side by side.
    std::string JobFile(const char* pxName = "Dropped")
    {
        auto alJob = FullJob(pmAcme);
        alJob->SetBezeichnung(String(pxName));
        return WriteFile(std::string(pxName) + ".twjx", Exported({alJob}, "Jobs"));
    }
    // The names keep the order in which the query returns the jobs; the test of several files
    // compares that order with the order of the drop.
    std::vector<std::string> StoredJobNames() const
    {
        std::vector<std::string> alNames;
        for (const auto& rlJob : JobQuery().Execute(true))
            alNames.push_back(rlJob->GetBezeichnung().ToStdString());
        return alNames;
    }

    // Declared first, so that it gives the colorimetry back last.
    KeptColorimetry amColorimetry;
    std::unique_ptr<MyApp> pmApp;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
    boost::shared_ptr<RecordingVisualizerDisplays> pmDisplays;
    boost::shared_ptr<Kunde> pmAcme;
    boost::shared_ptr<TintWardenModel> pmModel;
    std::unique_ptr<AppWindow> pmWindow;
    // How often an import asked for a customer; 0 shows that a refused drop never got as far as
    // the question.
    int amAsked = 0;
};
} // namespace

TEST_F(FileDropTest, ADroppedJobFileIsStoredForTheChosenCustomer)
{
    // An empty job is enough to count as open. Without this line the drop would be refused, as the
    // next test shows.
    pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
    EXPECT_TRUE(DropFile(JobFile()));
    EXPECT_EQ(amAsked, 1);
    const auto alJobs = JobQuery().Execute(true);
    ASSERT_EQ(alJobs.size(), 1u);
    EXPECT_EQ(alJobs[0]->GetBezeichnung().ToStdString(), "Dropped");
    EXPECT_EQ(boost::dynamic_pointer_cast<AuftragId>(alJobs[0])->GetKunde()->GetBezeichnung().ToStdString(), "ACME");
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

// The model holds no job here, so the drop is refused before a customer is asked for. The row
// counts are taken before the job file is written, so they also show that writing it stores
// nothing.
TEST_F(FileDropTest, WithoutAnOpenJobNothingIsDropped)
{
    const auto alCounts = RowCounts();
    EXPECT_FALSE(DropFile(JobFile()));
    EXPECT_EQ(amAsked, 0);
    EXPECT_EQ(RowCounts(), alCounts);
}

// Needs neither window nor fixture, as the services object is asked directly. A class without
// formats, here Kunde, yields an empty pointer and not an empty list, hence the pointer checks
// before each count.
TEST(AppExchangeServices, TheCardIndexesOfJobsAndStandardsOfferTheMifFormats)
{
    AppExchangeServices alServices;
    const auto alJobs = alServices.GetImportExportFormats(ClassIDs::AuftragId);
    ASSERT_TRUE(alJobs);
    ASSERT_EQ(alJobs->GetCount(), 1u);
    EXPECT_EQ(alJobs->Get(0)->GetName(), "ShadeVault");
    const auto alStandards = alServices.GetImportExportFormats(ClassIDs::Standard);
    ASSERT_TRUE(alStandards);
    ASSERT_EQ(alStandards->GetCount(), 1u);
    EXPECT_EQ(alStandards->Get(0)->GetName(), "ShadeVault standards");
    EXPECT_FALSE(alServices.GetImportExportFormats(ClassIDs::Kunde));
}

// A colour of another physical filter dropped on the main window gets the
// job's filter warning and is not added.
TEST_F(FileDropTest, AColourOfAnotherFilterGetsTheJobsWarning)
{
    const auto plJob = boost::make_shared<Auftrag>();
    pmModel->SetQuickCompareJob(plJob);
    // The filter is read from the job and not assumed, so the test holds whatever filter a new job
    // asks for.
    const ValueFilterType alRequired =
        plJob->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType();
    // Gives a filter that differs in either case: D65Filter when the job wants PolFilter,
    // otherwise PolFilter.
    const ValueFilterType alDropped = alRequired == PolFilter ? D65Filter : PolFilter;
    TPtMesswert alValue(ReflectanceSpectrum(std::vector<double>(36, 0.4),
                                            PhysicalConditions(ActualFilterClass(alDropped), WBaseClass())));
    // This drag bypasses the Qt events: Drop gets an empty event, so the colour can only come from
    // the drag started here. DragServer is cleared at the end so that the next test does not find
    // it.
    ColorDrag alDrag;
    alDrag.SetMeasurementValue(alValue);
    ASSERT_TRUE(alDrag.Drag());
    // The answer has to be queued before the drop, because the box opens while Drop is still
    // running.
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(pmWindow->Drop(DropEvent()));
    EXPECT_TRUE(plJob->GetSeries().empty()) << "nothing added";
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
    const std::string alText = pmBoxes->ShownTexts()[0];
    EXPECT_NE(alText.find(ActualFilterClass(alDropped).GetShownName().ToStdString()), std::string::npos) << alText;
    EXPECT_NE(alText.find(ActualFilterClass(alRequired).GetShownName().ToStdString()), std::string::npos) << alText;
    DragServer::Clear();
}

// The title: the database in brackets, then the open job after its
// customer, or after the current customer when the job has none.
TEST_F(FileDropTest, TheTitleNamesTheOpenJobAfterItsCustomerOrElseTheCurrentOne)
{
    const boost::shared_ptr<Kunde> alCurrent = StoredCustomer("Current");
    // The second case has both customers and shows that the job's own one wins; in the third the
    // current customer fills the gap, and in the fourth the name follows the bracket directly.
    const struct
    {
        bool amJobCustomer;
        bool amCurrentCustomer;
        const char* pmEnd;
    } alCases[] = {{true, false, "]:/ACME/Red"},
                   {true, true, "]:/ACME/Red"},
                   {false, true, "]:/Current/Red"},
                   {false, false, "]:/Red"}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmEnd);
        // FullJob gives the job ACME as its customer, while a bare AuftragId has none.
        const auto alJob = rlCase.amJobCustomer ? FullJob(pmAcme) : boost::make_shared<AuftragId>();
        alJob->SetBezeichnung(String("Red"));
        AppServices::Get().SetCurrentCustomer(rlCase.amCurrentCustomer ? alCurrent : boost::shared_ptr<Kunde>());
        pmModel->SetCurrentJob(alJob);
        const std::string alTitle = pmWindow->GetText().ToStdString();
        // The version installed in SetUp is 1, 0, 3, 1, of which the title shows the first two
        // numbers. Searching backwards from position 0 makes this a test of the beginning only.
        EXPECT_EQ(alTitle.rfind("TintWarden 1.0  -  [", 0), 0u) << alTitle;
        // Keeps the subtraction in the next check from wrapping below zero on a title shorter than
        // the expected end.
        ASSERT_GE(alTitle.size(), std::string(rlCase.pmEnd).size());
        EXPECT_EQ(alTitle.substr(alTitle.size() - std::string(rlCase.pmEnd).size()), rlCase.pmEnd) << alTitle;
        pmModel->SetCurrentJob({});
    }
    AppServices::Get().SetCurrentCustomer({});
    EXPECT_EQ(pmWindow->GetText().ToStdString().back(), ']');
}

// Closing the window remembers for the next start whether a stored job was open.
TEST_F(FileDropTest, ClosingTheWindowWritesWhetherAStoredJobWasOpen)
{
    const auto alStored = FullJob(pmAcme);
    ASSERT_EQ(alStored->Store(), PT_OK);
    // The middle case opens nothing and relies on the close in the first case having closed the
    // job. The last one shows that a written "false" gives way to "true" again.
    const struct
    {
        const char* pmOpen;
        const char* pmWritten;
    } alCases[] = {{"stored", "true"}, {"none", "false"}, {"stored", "true"}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmOpen);
        if (std::string(rlCase.pmOpen) == "stored")
            pmModel->SetCurrentJob(alStored);
        // A value that closing writes in no case, so a leftover of the previous round cannot pass
        // for a fresh result.
        UserConfig::Instance()->WriteKey(String("Last"), String("JobOpen"), String("unset"));
        bool alClosed = false;
        // Close ends the event loop it runs in.
        QTimer::singleShot(0, [&] {
            // The flag is set only around Close and taken back at once, since the next case uses
            // the same window again.
            pmWindow->SetClosingForExit(true);
            alClosed = pmWindow->Close();
            pmWindow->SetClosingForExit(false);
        });
        // The zero timer fires once this loop runs, and the Close inside it makes the loop return.
        // The locals that the lambda refers to are therefore still alive.
        Application::Execute();
        EXPECT_TRUE(alClosed);
        EXPECT_EQ(UserConfig::Instance()->ReadKey(String("Last"), String("JobOpen"), String()).ToStdString(),
                  rlCase.pmWritten);
        EXPECT_FALSE(pmModel->GetCurrentJobId()) << "the job is closed";
    }
}

namespace
{
// A flat spectrum of 36 equal values under the filter the job itself asks for, so that dropping it
// does not raise the filter warning.
TPtMesswert ColourOfFilter(const Auftrag& rxJob, double axLevel)
{
    const ValueFilterType alFilter =
        rxJob.MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType();
    return TPtMesswert(ReflectanceSpectrum(std::vector<double>(36, axLevel),
                                           PhysicalConditions(ActualFilterClass(alFilter), WBaseClass())));
}
} // namespace

// A spectrum dropped on the window is added like a measurement; a colour
// without spectrum is taken and adds nothing.
TEST_F(FileDropTest, ADroppedSpectrumIsMeasuredAndAColourWithoutSpectrumAddsNothing)
{
    const auto plJob = boost::make_shared<Auftrag>();
    pmModel->SetQuickCompareJob(plJob);
    TPtMesswert alLabOnly;
    alLabOnly.SetLab(LABVector(50.0f, 10.0f, 0.0f));
    ASSERT_FALSE(alLabOnly.IsSpectrum());
    // Accepted does not mean added: the drop reports success although the job still has no series.
    EXPECT_TRUE(DropColour(alLabOnly));
    EXPECT_TRUE(plJob->GetSeries().empty());

    EXPECT_TRUE(DropColour(ColourOfFilter(*plJob, 0.4)));
    ASSERT_EQ(plJob->GetSeries().size(), 1u) << "the first measurement becomes the series' standard";
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

// Several files dropped at once are imported one after the other, in their order.
TEST_F(FileDropTest, SeveralDroppedFilesAreImportedInTheirOrder)
{
    pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>());
    // The names are deliberately out of alphabetical order, so a sorted import would give First,
    // Second, Third and fail. Each file asks for its own customer, which makes three questions.
    EXPECT_TRUE(DropFiles({JobFile("Second"), JobFile("First"), JobFile("Third")}));
    EXPECT_EQ(amAsked, 3);
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Second", "First", "Third"}));
}

// Nothing is dropped without the right to take colours or while a dialog is open.
TEST_F(FileDropTest, TheWindowRefusesDropsWithoutTheRightAndOverADialog)
{
    const auto plJob = boost::make_shared<Auftrag>();
    // With a series in place, an accepted colour becomes a sample of it, which the checks below
    // can count.
    plJob->AddSerie(boost::make_shared<Serie>());
    plJob->ClearJobModeWindows();
    pmModel->SetQuickCompareJob(plJob);
    QCoreApplication::processEvents();
    ASSERT_TRUE(pmWindow->GetMDIWindows().empty()) << "the drops land on the main window itself";
    const auto alCounts = RowCounts();
    const std::string alFile = JobFile();
    const TPtMesswert alColour = ColourOfFilter(*plJob, 0.4);
    const std::set<std::string> alAllRights{"TW_Samples_HueRelay", "TW_Samples_Measure"};

    WorkWindow alDialog(nullptr, 0);
    const struct
    {
        const char* pmCase;
        std::set<std::string> amRights;
        bool amDialogOpen;
    } alCases[] = {{"no right", {"TW_Samples_Measure"}, false}, {"dialog open", alAllRights, true}};
    // Each case lacks just one condition: the first has no TW_Samples_HueRelay right but no
    // dialog, the second has both rights but a dialog on top. A refusal can thus be traced to its
    // cause.
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmCase);
        AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{""},
                                                                      std::vector<std::string>{""}, rlCase.amRights));
        // The registration lasts as long as the optional holds a value, so the dialog counts as
        // open during the two drops and no longer.
        std::optional<RegisterTopWindow> alOverDialog;
        if (rlCase.amDialogOpen)
            alOverDialog.emplace(&alDialog);
        EXPECT_FALSE(DropFile(alFile));
        EXPECT_FALSE(DropColour(alColour));
        alOverDialog.reset();
        AccessControl::Install({});
        EXPECT_EQ(amAsked, 0);
        EXPECT_EQ(RowCounts(), alCounts);
        EXPECT_TRUE(plJob->GetSeries()[0]->GetSamples().empty()) << "no sample added";
    }
    // The counter-check: the same colour on the same job is now accepted, so the refusals above
    // did not come from the setup.
    EXPECT_TRUE(DropColour(alColour)) << "with the right and no dialog the colour is taken";
    EXPECT_EQ(plJob->GetSeries()[0]->GetSamples().size(), 1u);
}

// A colour dragged from the active display window is not taken back by the
// main window; from elsewhere it is.
TEST_F(FileDropTest, AColourDraggedFromTheActiveDisplayIsRefused)
{
    const auto plJob = boost::make_shared<Auftrag>();
    plJob->AddSerie(boost::make_shared<Serie>());
    plJob->ClearJobModeWindows();
    plJob->SetCurrentDisplay(1);
    plJob->AddJobModeWindow(1, 0);
    pmModel->SetQuickCompareJob(plJob);
    QCoreApplication::processEvents();
    // The cast yields null if no window is active or the active one is of another kind, and the
    // assertion stops the test before the pointer is used.
    auto* plDisplay = dynamic_cast<MyMDIWindow*>(MDIApplication::GetActiveWindow());
    ASSERT_TRUE(plDisplay) << "the job's display window is active";
    ColorDrag alDrag;
    alDrag.SetMeasurementValue(ColourOfFilter(*plJob, 0.4));
    ASSERT_TRUE(alDrag.Drag());
    DropEvent alEvent;
    // Drag and event stay the same for both queries and only this flag changes, so it alone
    // decides the answer. QueryDrop merely asks; no colour is dropped here.
    plDisplay->SetDragSource(true);
    EXPECT_FALSE(pmWindow->QueryDrop(alEvent));
    plDisplay->SetDragSource(false);
    EXPECT_TRUE(pmWindow->QueryDrop(alEvent));
    DragServer::Clear();
}
