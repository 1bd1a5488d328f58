/*
 * Builds the measured values the tests share, compares two of them, and runs a database around
 * each test. TestCondition and TestSpectrum supply the parts that SpectralValue and LabValue put
 * together, with different conditions for the two kinds. MeasurementDatabaseTest registers the
 * classes, installs a recording sink and then opens test.db in its own folder, so Reopen and Count
 * reach the same file and HasReport can search what was reported.
 */
#include "MeasurementFixture.h"

#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/SpectralBands.h"
#include "platform/instrument/InstrumentRegistration.h"
#include "platform/instrument/MeasuringConditionText.h"

#include <cmath>

MeasuringCondition TestCondition(const std::string& rxIlluminant, ObserverType axObserver, ValueFilterType axFilter,
                                 StoredWBaseType axWBase, const std::string& rxDStd)
{
    return MeasuringCondition(MeasuringConditionText::IllumFromName(rxIlluminant), ObserverClass(axObserver),
                              MeasuringConditionText::DStdFromName(rxDStd),
                              PhysicalConditions(ActualFilterClass(axFilter), WBaseClass(axWBase)));
}

ReflectanceSpectrum TestSpectrum(double axSlope, const PhysicalConditions& rxPhysical)
{
    std::vector<double> alValues;
    // A rising line gives each band a different number, so shifted or swapped bands show up. With
    // a slope of 0.0213 it starts 0.05, 0.0713, 0.0926. The record tests search for 0.0713 in the
    // written text, so offset and slope cannot be changed here alone.
    for (int i = 0; i < SpectralBands::Count; ++i)
        alValues.push_back(0.05 + axSlope * i);
    return ReflectanceSpectrum(alValues, rxPhysical);
}

TPtMesswert SpectralValue(const std::string& rxName)
{
    const MeasuringCondition alCondition = TestCondition("D50", TwoDeg, PolFilter, Pap, "Status E");
    // The spectrum gets the physical conditions of the same alCondition that the value gets next,
    // so the two agree.
    TPtMesswert alValue(TestSpectrum(0.0213, alCondition.GetPhysicalConditions()));
    alValue.SetMeasuringCondition(alCondition);
    alValue.SetBezeichnung(String(rxName));
    // Line break and tab are deliberate: the record separates fields with tabs, and the text must
    // still come back whole.
    alValue.SetZusatzInfo(String("line 1\nline\t2"));
    alValue.SetInstrumentInfo(InstrumentInfo("Kivex 45", "SN 0815", "2.1"));
    alValue.SetAuditrixStatus(AuditrixStatus1);
    return alValue;
}

TPtMesswert LabValue(const std::string& rxName)
{
    const MeasuringCondition alCondition = TestCondition("F11", TenDeg, UVCutFilter, Pap);
    TPtMesswert alValue;
    alValue.SetMeasuringCondition(alCondition);
    // Binary fractions, which float holds exactly, so they appear in text with just these digits.
    alValue.SetLab(LABVector(52.25f, -12.5f, 33.125f, alCondition));
    alValue.SetBezeichnung(String(rxName));
    alValue.SetAuditrixStatus(AuditrixStatus2);
    return alValue;
}

// Ids, stored flag, owner and date are not compared. A failing ASSERT leaves this function but not
// the calling test.
void ExpectSameMeasurement(const TPtMesswert& rxExpected, const TPtMesswert& rxActual)
{
    EXPECT_EQ(rxExpected.GetBezeichnung(), rxActual.GetBezeichnung());
    EXPECT_EQ(rxExpected.GetZusatzInfo(), rxActual.GetZusatzInfo());
    EXPECT_EQ(rxExpected.GetDataType(), rxActual.GetDataType());
    // Both must have a spectrum or both none before the bands are read.
    ASSERT_EQ(rxExpected.IsSpectrum(), rxActual.IsSpectrum());
    if (rxExpected.IsSpectrum())
    {
        // The tolerance is relative: for 0.0713 it is about 7e-9.
        for (int i = 0; i < SpectralBands::Count; ++i)
            EXPECT_NEAR(rxExpected.GetSpectrum()[i], rxActual.GetSpectrum()[i], 1e-7 * std::fabs(rxExpected.GetSpectrum()[i]))
                << "band " << i;
        EXPECT_EQ(rxExpected.GetSpectrum().GetPhysicalConditions(), rxActual.GetSpectrum().GetPhysicalConditions());
    }
    ASSERT_EQ(rxExpected.IsLab(), rxActual.IsLab());
    if (rxExpected.IsLab())
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(rxExpected.GetMeasuredLab()[i], rxActual.GetMeasuredLab()[i]);
        EXPECT_EQ(rxExpected.GetMeasuredLab().GetMeasuringCondition(), rxActual.GetMeasuredLab().GetMeasuringCondition());
    }
    EXPECT_EQ(rxExpected.GetMeasuringCondition(), rxActual.GetMeasuringCondition());
    EXPECT_EQ(rxExpected.GetPhysicalFilter(), rxActual.GetPhysicalFilter());
    EXPECT_EQ(rxExpected.GetInstrumentInfo(), rxActual.GetInstrumentInfo());
    EXPECT_EQ(rxExpected.GetAuditrixStatus(), rxActual.GetAuditrixStatus());
}

void MeasurementDatabaseTest::SetUp()
{
    RegisterClasses();
    amReports.reset(new RecordingReportSink);
    // Installed before the database is opened, so that reports made while opening are recorded
    // too.
    ReportSink::Install(amReports);
    OpenTestDatabase(amFolder.File("test.db"));
}

void MeasurementDatabaseTest::TearDown()
{
    // Closed while the sink is still installed, for the same reason.
    DBServer::Close();
    ReportSink::Install({});
}

// Called by SetUp before the database is opened. An override replaces this registration unless it
// calls it.
void MeasurementDatabaseTest::RegisterClasses()
{
    RegisterInstrumentClasses();
}

void MeasurementDatabaseTest::Reopen()
{
    // The file stays in amFolder, so committed rows survive and only the connection is new.
    DBServer::Close();
    OpenTestDatabase(amFolder.File("test.db"));
}

int MeasurementDatabaseTest::Count(const std::string& rxTable, const std::string& rxWhere) const
{
    return CommittedView(amFolder.File("test.db")).Count(rxTable, rxWhere);
}

bool MeasurementDatabaseTest::HasReport(const std::string& rxCondition) const
{
    // The condition has to fill its whole line in the report; a longer line that merely begins
    // with it does not match.
    for (const std::string& rlReport : amReports->Reports())
        if (rlReport.find("Condition:\n" + rxCondition + "\n") != std::string::npos)
            return true;
    return false;
}
