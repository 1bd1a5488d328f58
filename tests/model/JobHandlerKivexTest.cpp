// Measuring through the Kivex driver: the built libkivex.so, named by the
// product settings, talks to an in-process kivex-sim on a pseudo-terminal.

#include "JobHandlerFixture.h"
#include "PortGoneWords.h"

#include "tests/platform/util/TempDir.h"
#include "tests/platform/util/WaitFor.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimInstrument.h"
#include "tools/kivex-sim/SimLink.h"

#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/instrument/KivexSpmBackend.h"
#include "platform/instrument/MeasureAtSPM.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/AppConfig.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace
{
// Differs from a default condition in the filter only; the white base is left at its default.
MeasuringCondition Under(ValueFilterType axFilter)
{
    MeasuringCondition alCondition;
    alCondition.SetPhysicalConditions(PhysicalConditions(ActualFilterClass(axFilter), WBaseClass()));
    return alCondition;
}

// The spectrum of the simulator's set in its last measurement, as the back end turns it.
std::vector<double> SimSpectrum(SimInstrument& rxInstrument, int axSimSet)
{
    std::vector<double> alValues(SpectralBands::Count);
    for (int b = 0; b < SpectralBands::Count; ++b)
    {
        // The simulator has 31 values, 0 to 30, and band 2 is the first of them. Bands 0 and 1
        // repeat value 0 and bands above 32 repeat value 30: band 1 gives index -1, clamped to 0,
        // and band 10 gives index 8. The division by 100 turns a value of 4500 into 45.
        const int alIndex = std::clamp(b - 2, 0, 30);
        alValues[size_t(b)] = double(rxInstrument.Value(axSimSet, alIndex)) / 100.0;
    }
    return alValues;
}

// The simulator's set of a filter: M0, M2, M3, M1.
int SimSetOf(ValueFilterType axFilter)
{
    switch (axFilter)
    {
    case NoFilter: return 0;
    case UVCutFilter: return 1;
    case PolFilter: return 2;
    // Takes in D65Filter, the M1 set, and whatever filter is not named above.
    default: return 3;
    }
}

// The tests read the filter from the job instead of assuming one, so the expected set follows the
// job's own condition.
ValueFilterType FilterOf(const Auftrag& rxJob)
{
    MeasuringCondition alCondition;
    rxJob.GetMeasuringCondition(alCondition);
    return alCondition.GetPhysicalConditions().GetActualFilter().GetFilterType();
}

void ExpectSpectrum(const ReflectanceSpectrum& rxSpectrum, const std::vector<double>& rxExpected)
{
    ASSERT_TRUE(rxSpectrum.IsValid());
    // Checked first, because the loop below indexes rxExpected up to the band count. A failed
    // ASSERT leaves only this helper, not the test.
    ASSERT_EQ(rxExpected.size(), size_t(SpectralBands::Count));
    for (int b = 0; b < SpectralBands::Count; ++b)
        EXPECT_NEAR(rxSpectrum[b], rxExpected[size_t(b)], 1e-7) << "band " << b;
}

} // namespace

class KivexJobHandlerTest : public JobHandlerTest
{
protected:
    // A fixed seed: the same measurements at every run.
    KivexJobHandlerTest() : amInstrument(amEngine, 1), amPty(amEngine, amDir / "tty") {}

    void SetUp() override
    {
        JobHandlerTest::SetUp();
        // The simulator answers on its terminal before any driver is loaded, since the driver
        // connects as soon as the library is made in UseDriver.
        ASSERT_TRUE(amPty.Start());
        std::filesystem::create_directories(amDir / "xdg/Pellucor");
        std::filesystem::create_directories(amDir / "driver");
        ::setenv("XDG_DATA_HOME", (amDir / "xdg").c_str(), 1);
        // The settings choose COM7 as the connection and map that name to the simulator's terminal
        // in the temporary directory.
        TempDir::WriteFile(amDir / "xdg/Pellucor/Kivex.ini",
                           "[Options]\nConnection=COM7\n[Ports]\nCOM7=" + (amDir / "tty") + "\n");
        // The tests load this copy, so the path in the driver setting lies in the temporary
        // directory.
        std::filesystem::copy_file(TestPaths::Of("kivex"), amDir / "driver/libkivex.so");
    }
    void TearDown() override
    {
        // The base part destroys the instrument library first, while the terminal is still
        // running. The driver setting is held by a singleton that outlives the test, so it is
        // emptied here.
        JobHandlerTest::TearDown();
        AppConfig::Instance()->WriteKey(String("Instrument"), String("Driver"), String());
        amPty.Stop();
    }

    // The setting on the driver, then the instrument library made anew.
    void UseDriver(const std::string& rxPath)
    {
        AppConfig::Instance()->WriteKey(String("Instrument"), String("Driver"), String(rxPath));
        // The setting takes effect only when the library is created, so writing it alone would
        // leave the previous back end in use. This replaces the simulated one that SetUp
        // installed.
        SPMLib::CreateSPMLib(0);
    }
    // Gives an empty pointer when another back end, such as the simulated one, is in use; the
    // tests also use it to see which one is installed.
    std::shared_ptr<KivexSpmBackend> Backend() { return std::dynamic_pointer_cast<KivexSpmBackend>(GetSpmBackend()); }

    // The order of these members matters, as they are constructed from top to bottom: the
    // instrument and the terminal are built on the engine, and the terminal's path lies in the
    // directory. Destruction runs the other way, so the directory goes last.
    TempDir amDir;
    SimEngine amEngine;
    SimInstrument amInstrument;
    SimPty amPty;
};

TEST_F(KivexJobHandlerTest, ThreeMeasurementsThroughTheJobHandlerStoreTheInstrumentsSpectra)
{
    UseDriver(amDir / "driver/libkivex.so");
    ASSERT_TRUE(Backend());
    ASSERT_TRUE(SPMLib::Instance()->IsConnected()) << Backend()->GetConnectError();
    // {0} gives one series without samples, so each sample counted later comes from the
    // instrument.
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    const ValueFilterType alFilter = FilterOf(*plJob);
    // The instrument must have a set for the job's filter; without one no measurement below could
    // succeed.
    ASSERT_NE(KivexSpmBackend::SetNameOf(alFilter), "");

    const boost::shared_ptr<Serie> plSerie = plJob->GetSeries()[0];
    for (int i = 0; i < 3; ++i)
    {
        pmHandler->MeasureSample();
        ASSERT_EQ(plSerie->GetNrOfSamples(), i + 1) << SPMLib::Instance()->GetLastError();
        const boost::shared_ptr<Sample> plSample = plSerie->GetSamples().back();
        // Compared within the loop, because the simulator only holds the values of its last
        // measurement.
        ExpectSpectrum(plSample->GetSpectrum(), SimSpectrum(amInstrument, SimSetOf(alFilter)));
        EXPECT_EQ(plSample->GetSpectrum().GetPhysicalConditions().GetActualFilter().GetFilterType(), alFilter);
    }
    EXPECT_EQ(StoredSamples(), 3);
    int alMeasures = 0;
    for (const std::string& rlLine : amEngine.CommandLog())
        alMeasures += rlLine == "MEAS";
    EXPECT_EQ(alMeasures, 3);
    EXPECT_EQ(GetSpmBackend()->GetInstrumentInfo().GetSerialNumber(), "KV0042137");
    EXPECT_EQ(GetSpmBackend()->GetAuditrixStatus(), AuditrixStatus0);
}

TEST_F(KivexJobHandlerTest, APressOnTheInstrumentArrivesAsAMeasurementAtTheInstrument)
{
    UseDriver(amDir / "driver/libkivex.so");
    ASSERT_TRUE(SPMLib::Instance()->IsConnected());
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    MeasureAtSPM* plListener = pmHandler->GetInstrumentListener();
    ASSERT_TRUE(plListener);

    amInstrument.Press();
    // The press comes in through the terminal and the driver at no fixed time, and it reaches the
    // job only when DeliverPending is called. The condition therefore delivers and looks again
    // until the sample is there.
    ASSERT_TRUE(WaitFor(
        [&] {
            plListener->DeliverPending();
            return plJob->GetSeries()[0]->GetNrOfSamples() == 1;
        }));
    ExpectSpectrum(plJob->GetSeries()[0]->GetSamples()[0]->GetSpectrum(), SimSpectrum(amInstrument, SimSetOf(FilterOf(*plJob))));
}

TEST_F(KivexJobHandlerTest, SetsAreChosenByTheFilterAndAMissingSetFailsWithAText)
{
    UseDriver(amDir / "driver/libkivex.so");
    const std::shared_ptr<KivexSpmBackend> plBackend = Backend();
    ASSERT_TRUE(plBackend && plBackend->IsConnected());
    struct Case
    {
        ValueFilterType amFilter;
        bool amMeasured; // false: the instrument lacks it
    };
    // In the mode the simulator starts in, three filters have a set and the other two have none.
    for (const Case& rlCase : {Case{NoFilter, true}, Case{UVCutFilter, true}, Case{PolFilter, true},
                               Case{D65Filter, false}, Case{CustomFilter, false}})
    {
        ReflectanceSpectrum alSpectrum;
        std::string alError;
        // Asks the back end directly, past the library and the job handler, so a failure comes
        // back as a text and not as a box.
        const bool alDone = plBackend->Measure(Under(rlCase.amFilter), alSpectrum, alError);
        EXPECT_EQ(alDone, rlCase.amMeasured) << int(rlCase.amFilter);
        if (alDone)
        {
            ExpectSpectrum(alSpectrum, SimSpectrum(amInstrument, SimSetOf(rlCase.amFilter)));
            EXPECT_EQ(alSpectrum.GetPhysicalConditions().GetActualFilter().GetFilterType(), rlCase.amFilter);
        }
        else
            EXPECT_NE(alError.find("gives no measurement under the condition"), std::string::npos) << alError;
    }

    // An instrument in M1 mode gives only M1.
    amInstrument.SetIllumination("M1");
    ReflectanceSpectrum alSpectrum;
    std::string alError;
    EXPECT_TRUE(plBackend->Measure(Under(D65Filter), alSpectrum, alError)) << alError;
    // Set 3 is M1, as SimSetOf gives it for D65Filter.
    ExpectSpectrum(alSpectrum, SimSpectrum(amInstrument, 3));
    EXPECT_FALSE(plBackend->Measure(Under(NoFilter), alSpectrum, alError));
    // The text names the condition that was asked for, not the mode the instrument is in.
    EXPECT_EQ(alError, "The instrument gives no measurement under the condition M0.");
}

TEST_F(KivexJobHandlerTest, AMeasurementWithoutDataFailsWithNoDataAndStoresNothing)
{
    UseDriver(amDir / "driver/libkivex.so");
    ASSERT_TRUE(SPMLib::Instance()->IsConnected()) << Backend()->GetConnectError();
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    const int alStored = StoredSamples();

    // The instrument has no data for its first set (status 177): the driver
    // answers a measurement without values.
    amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::STATUS, 177, "Meas Get M0"));
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_NE(pmBoxes->ShownTexts()[0].find("no data"), std::string::npos) << pmBoxes->ShownTexts()[0];
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 0);
    EXPECT_EQ(StoredSamples(), alStored);
    // The library keeps the driver's bare reason, while the box only has to contain it.
    EXPECT_EQ(SPMLib::Instance()->GetLastError(), "no data");

    ReflectanceSpectrum alSpectrum;
    std::string alError;
    // A fault serves for one measurement. It has to be added again for this one, and with none
    // added the last measurement of the test succeeds.
    amEngine.AddFault(SimEngine::FaultRule(SimEngine::Fault::STATUS, 177, "Meas Get M0"));
    EXPECT_FALSE(Backend()->Measure(Under(FilterOf(*plJob)), alSpectrum, alError));
    EXPECT_EQ(alError, "no data");

    // The next measurement is stored as always.
    pmHandler->MeasureSample();
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1) << SPMLib::Instance()->GetLastError();
}

TEST_F(KivexJobHandlerTest, AMissingDriverOrOneWithoutTheExportsIsNotConnectedAndSaysWhy)
{
    struct Case
    {
        std::string amPath;
        std::string amReason;
    };
    const std::string alMissing = amDir / "driver/none.so";
    // One path leads to no file; the other library can be loaded but does not offer the functions
    // of a driver.
    const Case alCases[] = {Case{alMissing, "cannot be loaded"},
                            Case{TestPaths::Of("kivex-not-a-driver"), "lacks the functions Connect"}};
    for (const Case& rlCase : alCases)
    {
        UseDriver(rlCase.amPath);
        // A driver that fails still leaves its own back end in place, not connected, rather than
        // the simulated instrument. Otherwise simulated values could pass for measured ones.
        ASSERT_TRUE(Backend());
        EXPECT_FALSE(SPMLib::Instance()->IsConnected());
        EXPECT_NE(Backend()->GetConnectError().find(rlCase.amReason), std::string::npos) << Backend()->GetConnectError();

        TPtMesswert alValue;
        pmBoxes->Expect(RET_OK);
        // The library shows the failure in a box itself. The reason found at connecting has to
        // appear both in the last error and in that box.
        EXPECT_FALSE(SPMLib::Instance()->Measure(nullptr, alValue, MeasuringCondition()));
        EXPECT_NE(SPMLib::Instance()->GetLastError().find(rlCase.amReason), std::string::npos);
        EXPECT_NE(pmBoxes->ShownTexts().back().find(rlCase.amReason), std::string::npos);
    }

    // The driver loads but finds no instrument.
    amPty.Stop();
    UseDriver(amDir / "driver/libkivex.so");
    EXPECT_FALSE(SPMLib::Instance()->IsConnected());
    TPtMesswert alValue;
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(SPMLib::Instance()->Measure(nullptr, alValue, MeasuringCondition()));
    // Finding the text at position 0 means that the error starts with it.
    EXPECT_EQ(SPMLib::Instance()->GetLastError().rfind("The instrument is not connected: ", 0), 0u)
        << SPMLib::Instance()->GetLastError();
    // Something must follow the fixed beginning, but the driver's wording is left open.
    EXPECT_GT(SPMLib::Instance()->GetLastError().size(), std::string("The instrument is not connected: ").size());

    // An empty setting brings the simulated instrument back.
    UseDriver("");
    EXPECT_FALSE(Backend());
    EXPECT_TRUE(SPMLib::Instance()->IsConnected());
}

TEST_F(KivexJobHandlerTest, WhiteCalibrationAndReadinessFollowTheInstrument)
{
    UseDriver(amDir / "driver/libkivex.so");
    const std::shared_ptr<KivexSpmBackend> plBackend = Backend();
    ASSERT_TRUE(plBackend && plBackend->IsConnected());
    // Ready from the start, before the first calibration of the test.
    EXPECT_TRUE(plBackend->IsReady());
    std::string alError;
    EXPECT_TRUE(plBackend->WhiteCalibration(ActualFilterClass(NoFilter), alError)) << alError;
    EXPECT_EQ(plBackend->GetInstrumentInfo().GetVersion(), "2.1.387") << "the firmware";
    EXPECT_EQ(plBackend->GetInstrumentInfo().GetInstrumentType(), "Kivex");

    // Changes what the simulator answers to a white calibration. The failure must come back as
    // false together with a text.
    amInstrument.SetCalWhiteStatus(0x8C);
    EXPECT_FALSE(plBackend->WhiteCalibration(ActualFilterClass(NoFilter), alError));
    EXPECT_FALSE(alError.empty());
    // Readiness goes by a status of its own, which the simulator sets apart from the result of a
    // calibration.
    amInstrument.SetCalStatus("CalStatus 0x83");
    EXPECT_FALSE(plBackend->IsReady()) << "needs a calibration";
}

// The instrument gone before a measurement: one box and the status line with
// the driver's reason in words, nothing stored; once it is back the next
// measurement is stored.
TEST_F(KivexJobHandlerTest, WithTheInstrumentGoneAMeasurementFailsInWordsAndOnceItIsBackTheNextIsStored)
{
    UseDriver(amDir / "driver/libkivex.so");
    ASSERT_TRUE(SPMLib::Instance()->IsConnected()) << Backend()->GetConnectError();
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});

    // Stopped only after the library has connected and the job is open, so the loss shows up at
    // the measurement itself.
    amPty.Stop();
    pmBoxes->Expect(RET_OK);
    pmHandler->MeasureSample();
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    const std::string alText = pmBoxes->Shown()[0].amText.ToStdString();
    // Box and status line carry the same text, which FailureText makes from the library's last
    // error.
    EXPECT_EQ(alText, SPMLib::FailureText(SPMLib::Instance()->GetLastError()).ToStdString());
    EXPECT_TRUE(EndsWithPortGoneWords(alText)) << alText;
    // Item 1 holds the measuring failure; the frame's amStatus would show item 2.
    EXPECT_EQ(pmFrame->amStatusItems[1].ToStdString(), alText);
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 0);
    EXPECT_EQ(StoredSamples(), 0);

    // UseDriver is not called again: the same back end has to find the instrument anew once the
    // terminal is back.
    ASSERT_TRUE(amPty.Start());
    pmHandler->MeasureSample();
    EXPECT_EQ(pmBoxes->Shown().size(), 1u) << pmBoxes->ShownTexts().back();
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1) << SPMLib::Instance()->GetLastError();
    // A measurement that succeeds also clears the failure from the status line.
    EXPECT_TRUE(pmFrame->amStatusItems[1].IsEmpty());
}

TEST_F(KivexJobHandlerTest, APressWhoseSetTheJobCannotTakeIsToldOnceAndTheNextPressIsStored)
{
    UseDriver(amDir / "driver/libkivex.so");
    ASSERT_TRUE(SPMLib::Instance()->IsConnected());
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("One", {0});
    ASSERT_NE(FilterOf(*plJob), D65Filter) << "the instrument's M1 mode lacks the job's set";
    MeasureAtSPM* plListener = pmHandler->GetInstrumentListener();
    ASSERT_TRUE(plListener);

    amInstrument.SetIllumination("M1");
    amInstrument.Press();
    pmBoxes->Expect(RET_OK);
    // Waits for the box and not for a sample, since this press yields none.
    ASSERT_TRUE(WaitFor([&] {
        plListener->DeliverPending();
        return !pmBoxes->Shown().empty();
    }));
    EXPECT_NE(pmBoxes->ShownTexts()[0].find("gives no measurement under the condition"), std::string::npos)
        << pmBoxes->ShownTexts()[0];
    EXPECT_EQ(pmFrame->amStatusItems[1], pmBoxes->Shown()[0].amText);

    // Back in a mode that gives the job's set, so the next press can be stored.
    amInstrument.SetIllumination("M0");
    amInstrument.Press();
    ASSERT_TRUE(WaitFor([&] {
        plListener->DeliverPending();
        return plJob->GetSeries()[0]->GetNrOfSamples() == 1;
    }));
    // Delivery went on many times while waiting for the second press, and the first failure was
    // not told again.
    EXPECT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_TRUE(pmFrame->amStatusItems[1].IsEmpty());
}
