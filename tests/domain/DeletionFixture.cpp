/*
 * Builds stored customers, jobs and standards for deletion tests and turns the whole database into
 * a map from table name to text, so that two states can be compared with one equality check.
 * Deletes from a chosen table can be made to fail and later be restored. The recording services
 * keep the calls in order, each with what the probe saw at that moment.
 */
#include "DeletionFixture.h"

#include "SerieTestData.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Boxes.h"
#include "platform/colour/MeasuringCondition.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <sstream>

void DeletionTest::TearDown()
{
    // These three are installed globally and would reach into the next test, so they are reset
    // before the base takes down its part.
    AppServices::Install({});
    AccessControl::Install({});
    BoxRunner::Install({});
    SettingsDatabaseTest::TearDown();
}

boost::shared_ptr<Kunde> DeletionTest::StoredCustomer(const char* pxName)
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String(pxName));
    // EXPECT and not ASSERT, because ASSERT needs a void function. A failed store is reported, but
    // the object is still returned.
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    return alCustomer;
}

boost::shared_ptr<AuftragId> DeletionTest::StoredJob(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName,
                                                     const std::string& rxOwnerGroup)
{
    boost::shared_ptr<AuftragId> alJob =
        boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), rxCustomer);
    alJob->SetBezeichnung(String(pxName));
    alJob->SetOwnerGroup(rxOwnerGroup);
    boost::shared_ptr<Auftrag> alBody = alJob->GetAuftrag();
    // The job and its body each carry an owner group of their own, so both are set before the
    // store.
    alBody->SetOwnerGroup(rxOwnerGroup);
    alBody->AddSerie(SerieTestData::SerieWithSamples(2));
    alBody->AddSerie(SerieTestData::SerieWithSamples(3));
    alBody->AddJobModeWindow(4, 1);
    alBody->AddSerieModeWindow(5, 0);
    EXPECT_EQ(alJob->Store(), PT_OK);
    return alJob;
}

boost::shared_ptr<Standard> DeletionTest::StoredStandard(const boost::shared_ptr<Kunde>& rxCustomer,
                                                         const char* pxName, const std::string& rxOwnerGroup)
{
    boost::shared_ptr<Standard> alStandard =
        boost::make_shared<Standard>(*SerieTestData::SpectralSample(0.5, pxName), rxCustomer);
    alStandard->SetOwnerGroup(rxOwnerGroup);
    EXPECT_EQ(alStandard->Store(), PT_OK);
    return alStandard;
}

boost::shared_ptr<AuftragId> DeletionTest::Reopened(int axJobID)
{
    // Only the id is handed over, so what the new object holds after Refresh comes from the
    // database and not from the object that was stored.
    boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
    alJob->SetDbId("Job", axJobID);
    EXPECT_EQ(alJob->Refresh(), PT_OK);
    return alJob;
}

DeletionTest::Tables DeletionTest::TableRows() const
{
    return Rows(false);
}

DeletionTest::Tables DeletionTest::TableContents() const
{
    return Rows(true);
}

DeletionTest::Tables DeletionTest::Rows(bool axWhole) const
{
    Tables alTables;
    const CommittedView alView = Committed();
    for (const std::string& rlName : alView.Tables())
    {
        // A table without ids is told by its rows, in one order.
        const std::vector<std::string> alColumns = alView.Columns(rlName);
        std::string alRow;
        // Columns A and B give COALESCE(CAST(A AS TEXT), '') || ':' || COALESCE(CAST(B AS TEXT),
        // ''). Without COALESCE a single NULL would make the whole row NULL, and group_concat
        // would skip it.
        for (const std::string& rlColumn : alColumns)
            alRow += (alRow.empty() ? "" : " || ':' || ") + ("COALESCE(CAST(" + rlColumn + " AS TEXT), '')");
        const bool alHasID = !axWhole && std::any_of(alColumns.begin(), alColumns.end(), [](const std::string& rxColumn) {
            return rxColumn == "ID" || rxColumn == "id";
        });
        alTables[rlName] = alView.Scalar("SELECT group_concat(r) FROM (SELECT "
                                                  + (alHasID ? std::string("ID") : alRow) + " AS r FROM " + rlName
                                                  + " ORDER BY 1) AS t");
    }
    return alTables;
}

void DeletionTest::FailDeletesFrom(const std::string& rxTable) const
{
    Committed().AddFailure("FailDelete", "DELETE", rxTable);
    // Remembered because DropFailure needs the table again. There is room for one name, so drop a
    // failure before setting the next.
    amFailingTable = rxTable;
}

void DeletionTest::DropFailure() const
{
    Committed().DropFailure("FailDelete", amFailingTable);
}

void RecordingAppServices::CloseJob()
{
    // Noted before the reset, so the probe still sees the job open.
    Note("CloseJob");
    pmOpenJob.reset();
}

void RecordingAppServices::Note(const std::string& rxCall)
{
    // The probe runs during the call: if it returns "3", the entry reads "CloseJob 3".
    amCalls.push_back(amProbe ? rxCall + " " + amProbe() : rxCall);
}
