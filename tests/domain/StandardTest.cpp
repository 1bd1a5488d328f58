#include "domain/Standard.h"

#include "SettingsDatabase.h"
#include "TextRecord.h"

#include "SerieTestData.h"
#include "domain/Kunde.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <boost/make_shared.hpp>

namespace
{
using StandardLinkTest = SettingsDatabaseTest;

boost::shared_ptr<Kunde> StoredCustomer()
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String("Owner"));
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    return alCustomer;
}
} // namespace

TEST_F(StandardLinkTest, ACopyLoadsTheCustomerAndCopyThisToOnlyNamesIt)
{
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    Standard alStandard(alCustomer);
    alStandard.SetBezeichnung(String("Red"));

    Standard alCopy(alStandard);
    ASSERT_TRUE(alCopy.GetKundeLink().Get());
    EXPECT_EQ(alCopy.GetKundeLink().Get()->GetBezeichnung().ToStdString(), "Owner");

    Standard alTarget;
    alStandard.CopyThisTo(alTarget);
    EXPECT_EQ(alTarget.GetKundeLink().GetFileName().ToStdString(), alCustomer->GetURL());
    EXPECT_EQ(alTarget.GetBezeichnung().ToStdString(), "Red");
    boost::shared_ptr<Kunde> alLoaded = alTarget.GetKundeLink().Get();
    ASSERT_TRUE(alLoaded);
    EXPECT_NE(alLoaded, alCustomer);
    EXPECT_EQ(alLoaded->GetDbId("Customer"), alCustomer->GetDbId("Customer"));
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(StandardLinkTest, CopyingAStandardWithoutCustomerReportsNothing)
{
    Standard alStandard;
    Standard alCopy(alStandard);
    EXPECT_FALSE(alCopy.GetKundeLink().Get());
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(StandardLinkTest, ACustomerThatIsGoneIsReportedAndLeavesTheCopyWithout)
{
    Standard alStandard;
    alStandard.GetKundeLink().SetFileName(String("Customer:4711"));
    Standard alCopy(alStandard);
    EXPECT_FALSE(alCopy.GetKundeLink().Get());
    EXPECT_FALSE(pmReports->Reports().empty());
}

TEST(StandardTest, TheTextRecordStartsWithItsKeyAndLeavesTheCustomerOut)
{
    Standard alStandard(boost::make_shared<Kunde>());
    alStandard.SetBezeichnung(String("Red"));
    const std::vector<std::string> alLines = RecordLines(alStandard);
    ASSERT_FALSE(alLines.empty());
    EXPECT_NE(alLines[0].find("Standard"), std::string::npos);
    RecordFile alFile(alLines);
    Standard alRead;
    ASSERT_TRUE(alRead.read(*alFile));
    EXPECT_EQ(alRead.GetBezeichnung().ToStdString(), "Red");
    EXPECT_TRUE(alRead.GetKundeLink().GetFileName().IsEmpty());
    EXPECT_TRUE(alRead.ReadCXF({}));
    EXPECT_EQ(alRead.GetType(), 19);
}

namespace
{
boost::shared_ptr<Standard> StoredStandard(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName)
{
    boost::shared_ptr<Standard> alStandard =
        boost::make_shared<Standard>(*SerieTestData::SpectralSample(0.5, pxName), rxCustomer);
    EXPECT_EQ(alStandard->Store(), PT_OK);
    return alStandard;
}

std::vector<boost::shared_ptr<objectId>> Existing(const std::string& rxIDs)
{
    return SQLFactory::Instance()
        .CreateSQL(ClassIDs::Standard, static_cast<objectId*>(nullptr))
        ->GetExistingObjects(rxIDs);
}
} // namespace

TEST_F(StandardLinkTest, StandardsReloadWithTheirSampleAndOneSharedCustomer)
{
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    const boost::shared_ptr<Standard> alRed = StoredStandard(alCustomer, "Red");
    const boost::shared_ptr<Standard> alBlue = StoredStandard(alCustomer, "Blue");
    const std::vector<boost::shared_ptr<objectId>> alFound = Existing(
        std::to_string(alRed->GetDbId("Standard")) + "," + std::to_string(alBlue->GetDbId("Standard")) + ",999");
    ASSERT_EQ(alFound.size(), 2u);
    auto& rlRed = dynamic_cast<Standard&>(*alFound[0]);
    auto& rlBlue = dynamic_cast<Standard&>(*alFound[1]);
    EXPECT_EQ(rlRed.GetBezeichnung().ToStdString(), "Red");
    EXPECT_EQ(rlBlue.GetBezeichnung().ToStdString(), "Blue");
    EXPECT_EQ(rlRed.GetDbId("SampleWithTolerance"), alRed->GetDbId("SampleWithTolerance"));
    ASSERT_TRUE(rlRed.GetKundeLink().Get());
    EXPECT_EQ(rlRed.GetKundeLink().Get(), rlBlue.GetKundeLink().Get());
    EXPECT_EQ(rlRed.GetKundeLink().Get()->GetBezeichnung().ToStdString(), "Owner");
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(StandardLinkTest, AStandardWhoseCustomerIsNotStoredIsRefusedAndWritesNothing)
{
    Standard alWithout(*SerieTestData::SpectralSample(0.5, "Lost"), boost::shared_ptr<Kunde>());
    EXPECT_NE(alWithout.Store(), PT_OK);
    Standard alUnstored(*SerieTestData::SpectralSample(0.5, "Lost"), boost::make_shared<Kunde>());
    EXPECT_NE(alUnstored.Store(), PT_OK);
    for (const char* plTable : {"Standard", "SampleWithTolerance", "Measurement", "Tolerance"})
        EXPECT_EQ(Committed().Count(plTable), 0) << plTable;
}

TEST_F(StandardLinkTest, DeletingACustomerDeletesItsStandardsWithTheirSamples)
{
    boost::shared_ptr<Kunde> alKept = StoredCustomer();
    StoredStandard(alKept, "Kept");
    const int alSamples = Committed().Count("Measurement");
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    StoredStandard(alCustomer, "Red");
    StoredStandard(alCustomer, "Blue");
    ASSERT_EQ(alCustomer->Delete(), PT_OK);
    EXPECT_EQ(Committed().Count("Standard"), 1);
    EXPECT_EQ(Committed().Count("SampleWithTolerance"), 1);
    EXPECT_EQ(Committed().Count("Measurement"), alSamples);
    EXPECT_EQ(Committed().Count("Customer"), 1);
}
