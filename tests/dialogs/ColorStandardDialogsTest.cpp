// The colour-standard name input and card index with its ".cst" import, the
// database card index, the card-index defaults and the standards importer's
// CxF fallback. The program has no table of colour-standard templates: the
// import runs over the job mapper, registered for class 114 only here.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"
#include "tests/platform/util/ui/UiTest.h"

#include "dialogs/InputColorStandardData.h"
#include "dialogs/OpenColorStandardDialog.h"
#include "dialogs/StandardFileImporter.h"
#include "domain/AuftragId.h"
#include "domain/ColorStandard.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/objui/SelectObjectsDB.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/TextSegment.h"
#include "sql/AuftragIDSQL.h"

#include <boost/make_shared.hpp>

#include <fstream>

namespace
{
// The job mapper for templates: stored as jobs of one test customer.
boost::shared_ptr<Kunde> pgTemplateCustomer;

// Lets the import store and find templates through the mapper for jobs, which is why the tests can
// check the result with StoredJobNames.
class TemplateSQL : public AuftragIDSQL
{
public:
    explicit TemplateSQL(objectId* pxObject) : AuftragIDSQL(pxObject) {}
    void Store() override
    {
        // The templates are written to the file without a customer, so one is filled in before the
        // base class stores the job. A customer that is already set is kept.
        if (!pmObject->GetKunde())
            pmObject->SetKunde(pgTemplateCustomer);
        AuftragIDSQL::Store();
    }
};

// Sets up the customer and the mapper the templates need, and offers the two steps the import
// tests are made of: WriteTemplates makes a file, and Import runs the card index over it.
class ColorStandardTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Stored before the mapper is registered, because TemplateSQL::Store hands this customer
        // to each template that has none.
        pgTemplateCustomer = StoreCustomer("Templates");
        pmTemplates = std::make_unique<SQLFactoryRegistrar>(ClassIDs::ColorStandardTemplate,
                                                            &CreateMapper<TemplateSQL>, "Job");
        ObjectFactory::Register(ClassIDs::ColorStandardTemplate, [] { return boost::make_shared<ColorStandardTemplate>(); });
    }
    void TearDown() override
    {
        // The mapper goes before the customer it uses. The customer is a global, so it must be let
        // go here, or it would live on into the next test with an object of this one.
        pmTemplates.reset();
        pgTemplateCustomer.reset();
        DialogTest::TearDown();
    }
    // Each call writes to the same path, so a file has to be imported before the next one is made.
    // An empty list gives a file without a single record. The checks are not fatal ones, as those
    // cannot be used in a function that returns a value.
    std::string WriteTemplates(const std::vector<std::string>& rxNames) const
    {
        const std::string alPath = amFolder.File("templates.cst");
        const boost::shared_ptr<ASCIIFile> alFile = ASCIIFile::Get(alPath, ASCIIFile::WRITE);
        for (const std::string& rlName : rxNames)
            EXPECT_TRUE(NewJob(rlName)->write(*alFile));
        EXPECT_TRUE(alFile->Close());
        return alPath;
    }
    // Runs the import of the card index over the file.
    void Import(const std::optional<std::string>& rxPath)
    {
        // A new card index for each import, so no state is carried from one file to the next. An
        // empty rxPath stands for a file choice that was cancelled.
        OpenColorStandardDialog alDialog(pmParent.get(), String("Colour standards"));
        // The answer is queued before the click, because the file choice opens and closes while
        // the click is being handled.
        pmFiles->Expect(rxPath);
        ASSERT_TRUE(alDialog.GetButton(SELECTFLAG_IMPORT));
        ClickCardButton(alDialog, SELECTFLAG_IMPORT);
        ASSERT_FALSE(pmFiles->Shown().empty());
        EXPECT_EQ(pmFiles->Shown().back().amFilters,
                  (std::vector<std::pair<String, std::string>>{{String("ColorStandards"), "*.cst"}}));
    }

    std::unique_ptr<SQLFactoryRegistrar> pmTemplates;
};

// A card index over stored jobs with the given buttons.
class JobsCardIndex : public SelectObjectsDB
{
public:
    // The list starts without a query; a test that needs entries calls DoQuery and Refresh itself.
    explicit JobsCardIndex(long axFlags)
        : SelectObjectsDB(nullptr, String("Jobs"), HelpIndex(), true, axFlags, false, 500, 300)
    {
        SetClassType(ClassIDs::AuftragId, true);
    }
};

// Plays the CxF reader without reading the file: it notes the path, leaves one message and hands
// out amStandards empty standards. With zero it returns false, yet the message is still there.
class CxFStandards : public ExchangeServices
{
public:
    bool ImportCxFStandards(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                            std::vector<std::string>& rxMessages) override
    {
        amPaths.push_back(rxPath);
        rxMessages.push_back("read as CxF");
        for (int i = 0; i < amStandards; ++i)
            rxObjects.push_back(boost::make_shared<Standard>());
        return amStandards > 0;
    }
    int amStandards = 0;
    std::vector<std::string> amPaths;
};
} // namespace

TEST_F(ColorStandardTest, OnlyTheFirstTwoTemplatesAreStored)
{
    Import(WriteTemplates({"T1", "T2", "T3"}));
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"T1", "T2"}));
    // The third template is dropped without a word: no box was expected and none came.
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(ColorStandardTest, AClashEndsTheImportAndIsReported)
{
    StoreJob("T2", pgTemplateCustomer);
    const std::string alPath = WriteTemplates({"T1", "T2"});
    pmBoxes->Expect(RET_OK);
    Import(alPath);
    // T1 is stored before the clash is met and is not taken back; the T2 listed is the one stored
    // beforehand.
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"T1", "T2"})) << "the first stored, the clash not";
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amText, TextSegment("OpenColorStandardDialog")[1] + String("T2"));

    pmBoxes->Expect(RET_OK);
    // T1 now exists from the import above, so the first record already clashes and T9 is not
    // reached.
    Import(WriteTemplates({"T1", "T9"}));
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"T1", "T2"})) << "a first clash stores nothing";
    // Names compare with their case.
    Import(WriteTemplates({"t1"}));
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"T1", "T2", "t1"}));
}

TEST_F(ColorStandardTest, EmptyBrokenOrCancelledFilesStoreNothing)
{
    pmBoxes->Expect(RET_OK);
    Import(WriteTemplates({}));
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amText,
              TextSegment("OpenColorStandardDialog")[0] + String(amFolder.File("templates.cst")));

    const std::string alBroken = amFolder.File("broken.cst");
    std::ofstream(alBroken) << "no record file\n";
    pmBoxes->Expect(RET_OK);
    Import(alBroken);
    // The boxes are counted over the whole test, so the second import's box is the one at index 1.
    ASSERT_EQ(pmBoxes->Shown().size(), 2u);
    EXPECT_EQ(pmBoxes->Shown()[1].amKind, BoxKind::Error);

    // A cancelled choice is no error, so the count of boxes stays at two.
    Import(std::nullopt);
    EXPECT_EQ(pmBoxes->Shown().size(), 2u);
    EXPECT_TRUE(StoredJobNames().empty());
}

TEST_F(ColorStandardTest, TheNameInputOffersInstrumentModelsAboveTheText)
{
    InputColorStandardData alInput(pmParent.get());
    EXPECT_EQ(alInput.GetText().ToStdString(), "");
    EXPECT_EQ(alInput.GetPrompt().GetText(), TextSegment("InputColorStandardData")[1]);
    ListBox& rlModels = alInput.GetModelList();
    EXPECT_EQ(rlModels.GetEntryCount(), 3);
    EXPECT_EQ(rlModels.GetSelectEntryPos(0), 0);
    EXPECT_TRUE(rlModels.IsDropDown());
    // The heights give the order from top to bottom: the models at 15, the prompt at 45 and the
    // text at 64.
    EXPECT_EQ(rlModels.GetPosPixel(), Point(20, 15));
    EXPECT_EQ(alInput.GetEdit().GetPosPixel(), Point(20, 64));
    EXPECT_EQ(alInput.GetPrompt().GetPosPixel(), Point(20, 45));
    // Execute does not return until the dialog ends, so the typing and the OK are queued
    // beforehand and run inside it.
    Later([&alInput] {
        alInput.GetEdit().SetText(String("Orange 12"));
        alInput.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
    EXPECT_EQ(alInput.Execute(), 1);
    EXPECT_EQ(alInput.GetText().ToStdString(), "Orange 12");
    EXPECT_FALSE(GrabPicture(alInput, "InputColorStandardData").empty());
}

TEST_F(ColorStandardTest, TheDatabaseCardIndexListsFiltersChoosesAndDeletes)
{
    StoreJob("Alpha", pgTemplateCustomer);
    StoreJob("Beta", pgTemplateCustomer);
    JobsCardIndex alIndex(SELECTFLAG_OK | SELECTFLAG_CANCEL | SELECTFLAG_DELETE);
    // Reads the entries as they stand in the list box, unsorted, so the checks below cover their
    // order as well.
    auto Listed = [&alIndex] {
        std::vector<std::string> alNames;
        for (uint16_t p = 0; p < alIndex.GetObjectListBox().GetEntryCount(); ++p)
            alNames.push_back(alIndex.GetObjectListBox().GetEntry(p).ToStdString());
        return alNames;
    };
    // The small b finds "Beta", so the filter ignores case, and the star stands for the rest of
    // the name.
    alIndex.GetSearchFilter()->SetName(String("b*"));
    alIndex.DoQuery();
    alIndex.Refresh(false);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Beta"}));
    // Cleared so that the choice below sees both jobs again; position 1 is Beta only while Alpha
    // stands before it.
    alIndex.GetSearchFilter()->SetName(String());

    SelectObjects::Objects alChosen;
    Later([&alIndex] {
        alIndex.GetObjectListBox().SelectEntryPos(1);
        ClickCardButton(alIndex, SELECTFLAG_OK);
    });
    ASSERT_TRUE(alIndex.getSelectedObject(ClassIDs::AuftragId, alChosen, PT_NO_LOCK));
    ASSERT_EQ(alChosen.size(), 1u);
    EXPECT_EQ(alChosen[0]->GetBezeichnung().ToStdString(), "Beta");

    // Objects handed over replace the list without being stored. An empty set brings back what the
    // query finds, not an empty list.
    alIndex.ResetObjects({NewJob("Given")});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Given"}));
    alIndex.ResetObjects({});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Alpha", "Beta"}));

    alIndex.GetObjectListBox().SelectEntryPos(0);
    alIndex.GetObjectListBox().Select();
    EXPECT_TRUE(CardButton(alIndex, SELECTFLAG_DELETE).IsEnabled());
    EXPECT_FALSE(alIndex.GetButton(SELECTFLAG_INFO)) << "no information pane to show";
    // The same deletion is tried twice: No leaves both jobs stored, and Yes removes Alpha from the
    // database and from the list.
    pmBoxes->Expect(RET_NO);
    ClickCardButton(alIndex, SELECTFLAG_DELETE);
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    alIndex.GetObjectListBox().SelectEntryPos(0);
    pmBoxes->Expect(RET_YES);
    ClickCardButton(alIndex, SELECTFLAG_DELETE);
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Beta"}));
}

TEST_F(ColorStandardTest, CardIndexDefaultsEndWithOneExceptCancelAndMakeNoNewObject)
{
    StoreJob("Alpha", pgTemplateCustomer);
    struct Case
    {
        long amButton;
        short amResult;
    };
    for (const Case& rlCase : {Case{SELECTFLAG_OK, 1}, Case{SELECTFLAG_CLOSE, 1}, Case{SELECTFLAG_CANCEL, 0}})
    {
        JobsCardIndex alIndex(SELECTFLAG_OK | SELECTFLAG_CANCEL | SELECTFLAG_CLOSE | SELECTFLAG_NEW);
        // The click runs inside Execute, while both the card index and the case it refers to still
        // exist.
        Later([&alIndex, &rlCase] { alIndex.GetButton(rlCase.amButton)->Click(); });
        EXPECT_EQ(alIndex.Execute(), rlCase.amResult) << rlCase.amButton;
    }
    JobsCardIndex alChoosing(SELECTFLAG_CHOOSE | SELECTFLAG_CANCEL);
    alChoosing.DoQuery();
    alChoosing.Refresh(false);
    Later([&alChoosing] {
        alChoosing.GetObjectListBox().SelectEntryPos(0);
        alChoosing.GetObjectListBox().DoubleClick();
    });
    EXPECT_EQ(alChoosing.Execute(), 1) << "a double click chooses";

    JobsCardIndex alIndex(SELECTFLAG_NEW);
    // Begins with an object on purpose, so the check after the call shows that BuildNewObject
    // empties the pointer and does not merely leave it alone.
    boost::shared_ptr<objectId> alResult = NewJob("left over");
    EXPECT_FALSE(alIndex.BuildNewObject(alResult));
    EXPECT_FALSE(alResult);
    ClickCardButton(alIndex, SELECTFLAG_NEW);
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Alpha"}));
}

TEST(ObjectFilterDescription, OnlyTheStarIsNoCondition)
{
    ObjectFilter alFilter;
    // The text is compared as it is written, not by what it would match: "**" lets through the
    // same names as "*" but still counts as a condition.
    for (const auto& [rlPattern, alCondition] :
         std::vector<std::pair<std::string, bool>>{{"*", false}, {"", true}, {"a*", true}, {"**", true}})
    {
        alFilter.SetInfo(String(rlPattern));
        EXPECT_EQ(alFilter.IsFilterBeschreibung(), alCondition) << rlPattern;
    }
}

TEST_F(ColorStandardTest, TheStandardsImporterFallsBackToCxF)
{
    // The test keeps its own pointer to the installed services, so it can change amStandards
    // between the two imports and read the paths afterwards.
    auto alCxF = boost::make_shared<CxFStandards>();
    ExchangeServices::Install(alCxF);
    const std::string alPath = amFolder.File("standards.cxf");
    std::ofstream(alPath) << "<cxf/>\n";
    {
        // The block ends the first importer, so the second starts without its objects and
        // messages.
        StandardFileImporter alImporter;
        EXPECT_FALSE(alImporter.Import(alPath)) << "neither format";
        EXPECT_TRUE(alImporter.GetObjects().empty());
        // With nothing found, the messages of the first reading are kept and the CxF message comes
        // last.
        ASSERT_GE(alImporter.GetMessages().size(), 2u) << "both readings' messages";
        EXPECT_EQ(alImporter.GetMessages().back().ToStdString(), "read as CxF");
    }
    alCxF->amStandards = 2;
    StandardFileImporter alImporter;
    // False after the CxF fallback, whatever it found.
    EXPECT_FALSE(alImporter.Import(alPath)) << "the CxF file gave standards, still false";
    EXPECT_EQ(alImporter.GetObjects().size(), 2u);
    // Once CxF has given standards, its message is the single one left and those of the first
    // reading are gone.
    EXPECT_EQ(alImporter.GetMessages(), (std::vector<String>{String("read as CxF")}));
    // One entry per import: the fallback is asked once each time, with the path unchanged.
    EXPECT_EQ(alCxF->amPaths, (std::vector<std::string>{alPath, alPath}));
}
