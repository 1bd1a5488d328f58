// Measuring through the job handler: on the PC with the simulated
// instrument, at the instrument, on a scanning table and from the colour-data
// service.

#include "JobHandlerFixture.h"

#include "tests/platform/instrument/MeasurementFixture.h"

#include "domain/Auftrag.h"
#include "domain/FilterData.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/CommandRights.h"
#include "platform/base/AccessControl.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Application.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/Window.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/MeasureAtSPM.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/users/AccessRights.h"
#include "platform/users/PasswordHash.h"
#include "platform/users/UserAccessControl.h"
#include "platform/users/UserAdministration.h"
#include "tests/platform/users/MemoryUserStore.h"
#include "platform/util/AppConfig.h"
#include "platform/util/PostOffice.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>
#include <boost/scope_exit.hpp>

#include <QApplication>
#include <QDeadlineTimer>

#include <stdexcept>
#include <utility>

namespace
{
// The condition comes back through an out-parameter, so this wraps the call to allow its use
// inside an expression. The tests compare its filter with the one a sample or a calibration was
// measured under.
MeasuringCondition JobConditionOf(const Auftrag& rxJob)
{
    MeasuringCondition alCondition;
    rxJob.GetMeasuringCondition(alCondition);
    return alCondition;
}

// Both variants hold the right to new jobs and differ in nothing but the measuring right, so a
// different outcome between them can only come from that right.
boost::shared_ptr<FixedAccessControl> User(bool axMayMeasure)
{
    std::set<std::string> alRights{AccessRights::TW_Jobs_New().GetName()};
    if (axMayMeasure)
        alRights.insert(AccessRights::TW_Samples_Measure().GetName());
    // The empty lists are spelled out with their types because make_shared forwards its arguments
    // and cannot deduce a type from bare braces.
    return boost::make_shared<FixedAccessControl>("user", std::vector<std::string>{}, std::vector<std::string>{},
                                                  alRights);
}

// A box runner that throws at the first box.
class ThrowingBoxes : public BoxRunner
{
public:
    short Run(const BoxRequest&) override { throw std::runtime_error("box"); }
};

// The sample filter is set to the range 0 to 2 before anything is measured, and three measurements
// follow. The job must still carry the range before each of them and have lost it after the third,
// so the change belongs to the third call.
TEST_F(JobHandlerTest, ThreeHandheldMeasurementsAreStoredInOrderUnderTheJobsFilter)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    FilterData& rlFilter = plJob->GetEinstellung().GetFilterData();
    rlFilter.FilterMode = F_FromNrToNr;
    rlFilter.FromNr = 0;
    rlFilter.ToNr = 2;
    pmBackend->SetSample(TestSpectrum(0.01));
    pmBackend->SetSeed(3);
    pmBackend->SetDeviceType(0x400000);
    // Taken after the job is opened, so the later difference counts what the three measurements
    // stored and nothing the fixture put there.
    const int alBefore = StoredSamples();

    for (int i = 0; i < 3; ++i)
    {
        // Checked before the measurement of the same pass, that is with 0, 1 and 2 samples in the
        // series. A filter widened too early fails here and the streamed index tells at which
        // pass.
        EXPECT_EQ(plJob->GetEinstellung().GetFilterData().FilterMode, F_FromNrToNr) << i;
        pmHandler->MeasureSample();
    }
    EXPECT_EQ(plJob->GetEinstellung().GetFilterData().FilterMode, F_All) << "widened at the third";

    const boost::shared_ptr<Serie> plSerie = plJob->GetSeries()[0];
    // An assertion rather than an expectation, because samples 0 and 1 are indexed further down.
    ASSERT_EQ(plSerie->GetNrOfSamples(), 3);
    EXPECT_EQ(StoredSamples() - alBefore, 3);
    const MeasuringCondition alJob = JobConditionOf(*plJob);
    for (const boost::shared_ptr<Sample>& plSample : plSerie->GetSamples())
    {
        EXPECT_TRUE(plSample->IsSpectrum());
        EXPECT_EQ(plSample->GetSpectrum().GetPhysicalConditions().GetActualFilter(),
                  alJob.GetPhysicalConditions().GetActualFilter());
        EXPECT_EQ(plSample->GetBezeichnung(), plSample->GetDateStr() + "  " + plSample->GetTimeStr(false));
        // The line above builds its expected name from the same date and time functions, so a time
        // padded with a leading blank would still match. Ruling out three blanks in a row catches
        // that: two are the separator, a third would be padding.
        EXPECT_EQ(plSample->GetBezeichnung().ToStdString().find("   "), std::string::npos);
    }
    // The seeded noise makes each measurement its own, in measuring order.
    EXPECT_NE(plSerie->GetSamples()[0]->GetSpectrum()[5], plSerie->GetSamples()[1]->GetSpectrum()[5]);
    EXPECT_EQ(amBeeps, 3);
    EXPECT_FALSE(pmHandler->IsMeasuring());
    EXPECT_GE(pmFrame->amUpdates, 3);
}

// Three failures in a row: one without a partner, then a reported and a thrown one with the
// partner configured. The series must stay at its one sample, and message 48 must go out twice,
// once for each failure after the key is written.
TEST_F(JobHandlerTest, AFailedOrThrowingMeasurementAddsNothingAndTellsThePartner)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {1});
    pmBackend->FailNextMeasurement("no contact");
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    EXPECT_TRUE(pmFrame->amMessages.empty()) << "no measurement server configured";

    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String("Orvana"));
    // Runs on each way out of the test, a failed assertion included, so the partner does not stay
    // configured in the shared configuration.
    BOOST_SCOPE_EXIT_ALL(&) { AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String()); };
    pmBackend->FailNextMeasurement("no contact");
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    // An exception from the instrument has to end like a reported failure: one box, one message
    // 48, and nothing thrown out of MeasureSample, which would fail the test here.
    pmBackend->ThrowAtNextMeasurement("driver");
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);
    // Compared before ShowOrvana is called, since that appends 49 to the same list.
    EXPECT_EQ(pmFrame->amMessages, (std::vector<int>{48, 48}));
    // One byte 1, and the user interface served while the server answers.
    EXPECT_EQ(pmFrame->amMessageBlocks, (std::vector<std::vector<unsigned char>>{{1}, {1}}));
    EXPECT_EQ(pmFrame->amWaitModes, (std::vector<int>{PO_WAIT_RESCHEDULE, PO_WAIT_RESCHEDULE}));
    pmHandler->ShowOrvana();
    EXPECT_EQ(pmFrame->amMessages.back(), 49);
    EXPECT_FALSE(pmHandler->IsMeasuring());
}

// Until the window is the active one, with a generous deadline.
bool BecomesActive(const Window& rxWindow)
{
    // Activation arrives as an event from the window system, some time after the window was asked
    // to the front. The loop therefore keeps serving events, up to 20 ms a round, for at most ten
    // seconds.
    QDeadlineTimer alDeadline(10000);
    while (QApplication::activeWindow() != guiqt::FrameOf(&rxWindow) && !alDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks for the active window again instead of reporting the deadline, so a window that became
    // active in the last round still counts.
    return QApplication::activeWindow() == guiqt::FrameOf(&rxWindow);
}

// After a failed measurement, told to the partner or not, the active top
// window comes to the front and the focus stays where it was; a measurement
// that works brings nothing forward.
TEST_F(JobHandlerTest, AFailedMeasurementBringsTheTopWindowForwardAndLeavesTheFocus)
{
    OpenJobWithSamples("One", {1});
    WorkWindow alMain(nullptr);
    alMain.Show();
    // Declared after the window it registers, so it is destroyed first and the registration does
    // not outlive the window.
    const RegisterTopWindow alMainOnTop(&alMain);
    Window alOther(nullptr);
    alOther.Show();
    // A second window takes the focus so that raising and activating can be told apart: the
    // failure must raise alMain while alOther stays the active window.
    alOther.ToTop();
    ASSERT_TRUE(BecomesActive(alOther));
    BOOST_SCOPE_EXIT_ALL(&) { AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String()); };
    for (const char* plPartner : {"", "Orvana"})
    {
        SCOPED_TRACE(*plPartner ? "with the partner" : "without a partner");
        AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String(plPartner));
        // Resets what was raised last on each pass. Without it the second pass would find alMain
        // still raised from the first and would succeed even if the failure raised nothing.
        alOther.ToTop(TOTOP_NOGRABFOCUS);
        ASSERT_EQ(guiqt::LastRaised(), guiqt::FrameOf(&alOther));
        pmBackend->FailNextMeasurement("no contact");
        pmBoxes->Expect(RET_OK);
        pmHandler->MeasureSample();
        EXPECT_EQ(guiqt::LastRaised(), guiqt::FrameOf(&alMain));
        // A change of focus would arrive as an event, so pending events are served before the
        // check; otherwise a wrongly moved focus could go unnoticed.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), guiqt::FrameOf(&alOther)) << "the focus stays";
    }
    alOther.ToTop(TOTOP_NOGRABFOCUS);
    pmHandler->MeasureSample();
    EXPECT_EQ(guiqt::LastRaised(), guiqt::FrameOf(&alOther)) << "a measurement that works";
}

// Asked to come forward, the measurement server gets message 49 while the
// main window stands in front and takes no input, the user interface served
// meanwhile; then the main window takes input again and the active top
// window comes to the front, the focus left where it was. Without a server
// nothing is sent and nothing raised.
TEST_F(JobHandlerTest, TheMeasurementServerIsAskedForwardOverTheDisabledMainWindow)
{
    WorkWindow alMain(nullptr);
    alMain.Show();
    // The test depends on alMain being the application's window, as it is the one expected to be
    // disabled; this confirms it before anything is sent.
    ASSERT_EQ(Application::GetAppWindow(), &alMain);
    Window alTop(nullptr);
    alTop.Show();
    const RegisterTopWindow alTopOnTop(&alTop);
    Window alOther(nullptr);
    alOther.Show();
    alOther.ToTop();
    ASSERT_TRUE(BecomesActive(alOther));
    struct AtSend
    {
        bool amMainEnabled;
        QWidget* pmRaised;
    };
    std::vector<AtSend> alSends;
    // Both values are put back or replaced by the time ShowOrvana returns, so they have to be
    // recorded from within the send itself.
    pmFrame->amOnSend = [&] { alSends.push_back({alMain.IsEnabled(), guiqt::LastRaised()}); };

    alOther.ToTop(TOTOP_NOGRABFOCUS);
    pmHandler->ShowOrvana();
    EXPECT_TRUE(pmFrame->amMessages.empty()) << "no measurement server configured";
    EXPECT_EQ(guiqt::LastRaised(), guiqt::FrameOf(&alOther)) << "nothing raised";
    EXPECT_TRUE(alMain.IsEnabled());

    AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String("Orvana"));
    BOOST_SCOPE_EXIT_ALL(&) { AppConfig::Instance()->WriteKey(String("Communication"), String("Orvana"), String()); };
    pmHandler->ShowOrvana();
    EXPECT_EQ(pmFrame->amMessages, (std::vector<int>{49}));
    // The double braces stand for one message with an empty data block; single braces would mean
    // that no message was sent. Message 48 in contrast carries one byte.
    EXPECT_EQ(pmFrame->amMessageBlocks, (std::vector<std::vector<unsigned char>>{{}}));
    EXPECT_EQ(pmFrame->amWaitModes, (std::vector<int>{PO_WAIT_RESCHEDULE}));
    ASSERT_EQ(alSends.size(), 1u);
    EXPECT_FALSE(alSends[0].amMainEnabled) << "no input while the server answers";
    EXPECT_EQ(alSends[0].pmRaised, guiqt::FrameOf(&alMain)) << "the main window in front while it answers";
    EXPECT_TRUE(alMain.IsEnabled());
    EXPECT_EQ(guiqt::LastRaised(), guiqt::FrameOf(&alTop)) << "then the active top window";
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), guiqt::FrameOf(&alOther)) << "the focus stays";
}

// The failure as the user meets it: one box over the control panel and the
// status line, both with the reason; the next measurement that works is
// stored and clears the status line.
TEST_F(JobHandlerTest, AFailedMeasurementIsToldOnceOverThePanelAndTheNextOneIsStored)
{
    Window alPanel(nullptr);
    pmFrame->pmPanel = &alPanel;
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    struct Case
    {
        const char* pmReason;
        bool amThrows;
    };
    // The same expectations hold for a failure the instrument reports and for one it throws. Both
    // passes use one job, so the series goes from 0 to 1 sample in the first and from 1 to 2 in
    // the second.
    for (const Case& rlCase : {Case{"The instrument does not answer.", false}, Case{"driver gone", true}})
    {
        SCOPED_TRACE(rlCase.pmReason);
        const int alBefore = plJob->GetSeries()[0]->GetNrOfSamples(), alStored = StoredSamples();
        // The runner keeps the boxes of both passes, so each pass counts from where it starts.
        const size_t alBoxes = pmBoxes->Shown().size();
        if (rlCase.amThrows)
            pmBackend->ThrowAtNextMeasurement(rlCase.pmReason);
        else
            pmBackend->FailNextMeasurement(rlCase.pmReason);
        pmBoxes->Expect(RET_OK);
        pmHandler->MeasureSample();

        ASSERT_EQ(pmBoxes->Shown().size(), alBoxes + 1);
        const BoxRequest& rlBox = pmBoxes->Shown().back();
        EXPECT_EQ(rlBox.amKind, BoxKind::Error);
        EXPECT_EQ(rlBox.pmParent, &alPanel);
        EXPECT_EQ(rlBox.amText, SPMLib::FailureText(rlCase.pmReason));
        // The comparison above uses FailureText on both sides and would accept a text that had
        // lost the reason; this makes sure the reason itself is in it.
        EXPECT_NE(rlBox.amText.ToStdString().find(rlCase.pmReason), std::string::npos);
        EXPECT_EQ(pmFrame->amStatusItems[1], rlBox.amText);
        EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), alBefore);
        EXPECT_EQ(StoredSamples(), alStored);
        EXPECT_FALSE(pmHandler->IsMeasuring());

        // No answer is scripted for this call, because a successful measurement must not ask
        // anything; the unchanged box count below confirms it.
        pmHandler->MeasureSample();
        EXPECT_EQ(pmBoxes->Shown().size(), alBoxes + 1) << "a measurement that works shows no box";
        EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), alBefore + 1);
        EXPECT_EQ(StoredSamples(), alStored + 1);
        EXPECT_TRUE(pmFrame->amStatusItems[1].IsEmpty());
    }
}

// A press at the instrument works in two steps: TriggerMeasurement measures and leaves the result
// with the listener, and DeliverPending then shows the failure or stores the sample. The test
// looks between the two steps, where no box may have appeared yet.
TEST_F(JobHandlerTest, AFailedMeasurementAtTheInstrumentIsToldOnceAndTheNextPressIsTaken)
{
    Window alPanel(nullptr);
    pmFrame->pmPanel = &alPanel;
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    MeasureAtSPM* plListener = pmHandler->GetInstrumentListener();
    ASSERT_TRUE(plListener);

    pmBackend->FailNextMeasurement("no data");
    EXPECT_FALSE(pmBackend->TriggerMeasurement());
    EXPECT_TRUE(pmBoxes->Shown().empty()) << "told on the GUI thread, not the instrument's";
    pmBoxes->Expect(RET_OK);
    plListener->DeliverPending();
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
    EXPECT_EQ(pmBoxes->Shown()[0].pmParent, &alPanel);
    EXPECT_EQ(pmBoxes->Shown()[0].amText, SPMLib::FailureText("no data"));
    EXPECT_EQ(pmFrame->amStatusItems[1], SPMLib::FailureText("no data"));
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 0);

    // The failure must not leave the listener blocked: the next press is accepted, adds one sample
    // and clears the status line without a second box.
    EXPECT_TRUE(pmBackend->TriggerMeasurement());
    plListener->DeliverPending();
    EXPECT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);
    EXPECT_TRUE(pmFrame->amStatusItems[1].IsEmpty());

    // While suspended a failure is dropped like a measurement.
    pmHandler->EnableInstrumentMeasuring(false);
    pmBackend->FailNextMeasurement("no data");
    pmBackend->TriggerMeasurement();
    plListener->DeliverPending();
    EXPECT_EQ(pmBoxes->Shown().size(), 1u);
}

TEST_F(JobHandlerTest, WithoutAJobNothingIsMeasured)
{
    pmHandler->MeasureSample();
    EXPECT_TRUE(pmFrame->amMessages.empty());
    // Listening at the instrument depends on an open job, so there is no listener to ask for here.
    EXPECT_FALSE(pmHandler->GetInstrumentListener());
}

TEST_F(JobHandlerTest, AMeasurementAtTheInstrumentIsTakenOnlyWhileResumedAndWithTheRight)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    ASSERT_TRUE(pmHandler->GetInstrumentListener());
    EXPECT_FALSE(pmFrame->amStatus.IsEmpty()) << "the condition is shown";
    // Presses once and returns the total in the series, not the increase: 1, then 1 while
    // suspended, 2 after resuming, 2 without the right and 3 with it again. The listener is
    // fetched anew on each call because StartInstrumentMeasuring and closing the job can leave
    // none.
    const auto Trigger = [&] {
        pmBackend->TriggerMeasurement();
        if (MeasureAtSPM* plListener = pmHandler->GetInstrumentListener())
            plListener->DeliverPending();
        return plJob->GetSeries()[0]->GetNrOfSamples();
    };
    EXPECT_EQ(Trigger(), 1);
    pmHandler->EnableInstrumentMeasuring(false);
    EXPECT_EQ(Trigger(), 1) << "suspended";
    pmHandler->EnableInstrumentMeasuring(true);
    EXPECT_EQ(Trigger(), 2);

    // A user without the right, also after logging in again.
    AccessControl::Install(User(false));
    // The new user takes effect on the listener when measuring is started again, so each change of
    // user is followed by this call.
    pmHandler->StartInstrumentMeasuring();
    EXPECT_FALSE(pmHandler->GetInstrumentListener());
    EXPECT_EQ(Trigger(), 2);
    AccessControl::Install(User(true));
    pmHandler->StartInstrumentMeasuring();
    EXPECT_EQ(Trigger(), 3);

    pmHandler->PerformJobClose();
    EXPECT_FALSE(pmHandler->GetInstrumentListener());
    EXPECT_FALSE(pmBackend->TriggerMeasurement()) << "nobody listens";
}

// Prepares a table run and the state it must leave behind. OpenTableJob sets the current series,
// the assignment and the home position to known values, the tests run the measurement, and
// ExpectRestored checks that those values are back.
class TableTest : public JobHandlerTest
{
protected:
    // Five series at (10, 10) ... (50, 50); the third position fails.
    boost::shared_ptr<Auftrag> OpenTableJob(const char* pxOwnerGroup = nullptr)
    {
        const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Table", {0, 0, 0, 0, 0}, pxOwnerGroup);
        for (int i = 0; i < 5; ++i)
        {
            // Index i stands at 10 * (i + 1), so index 2 is at (30, 30), the position made to fail
            // below. Each position gets its own spectrum.
            plJob->GetSeries()[i]->SetXPosition(uint16_t(10 * (i + 1)));
            plJob->GetSeries()[i]->SetYPosition(uint16_t(10 * (i + 1)));
            pmBackend->SetTableSpectrum(Point(10 * (i + 1), 10 * (i + 1)), TestSpectrum(0.01 * i));
        }
        pmBackend->SetFailingTablePosition(Point(30, 30));
        pmBackend->SetHomePosition(Point(0, 0));
        // Index 3 is neither the first series nor the last one measured, whether the run stops at
        // the third position or goes through to the fifth, so a current series that was not put
        // back shows up.
        plJob->SetCurrentSeriePos(3);
        SPMLib::Instance()->SetAutoZuordnung(1);
        return plJob;
    }
    // Expects exactly one move home, so it suits a backend that has made one run. A test with
    // several runs on one backend has to compare the difference instead.
    void ExpectRestored(const Auftrag& rxJob)
    {
        EXPECT_EQ(rxJob.GetCurrentSerie(), rxJob.GetSeries()[3]);
        EXPECT_EQ(SPMLib::Instance()->GetAutoZuordnung(), 1);
        EXPECT_EQ(pmBackend->GetHomeMoves(), 1);
        EXPECT_FALSE(pmHandler->IsMeasuring());
    }
    std::vector<int> SampleCounts(const Auftrag& rxJob)
    {
        std::vector<int> alCounts;
        for (const boost::shared_ptr<Serie>& plSerie : rxJob.GetSeries())
            alCounts.push_back(plSerie->GetNrOfSamples());
        return alCounts;
    }
};

TEST_F(TableTest, AFailingPositionStopsTheRunAndEverythingIsRestored)
{
    const boost::shared_ptr<Auftrag> plJob = OpenTableJob();
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    // Series 3 and 4 would have measured without trouble; their zeros show that the run ends at
    // the failure instead of skipping the position.
    EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{1, 1, 0, 0, 0}));
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    // Read after the run, so it also shows that moving home and restoring the rest leave the
    // reason of the failed position in place.
    const std::string alReason = SPMLib::Instance()->GetLastError();
    EXPECT_FALSE(alReason.empty());
    // The box and the status line word the same reason differently: the box puts text 42 in front
    // of it on a line of its own, the status line uses FailureText.
    EXPECT_EQ(pmBoxes->Shown()[0].amText, TextSegment(String("ControlPannel"))[42] + "\n" + String(alReason));
    EXPECT_EQ(pmFrame->amStatusItems[1], SPMLib::FailureText(alReason));
    EXPECT_EQ(plJob->GetSeries()[1]->GetSamples()[0]->GetBezeichnung(),
              plJob->GetSeries()[1]->GetSamples()[0]->GetDateTimeStr());
    ExpectRestored(*plJob);
}

// The views are refreshed once the run has put the job's current series, the
// table's home and the assignment back, whether a position failed or not:
// they show the series that is current, not the last one measured.
TEST_F(TableTest, TheViewsAreRefreshedOnceTheRunHasPutEverythingBack)
{
    const boost::shared_ptr<Auftrag> plJob = OpenTableJob();
    struct AtRefresh
    {
        boost::shared_ptr<Serie> pmCurrent;
        int amHomeMoves;
        int amAssignment;
    };
    std::vector<AtRefresh> alRefreshes;
    // Installed after the job is open, so the refreshes of opening it are not recorded. Each entry
    // holds the state at the moment of the refresh, which a check after the run could not tell
    // from a refresh that came too early.
    pmFrame->amOnUpdate = [&] {
        alRefreshes.push_back({plJob->GetCurrentSerie(), pmBackend->GetHomeMoves(),
                               int(SPMLib::Instance()->GetAutoZuordnung())});
    };
    for (const bool alFails : {true, false})
    {
        SCOPED_TRACE(alFails ? "the third position fails" : "every position measured");
        // None of the five series stands at (999, 999), so this turns the failure off and the
        // second run goes through.
        if (!alFails)
            pmBackend->SetFailingTablePosition(Point(999, 999));
        alRefreshes.clear();
        const int alHomeMoves = pmBackend->GetHomeMoves();
        if (alFails)
            pmBoxes->Expect(RET_OK);
        pmHandler->MeasureSample();
        // The second run adds one sample to each series on top of the first run's 1, 1, 0, 0, 0,
        // which gives 2, 2, 1, 1, 1.
        EXPECT_EQ(SampleCounts(*plJob), alFails ? (std::vector<int>{1, 1, 0, 0, 0}) : (std::vector<int>{2, 2, 1, 1, 1}));
        ASSERT_EQ(alRefreshes.size(), 1u);
        EXPECT_EQ(alRefreshes[0].pmCurrent, plJob->GetSeries()[3]);
        // The backend counts its moves home across both runs, hence the comparison with the count
        // before this one.
        EXPECT_EQ(alRefreshes[0].amHomeMoves, alHomeMoves + 1);
        EXPECT_EQ(alRefreshes[0].amAssignment, 1);
    }
}

TEST_F(TableTest, AThrowRestoresAssignmentSeriesAndHome)
{
    const boost::shared_ptr<Auftrag> plJob = OpenTableJob();
    // The first box of the run is the one for the failing third position, so the exception leaves
    // MeasureSample with two samples stored and the table away from home. The restoring must
    // therefore also happen while an exception passes through.
    BoxRunner::Install(boost::make_shared<ThrowingBoxes>());
    EXPECT_THROW(pmHandler->MeasureSample(), std::runtime_error);
    EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{1, 1, 0, 0, 0}));
    ExpectRestored(*plJob);
}

TEST_F(TableTest, AMeanCountAboveOneWritesTheAreaKeys)
{
    const boost::shared_ptr<Auftrag> plJob = OpenTableJob();
    SPMLib::Instance()->SetSPMMeanCount(2);
    // The third position still fails in this test, so its box needs an answer although the keys
    // and the mean count are what is checked.
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    // The default "-" tells a key that was never written from one written as "0".
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("DIZ"), String("MeanSizeX"), String("-")), String("0"));
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("DIZ"), String("MeanSizeY"), String("-")), String("0"));
    EXPECT_EQ(pmBackend->GetLastMeanCount(), 2);
    EXPECT_EQ(pmBackend->GetCalibrations(), 0) << "calibration on request";
}

TEST_F(TableTest, AnAutomaticCalibrationRunsFirstUnderTheJobsFilter)
{
    const boost::shared_ptr<Auftrag> plJob = OpenTableJob();
    SPMLib::Instance()->SetCalibration(1);
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    // Once for the whole run, not once per position, and it stays done although the run later
    // stops at the third position.
    EXPECT_EQ(pmBackend->GetCalibrations(), 1);
    EXPECT_EQ(pmBackend->GetLastCalibrationFilter(), JobConditionOf(*plJob).GetPhysicalConditions().GetActualFilter());
}

TEST_F(TableTest, SeriesWithoutPositionAreMeasuredWhereTheTableStands)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Table", {0, 0});
    // The two series have no positions of their own, so both are measured at this one and get a
    // sample each.
    pmBackend->SetTablePosition(Point(70, 80));
    pmHandler->MeasureSample();
    EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{1, 1}));

    pmBackend->SetTablePosition(std::nullopt);
    pmHandler->MeasureSample();
    EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{1, 1})) << "no position at all: nothing measured";
    // One move home for each run: the second makes it too, although it measured nothing.
    EXPECT_EQ(pmBackend->GetHomeMoves(), 2);
}

namespace
{
// The table, which runs the test's work once its first position is measured.
class TableWithAPause : public SimulatedSpmBackend
{
public:
    // Measures first and calls the hook afterwards, so the hook's change falls between the first
    // position's measurement and whatever the handler does with its result.
    bool MeasureAtTablePosition(const Point& rxPosition, const MeasuringCondition& rxCondition,
                                ReflectanceSpectrum& rxSpectrum, std::string& rxError) override
    {
        const bool alMeasured = SimulatedSpmBackend::MeasureAtTablePosition(rxPosition, rxCondition, rxSpectrum, rxError);
        // The exchange empties the member before the call, so the hook runs once and later
        // positions pass without it. The function taken out lives until the call is over.
        if (amAfterFirst)
            std::exchange(amAfterFirst, {})();
        return alMeasured;
    }
    std::function<void()> amAfterFirst;
};
} // namespace

// anna writes the table job's group "lab" and may measure, kept in a store
// that another workstation changes while the run stands at its first
// position: the write group or the measuring right taken stops the run at
// its next position with that refusal's box, and nothing more is stored.
TEST_F(TableTest, ARightTakenDuringARunStopsItAtTheNextPosition)
{
    const std::string alMeasure = AccessRights::TW_Samples_Measure().GetName();
    struct Case
    {
        const char* pmName;
        std::function<void(UserRecord&)> amTake;
        String amBox;
    };
    const std::vector<Case> alCases{
        {"the write group taken", [](UserRecord& rxAnna) { rxAnna.amWriteableGroups.clear(); },
         String("Table: you may no longer write its group lab; nothing was stored or deleted.")},
        {"the measuring right taken", [&](UserRecord& rxAnna) { rxAnna.amRights.erase(alMeasure); },
         CommandRights::RefusalOf(GuardedCommand::Measure)},
    };
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // Kept under its own type as well, because amAfterFirst is not reachable through
        // pmBackend. Each case gets a new backend, which also starts the count of home moves at
        // zero for ExpectRestored.
        auto plTable = std::make_shared<TableWithAPause>();
        pmBackend = plTable;
        // The new backend has to be in pmBackend before OpenTableJob, which sets the spectra, the
        // home position and the failing position there.
        InstallSpmBackend(pmBackend);
        const boost::shared_ptr<Auftrag> plJob = OpenTableJob("lab");
        // Turns off the failing position, so a run that ends early can only have been stopped by
        // the missing right.
        pmBackend->SetFailingTablePosition(Point(999, 999));
        const auto plStore = boost::make_shared<MemoryUsers>();
        const std::string alHash = PasswordHash::Create("pw");
        // An administrator with a password puts access control on.
        plStore->amUsers["admin"] = {"admin", alHash, true, {}, {}, {}};
        plStore->amUsers["anna"] = {"anna", alHash, false, {alMeasure}, {}, {"lab"}};
        const auto plUsers = boost::make_shared<UserAdministration>(plStore);
        ASSERT_TRUE(plUsers->Login("TW", [](const LoginPrompt&, Credentials& rxCredentials) {
            rxCredentials.amUser = "anna";
            rxCredentials.amPassword = "pw";
            return true;
        }));
        // Installed after the job is open, so anna's few rights bear on the run and not on opening
        // the job.
        AccessControl::Install(boost::make_shared<UserAccessControl>(plUsers));
        // Changes the record in the store behind the logged-in user without a new login. The run
        // has to notice this from the store, not from what was known when anna logged in.
        plTable->amAfterFirst = [&] { rlCase.amTake(plStore->amUsers.at("anna")); };
        const int alStored = StoredSamples();
        // A new runner starts with an empty list, so the comparison below sees the boxes of this
        // case alone.
        pmBoxes = ScriptedBoxRunner::InstallNew();
        pmBoxes->Expect(RET_OK);

        pmHandler->MeasureSample();
        // The right is gone before the first sample is stored, yet that sample is kept: the
        // refusal comes at the second position.
        EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{1, 0, 0, 0, 0}));
        EXPECT_EQ(StoredSamples(), alStored + 1);
        EXPECT_EQ(pmBoxes->ShownTexts(), std::vector{rlCase.amBox.ToStdString()});
        ExpectRestored(*plJob);
        // Access control goes before the job is closed, so closing does not depend on the rights
        // just taken away. The next case then opens its own job.
        AccessControl::Install({});
        pmHandler->PerformJobClose();
    }
}

// The colour-data service's values over the control panel of an open job.
class ColourDataTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        pmPanel = std::make_unique<Window>(nullptr);
        pmFrame->pmPanel = pmPanel.get();
        pmJob = OpenJobWithSamples("One", {0});
        amJobCondition = JobConditionOf(*pmJob);
    }
    void TearDown() override
    {
        pmPanel.reset();
        JobHandlerTest::TearDown();
    }
    // A spectral value measured under the condition.
    static boost::shared_ptr<TPtMesswert> Spectral(const MeasuringCondition& rxCondition)
    {
        // The condition goes in twice: its physical part with the spectrum and the whole of it
        // with the value.
        auto plValue = boost::make_shared<TPtMesswert>(TestSpectrum(0.02, rxCondition.GetPhysicalConditions()));
        plValue->SetMeasuringCondition(rxCondition);
        return plValue;
    }
    int Samples() const { return pmJob->GetSeries()[0]->GetNrOfSamples(); }

    std::unique_ptr<Window> pmPanel;
    boost::shared_ptr<Auftrag> pmJob;
    MeasuringCondition amJobCondition;
    // Has no filter, and the tests count on the job's filter being a different one. The job's own
    // condition is read in SetUp, as the job does not exist earlier.
    const MeasuringCondition amOther = TestCondition("D65", TenDeg, NoFilter, Pap);
};

TEST_F(ColourDataTest, ColourDataOfAnotherFilterIsRefused)
{
    pmFrame->amColourData = {Spectral(amJobCondition), Spectral(amOther)};
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureFromHueRelay();
    // The box is answered with OK and the second value is still not stored: OK accepts the refusal
    // and does not override it. The one sample is the first value, measured under the job's
    // condition.
    EXPECT_EQ(Samples(), 1);
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].pmParent, pmPanel.get()) << "the box stands over the control panel";
    EXPECT_EQ(amBeeps, 1);

    pmFrame->amColourData.clear();
    pmHandler->MeasureFromHueRelay();
    EXPECT_EQ(Samples(), 1);
    EXPECT_EQ(pmBoxes->Shown().size(), 1u) << "no service, no box";
}

// The values in order until the user stops: a value without a spectrum is
// skipped after OK and ends the run after Cancel; Cancel at the first
// condition warning adds nothing. One beep ends each run.
TEST_F(ColourDataTest, TheBoxesSkipAValueOrStopTheRun)
{
    const TextSegment alTexts(String("ControlPannel"));
    const auto plLabOnly = boost::make_shared<TPtMesswert>(LabMeasurement(50, 10, 0));
    ASSERT_FALSE(plLabOnly->IsSpectrum());
    const struct
    {
        const char* pmName;
        boost::shared_ptr<TPtMesswert> pmFirst;
        short amAnswer;
        BoxKind amKind;
        String amText;
        int amAdded;
    } alCases[] = {
        {"no spectrum, OK", plLabOnly, RET_OK, BoxKind::Error, alTexts[26], 1},
        {"no spectrum, Cancel", plLabOnly, RET_CANCEL, BoxKind::Error, alTexts[26], 0},
        {"another filter, Cancel", Spectral(amOther), RET_CANCEL, BoxKind::Warning,
         alTexts[24] + "\n\n" + alTexts[25], 0},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        // The second value can be stored in each case, so the number added tells whether the run
        // went on: 1 when OK skipped the first value, 0 when Cancel ended the run.
        pmFrame->amColourData = {rlCase.pmFirst, Spectral(amJobCondition)};
        const int alBefore = Samples(), alBeeps = amBeeps;
        const size_t alBoxes = pmBoxes->Shown().size();
        pmBoxes->Expect(rlCase.amAnswer);
        pmHandler->MeasureFromHueRelay();
        ASSERT_EQ(pmBoxes->Shown().size(), alBoxes + 1);
        const BoxRequest& rlBox = pmBoxes->Shown().back();
        EXPECT_EQ(rlBox.amKind, rlCase.amKind);
        EXPECT_EQ(rlBox.amStyle, WB_OK_CANCEL);
        EXPECT_EQ(rlBox.amText, rlCase.amText);
        EXPECT_EQ(rlBox.pmParent, pmPanel.get());
        EXPECT_EQ(Samples(), alBefore + rlCase.amAdded);
        EXPECT_EQ(amBeeps, alBeeps + 1);
    }
}
} // namespace

namespace
{
// An instrument that, while measuring, lets a second measure command in.
class ReenteringBackend : public SimulatedSpmBackend
{
public:
    bool Measure(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum, std::string& rxError) override
    {
        // Counted before the hook runs, so a nested command that got as far as the instrument
        // would raise the count to 2.
        ++amMeasurements;
        if (amReenter)
            amReenter();
        return SimulatedSpmBackend::Measure(rxCondition, rxSpectrum, rxError);
    }
    std::function<void()> amReenter;
    int amMeasurements = 0;
};

TEST_F(JobHandlerTest, AMeasureCommandDuringAMeasurementIsIgnored)
{
    auto plBackend = std::make_shared<ReenteringBackend>();
    InstallSpmBackend(plBackend);
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    // The hook stays in place after its first call. What ends the recursion is the handler
    // ignoring the inner command; if it let the command through, the instrument would call the
    // hook again without end.
    plBackend->amReenter = [&] {
        EXPECT_TRUE(pmHandler->IsMeasuring());
        pmHandler->MeasureSample();
    };
    pmHandler->MeasureSample();
    EXPECT_EQ(plBackend->amMeasurements, 1);
    // Ignoring the inner command must not disturb the outer one, which still stores its sample and
    // then clears the measuring state.
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1) << "the running measurement completed";
    EXPECT_FALSE(pmHandler->IsMeasuring());
}
} // namespace
