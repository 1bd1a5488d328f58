#include "domain/Standard.h"

#include "SettingsDatabase.h"
#include "TextRecord.h"

#include "domain/Kunde.h"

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
