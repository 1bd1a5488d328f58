// Choosing a reference from the palettes of a CxF3 document or the sample
// sets of an older-format document: the palettes or sets as filters, the
// references of the measuring condition's filter only, and the message entry
// when none is left; the series of an older-format job whose reference does
// not fit a measuring condition.

#include "DialogFixture.h"

#include "dialogs/ReferenceSelectionDialog.h"
#include "dialogs/ReferenceSelectionModel.h"
#include "domain/SampleMitToleranz.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

namespace
{
MeasuringCondition Condition(const char* pxFilter, const char* pxIlluminant = "D50", const char* pxObserver = "TwoDeg")
{
    MeasuringCondition alCondition;
    alCondition.SetIllum(MeasuringConditionText::IllumFromName(pxIlluminant));
    alCondition.SetObserver(ObserverClass(MeasuringConditionText::ObserverFromText(pxObserver)));
    PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(ActualFilterClass(MeasuringConditionText::FilterFromText(pxFilter)));
    alCondition.SetPhysicalConditions(alPhysical);
    return alCondition;
}

std::vector<std::string> Entries(ListBox& rxList)
{
    std::vector<std::string> alEntries;
    for (uint16_t i = 0; i < rxList.GetEntryCount(); ++i)
        alEntries.push_back(rxList.GetEntry(i).ToStdString());
    return alEntries;
}

class ReferenceSelectionTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmDocument = CxF3::CreateCxF();
        amPol = Specification("PolFilter");
        amNone = Specification("NoFilter");
        pmDocument->AddPalette("Reds", {Object("Red 1", amPol), Object("Red 2", amNone), Object("Red 3", amPol)});
        pmDocument->AddPalette("Blues", {Object("Blue 1", amPol), Object("Blue 2", amPol)});
        pmDocument->AddPalette("Greens", {Object("Green 1", amNone)});
    }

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
        plObject->AddReflectanceSpectrum(std::vector<double>(36, 0.4), rxSpecification, rxName);
        CXFTolerance alTolerance;
        alTolerance.SetToleranceModus(3);
        alTolerance.SetV(1.5f, 2, 1, 0, 0, 0);
        plObject->AddTolerance(alTolerance, rxSpecification);
        return plObject;
    }

    boost::shared_ptr<CxF3> pmDocument;
    std::string amPol;
    std::string amNone;
};

TEST_F(ReferenceSelectionTest, PalettesAreFiltersAndTheListFollowsTheChoice)
{
    ReferenceSelectionModel alModel(pmDocument, Condition("PolFilter"));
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
    Later([&] {
        alFirst = Entries(alDialog.GetObjectListBox());
        EXPECT_EQ(alDialog.GetFilterListBox().GetSelectEntry().ToStdString(), "Reds");
        alDialog.GetFilterListBox().SelectEntry(String("Blues"));
        alDialog.FilterSelectHdl(nullptr);
        alSecond = Entries(alDialog.GetObjectListBox());
        EXPECT_TRUE(alDialog.GetObjectListBox().IsEnabled());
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

TEST_F(ReferenceSelectionTest, NoReferenceOfTheFilterGivesOneDisabledEntry)
{
    ReferenceSelectionModel alModel(pmDocument, Condition("PolFilter"));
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

TEST_F(ReferenceSelectionTest, AnUnknownPaletteListsTheFirstAndNoPaletteNothing)
{
    ReferenceSelectionModel alModel(pmDocument, Condition("NoFilter"));
    alModel.SetSelectedFilter("Yellows");
    SelectObjectsModel::Objects alListed = alModel.QueryObjects();
    ASSERT_EQ(alListed.size(), 1u);
    EXPECT_EQ(alListed[0]->GetBezeichnung().ToStdString(), "Red 2");

    ReferenceSelectionModel alEmpty(CxF3::CreateCxF(), Condition("NoFilter"));
    EXPECT_TRUE(alEmpty.GetFilters().empty());
    EXPECT_TRUE(alEmpty.QueryObjects().empty());
    ReferenceSelectionDialog alDialog(alEmpty);
    alDialog.ModelChanged();
    EXPECT_FALSE(alDialog.GetFilterListBox().IsVisible());
    EXPECT_EQ(alDialog.GetObjectListBox().GetEntryCount(), 1);
    EXPECT_FALSE(alDialog.GetObjectListBox().IsEnabled());
}
} // namespace

namespace
{
// Colour values of the older-format document: spectra or L*a*b* values
// under a filter, an illuminant and an observer.
struct Values
{
    bool amSpectrum;
    const char* amFilter;
    const char* amIlluminant;
    const char* amObserver;
};
constexpr Values cgPolSpectrum{true, "PolFilter", "D50", "TwoDeg"};
constexpr Values cgNoSpectrum{true, "NoFilter", "D50", "TwoDeg"};
constexpr Values cgPolLab{false, "PolFilter", "D50", "TwoDeg"};

void Fill(CXFSample& rxSample, const std::string& rxName, const Values& rxValues)
{
    rxSample.SetName(rxName);
    if (rxValues.amSpectrum)
        rxSample.SetSpectrum(std::vector<double>(36, 0.4), rxValues.amFilter, rxValues.amIlluminant,
                             rxValues.amObserver, CXFAuditrixStatus0);
    else
        rxSample.SetLab({50, 10, -10}, rxValues.amFilter, rxValues.amIlluminant, rxValues.amObserver,
                        CXFAuditrixStatus0);
}

void AddSample(CxfBridge& rxDocument, const std::string& rxName, const Values& rxValues)
{
    Fill(*rxDocument.AddSample(), rxName, rxValues);
}

// A series with its reference and samples, each a name and its values.
void AddSerie(CXFJob& rxJob, const std::string& rxReference, const Values& rxValues,
              const std::vector<std::pair<std::string, Values>>& rxSamples = {})
{
    boost::shared_ptr<CXFSerie> plSerie = rxJob.AddSerie();
    Fill(*plSerie->GetReference(), rxReference, rxValues);
    for (const auto& [alName, alValues] : rxSamples)
        Fill(*plSerie->AddSample(), alName, alValues);
}


std::vector<std::string> Names(const SelectObjectsModel::Objects& rxObjects)
{
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    return alNames;
}

// A document whose sample at one index cannot be fetched.
class BrokenSampleDocument : public CxfBridge
{
public:
    BrokenSampleDocument(int axBroken, bool axRuntime)
        : CxfBridge(eCxFVersion2), amBroken(axBroken), amRuntime(axRuntime) {}
    boost::shared_ptr<CXFSample> GetSample(int axIndex) const override
    {
        if (axIndex != amBroken)
            return CxfBridge::GetSample(axIndex);
        if (amRuntime)
            throw std::runtime_error("sample cannot be read");
        throw std::logic_error("library fault");
    }

private:
    int amBroken;
    bool amRuntime;
};

using OlderFormatReferenceTest = DialogTest;

TEST_F(OlderFormatReferenceTest, OneSampleSetOffersNoFilterAndListsItThenTheJobsSeries)
{
    auto plDocument = CxfBridge::CreateCxF();
    plDocument->AddSampleSet("Only");
    AddSample(*plDocument, "Set Pol", cgPolSpectrum);
    AddSample(*plDocument, "Set None", cgNoSpectrum);
    AddSample(*plDocument, "Set Lab", cgPolLab);
    plDocument->AddSample()->SetName("Set empty");
    boost::shared_ptr<CXFJob> plJob = plDocument->AddJob();
    AddSerie(*plJob, "Ref 1", cgPolSpectrum, {{"S 1a", cgNoSpectrum}, {"S 1b", cgPolSpectrum}});
    AddSerie(*plJob, "Ref 2", cgNoSpectrum, {{"S 2a", cgPolLab}});
    AddSerie(*plDocument->AddJob(), "Ref 3", cgPolLab);
    plJob->GetSeries()[0]->GetReference()->SetAdditionalData(CXFToleranceModeKey, "CMC");

    ReferenceSelectionModel alModel(plDocument, Condition("PolFilter"));
    EXPECT_TRUE(alModel.GetFilters().empty());
    EXPECT_EQ(alModel.GetSelectedFilter(), "");
    EXPECT_EQ(alModel.GetSelectionMode(), 1);
    EXPECT_EQ(alModel.GetClassID(), 51);
    const SelectObjectsModel::Objects alListed = alModel.QueryObjects();
    EXPECT_EQ(Names(alListed), (std::vector<std::string>{"Set Pol", "Set Lab", "Ref 1", "S 1b", "S 2a", "Ref 3"}));
    auto plReference = boost::dynamic_pointer_cast<SampleMitToleranz>(alListed.at(2));
    ASSERT_TRUE(plReference);
    EXPECT_EQ(plReference->GetToleranz().GetToleranceModus(), CMC);
    // A sample without colour values is no reference, whatever the filter.
    ReferenceSelectionModel alNoFilter(plDocument, Condition("NoFilter"));
    EXPECT_EQ(Names(alNoFilter.QueryObjects()), (std::vector<std::string>{"Set None", "S 1a", "Ref 2"}));

    ReferenceSelectionDialog alDialog(alModel);
    alDialog.ModelChanged();
    EXPECT_FALSE(alDialog.GetFilterListBox().IsVisible());
    EXPECT_TRUE(alDialog.GetObjectListBox().IsEnabled());
    EXPECT_EQ(alDialog.GetObjectListBox().GetEntryCount(), 6);
}

TEST_F(OlderFormatReferenceTest, TheLastSetOfTheChosenNameIsListedAndAnUnknownNameListsTheFirst)
{
    auto plDocument = CxfBridge::CreateCxF();
    for (const char* pxSet : {"Reds", "Blues", "Reds"})
    {
        plDocument->AddSampleSet(pxSet);
        AddSample(*plDocument, std::string(pxSet) + " of set " + std::to_string(plDocument->GetNrOfSampleSets() - 1),
                  cgPolSpectrum);
    }
    AddSerie(*plDocument->AddJob(), "Ref", cgPolSpectrum);
    ReferenceSelectionModel alModel(plDocument, Condition("PolFilter"));
    EXPECT_EQ(alModel.GetFilters(), (std::vector<std::string>{"Reds", "Blues", "Reds"}));
    EXPECT_EQ(alModel.GetSelectedFilter(), "Reds");

    const std::pair<std::string, std::string> clCases[] = {
        {"Reds", "Reds of set 2"}, {"Blues", "Blues of set 1"}, {"Greens", "Reds of set 0"}, {"", "Reds of set 0"}};
    for (const auto& [alFilter, alFirst] : clCases)
    {
        SCOPED_TRACE(alFilter);
        alModel.SetSelectedFilter(alFilter);
        EXPECT_EQ(Names(alModel.QueryObjects()), (std::vector<std::string>{alFirst, "Ref"}));
    }

    ReferenceSelectionDialog alDialog(alModel);
    alDialog.ModelChanged();
    EXPECT_TRUE(alDialog.GetFilterListBox().IsVisible());
    EXPECT_EQ(Entries(alDialog.GetFilterListBox()), (std::vector<std::string>{"Reds", "Blues", "Reds"}));
}

TEST_F(OlderFormatReferenceTest, OnlyAnUnreadableSampleOfTheSetIsSkipped)
{
    {
        SCOPED_TRACE("runtime error");
        auto plDocument = boost::make_shared<BrokenSampleDocument>(1, true);
        for (const char* pxName : {"First", "Broken", "Third"})
            AddSample(*plDocument, pxName, cgPolSpectrum);
        AddSerie(*plDocument->AddJob(), "Ref", cgPolSpectrum);
        ReferenceSelectionModel alModel(plDocument, Condition("PolFilter"));
        EXPECT_EQ(Names(alModel.QueryObjects()), (std::vector<std::string>{"First", "Third", "Ref"}));
    }
    {
        SCOPED_TRACE("another exception");
        auto plDocument = boost::make_shared<BrokenSampleDocument>(0, false);
        AddSample(*plDocument, "Broken", cgPolSpectrum);
        ReferenceSelectionModel alModel(plDocument, Condition("PolFilter"));
        EXPECT_THROW(alModel.QueryObjects(), std::logic_error);
    }
    {
        SCOPED_TRACE("a series reference that cannot be read");
        auto plDocument = CxfBridge::CreateCxF();
        AddSample(*plDocument, "Fine", cgPolSpectrum);
        boost::shared_ptr<CXFSerie> plSerie = plDocument->AddJob()->AddSerie();
        plSerie->GetReference()->SetName("Ref");
        plSerie->GetReference()->SetAdditionalData(CXFWeightFactorKey + "0", "wide");
        ReferenceSelectionModel alModel(plDocument, Condition("PolFilter"));
        EXPECT_ANY_THROW(alModel.QueryObjects());
    }
}

TEST_F(OlderFormatReferenceTest, NoReferenceOfTheFilterGivesOneDisabledEntry)
{
    auto plDocument = CxfBridge::CreateCxF();
    AddSample(*plDocument, "Set None", cgNoSpectrum);
    AddSerie(*plDocument->AddJob(), "Ref", cgNoSpectrum);
    ReferenceSelectionModel alModel(plDocument, Condition("PolFilter"));
    ReferenceSelectionDialog alDialog(alModel);
    alDialog.ModelChanged();
    EXPECT_EQ(Entries(alDialog.GetObjectListBox()),
              (std::vector<std::string>{"No reference was measured with the filter PolFilter."}));
    EXPECT_FALSE(alDialog.GetObjectListBox().IsEnabled());

    ReferenceSelectionModel alEmpty(CxfBridge::CreateCxF(), Condition("PolFilter"));
    EXPECT_TRUE(alEmpty.GetFilters().empty());
    EXPECT_TRUE(alEmpty.QueryObjects().empty());
}

// A series whose reference has gone.
class SerieWithoutReference : public CXFSerie
{
public:
    boost::shared_ptr<CXFReference> GetReference() override { return {}; }
    boost::shared_ptr<CXFSample> AddSample() override { return {}; }
    std::vector<boost::shared_ptr<CXFSample>> GetSamples() const override { return {}; }
};

TEST(ReferenceMismatch, ASeriesFitsWhenItsReferenceWasMeasuredUnderTheCondition)
{
    struct Case
    {
        const char* amName;
        Values amReference;
        bool amMismatch;
    };
    const Case clCases[] = {
        {"spectrum, same filter", cgPolSpectrum, false},
        {"spectrum, same filter, other illuminant and observer", {true, "PolFilter", "A", "TenDeg"}, false},
        {"spectrum, other filter", cgNoSpectrum, true},
        {"L*a*b*, all the same", cgPolLab, false},
        {"L*a*b*, other filter", {false, "NoFilter", "D50", "TwoDeg"}, true},
        {"L*a*b*, other illuminant", {false, "PolFilter", "A", "TwoDeg"}, true},
        {"L*a*b*, other observer", {false, "PolFilter", "D50", "TenDeg"}, true},
    };
    const MeasuringCondition alCondition = Condition("PolFilter", "D50", "TwoDeg");
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        auto plJob = CxfBridge::CreateCxF()->AddJob();
        AddSerie(*plJob, "Ref", rlCase.amReference);
        EXPECT_EQ(IsReferenceMismatch(plJob->GetSeries().front(), &alCondition), rlCase.amMismatch);
    }

    auto plJob = CxfBridge::CreateCxF()->AddJob();
    boost::shared_ptr<CXFSerie> plUnmeasured = plJob->AddSerie();
    plUnmeasured->GetReference()->SetName("no values");
    EXPECT_TRUE(IsReferenceMismatch(plUnmeasured, &alCondition));
    EXPECT_TRUE(IsReferenceMismatch(boost::make_shared<SerieWithoutReference>(), &alCondition));
    EXPECT_TRUE(IsReferenceMismatch(boost::shared_ptr<CXFSerie>(), &alCondition));
    AddSerie(*plJob, "Ref", cgPolSpectrum);
    EXPECT_TRUE(IsReferenceMismatch(plJob->GetSeries().back(), nullptr));
}

TEST(ReferenceMismatch, OnlyTheSeriesThatDoNotFitAreRemoved)
{
    auto plJob = CxfBridge::CreateCxF()->AddJob();
    AddSerie(*plJob, "Fits 1", cgPolSpectrum);
    AddSerie(*plJob, "Other filter", cgNoSpectrum);
    AddSerie(*plJob, "Other illuminant", {false, "PolFilter", "A", "TwoDeg"});
    AddSerie(*plJob, "Fits 2", cgPolLab);
    auto alReferences = [&] {
        std::vector<std::string> alNames;
        for (const auto& rlSerie : plJob->GetSeries())
            alNames.push_back(rlSerie->GetReference()->GetName());
        return alNames;
    };
    const MeasuringCondition alCondition = Condition("PolFilter");

    RemoveMismatchingSeries(plJob, nullptr);
    EXPECT_EQ(plJob->GetNrOfSeries(), 4);
    RemoveMismatchingSeries(boost::shared_ptr<CXFJob>(), &alCondition);
    RemoveMismatchingSeries(plJob, &alCondition);
    EXPECT_EQ(alReferences(), (std::vector<std::string>{"Fits 1", "Fits 2"}));
    RemoveMismatchingSeries(plJob, &alCondition);
    EXPECT_EQ(plJob->GetNrOfSeries(), 2);
}
} // namespace
