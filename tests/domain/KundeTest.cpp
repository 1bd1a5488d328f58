/*
 * Tests customers in memory and in the database: copying, lists, text record, factory, storing,
 * deleting and editing. Customer() builds one that is not stored yet, Reloaded() reads a row into
 * a fresh object by its id, and ExpectEqual() compares the two. The database tests also look at
 * the committed rows, so they do not rely on the object's own word. Edits reach a ChangingEditors
 * put in with Editors::Install, which is shared and therefore taken out again before the results
 * are checked.
 */
#include "domain/Kunde.h"

#include "SerieTestData.h"
#include "SettingsDatabase.h"
#include "TextRecord.h"

#include "domain/Auftrag.h"
#include "domain/ClassRegistration.h"
#include "domain/Editors.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <algorithm>
#include <cctype>
#include <boost/make_shared.hpp>

#include <map>

namespace
{
using KundeStoreTest = SettingsDatabaseTest;

std::string Text(int axID)
{
    return std::to_string(axID);
}

// The address has a line break, quotes and a percent sign and the directory a backslash,
// characters that SQL text or a line-based record could spoil. The ids stay 0 until Store.
boost::shared_ptr<Kunde> Customer(const char* pxName)
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String(pxName));
    alCustomer->SetAddress("Main St. 1\n12345 'Town' 100%");
    alCustomer->SetDirectoryName(String("cust\\dir"));
    return alCustomer;
}

// Only the id is set, so all else comes from the row. PT_OK does not prove that there was one: for
// a missing row Refresh gives it too and leaves the object empty.
boost::shared_ptr<Kunde> Reloaded(int axID)
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetDbId("Customer", axID);
    EXPECT_EQ(alCustomer->Refresh(), PT_OK);
    return alCustomer;
}

// The flag is checked on the loaded customer alone. The ObjectInfo id is compared as well, so both
// must point to the same row there.
void ExpectEqual(const Kunde& rxLoaded, const Kunde& rxStored)
{
    EXPECT_EQ(rxLoaded.GetBezeichnung().ToStdString(), rxStored.GetBezeichnung().ToStdString());
    EXPECT_EQ(rxLoaded.GetAddress(), rxStored.GetAddress());
    EXPECT_EQ(rxLoaded.GetDirectoryName().ToStdString(), rxStored.GetDirectoryName().ToStdString());
    EXPECT_TRUE(rxLoaded.IsCustomer());
    EXPECT_EQ(rxLoaded.GetDbId("ObjectInfo"), rxStored.GetDbId("ObjectInfo"));
}

// The number of rows of every table of the database, by the name in small letters.
std::map<std::string, int> RowCounts(const CommittedView& rxView)
{
    std::map<std::string, int> alCounts;
    for (const std::string& rlTable : rxView.Tables())
    {
        std::string alName = rlTable;
        // Small letters let a test look up "measurement" however the database spells the table.
        // The unsigned char matters because tolower is undefined for negative values.
        std::transform(alName.begin(), alName.end(), alName.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        alCounts[alName] = rxView.Count(rlTable);
    }
    return alCounts;
}

// An editor that changes whatever it is given and accepts.
class ChangingEditors : public Editors
{
public:
    // Changes the customer and accepts even when told it is read-only, so a caller that relied on
    // the editor's restraint would be found out.
    bool EditKunde(Window*, const String&, Kunde& rxCustomer, bool axReadOnly) override
    {
        amReadOnly = axReadOnly;
        rxCustomer.SetAddress("changed");
        // Left null, only the address changes, which lets a test tell an edit without a new name
        // from a renaming.
        if (pmName)
            rxCustomer.SetBezeichnung(String(pmName));
        return true;
    }
    bool EditGruppe(Window*, const String&, Gruppe& rxGroup) override
    {
        rxGroup.SetBezeichnung(String("changed"));
        return true;
    }
    // What the last EditKunde was told. EditGruppe gets no such flag and leaves this alone.
    bool amReadOnly = false;
    const char* pmName = nullptr; // the customer's new name, if any
};
} // namespace

TEST(KundeTest, CopiesKeepTheFlagAndTheAddressButNotTheDirectoryOrTheLists)
{
    Kunde alCustomer = *Customer("A");
    // A null job is enough to try to fill the list, so that the copy has something to leave
    // behind.
    alCustomer.AddJob({});
    const Kunde alCopy(alCustomer);
    EXPECT_TRUE(alCopy.IsCustomer());
    EXPECT_EQ(alCopy.GetAddress(), alCustomer.GetAddress());
    EXPECT_TRUE(alCopy.GetDirectoryName().ToStdString().empty());
    EXPECT_TRUE(alCopy.Jobs().empty());
    // The same customer copied into a group loses the flag, while a copy into a customer keeps it.
    const Gruppe alGroup(alCustomer);
    EXPECT_FALSE(alGroup.IsCustomer());

    Kunde alTarget;
    // alCustomer was itself made by the copy constructor, which drops the directory, so it is set
    // again here. CopyThisTo, unlike that constructor, must pass it on.
    alCustomer.SetDirectoryName(String("cust\\dir"));
    alCustomer.CopyThisTo(alTarget);
    EXPECT_EQ(alTarget.GetDirectoryName().ToStdString(), "cust\\dir");
    EXPECT_EQ(alTarget.GetAddress(), alCustomer.GetAddress());
}

// A group is no customer, so the copy cannot go ahead and one report with the text of the failed
// condition is expected.
TEST(KundeTest, CopyingIntoSomethingElseThanACustomerIsReported)
{
    auto alReports = boost::make_shared<RecordingReportSink>();
    ReportSink::Install(alReports);
    Gruppe alGroup{BasisKunde()};
    Customer("A")->CopyThisTo(alGroup);
    // Taken out before the first ASSERT, which would leave the test early and keep the sink
    // installed.
    ReportSink::Install({});
    ASSERT_EQ(alReports->Reports().size(), 1u);
    EXPECT_NE(alReports->Reports()[0].find("plObject != 0"), std::string::npos);
}

// The answers differ by list, true for standards and false for jobs. The false is no sign of
// failure, and code that passes these results on depends on them.
TEST(KundeTest, ListOperationsAnswerWhatTheirCallersHandOn)
{
    Kunde alCustomer;
    EXPECT_TRUE(alCustomer.AddStandard({}));
    EXPECT_FALSE(alCustomer.AddJob({}));
    EXPECT_EQ(alCustomer.Standards().size(), 1u);
    EXPECT_TRUE(alCustomer.ClearStandards());
    EXPECT_FALSE(alCustomer.ClearJobs());
    EXPECT_TRUE(alCustomer.Standards().empty());
    EXPECT_TRUE(alCustomer.Jobs().empty());
}

TEST(KundeTest, TheTextRecordKeepsNameAndMultiLineAddress)
{
    boost::shared_ptr<Kunde> alCustomer = Customer("Text");
    RecordFile alFile(RecordLines(*alCustomer));
    Kunde alRead;
    ASSERT_TRUE(alRead.read(*alFile));
    EXPECT_EQ(alRead.GetBezeichnung().ToStdString(), "Text");
    EXPECT_EQ(alRead.GetAddress(), alCustomer->GetAddress());

    // The record of a group can be written just as well, but a customer must refuse to read it.
    Gruppe alGroup{BasisKunde()};
    alGroup.SetBezeichnung(String("G"));
    RecordFile alGroupFile(RecordLines(alGroup));
    Kunde alNotACustomer;
    EXPECT_FALSE(alNotACustomer.read(*alGroupFile));
}

TEST(KundeTest, TheFactoryMakesAnEmptyCustomer)
{
    // The factory can only make classes registered with it, so this comes before Create.
    RegisterDatabaseClasses();
    boost::shared_ptr<objectId> alObject = ObjectFactory::Create(ClassIDs::Kunde);
    boost::shared_ptr<Kunde> alCustomer = boost::dynamic_pointer_cast<Kunde>(alObject);
    ASSERT_TRUE(alCustomer);
    EXPECT_TRUE(alCustomer->IsCustomer());
    EXPECT_TRUE(alCustomer->GetAddress().empty());
}

TEST_F(KundeStoreTest, ACustomerStoresAndReloadsEqual)
{
    boost::shared_ptr<Kunde> alCustomer = Customer("O'Brien \"100%\" T-TableName-T");
    ASSERT_EQ(alCustomer->Store(), PT_OK);
    const std::string alID = Text(alCustomer->GetDbId("Customer"));
    // The flag is stored as the text "true", not as a number.
    EXPECT_EQ(Committed().Scalar("SELECT IsCustomer FROM Customer WHERE ID = " + alID), "true");
    ExpectEqual(*Reloaded(alCustomer->GetDbId("Customer")), *alCustomer);

    // Asks for two ids, of which 999 has no row. The missing one is left out rather than returned
    // as an empty entry, hence one object.
    std::vector<boost::shared_ptr<objectId>> alFound =
        SQLFactory::Instance().CreateSQL(ClassIDs::Kunde, static_cast<objectId*>(nullptr))->GetExistingObjects(alID + ",999");
    ASSERT_EQ(alFound.size(), 1u);
    ExpectEqual(dynamic_cast<Kunde&>(*alFound[0]), *alCustomer);
}

// Capitals, an empty text and a 1 all read back as no customer, so whatever writes this column
// must write "true" in small letters.
TEST_F(KundeStoreTest, OnlyTheExactTextTrueIsACustomer)
{
    boost::shared_ptr<Kunde> alCustomer = Customer("A");
    ASSERT_EQ(alCustomer->Store(), PT_OK);
    const std::string alID = Text(alCustomer->GetDbId("Customer"));
    for (const char* plText : {"TRUE", "", "1"})
    {
        Committed().Execute("UPDATE Customer SET IsCustomer = '" + std::string(plText) + "' WHERE ID = " + alID);
        EXPECT_FALSE(Reloaded(alCustomer->GetDbId("Customer"))->IsCustomer()) << plText;
    }
}

// No row has the id 4711. Refresh still answers PT_OK and leaves the fields untouched, so callers
// cannot use its result to find out whether the row exists.
TEST_F(KundeStoreTest, AMissingRowLeavesTheCustomerAsItWas)
{
    boost::shared_ptr<Kunde> alCustomer = Customer("Kept");
    alCustomer->SetDbId("Customer", 4711);
    EXPECT_EQ(alCustomer->Refresh(), PT_OK);
    EXPECT_EQ(alCustomer->GetAddress(), Customer("Kept")->GetAddress());
}

TEST_F(KundeStoreTest, DeletingACustomerDeletesItsJobsAndLeavesNoRow)
{
    boost::shared_ptr<Kunde> alOther = Customer("Stays");
    ASSERT_EQ(alOther->Store(), PT_OK);
    // Counted with "Stays" stored and "Gone" not yet, so the deletion has to return every table to
    // these numbers.
    const std::map<std::string, int> alBefore = RowCounts(Committed());
    boost::shared_ptr<Kunde> alCustomer = Customer("Gone");
    ASSERT_EQ(alCustomer->Store(), PT_OK);
    for (int i = 0; i < 2; ++i)
    {
        boost::shared_ptr<Auftrag> alJob = boost::make_shared<Auftrag>(Einstellung(), MeasuringCondition());
        alJob->AddSerie(SerieTestData::SerieWithSamples(2));
        ASSERT_EQ(alJob->Store(), PT_OK);
        // The link is made in the database only. The customer in memory knows of no jobs, so
        // Delete has to find them by their rows.
        Committed().Execute("UPDATE Job SET CustomerID = " + Text(alCustomer->GetDbId("Customer")) + " WHERE ID = "
                            + Text(alJob->GetDbId("Job")));
    }
    // Shows that the jobs did bring measurements, without which equal counts at the end would
    // prove little.
    EXPECT_GT(Committed().Count("Measurement"), alBefore.at("measurement"));

    ASSERT_EQ(alCustomer->Delete(), PT_OK);
    EXPECT_EQ(RowCounts(Committed()), alBefore);
    ExpectEqual(*Reloaded(alOther->GetDbId("Customer")), *alOther);
}

TEST_F(KundeStoreTest, AnAcceptedEditStoresTheCustomer)
{
    auto alEditors = boost::make_shared<ChangingEditors>();
    Editors::Install(alEditors);
    boost::shared_ptr<Kunde> alCustomer = Customer("A");
    bool alResult = false;
    alCustomer->Modify(nullptr, alResult, true);
    Editors::Install({});
    EXPECT_TRUE(alResult);
    EXPECT_FALSE(alEditors->amReadOnly);
    // The customer was never stored before the edit, so an id other than 0 means that Modify
    // stored it.
    ASSERT_NE(alCustomer->GetDbId("Customer"), 0);
    EXPECT_EQ(Reloaded(alCustomer->GetDbId("Customer"))->GetAddress(), "changed");
}

// The customer is already stored under its name when it is edited. An unchanged name must stay as
// it is, while a new one that another customer has gets a number: "Taken" becomes "Taken (2)".
TEST_F(KundeStoreTest, AnEditChecksTheNameForAClashOnlyWhenItChanged)
{
    struct Case
    {
        const char* pmWhat;
        const char* pmName;
        const char* pmTyped; // nullptr: the name is left as it was
        const char* pmStored;
    };
    // "Taken" is another customer's name.
    const Case cgCases[] = {
        {"the address changed only", "Kept", nullptr, "Kept"},
        {"renamed to a free name", "Old", "New", "New"},
        {"renamed to a taken name", "Mine", "Taken", "Taken (2)"},
    };
    // Stored before the loop so that the third case has a name to clash with.
    ASSERT_EQ(Customer("Taken")->Store(), PT_OK);
    for (const Case& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmWhat);
        boost::shared_ptr<Kunde> alCustomer = Customer(rlCase.pmName);
        ASSERT_EQ(alCustomer->Store(), PT_OK);

        auto alEditors = boost::make_shared<ChangingEditors>();
        alEditors->pmName = rlCase.pmTyped;
        Editors::Install(alEditors);
        bool alResult = false;
        alCustomer->Modify(nullptr, alResult, false);
        Editors::Install({});
        EXPECT_TRUE(alResult);
        const boost::shared_ptr<Kunde> alStored = Reloaded(alCustomer->GetDbId("Customer"));
        EXPECT_EQ(alStored->GetBezeichnung().ToStdString(), rlCase.pmStored);
        EXPECT_EQ(alStored->GetAddress(), "changed");
    }
}

TEST_F(KundeStoreTest, AReadOnlyEditNeitherChangesNorStores)
{
    auto alEditors = boost::make_shared<ChangingEditors>();
    Editors::Install(alEditors);
    boost::shared_ptr<Kunde> alCustomer = Customer("A");
    Gruppe alGroup{BasisKunde()};
    alGroup.SetBezeichnung(String("G"));
    // Both start as true, so the false expected below has to be written by Edit itself.
    bool alCustomerResult = true;
    bool alGroupResult = true;
    alCustomer->Edit(nullptr, alCustomerResult, true);
    alGroup.Edit(nullptr, alGroupResult, true);
    Editors::Install({});
    EXPECT_TRUE(alEditors->amReadOnly);
    EXPECT_FALSE(alCustomerResult);
    EXPECT_FALSE(alGroupResult);
    // The editor did change the address and accept, yet the customer passed to Edit keeps its own.
    EXPECT_EQ(alCustomer->GetAddress(), Customer("A")->GetAddress());
    EXPECT_EQ(alGroup.GetBezeichnung().ToStdString(), "G");
    EXPECT_EQ(alCustomer->GetDbId("Customer"), 0);
    EXPECT_EQ(Committed().Count("Customer"), 0);
}
