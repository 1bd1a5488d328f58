// The library object measures on the installed back end; a failing or
// throwing back end leaves the value unchanged and gives the reason.

#include "MeasurementFixture.h"

#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/instrument/Toleranz.h"

#include <gtest/gtest.h>

namespace
{
// Runs each test against its own SimulatedSpmBackend, kept in pmBackend so that a test can set
// failures and device data behind the library's back and then ask pmLib what it makes of them.
class SPMLibMeasure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The back end is installed before the library is created, so the library starts with the
        // simulated one and not with whatever an earlier test left.
        pmBackend = std::make_shared<SimulatedSpmBackend>();
        InstallSpmBackend(pmBackend);
        pmLib = SPMLib::CreateSPMLib(0);
    }
    void TearDown() override
    {
        // The library ends first, while its back end is still installed. Installing null then
        // brings back the default back end, so failures set here cannot reach a later test.
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
    }
    std::shared_ptr<SimulatedSpmBackend> pmBackend;
    // Not owned by the fixture: DestroySPMLib ends the object, and the pointer must not be used
    // after TearDown.
    SPMLib* pmLib = nullptr;
};

TEST_F(SPMLibMeasure, MeasuresOnTheInstalledBackEnd)
{
    EXPECT_TRUE(pmLib->IsConnected());
    EXPECT_FALSE(pmLib->IsScanningTable());
    // The device type is changed after the library was created and must still show up below, so a
    // value remembered at creation would fail here.
    pmBackend->SetDeviceType(0x400000);
    pmBackend->SetAuditrixStatus(AuditrixStatus2);
    EXPECT_EQ(pmLib->GetDeviceType(), 0x400000);

    const MeasuringCondition alCondition = TestCondition("D65", TenDeg, UVCutFilter, Pap);
    TPtMesswert alValue;
    ASSERT_TRUE(pmLib->Measure(nullptr, alValue, alCondition));
    EXPECT_TRUE(alValue.IsSpectrum());
    EXPECT_EQ(alValue.GetMeasuringCondition(), alCondition);
    // The filter asked for in the condition has to arrive in the spectrum itself, not only in the
    // condition stored beside it.
    EXPECT_EQ(alValue.GetSpectrum().GetPhysicalConditions().GetActualFilter(), ActualFilterClass(UVCutFilter));
    EXPECT_EQ(alValue.GetAuditrixStatus(), AuditrixStatus2);
    EXPECT_EQ(alValue.GetInstrumentInfo(), pmBackend->GetInstrumentInfo());
}

TEST_F(SPMLibMeasure, AFailingOrThrowingBackEndChangesNothing)
{
    const MeasuringCondition alCondition = TestCondition("D65", TenDeg, UVCutFilter, Pap);
    // A returned failure and an exception must look the same to the caller: false, an untouched
    // value and the back end's text in GetLastError.
    for (bool alThrow : {false, true})
    {
        if (alThrow)
            pmBackend->ThrowAtNextMeasurement("lamp");
        else
            pmBackend->FailNextMeasurement("lamp");
        // A new value for each round, so that IsSpectrum answering false proves that the failed
        // call wrote nothing.
        TPtMesswert alValue;
        EXPECT_FALSE(pmLib->Measure(nullptr, alValue, alCondition));
        EXPECT_FALSE(alValue.IsSpectrum());
        EXPECT_EQ(pmLib->GetLastError(), "lamp");
        EXPECT_TRUE(pmLib->Measure(nullptr, alValue, alCondition)) << "only the next one fails";
        // A success also clears the reason left by the failure before it.
        EXPECT_TRUE(pmLib->GetLastError().empty());
    }
}

TEST_F(SPMLibMeasure, TheTableMeasuresAtPositionsAndAnswersOneOnSuccess)
{
    const MeasuringCondition alCondition = TestCondition("D65", TenDeg, UVCutFilter, Pap);
    // Giving the back end table positions is what makes IsScanningTable true below; the first test
    // sets none and gets false.
    pmBackend->SetTableSpectrum(Point(10, 20), TestSpectrum(0.01));
    pmBackend->SetFailingTablePosition(Point(30, 40));
    ScanLib* plTable = SPMLib::Instance();
    EXPECT_TRUE(plTable->IsScanningTable());
    ReflectanceSpectrum alSpectrum;
    // The table calls answer with a number, 1 for success and 0 for failure, where Measure answers
    // with a bool.
    EXPECT_EQ(plTable->MeasureAtPos(nullptr, alSpectrum, Point(10, 20), alCondition), 1);
    EXPECT_TRUE(alSpectrum.IsValid());
    EXPECT_EQ(plTable->MeasureAtPos(nullptr, alSpectrum, Point(30, 40), alCondition), 0);
    EXPECT_FALSE(plTable->GetLastError().empty());
    EXPECT_EQ(plTable->MultiMeasurementAtPos(nullptr, alSpectrum, 3, Point(10, 20), Size(4, 5), alCondition), 1);
    // Count and area must reach the back end unchanged.
    EXPECT_EQ(pmBackend->GetLastMeanCount(), 3);
    EXPECT_EQ(pmBackend->GetLastMeanArea(), Size(4, 5));
}
TEST_F(SPMLibMeasure, ReferencesGoToTheBackEndUnderTheirIndexUntilOneIsRefused)
{
    EXPECT_TRUE(pmLib->CanReceiveReferences());
    EXPECT_FALSE(pmLib->UsesJobFiles());
    // The flags are turned round while the library exists, so each answer below has to follow the
    // back end's present state.
    pmBackend->SetConnected(false);
    pmBackend->SetCanReceiveReferences(false);
    pmBackend->SetUsesJobFiles(true);
    EXPECT_FALSE(pmLib->IsConnected());
    EXPECT_FALSE(pmBackend->Connect());
    pmBackend->SetDeviceType(65536);
    EXPECT_FALSE(pmLib->CanReceiveReferences());
    EXPECT_TRUE(pmLib->UsesJobFiles());
    EXPECT_EQ(pmLib->GetInstrumentType(), 65536);

    const MeasuringCondition alCondition = TestCondition("D65", TenDeg, UVCutFilter, Pap);
    EXPECT_TRUE(pmLib->CheckSettings(alCondition));
    pmBackend->SetSettingsFit(false);
    EXPECT_FALSE(pmLib->CheckSettings(alCondition));
    EXPECT_FALSE(pmLib->GetLastError().empty());

    TPtMesswert alReference;
    // The back end still reports no connection and no references here, yet index 0 goes through:
    // the download depends on the back end's answer to the single transfer, not on those flags.
    pmBackend->RefuseReference(1);
    EXPECT_TRUE(pmLib->ReferenzDownload(0, String("Blue"), alReference, Toleranz()));
    EXPECT_FALSE(pmLib->ReferenzDownload(1, String("Red"), alReference, Toleranz()));
    // The reason has to name the refused index, here 1.
    EXPECT_NE(pmLib->GetLastError().find('1'), std::string::npos) << pmLib->GetLastError();
    // The refused reference leaves no entry in the log, so only index 0 appears.
    EXPECT_EQ(pmBackend->GetTransferLog(), std::vector<std::string>{"reference 0 Blue"});
}
} // namespace
