// Choosing a reference from the palettes of a CxF3 document: the palettes as
// filters, the references of the measuring condition's filter only, and the
// message entry when none is left.

#include "DialogFixture.h"

#include "dialogs/ReferenceSelectionDialog.h"
#include "dialogs/ReferenceSelectionModel.h"
#include "domain/SampleMitToleranz.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/cxf/CxF3.h"
#include "tests/platform/util/ui/UiTest.h"

namespace
{
// The document is built so that each filter leaves a palette empty. With PolFilter, Reds gives
// "Red 1" and "Red 3", Blues both of its entries and Greens none; with NoFilter, Reds gives "Red
// 2", Blues none and Greens "Green 1". The expected lists depend on this, so a new object can
// change several tests.
class ReferenceSelectionTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The document comes first, since Specification adds to it, and both specifications come
        // before the palettes, whose objects refer to them by the ids returned.
        pmDocument = CxF3::CreateCxF();
        amPol = Specification("PolFilter");
        amNone = Specification("NoFilter");
        pmDocument->AddPalette("Reds", {Object("Red 1", amPol), Object("Red 2", amNone), Object("Red 3", amPol)});
        pmDocument->AddPalette("Blues", {Object("Blue 1", amPol), Object("Blue 2", amPol)});
        pmDocument->AddPalette("Greens", {Object("Green 1", amNone)});
    }

    // Illuminant and observer are the same in each specification, so two references can differ
    // only in the filter. The result is the id under which the document holds it.
    std::string Specification(const std::string& rxFilter)
    {
        auto plSpecification = CxF3ColorSpecification::CreateCxFColorSpecification();
        plSpecification->SetFilter(rxFilter);
        plSpecification->SetIlluminant("D50");
        plSpecification->SetObserver("TwoDeg");
        return pmDocument->AddColorSpecification(plSpecification, true);
    }
    static boost::shared_ptr<CxF3Object> Object(const std::string& rxName, const std::string& rxSpecification)
    {
        auto plObject = CxF3Object::CreateCxFObject();
        plObject->SetName(rxName);
        // Spectrum and tolerance are tied to the same specification id, which is how the object
        // belongs to a filter. The tolerance mode 3 set below is looked for again in the chosen
        // reference.
        plObject->AddReflectanceSpectrum(std::vector<double>(36, 0.4), rxSpecification, rxName);
        CXFTolerance alTolerance;
        alTolerance.SetToleranceModus(3);
        alTolerance.SetV(1.5f, 2, 1, 0, 0, 0);
        plObject->AddTolerance(alTolerance, rxSpecification);
        return plObject;
    }
    static MeasuringCondition Condition(ValueFilterType axFilter)
    {
        MeasuringCondition alCondition;
        // This is a copy, so the changed filter has no effect until the physical conditions are
        // set back into the measuring condition.
        PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
        alPhysical.SetActualFilterClass(ActualFilterClass(axFilter));
        alCondition.SetPhysicalConditions(alPhysical);
        return alCondition;
    }
    static std::vector<std::string> Entries(ListBox& rxList)
    {
        std::vector<std::string> alEntries;
        for (uint16_t i = 0; i < rxList.GetEntryCount(); ++i)
            alEntries.push_back(rxList.GetEntry(i).ToStdString());
        return alEntries;
    }

    boost::shared_ptr<CxF3> pmDocument;
    std::string amPol;
    std::string amNone;
};

TEST_F(ReferenceSelectionTest, PalettesAreFiltersAndTheListFollowsTheChoice)
{
    ReferenceSelectionModel alModel(pmDocument, Condition(PolFilter));
    EXPECT_EQ(alModel.GetFilters(), (std::vector<std::string>{"Reds", "Blues", "Greens"}));
    EXPECT_EQ(alModel.GetSelectedFilter(), "Reds");
    EXPECT_EQ(alModel.GetSelectionMode(), 1);
    EXPECT_EQ(alModel.GetClassID(), 51);
    for (int alId = 0; alId <= 8; ++alId)
        EXPECT_EQ(alModel.HasFunction(alId), alId == 6) << alId;

    ReferenceSelectionDialog alDialog(alModel);
    EXPECT_EQ(alDialog.GetText().ToStdString(), "Choose a reference");
    EXPECT_EQ(alDialog.GetFilterLabel().GetText().ToStdString(), "Job:");
    EXPECT_TRUE(alDialog.GetFilterListBox().IsVisible());
    bool alDone = false;
    std::vector<std::string> alFirst, alSecond;
    // Runs while ExecuteView holds the dialog open. The selections are made in code, so the
    // handlers are called by hand after each one to let the dialog and the model follow. The lists
    // are copied here and compared after the dialog has closed.
    Later([&] {
        alFirst = Entries(alDialog.GetObjectListBox());
        EXPECT_EQ(alDialog.GetFilterListBox().GetSelectEntry().ToStdString(), "Reds");
        alDialog.GetFilterListBox().SelectEntry(String("Blues"));
        alDialog.FilterSelectHdl(nullptr);
        alSecond = Entries(alDialog.GetObjectListBox());
        EXPECT_TRUE(alDialog.GetObjectListBox().IsEnabled());
        // The position counts within the filtered list of Blues, so 1 is "Blue 2", the name
        // expected from the model afterwards.
        alDialog.GetObjectListBox().SelectEntryPos(1);
        alDialog.HighlightItemHdl(&alDialog.GetObjectListBox());
        GrabPicture(alDialog, "ReferenceSelectionDialog");
        alDialog.EndDialog(1);
    });
    alDone = alDialog.ExecuteView();
    EXPECT_TRUE(alDone);
    EXPECT_EQ(alFirst, (std::vector<std::string>{"Red 1", "Red 3"}));
    EXPECT_EQ(alSecond, (std::vector<std::string>{"Blue 1", "Blue 2"}));
    const SelectObjectsModel::Objects alChosen = alModel.GetSelectedObjects();
    ASSERT_EQ(alChosen.size(), 1u);
    auto plReference = boost::dynamic_pointer_cast<SampleMitToleranz>(alChosen.front());
    ASSERT_TRUE(plReference);
    EXPECT_EQ(plReference->GetBezeichnung().ToStdString(), "Blue 2");
    EXPECT_EQ(plReference->GetToleranz().GetToleranceModus(), 3);
}

// Greens holds just one reference, measured without a filter, so nothing is left under PolFilter.
// The list then has a single entry, which is a message and not a reference: it must be disabled,
// and the model must have no selected object.
TEST_F(ReferenceSelectionTest, NoReferenceOfTheFilterGivesOneDisabledEntry)
{
    ReferenceSelectionModel alModel(pmDocument, Condition(PolFilter));
    alModel.SetSelectedFilter("Greens");
    ReferenceSelectionDialog alDialog(alModel);
    alDialog.ModelChanged();
    EXPECT_EQ(Entries(alDialog.GetObjectListBox()),
              (std::vector<std::string>{"No reference was measured with the filter PolFilter."}));
    EXPECT_FALSE(alDialog.GetObjectListBox().IsEnabled());
    Later([&] { alDialog.EndDialog(0); });
    EXPECT_FALSE(alDialog.ExecuteView());
    EXPECT_TRUE(alModel.GetSelectedObjects().empty());
}

// An unknown name falls back to the first palette, Reds, where NoFilter leaves "Red 2" alone.
// Without palettes there is nothing to fall back to: the query is empty, the filter list is
// hidden, and the object list again shows one disabled entry.
TEST_F(ReferenceSelectionTest, AnUnknownPaletteListsTheFirstAndNoPaletteNothing)
{
    ReferenceSelectionModel alModel(pmDocument, Condition(NoFilter));
    alModel.SetSelectedFilter("Yellows");
    SelectObjectsModel::Objects alListed = alModel.QueryObjects();
    ASSERT_EQ(alListed.size(), 1u);
    EXPECT_EQ(alListed[0]->GetBezeichnung().ToStdString(), "Red 2");

    ReferenceSelectionModel alEmpty(CxF3::CreateCxF(), Condition(NoFilter));
    EXPECT_TRUE(alEmpty.GetFilters().empty());
    EXPECT_TRUE(alEmpty.QueryObjects().empty());
    ReferenceSelectionDialog alDialog(alEmpty);
    alDialog.ModelChanged();
    EXPECT_FALSE(alDialog.GetFilterListBox().IsVisible());
    EXPECT_EQ(alDialog.GetObjectListBox().GetEntryCount(), 1);
    EXPECT_FALSE(alDialog.GetObjectListBox().IsEnabled());
}
} // namespace
