/*
 * Tests the simulated back end and the two protocol classes that work on a back end:
 * MARWICKProtokoll for the scanning table and SPMProtokoll for job files and control codes. Tests
 * set samples, table positions and failures on the simulation, call it directly or through a
 * protocol, and then look at the results and at what the simulation recorded. Failures set for the
 * next measurement are used up by it, so the order of calls matters. The installed back end is
 * shared by the process, while most objects here are local to their test.
 */
#include "MeasurementFixture.h"

#include "platform/instrument/KivexSpmBackend.h"
#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/instrument/SPMProtokoll.h"
#include "platform/instrument/SimulatedSpmBackend.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
// The largest absolute difference over all bands, so one band out of bounds is enough to fail a
// check. Differences of 0.001 and -0.003 give 0.003, and 0.0 means that the bands are equal.
double MaxDifference(const ReflectanceSpectrum& rxA, const ReflectanceSpectrum& rxB)
{
    double alMax = 0.0;
    for (int i = 0; i < SpectralBands::Count; ++i)
        alMax = std::max(alMax, std::fabs(rxA[i] - rxB[i]));
    return alMax;
}

MeasuringCondition UvCut()
{
    return TestCondition("D50", TwoDeg, UVCutFilter, Pap);
}

TEST(SimulatedSpmBackend, IsTheDefaultBackEndAndAlwaysConnected)
{
    // Null stands for the default back end, so the result does not depend on what an earlier test
    // installed.
    InstallSpmBackend(nullptr);
    std::shared_ptr<SpmBackend> plBackend = GetSpmBackend();
    ASSERT_TRUE(std::dynamic_pointer_cast<SimulatedSpmBackend>(plBackend));
    EXPECT_TRUE(plBackend->Connect());
    EXPECT_TRUE(plBackend->IsConnected());
    EXPECT_FALSE(plBackend->GetInstrumentInfo().GetSerialNumber().empty());
    EXPECT_FALSE(plBackend->HasScanningTable());
    // Repeated calls give the same object, so settings made through one pointer are seen through
    // the other.
    EXPECT_EQ(GetSpmBackend(), plBackend);

    auto plOwn = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(plOwn);
    EXPECT_EQ(GetSpmBackend(), plOwn);
}

TEST(SimulatedSpmBackend, MeasuresTheSampleWithSeededNoiseUnderTheAskedFilter)
{
    const ReflectanceSpectrum alSample = TestSpectrum(0.02);
    SimulatedSpmBackend alFirst, alSecond;
    // Two separate back ends get the same sample and seed, so that any difference between them
    // could only come from outside the seed.
    for (SimulatedSpmBackend* plBackend : {&alFirst, &alSecond})
    {
        plBackend->SetSample(alSample);
        plBackend->SetSeed(7);
    }
    // alA and alC are the first and second measurement of alFirst, alB is the first of alSecond.
    // The seed therefore makes alA equal alB, while alC has moved on in the noise.
    ReflectanceSpectrum alA, alB, alC;
    std::string alError;
    ASSERT_TRUE(alFirst.Measure(UvCut(), alA, alError));
    ASSERT_TRUE(alSecond.Measure(UvCut(), alB, alError));
    ASSERT_TRUE(alFirst.Measure(UvCut(), alC, alError));

    EXPECT_EQ(alA.GetPhysicalConditions(), UvCut().GetPhysicalConditions());
    EXPECT_EQ(alA.GetPhysicalConditions().GetActualFilter(), ActualFilterClass(UVCutFilter));
    EXPECT_LE(MaxDifference(alA, alSample), SimulatedSpmBackend::MaxNoise);
    // Without this check a simulation with no noise at all would pass the bound above.
    EXPECT_GT(MaxDifference(alA, alSample), 0.0);
    EXPECT_EQ(MaxDifference(alA, alB), 0.0) << "same seed, same values";
    EXPECT_GT(MaxDifference(alA, alC), 0.0) << "the noise goes on";
}

TEST(SimulatedSpmBackend, NoiseStaysWithinItsBoundOverManyMeasurements)
{
    SimulatedSpmBackend alBackend;
    // So close to zero, noise downwards could easily make a reflectance negative. The inner loop
    // requires every band to stay at 0 or above.
    const ReflectanceSpectrum alDark(0.0005);
    alBackend.SetSample(alDark);
    std::string alError;
    // The noise goes on from one measurement to the next, so many rounds are needed to meet its
    // rarer large values.
    for (int n = 0; n < 200; ++n)
    {
        ReflectanceSpectrum alValue;
        ASSERT_TRUE(alBackend.Measure(MeasuringCondition(), alValue, alError));
        ASSERT_LE(MaxDifference(alValue, alDark), SimulatedSpmBackend::MaxNoise);
        for (int i = 0; i < SpectralBands::Count; ++i)
            ASSERT_GE(alValue[i], 0.0);
    }
}

TEST(SimulatedSpmBackend, NextFailureFailsOnceAndLeavesTheSpectrum)
{
    SimulatedSpmBackend alBackend;
    ReflectanceSpectrum alValue;
    std::string alError;
    // The failure is armed for one measurement: the next call returns false with this text, the
    // one after it works again.
    alBackend.FailNextMeasurement("Lamp broken");
    EXPECT_FALSE(alBackend.Measure(UvCut(), alValue, alError));
    EXPECT_EQ(alError, "Lamp broken");
    // alValue has not been measured before, so it must still be invalid after the failure.
    EXPECT_FALSE(alValue.IsValid());
    EXPECT_TRUE(alBackend.Measure(UvCut(), alValue, alError));

    // The direct call lets the exception through to the caller; turning it into false is left to
    // the layers above. It is used up by one call as well.
    alBackend.ThrowAtNextMeasurement("Cable pulled");
    EXPECT_THROW(alBackend.Measure(UvCut(), alValue, alError), std::runtime_error);
    EXPECT_TRUE(alBackend.Measure(UvCut(), alValue, alError));

    // A sample without values is refused when it is set, not later when it is measured.
    EXPECT_THROW(alBackend.SetSample(ReflectanceSpectrum()), std::invalid_argument);
}

TEST(SimulatedSpmBackend, ReportsWhatTheTestSet)
{
    SimulatedSpmBackend alBackend;
    EXPECT_EQ(alBackend.GetDeviceType(), 0);
    alBackend.SetDeviceType(0x400000);
    alBackend.SetAuditrixStatus(AuditrixStatus3);
    // Not ready is only reported: the calibration below still succeeds in this state.
    alBackend.SetReady(false);
    EXPECT_EQ(alBackend.GetDeviceType(), 0x400000);
    EXPECT_EQ(alBackend.GetAuditrixStatus(), AuditrixStatus3);
    EXPECT_FALSE(alBackend.IsReady());
    std::string alError;
    // The simulation counts calibrations and keeps the filter of the last one, so that tests can
    // see what was asked of it.
    EXPECT_TRUE(alBackend.WhiteCalibration(ActualFilterClass(PolFilter), alError));
    EXPECT_EQ(alBackend.GetCalibrations(), 1);
    EXPECT_EQ(alBackend.GetLastCalibrationFilter(), ActualFilterClass(PolFilter));
}

TEST(SimulatedSpmBackend, TriggerReportsToTheHandlerUnderItsCondition)
{
    SimulatedSpmBackend alBackend;
    EXPECT_FALSE(alBackend.TriggerMeasurement()) << "no handler";
    std::vector<ReflectanceSpectrum> alReports;
    // The condition is handed over together with the handler, because TriggerMeasurement takes
    // none. The handler holds alReports by reference, so the vector must live as long as triggers
    // can come.
    alBackend.SetMeasurementHandler([&](const ReflectanceSpectrum& rxValue) { alReports.push_back(rxValue); }, UvCut());
    EXPECT_TRUE(alBackend.TriggerMeasurement());
    alBackend.FailNextMeasurement("no contact");
    // A failed measurement must not call the handler, so the number of reports stays at 1.
    EXPECT_FALSE(alBackend.TriggerMeasurement());
    ASSERT_EQ(alReports.size(), 1u);
    EXPECT_EQ(alReports[0].GetPhysicalConditions(), UvCut().GetPhysicalConditions());

    // An empty handler ends the reporting: the trigger answers false again, as before the first
    // handler was set.
    alBackend.SetMeasurementHandler(SpmBackend::MeasurementHandler(), MeasuringCondition());
    EXPECT_FALSE(alBackend.TriggerMeasurement());
    EXPECT_EQ(alReports.size(), 1u);
}

// A table of three positions, the second failing, home at (5, 5).
class ScanningTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        amBackend = std::make_shared<SimulatedSpmBackend>();
        amBackend->SetTableSpectrum(Point(10, 20), TestSpectrum(0.01));
        amBackend->SetFailingTablePosition(Point(30, 20));
        amBackend->SetTableSpectrum(Point(50, 20), TestSpectrum(0.02));
        amBackend->SetHomePosition(Point(5, 5));
    }
    // Shared, because MARWICKProtokoll is given the same back end while the test goes on setting
    // and reading it.
    std::shared_ptr<SimulatedSpmBackend> amBackend;
    std::string amError;
};

TEST_F(ScanningTableTest, EachPositionGivesItsOwnSpectrumOneFails)
{
    ASSERT_TRUE(amBackend->HasScanningTable());
    ReflectanceSpectrum alFirst, alFailed, alThird, alElsewhere;
    EXPECT_TRUE(amBackend->MeasureAtTablePosition(Point(10, 20), UvCut(), alFirst, amError));
    EXPECT_LE(MaxDifference(alFirst, TestSpectrum(0.01)), SimulatedSpmBackend::MaxNoise);
    EXPECT_EQ(alFirst.GetPhysicalConditions(), UvCut().GetPhysicalConditions());
    // The table travels to the position before the measurement fails, so (30, 20) is the current
    // position afterwards although alFailed stays invalid.
    EXPECT_FALSE(amBackend->MeasureAtTablePosition(Point(30, 20), UvCut(), alFailed, amError));
    EXPECT_FALSE(amError.empty());
    EXPECT_FALSE(alFailed.IsValid());
    EXPECT_EQ(amBackend->GetTablePosition(), Point(30, 20));
    EXPECT_TRUE(amBackend->MeasureAtTablePosition(Point(50, 20), UvCut(), alThird, amError));
    EXPECT_LE(MaxDifference(alThird, TestSpectrum(0.02)), SimulatedSpmBackend::MaxNoise);
    // A position without a spectrum of its own measures the current sample.
    EXPECT_TRUE(amBackend->MeasureAtTablePosition(Point(70, 20), UvCut(), alElsewhere, amError));
    // The fixture sets no sample, so this is the one the simulation starts with, a reflectance of
    // 0.5.
    EXPECT_LE(MaxDifference(alElsewhere, ReflectanceSpectrum(0.5)), SimulatedSpmBackend::MaxNoise);
}

TEST_F(ScanningTableTest, MeanMeasurementAveragesAndRecordsItsArea)
{
    ReflectanceSpectrum alMean;
    ASSERT_TRUE(amBackend->MeasureMeanAtTablePosition(Point(10, 20), Size(3, 4), 5, UvCut(), alMean, amError));
    // The bound for a single measurement holds for the mean too: an average of values within
    // MaxNoise of the sample cannot lie further away.
    EXPECT_LE(MaxDifference(alMean, TestSpectrum(0.01)), SimulatedSpmBackend::MaxNoise);
    EXPECT_EQ(amBackend->GetLastMeanCount(), 5);
    EXPECT_EQ(amBackend->GetLastMeanArea(), Size(3, 4));
    // The armed exception also hits the mean measurement, whatever its count and area.
    amBackend->ThrowAtNextMeasurement("jammed");
    EXPECT_THROW(amBackend->MeasureMeanAtTablePosition(Point(10, 20), Size(), 2, UvCut(), alMean, amError),
                 std::runtime_error);
}

TEST_F(ScanningTableTest, ProtocolMovesReadsAndGoesHome)
{
    MARWICKProtokoll alTable(amBackend);
    // Starting at -1 shows which outputs a call writes: z changes to 0 on success.
    long alX = -1, alY = -1, alZ = -1;
    EXPECT_TRUE(alTable.SetDeviceOnline());
    EXPECT_TRUE(alTable.SetDigitizingMode());
    EXPECT_TRUE(alTable.ClearStatus(1));
    EXPECT_TRUE(alTable.MoveAbsolut(MARWICKProtokoll::TableCoordinates, 40, 60));
    // The refused move must leave the table alone: the position read next is (40, 60) and not (1,
    // 1).
    EXPECT_FALSE(alTable.MoveAbsolut(2, 1, 1)) << "unknown reference type";
    ASSERT_TRUE(alTable.OutputActualPosition(MARWICKProtokoll::TableCoordinates, alX, alY, alZ));
    EXPECT_EQ(Point(alX, alY), Point(40, 60));
    EXPECT_EQ(alZ, 0);
    EXPECT_FALSE(alTable.OutputActualPosition(2, alX, alY, alZ));

    // Home is the (5, 5) of SetUp; the simulation counts the move as well as changing its
    // position.
    EXPECT_TRUE(alTable.MoveHome());
    EXPECT_EQ(amBackend->GetHomeMoves(), 1);
    EXPECT_EQ(amBackend->GetTablePosition(), Point(5, 5));

    // No value means that the position is unknown. The call then fails and must leave the outputs
    // alone, which is why alX and alY are set back to -1 first.
    amBackend->SetTablePosition(std::nullopt);
    alX = alY = -1;
    EXPECT_FALSE(alTable.OutputActualPosition(MARWICKProtokoll::TableCoordinates, alX, alY, alZ));
    EXPECT_EQ(alX, -1);
}

TEST(MARWICKProtokoll, WithoutATableEveryCallFails)
{
    // No table position is set on this back end, which leaves it without a scanning table.
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(plBackend);
    // Made without a back end, the protocol uses the installed one, which is why plBackend is
    // installed first.
    MARWICKProtokoll alTable;
    long alX = 0, alY = 0, alZ = 0;
    EXPECT_FALSE(alTable.SetDeviceOnline());
    EXPECT_FALSE(alTable.MoveHome());
    EXPECT_FALSE(alTable.OutputActualPosition(MARWICKProtokoll::TableCoordinates, alX, alY, alZ));
    ReflectanceSpectrum alValue;
    std::string alError;
    // Measuring at a position on the back end itself is refused as well, by false and not by an
    // exception.
    EXPECT_FALSE(plBackend->MeasureAtTablePosition(Point(1, 1), MeasuringCondition(), alValue, alError));
    // Brings the default back, so later tests do not get this back end.
    InstallSpmBackend(nullptr);
}

// Follows a job file through its whole life. The calls build on each other: drive, then folder,
// then create, open, write or read, and close.
TEST(SPMProtokoll, TheSimulatedJobFolderListsWritesAndReads)
{
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    SPMProtokoll alProtocol(plBackend);
    uint16_t alCount = 0;
    EXPECT_FALSE(alProtocol.FileEntryCount(alCount)) << "no folder reached yet";
    EXPECT_FALSE(alProtocol.FileChangeDrive("B:"));
    ASSERT_TRUE(alProtocol.FileChangeDrive("A:"));
    // The parent folder is refused and only the full path of the job folder is taken. The failed
    // attempt does not disturb the drive already chosen.
    EXPECT_FALSE(alProtocol.FileChangeDir("\\DATABASE"));
    ASSERT_TRUE(alProtocol.FileChangeDir("\\DATABASE\\JOBS"));
    ASSERT_TRUE(alProtocol.FileEntryCount(alCount));
    // The folder counts two entries before any file exists. Entry numbers start at zero, so ".."
    // is number 1 and the first new file becomes number 2.
    EXPECT_EQ(alCount, 2);
    char alName[SPMProtokoll::NameField];
    uint8_t alType = 0;
    ASSERT_TRUE(alProtocol.FileDOSEntryRequest(1, alName, alType));
    EXPECT_STREQ(alName, "..");

    // Paths and names that do not fit their fields, and names that are no
    // 8.3 names, are refused.
    EXPECT_FALSE(alProtocol.FileCreateDOSFile("ABCDEFGHI.JOB", 1, 0));
    // An 8.3 name holds neither a backslash nor a colon. The name tried before has nine characters
    // ahead of the dot, one too many.
    EXPECT_FALSE(alProtocol.FileCreateDOSFile("..\\X.JOB", 1, 0));
    EXPECT_FALSE(alProtocol.FileCreateDOSFile("A:B.JOB", 1, 0));
    // At 200 characters the path is longer than its field and must be refused, not cut off.
    EXPECT_FALSE(alProtocol.FileChangeDir(std::string(200, 'A').c_str()));

    // Created in small letters, the file is opened and listed as "NEW.JOB": the folder keeps names
    // in capitals.
    ASSERT_TRUE(alProtocol.FileCreateDOSFile("new.job", 1, 7));
    // The second argument chooses the access: 0 here for writing, 1 further down for reading.
    ASSERT_TRUE(alProtocol.FileDOSAccessStart("NEW.JOB", 0));
    // Blocks always have the full BlockSize. The zeros after the four bytes of "text" are padding,
    // and the stored file must not contain them.
    uint8_t alBlock[SPMProtokoll::BlockSize] = {};
    std::memcpy(alBlock, "text", 4);
    ASSERT_TRUE(alProtocol.FileWriteToDOSFile("NEW.JOB", 0, alBlock));
    ASSERT_TRUE(alProtocol.FileDOSAccessEnd("NEW.JOB"));
    EXPECT_EQ(plBackend->GetJobFolder().GetFile("NEW.JOB"), "text") << "the padding is not kept";
    ASSERT_TRUE(alProtocol.FileEntryCount(alCount));
    ASSERT_TRUE(alProtocol.FileDOSEntryRequest(2, alName, alType));
    EXPECT_STREQ(alName, "NEW.JOB");

    uint32_t alSize = 0;
    uint8_t alDate[4], alTime[3], alAttributes = 0;
    ASSERT_TRUE(alProtocol.FileDOSStatusRequest("NEW.JOB", alSize, alDate, alTime, alAttributes));
    // The status gives the 7 passed to FileCreateDOSFile, not the 4 bytes written since, so it
    // cannot serve as the length of the content.
    EXPECT_EQ(alSize, 7u) << "the size hint it was created with";
    ASSERT_TRUE(alProtocol.FileDOSAccessStart("NEW.JOB", 1));
    bool alEnd = false;
    ASSERT_TRUE(alProtocol.FileReadFromDOSFile("NEW.JOB", 0, alBlock, alEnd));
    // The content fits into one block, so block 0 is already the last.
    EXPECT_TRUE(alEnd);
    // The fifth byte checks the zero behind the text. The explicit length is needed on both sides,
    // as a string made from a plain pointer would stop before that zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(alBlock), 5), std::string("text\0", 5));
    // Makes only the closing step report a failure. The file must be closed all the same, or it
    // would block the accesses that follow.
    plBackend->GetJobFolder().FailAt(SimulatedJobFolder::AccessEnd);
    EXPECT_FALSE(alProtocol.FileDOSAccessEnd("NEW.JOB"));
    EXPECT_EQ(plBackend->GetJobFolder().GetOpenFile(), "") << "closed even when it reports a failure";
}

TEST(SPMProtokoll, TheKivexInstrumentHasNoFileOperations)
{
    // No library can be loaded from this path, yet the object can be made and asked for its
    // abilities.
    auto plBackend = std::make_shared<KivexSpmBackend>("/nonexistent/libkivex.so");
    EXPECT_FALSE(plBackend->HasFileSystem());
    EXPECT_TRUE(SimulatedSpmBackend().HasFileSystem());
    SPMProtokoll alProtocol(plBackend);
    uint16_t alCount = 0;
    uint8_t alBlock[SPMProtokoll::BlockSize] = {};
    bool alEnd = false;
    // From here on each file operation must come back with false, so callers need no special case
    // for an instrument without a file system.
    EXPECT_FALSE(alProtocol.FileChangeDrive("A:"));
    EXPECT_FALSE(alProtocol.FileChangeDir("\\DATABASE\\JOBS"));
    EXPECT_FALSE(alProtocol.FileEntryCount(alCount));
    EXPECT_FALSE(alProtocol.FileCreateDOSFile("A.JOB", 1, 0));
    EXPECT_FALSE(alProtocol.FileDOSAccessStart("A.JOB", 0));
    EXPECT_FALSE(alProtocol.FileWriteToDOSFile("A.JOB", 0, alBlock));
    EXPECT_FALSE(alProtocol.FileReadFromDOSFile("A.JOB", 0, alBlock, alEnd));
    EXPECT_FALSE(alProtocol.FileDOSAccessEnd("A.JOB"));
}
TEST(SPMProtokoll, ControlCodesAndValueNumbersReachTheInstrumentInOrder)
{
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    SPMProtokoll alProtocol(plBackend);
    // Only code 23 is refused; the codes before and after it must still get through.
    plBackend->RefuseControlCode(23);
    EXPECT_TRUE(alProtocol.SetValNr(68, 0));
    EXPECT_TRUE(alProtocol.MeasControlDownload(22, 2));
    EXPECT_FALSE(alProtocol.MeasControlDownload(23, 2)) << "refused";
    EXPECT_TRUE(alProtocol.MeasControlDownload(9, 2));
    // The log holds accepted transfers in the order of the calls, so code 23 is absent. The round
    // brackets keep the macro from splitting the list at its commas.
    EXPECT_EQ(plBackend->GetTransferLog(), (std::vector<std::string>{"value 68 0", "code 22 2", "code 9 2"}));
}

TEST(SPMProtokoll, WithoutReferenceOperationsOrWhenTheyThrowEveryCodeFails)
{
    // Simulates a connection that breaks during a transfer: both operations throw, and
    // SPMProtokoll has to turn that into false.
    struct Throwing : SimulatedSpmBackend
    {
        bool ControlDownload(int, int) override { throw std::runtime_error("cable"); }
        bool SetValueNumber(int, int) override { throw std::runtime_error("cable"); }
    };
    // Two different causes with the same result for the caller: a back end without these
    // operations, and one that has them but throws.
    const std::vector<std::shared_ptr<SpmBackend>> alBackends = {
        std::make_shared<KivexSpmBackend>("/nonexistent/libkivex.so"), std::make_shared<Throwing>()};
    for (const std::shared_ptr<SpmBackend>& plBackend : alBackends)
    {
        SPMProtokoll alProtocol(plBackend);
        EXPECT_FALSE(alProtocol.SetValNr(68, 0));
        EXPECT_FALSE(alProtocol.MeasControlDownload(22, 2));
    }
    // Index 0 is the KivexSpmBackend, which also says beforehand that it takes no references.
    EXPECT_FALSE(alBackends[0]->CanReceiveReferences());
    EXPECT_FALSE(alBackends[0]->CheckSettings(MeasuringCondition()));
}
} // namespace
