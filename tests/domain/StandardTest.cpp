/*
 * Follows a standard from its link to a customer through storing, reloading, querying and deleting
 * to the renaming of clashing names. The tests on the fixture get a fresh database each, so counts
 * and name searches see only what the test stored. The usual path is StoredCustomer, then
 * StoredStandard, then a query or a reload, and the customer has to be stored first because a
 * standard without a stored customer is refused. Access control, editors and KarteiMode are
 * global, so a test that changes them puts them back itself.
 */
#include "domain/Standard.h"

#include "SettingsDatabase.h"
#include "TextRecord.h"

#include "SerieTestData.h"
#include "domain/StandardQuery.h"
#include "domain/Editors.h"
#include "sql/ObjectImportCheckStandard.h"
#include "platform/base/AccessControl.h"
#include "platform/util/FlagSet.h"

#include <algorithm>
#include <set>
#include "domain/Kunde.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <boost/make_shared.hpp>

namespace
{
using StandardLinkTest = SettingsDatabaseTest;

// All these customers are called "Owner", so tests tell them apart by pointer or database id. The
// check is an EXPECT because an ASSERT can't be used in a function that returns a value.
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
    // CopyThisTo hands over the customer's URL as the file name of the link. The customer is
    // loaded when Get is called, which is why the object below is a different one with the same
    // database id.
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
    // An empty link is a normal state and not a failed load, so nothing may be reported.
    Standard alStandard;
    Standard alCopy(alStandard);
    EXPECT_FALSE(alCopy.GetKundeLink().Get());
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(StandardLinkTest, ACustomerThatIsGoneIsReportedAndLeavesTheCopyWithout)
{
    Standard alStandard;
    // No customer is stored in this test, so the link names a row that doesn't exist. Unlike the
    // empty link, this one leads to a report.
    alStandard.GetKundeLink().SetFileName(String("Customer:4711"));
    Standard alCopy(alStandard);
    EXPECT_FALSE(alCopy.GetKundeLink().Get());
    EXPECT_FALSE(pmReports->Reports().empty());
}

// Base + 2 members, the customer link described after
// the tolerance of SampleMitToleranz.
TEST(StandardTest, DescribesItsCustomerLinkAfterTheTolerance)
{
    const Standard alStandard;
    const SampleMitToleranz alSample;
    // The members of objectId come first, so the tolerance has index alBase and the customer link
    // alBase + 1.
    const short alBase = objectId().GetNrOfMemberVars();
    EXPECT_EQ(alStandard.GetNrOfMemberVars(), alBase + 2);
    MemberVarSTRUCT alMember;
    ASSERT_TRUE(alStandard.GetStructure(alBase, alMember));
    EXPECT_EQ(alMember.amKind, 15);
    EXPECT_EQ(alMember.amValue, 111);
    MemberVarSTRUCT alLink;
    // SampleMitToleranz ends with its tolerance; the next index exists only in Standard.
    EXPECT_FALSE(alSample.GetStructure(alBase + 1, alLink));
    ASSERT_TRUE(alStandard.GetStructure(alBase + 1, alLink));
    EXPECT_EQ(alLink.amKind, 21);
    EXPECT_EQ(alLink.amValue, 32);
    // The offset counts bytes from the start of the Standard object, hence the casts to char
    // pointers. It has to be added to the address of that object to reach the link.
    EXPECT_EQ(alLink.amOffset, reinterpret_cast<const char*>(&alStandard.GetKundeLink()) -
                                   reinterpret_cast<const char*>(&alStandard));
    MemberVarSTRUCT alNone;
    EXPECT_FALSE(alStandard.GetStructure(alBase + 2, alNone));
    EXPECT_FALSE(alStandard.GetStructure(-1, alNone));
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
    // The link comes back empty, and a standard without a stored customer can't be stored. Whoever
    // reads a record has to set the customer before calling Store.
    EXPECT_TRUE(alRead.GetKundeLink().GetFileName().IsEmpty());
    EXPECT_TRUE(alRead.ReadCXF({}));
    EXPECT_EQ(alRead.GetType(), 19);
}

namespace
{
// The name goes in through the sample, whose name the standard takes over. The customer must be
// stored already, or the check on Store fails.
boost::shared_ptr<Standard> StoredStandard(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName)
{
    boost::shared_ptr<Standard> alStandard =
        boost::make_shared<Standard>(*SerieTestData::SpectralSample(0.5, pxName), rxCustomer);
    EXPECT_EQ(alStandard->Store(), PT_OK);
    return alStandard;
}

// Takes the ids as a comma-separated list. An id without a row is left out of the result, so the
// result can be shorter than the list.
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
    // 999 belongs to no row here, so three ids give two objects.
    const std::vector<boost::shared_ptr<objectId>> alFound = Existing(
        std::to_string(alRed->GetDbId("Standard")) + "," + std::to_string(alBlue->GetDbId("Standard")) + ",999");
    ASSERT_EQ(alFound.size(), 2u);
    // The cast to a reference throws if an object of another class was loaded. Red was both stored
    // and asked for first, so either order puts it at index 0.
    auto& rlRed = dynamic_cast<Standard&>(*alFound[0]);
    auto& rlBlue = dynamic_cast<Standard&>(*alFound[1]);
    EXPECT_EQ(rlRed.GetBezeichnung().ToStdString(), "Red");
    EXPECT_EQ(rlBlue.GetBezeichnung().ToStdString(), "Blue");
    EXPECT_EQ(rlRed.GetDbId("SampleWithTolerance"), alRed->GetDbId("SampleWithTolerance"));
    ASSERT_TRUE(rlRed.GetKundeLink().Get());
    // The pointers are equal: both standards hold the same customer object, so a change made
    // through one link is seen through the other.
    EXPECT_EQ(rlRed.GetKundeLink().Get(), rlBlue.GetKundeLink().Get());
    EXPECT_EQ(rlRed.GetKundeLink().Get()->GetBezeichnung().ToStdString(), "Owner");
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(StandardLinkTest, AStandardWhoseCustomerIsNotStoredIsRefusedAndWritesNothing)
{
    // Two ways of having no stored customer: none at all, and one that exists only in memory. Both
    // must be refused.
    Standard alWithout(*SerieTestData::SpectralSample(0.5, "Lost"), boost::shared_ptr<Kunde>());
    EXPECT_NE(alWithout.Store(), PT_OK);
    Standard alUnstored(*SerieTestData::SpectralSample(0.5, "Lost"), boost::make_shared<Kunde>());
    EXPECT_NE(alUnstored.Store(), PT_OK);
    // A standard is spread over several tables, so a store that stopped halfway could leave rows
    // in some of them. Each one is counted.
    for (const char* plTable : {"Standard", "SampleWithTolerance", "Measurement", "Tolerance"})
        EXPECT_EQ(Committed().Count(plTable), 0) << plTable;
}

TEST_F(StandardLinkTest, DeletingACustomerDeletesItsStandardsWithTheirSamples)
{
    boost::shared_ptr<Kunde> alKept = StoredCustomer();
    StoredStandard(alKept, "Kept");
    // Taken after the kept standard and before the others, so the check doesn't depend on how many
    // rows one standard needs in this table.
    const int alSamples = Committed().Count("Measurement");
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    StoredStandard(alCustomer, "Red");
    StoredStandard(alCustomer, "Blue");
    // Deleting the customer takes two of the three standards along; the one of the other customer
    // must survive with its sample.
    ASSERT_EQ(alCustomer->Delete(), PT_OK);
    EXPECT_EQ(Committed().Count("Standard"), 1);
    EXPECT_EQ(Committed().Count("SampleWithTolerance"), 1);
    EXPECT_EQ(Committed().Count("Measurement"), alSamples);
    EXPECT_EQ(Committed().Count("Customer"), 1);
}

namespace
{
using Names = std::vector<std::string>;

Names NamesOf(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    Names alNames;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    return alNames;
}

// Searches by name, and by customer if one is given; without it the query gets no customer
// condition. The name "*" stands for any name.
Names Found(const std::string& rxName, const Kunde* pxCustomer = nullptr)
{
    StandardQuery alQuery;
    alQuery.SetNameCondition(rxName);
    if (pxCustomer)
        alQuery.SetCustomer(*pxCustomer);
    return NamesOf(alQuery.Execute(false));
}
} // namespace

TEST_F(StandardLinkTest, TheQueryFindsExactlyTheNamedStandardOfTheReadableGroups)
{
    boost::shared_ptr<Kunde> alFirst = StoredCustomer();
    boost::shared_ptr<Kunde> alSecond = StoredCustomer();
    // The apostrophe would end an SQL text if it weren't escaped, and the percent sign is a
    // wildcard of LIKE. The next name is the beginning of this one, so a search by prefix would
    // find both.
    StoredStandard(alFirst, "O'Brien \"100%\" O-Name-O");
    StoredStandard(alFirst, "O'Brien");
    StoredStandard(alSecond, "Red");
    boost::shared_ptr<Standard> alLab =
        boost::make_shared<Standard>(*SerieTestData::SpectralSample(0.5, "Lab red"), alSecond);
    alLab->SetOwnerGroup("Lab");
    ASSERT_EQ(alLab->Store(), PT_OK);

    EXPECT_EQ(Found("O'Brien \"100%\" O-Name-O"), Names{"O'Brien \"100%\" O-Name-O"});
    EXPECT_EQ(Found("O'Brien"), Names{"O'Brien"});
    // No standard has this name, so it must find nothing; used as a wildcard it would find all
    // four.
    EXPECT_EQ(Found("%"), Names{});
    EXPECT_EQ(Found("*").size(), 4u);
    EXPECT_EQ(Found("*", alFirst.get()).size(), 2u);
    EXPECT_EQ(Found("Red", alFirst.get()), Names{});
    // A customer that isn't stored doesn't narrow the search, so all four are found. The temporary
    // object lives until the end of the statement, long enough for the pointer.
    EXPECT_EQ(Found("*", &*boost::make_shared<Kunde>()).size(), 4u);

    // This user belongs to the group "Other" and must not see "Lab red", which is owned by "Lab".
    // The three standards without a group of their own stay readable.
    AccessControl::Install(boost::shared_ptr<AccessControl>(
        new FixedAccessControl("ann", {"Other"}, {"Other"}, std::set<std::string>())));
    std::vector<boost::shared_ptr<objectId>> alAll;
    EXPECT_EQ(SQLFactory::Instance().CreateSQL(ClassIDs::Standard, static_cast<objectId*>(nullptr))
                  ->LoadAll(alAll, true),
              0);
    const Names alReadable = NamesOf(alAll);
    // Access control is put back before the results are checked, so that the following tests don't
    // run as this user.
    AccessControl::Install({});
    EXPECT_EQ(alReadable.size(), 3u);
    EXPECT_EQ(std::count(alReadable.begin(), alReadable.end(), "Lab red"), 0);
}

TEST_F(StandardLinkTest, AnIdFindsExactlyItsStandardWhateverTheOtherConditionsButOnlyForItsReaders)
{
    boost::shared_ptr<Kunde> alFirst = StoredCustomer();
    boost::shared_ptr<Kunde> alSecond = StoredCustomer();
    StoredStandard(alFirst, "Blue");
    boost::shared_ptr<Standard> alLab =
        boost::make_shared<Standard>(*SerieTestData::SpectralSample(0.5, "Lab red"), alSecond);
    // The group has to be set before Store, so that it is saved with the standard.
    alLab->SetOwnerGroup("Lab");
    ASSERT_EQ(alLab->Store(), PT_OK);
    const int alId = alLab->GetDbId("Standard");
    ASSERT_NE(alId, 0);

    struct Case
    {
        const char* pmName;
        const Kunde* pmCustomer;
    };
    // "Lab red" belongs to the second customer. The name "Blue" and the first customer would each
    // rule it out, so finding it shows that the id outweighs the other conditions.
    for (const Case& rlCase : {Case{nullptr, nullptr}, Case{"Blue", nullptr}, Case{"*", alFirst.get()},
                               Case{"no such name", alFirst.get()}})
    {
        StandardQuery alQuery;
        if (rlCase.pmName)
            alQuery.SetNameCondition(rlCase.pmName);
        if (rlCase.pmCustomer)
            alQuery.SetCustomer(*rlCase.pmCustomer);
        alQuery.SetIDCondition(alId);
        const std::vector<boost::shared_ptr<objectId>> alFound = alQuery.Execute(false);
        ASSERT_EQ(alFound.size(), 1u) << (rlCase.pmName ? rlCase.pmName : "no name");
        EXPECT_EQ(alFound[0]->GetDbId("Standard"), alId);
        EXPECT_EQ(alFound[0]->GetBezeichnung().ToStdString(), "Lab red");
    }

    StandardQuery alUnknown;
    alUnknown.SetIDCondition(alId + 100);
    EXPECT_TRUE(alUnknown.Execute(false).empty());

    // The id outweighs name and customer but not the right to read: the same id now finds nothing.
    AccessControl::Install(boost::shared_ptr<AccessControl>(
        new FixedAccessControl("ann", {"Other"}, {"Other"}, std::set<std::string>())));
    StandardQuery alHidden;
    alHidden.SetIDCondition(alId);
    const bool alNoneForOthers = alHidden.Execute(false).empty();
    AccessControl::Install({});
    EXPECT_TRUE(alNoneForOthers) << "a user who may not read the group finds nothing by its id";
}

TEST_F(StandardLinkTest, ACustomerGivesItsStandardsAsTheAskedKindOfChildren)
{
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    StoredStandard(alCustomer, "Red");
    StoredStandard(alCustomer, "Blue");
    StoredStandard(StoredCustomer(), "Other");
    // KarteiMode is global, so its value is kept here and put back after the checks that need it
    // to be 1.
    const int16_t alMode = KarteiMode;
    KarteiMode = 1;
    // Of several asked kinds the first of 19, 20 and 6 wins.
    const std::pair<FlagSet, unsigned> cgAsked[] = {
        {FlagSet(19, 41), 19u}, {FlagSet(20, 41), 20u}, {FlagSet(6, 41), 6u},
        {FlagSet(6, 41) | 20, 20u}, {FlagSet(6, 41) | 20 | 19, 19u}};
    for (auto [alTypes, alType] : cgAsked)
    {
        std::vector<boost::shared_ptr<objectId>> alChildren;
        EXPECT_TRUE(alCustomer->GetChildren(alChildren, alTypes)) << alType;
        EXPECT_EQ(NamesOf(alChildren), (Names{"Red", "Blue"})) << alType;
        // The same two standards come back as objects of the asked type, so the number of children
        // doesn't depend on the kind.
        for (const boost::shared_ptr<objectId>& rlChild : alChildren)
            EXPECT_EQ(rlChild->GetType(), int(alType));
    }
    // 17 is none of the three kinds a customer can give, so the answer is false.
    FlagSet alJobs(17, 41);
    std::vector<boost::shared_ptr<objectId>> alNone;
    EXPECT_FALSE(alCustomer->GetChildren(alNone, alJobs));
    KarteiMode = alMode;

    Gruppe alGroup{BasisKunde()};
    FlagSet alStandards(19, 41);
    std::vector<boost::shared_ptr<objectId>> alKept{alCustomer};
    alGroup.AddStandard(boost::make_shared<Standard>());
    EXPECT_TRUE(alGroup.GetChildren(alKept, alStandards));
    EXPECT_EQ(alKept.size(), 1u);
}

namespace
{
// Takes the place of the dialog: it gives the standard a fixed name and answers true, as after a
// confirmed edit, so Modify runs without a window.
class RenamingEditors : public Editors
{
public:
    explicit RenamingEditors(const char* pxName) : amName(pxName) {}
    bool EditStandard(Window*, const String&, Standard& rxStandard) override
    {
        rxStandard.SetBezeichnung(String(amName));
        return true;
    }
    std::string amName;
};
} // namespace

TEST_F(StandardLinkTest, ARenamedStandardThatClashesGetsTheNextFreeName)
{
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    StoredStandard(alCustomer, "Red");
    StoredStandard(alCustomer, "Red (2)");
    const boost::shared_ptr<Standard> alBlue = StoredStandard(alCustomer, "Blue");
    bool alResult = false;
    Editors::Install(boost::make_shared<RenamingEditors>("Red"));
    // "Red" and "Red (2)" are taken, so the number goes up to the first free one, 3. The editor
    // has to be installed before this call, because Modify gets the new name from it.
    alBlue->Modify(nullptr, alResult, false);
    EXPECT_TRUE(alResult);
    EXPECT_EQ(alBlue->GetBezeichnung().ToStdString(), "Red (3)");

    // The same name again is no change and no clash.
    Editors::Install(boost::make_shared<RenamingEditors>("Red (3)"));
    // The standard's own row has this name. If it counted as a clash, the result would be "Red
    // (4)".
    alBlue->Modify(nullptr, alResult, false);
    Editors::Install({});
    EXPECT_EQ(alBlue->GetBezeichnung().ToStdString(), "Red (3)");
    // The name is found by a query, so Modify has also written it to the database.
    EXPECT_EQ(Found("Red (3)"), Names{"Red (3)"});
}

TEST_F(StandardLinkTest, ACheckRenamesWhatTheDatabaseHoldsAndRemembersTheNamesOfItsRun)
{
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    StoredStandard(alCustomer, "Red");
    // One check object stands for one import run and keeps the names given out in it. The
    // standards below are never stored, so a clash between them can come only from that memory.
    ObjectImportCheckStandard alCheck;
    Standard alFirst(*SerieTestData::SpectralSample(0.5, "Green"), alCustomer);
    Standard alSecond(*SerieTestData::SpectralSample(0.5, "Green"), alCustomer);
    Standard alThird(*SerieTestData::SpectralSample(0.5, "Red"), alCustomer);
    // "Green" is free and stays. "Red" exists in the database, so the third standard becomes "Red
    // (2)". The check changes the name in the object it is given.
    EXPECT_TRUE(alCheck.CheckObject(alFirst));
    EXPECT_TRUE(alCheck.CheckObject(alThird));
    EXPECT_EQ(alFirst.GetBezeichnung().ToStdString(), "Green");
    EXPECT_EQ(alThird.GetBezeichnung().ToStdString(), "Red (2)");
    // Not stored yet, the first Green still takes the name as a stored one would.
    EXPECT_TRUE(alCheck.CheckObject(alSecond));
    EXPECT_EQ(alSecond.GetBezeichnung().ToStdString(), "Green (2)");
    // Checked again, an object keeps the name it was given.
    EXPECT_TRUE(alCheck.CheckObject(alFirst));
    EXPECT_EQ(alFirst.GetBezeichnung().ToStdString(), "Green");
}

// Within one run names clash case-blind as String folds them: ASCII and the
// Latin-1 capitals, nothing else.
TEST_F(StandardLinkTest, NamesOfOneRunClashCaseBlindAsStringFoldsThem)
{
    struct Case
    {
        const char* pmFirst;
        const char* pmSecond;
        bool amClash;
    };
    const Case clCases[] = {
        {"Green", "GREEN", true},
        {"a_Z 12", "A_z 12", true},
        {"[x]", "{x}", false},                       // one bit apart, but no letters
        {"Gr\xC3\xBCn", "GR\xC3\x9CN", true},           // u with diaeresis, small and capital
        {"\xCE\xA9mega", "\xCF\x89mega", false}, // Greek capitals are not folded
        {"Blue", "Blue ", false},
    };
    // No standard is stored in this test, so every clash comes from the names of the run.
    boost::shared_ptr<Kunde> alCustomer = StoredCustomer();
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(std::string(rlCase.pmFirst) + " / " + rlCase.pmSecond);
        // A new check for each pair, so that names of earlier pairs can't cause a clash.
        ObjectImportCheckStandard alCheck;
        Standard alFirst(*SerieTestData::SpectralSample(0.5, rlCase.pmFirst), alCustomer);
        Standard alSecond(*SerieTestData::SpectralSample(0.5, rlCase.pmSecond), alCustomer);
        EXPECT_TRUE(alCheck.CheckObject(alFirst));
        EXPECT_TRUE(alCheck.CheckObject(alSecond));
        EXPECT_EQ(alFirst.GetBezeichnung().ToStdString(), rlCase.pmFirst);
        // The second name keeps its own spelling when the number is added: "GREEN" after "Green"
        // becomes "GREEN (2)".
        EXPECT_EQ(alSecond.GetBezeichnung().ToStdString(),
                  rlCase.amClash ? std::string(rlCase.pmSecond) + " (2)" : std::string(rlCase.pmSecond));
    }
}
