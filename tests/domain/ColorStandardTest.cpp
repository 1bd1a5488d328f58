/*
 * Checks the colour standard entry (class 113) and its template (class 114): type numbers, child
 * types, the extra member, copying, and how a template gathers its entries. GetChildren gets its
 * candidates from the mapper that the SQL factory holds for class 113 and keeps those whose name
 * equals the template's. One test therefore needs that class unregistered, and the last one
 * registers a fake mapper that serves a static list filled by the test.
 */
#include "domain/ColorStandard.h"

#include "SerieTestData.h"
#include "SettingsDatabase.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/util/FlagSet.h"

#include <boost/make_shared.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using ColorStandardTest = SettingsDatabaseTest;

// Stands in for a list load of class 113: answers LoadAll with the entries
// it was given, in their order. Nothing else of a mapper is asked for.
class ListedEntriesSQL : public SQL
{
public:
    // Static because the factory creates the mapper itself, which leaves the test no instance to
    // fill. Whoever fills the list must clear it again.
    static std::vector<boost::shared_ptr<objectId>> agEntries;

    explicit ListedEntriesSQL(objectId*) {}

    // Appends to what the caller passes in and clears nothing; 0 is the success code.
    int LoadAll(std::vector<boost::shared_ptr<objectId>>& rxObjects, bool) override
    {
        rxObjects.insert(rxObjects.end(), agEntries.begin(), agEntries.end());
        return 0;
    }
    boost::shared_ptr<objectId> CreateObject(const std::string&) override { throw Unused(); }
    void Store() override { throw Unused(); }
    void RefreshFromRecord(RecordSet&) override { throw Unused(); }
    void Load() override { throw Unused(); }
    void LoadObjects(const std::vector<objectId*>&) override { throw Unused(); }
    void LoadObjects(const std::vector<boost::shared_ptr<objectId>>&) override { throw Unused(); }
    void Delete() override { throw Unused(); }
    bool Lock() override { throw Unused(); }
    bool UnLock() override { throw Unused(); }
    bool MustLoad() override { throw Unused(); }
    bool ExistsInDB() override { throw Unused(); }
    std::string GetSelectStatement() override { throw Unused(); }
    std::string GetFieldList(bool) override { throw Unused(); }
    void SetFieldNameExtension(const std::string&) override { throw Unused(); }
    const std::string& GetFieldNameExtension() const override { throw Unused(); }
    ClassIDTYPE GetClassID() const override { return ClassIDs::ColorStandard; }

private:
    // Builds the exception and leaves the throw to the override, so overrides with a return type
    // need no made-up result.
    static std::logic_error Unused() { return std::logic_error("not part of a list load"); }
};

std::vector<boost::shared_ptr<objectId>> ListedEntriesSQL::agEntries;

boost::shared_ptr<ColorStandard> Entry(const char* pxName)
{
    boost::shared_ptr<ColorStandard> alEntry = boost::make_shared<ColorStandard>();
    alEntry->SetBezeichnung(String(pxName));
    return alEntry;
}

FlagSet Wanted(unsigned axType)
{
    return FlagSet(axType, 41);
}
} // namespace

TEST(ColorStandardClassTest, EntriesAreJobsAndTemplatesOfferJobsAndMeasuredValues)
{
    ColorStandard alEntry;
    ColorStandardTemplate alTemplate;
    EXPECT_EQ(alEntry.GetClassID(), 113);
    EXPECT_EQ(alTemplate.GetClassID(), 114);
    EXPECT_EQ(alEntry.GetType(), 17);
    EXPECT_EQ(alTemplate.GetType(), 39);
    EXPECT_FALSE(alEntry.IsReadOnly());
    EXPECT_TRUE(alTemplate.SupportsCXF());
    struct Case
    {
        unsigned amType;
        bool amEntryHas;
        bool amTemplateHas;
    };
    // Type 17 is the entry's own type: a template offers it, an entry does not. For 18 and 20 it
    // is the other way round, and 39, the template's own type, is a child of neither.
    for (const Case& rlCase : {Case{6, true, true}, Case{17, false, true}, Case{18, true, false},
                               Case{20, true, false}, Case{39, false, false}})
    {
        FlagSet alWanted = Wanted(rlCase.amType);
        EXPECT_EQ(alEntry.HasChildren(alWanted), rlCase.amEntryHas) << rlCase.amType;
        EXPECT_EQ(alTemplate.HasChildren(alWanted), rlCase.amTemplateHas) << rlCase.amType;
    }
}

TEST(ColorStandardClassTest, TheExtraFieldFollowsTheJobsMembersAsAnIntegerMember)
{
    ColorStandard alEntry;
    ColorStandardTemplate alTemplate;
    AuftragId alJob;
    // Member indexes start at 0, so the job's member count is also the index of the first member
    // added after them. If a job had 20 members, index 20 would be the extra field and 21 would
    // already be out of range.
    const short alBase = alJob.GetNrOfMemberVars();
    EXPECT_EQ(alEntry.GetNrOfMemberVars(), alBase + 1);
    EXPECT_EQ(alTemplate.GetNrOfMemberVars(), alBase + 1);
    // The casts give both pointers one type, which the braced list needs.
    for (const ColorStandard* plObject : {static_cast<const ColorStandard*>(&alEntry),
                                          static_cast<const ColorStandard*>(&alTemplate)})
    {
        MemberVarSTRUCT alMember;
        // A marker value: GetStructure has to fill in kind and offset but leave amValue alone, so
        // 77 must still be there afterwards.
        alMember.amValue = 77;
        ASSERT_TRUE(plObject->GetStructure(alBase, alMember));
        EXPECT_EQ(alMember.amKind, 3);
        // The four bytes of the field must lie wholly behind the job part and inside
        // ColorStandard. The same bounds hold for the template, since it inherits the field.
        EXPECT_GE(alMember.amOffset, long(sizeof(AuftragId)));
        EXPECT_LE(alMember.amOffset + long(sizeof(int32_t)), long(sizeof(ColorStandard)));
        EXPECT_EQ(alMember.amValue, 77);
        EXPECT_FALSE(plObject->GetStructure(alBase + 1, alMember));
    }
}

TEST(ColorStandardClassTest, ACopyIsANewEntryWithTheSeriesButNoSamples)
{
    ColorStandard alEntry;
    alEntry.SetBezeichnung(String("Signal red"));
    alEntry.GetAuftragLink().Set(boost::make_shared<Auftrag>(Einstellung(), MeasuringCondition()));
    alEntry.GetAuftrag()->AddSerie(SerieTestData::SerieWithSamples(3));
    ColorStandard alCopy(alEntry);
    EXPECT_EQ(alCopy.GetClassID(), 113);
    EXPECT_EQ(alCopy.GetBezeichnung(), alEntry.GetBezeichnung());
    boost::shared_ptr<Auftrag> plBody = alCopy.GetAuftrag();
    ASSERT_TRUE(plBody);
    // The copy must own a body of its own; sharing the pointer would let changes to one entry show
    // up in the other. The series comes across, its three samples do not.
    EXPECT_NE(plBody, alEntry.GetAuftrag());
    ASSERT_EQ(plBody->GetNrOfSeries(), 1);
    EXPECT_EQ(plBody->GetSeries()[0]->GetNrOfSamples(), 0);
}

TEST_F(ColorStandardTest, TemplateFindsNoEntriesSinceEntriesHaveNoTable)
{
    // A box that reaches this callback fails the test with its text.
    boost::shared_ptr<ScriptedBoxRunner> alBoxes =
        ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    // Guards the premise of the test: with a mapper registered, the empty result below would prove
    // something else.
    ASSERT_FALSE(SQLFactory::Instance().IsRegistered(ClassIDs::ColorStandard));
    ColorStandardTemplate alTemplate;
    alTemplate.SetBezeichnung(String("Red"));
    // The list starts with an entry of the matching name, so an empty result shows that
    // GetChildren drops old contents and does not merely add nothing.
    std::vector<boost::shared_ptr<objectId>> alChildren = {Entry("Red")};
    FlagSet alWanted = Wanted(17);
    EXPECT_TRUE(alTemplate.GetChildren(alChildren, alWanted));
    EXPECT_TRUE(alChildren.empty());
    EXPECT_TRUE(alBoxes->Shown().empty());
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(ColorStandardTest, TemplateTakesTheEntriesOfExactlyItsNameInListOrder)
{
    SQLFactoryRegistrar alListed(ClassIDs::ColorStandard, &CreateMapper<ListedEntriesSQL>, "");
    const boost::shared_ptr<ColorStandard> alFirst = Entry("Red");
    const boost::shared_ptr<ColorStandard> alSecond = Entry("Red");
    boost::shared_ptr<AuftragId> alPlainJob = boost::make_shared<AuftragId>();
    alPlainJob->SetBezeichnung(String("Red"));
    // Only alFirst and alSecond may be taken. The others differ in case, by a trailing space or in
    // the whole name, and alPlainJob has the right name but is no ColorStandard.
    ListedEntriesSQL::agEntries = {Entry("red"), alFirst, Entry("Red "), Entry("Blue"), alPlainJob, alSecond,
                                   Entry("RED")};
    ColorStandardTemplate alTemplate;
    alTemplate.SetBezeichnung(String("Red"));
    // The result does not depend on the wanted type: 6 and even 0 give the same entries as 17.
    for (unsigned alType : {17u, 6u, 0u})
    {
        std::vector<boost::shared_ptr<objectId>> alChildren = {Entry("Red")};
        FlagSet alWanted = Wanted(alType);
        EXPECT_TRUE(alTemplate.GetChildren(alChildren, alWanted));
        // Compares pointers, so the very objects of the list are expected, in list order and
        // without the entry put in beforehand.
        EXPECT_EQ(alChildren, (std::vector<boost::shared_ptr<objectId>>{alFirst, alSecond})) << alType;
    }

    alTemplate.SetBezeichnung(String("Green"));
    std::vector<boost::shared_ptr<objectId>> alChildren;
    FlagSet alWanted = Wanted(17);
    EXPECT_TRUE(alTemplate.GetChildren(alChildren, alWanted));
    EXPECT_TRUE(alChildren.empty());
    // The static list would otherwise keep these objects alive after the test.
    ListedEntriesSQL::agEntries.clear();
}
