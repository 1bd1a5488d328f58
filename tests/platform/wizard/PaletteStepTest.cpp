// The CxF palette step and its data view on files written for the test,
// and the order of the selection lists.

#include "platform/wizard/CxFPaletteSelectionStep.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/cxf/CXFReference.h"
#include "platform/cxf/CxF3.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/WorkWindow.h"
#include "platform/wizard/CxFDataView.h"
#include "platform/wizard/ObjectRepositorySort.h"
#include "tests/platform/cxf/TestCxFFile.h"
#include "tests/platform/objdb/TempDatabase.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <fstream>

namespace
{
using Palettes = TestPalettes;
using Colour = TestColour;

// Holds one palette step together with the variables it works on. A test writes a file, shows the
// step, chooses colours and calls AcceptData, then looks at amResult and amTolerances. Message
// boxes are answered by a script instead of a user.
class PaletteStepTest : public UiTest
{
protected:
    PaletteStepTest() : amPage(nullptr), amStep(amResult, amTolerances, amFile)
    {
        amPage.SetOutputSizePixel(Size(400, 300));
        // A box that no test has announced with Expect is reported as a failure.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    // Takes the scripted runner out again, so it does not answer boxes of later tests.
    ~PaletteStepTest() override { BoxRunner::Install({}); }

    // Sets the path the step reads from and fills the file, so it has to come before Show. A
    // failed ASSERT_TRUE leaves only this helper; the test itself goes on.
    void Write(const Palettes& rxPalettes)
    {
        amFile = amFolder.File("test.cxf");
        ASSERT_TRUE(WriteTestCxF(amFile, rxPalettes));
    }
    void Show() { amStep.Show(amPage, Rectangle(Point(0, 0), Size(400, 300))); }
    ListBox& Objects() { return amStep.GetDataView()->GetObjectList(); }
    // Adds to what is already selected, so a test that wants a fresh choice clears the list first.
    // Select is called once, after the whole set is in place.
    void Choose(std::initializer_list<uint16_t> axPositions)
    {
        for (uint16_t alPos : axPositions)
            Objects().SelectEntryPos(alPos);
        Objects().Select();
    }
    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> alNames;
        for (const TPtMesswert& rlValue : amResult)
            alNames.push_back(rlValue.GetBezeichnung().ToStdString());
        return alNames;
    }

    TempFolder amFolder;
    WorkWindow amPage;
    std::vector<TPtMesswert> amResult;
    std::vector<CXFTolerance> amTolerances;
    // The step is built before the path is known and sees later changes to it, so it and the two
    // vectors above must be declared before amStep.
    std::string amFile;
    CxFPaletteSelectionStep amStep;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};

// The filters alternate: positions 0 and 2 have none, 1 and 3 the polarising one.
const std::vector<Colour> cgMixed = {{"A", "NoFilter"}, {"B", "PolFilter"}, {"C", "NoFilter"}, {"D", "PolFilter"}};
} // namespace

TEST_F(PaletteStepTest, TheDefaultPaletteIsTheLastPreferredNameTheFileHas)
{
    const struct
    {
        std::vector<std::string> amPalettes;
        std::string amShown;
    } cgCases[] = {
        {{"First", "Second"}, "First"},
        {{"First", CxF3::GetReferencesGroupName()}, CxF3::GetReferencesGroupName()},
        {{"Standard Palette", CxF3::GetTargetsGroupName(), "Last"}, "Standard Palette"},
        {{CxF3::GetReferencesGroupName(), CxF3::GetTargetsGroupName()}, CxF3::GetReferencesGroupName()},
    };
    for (const auto& rlCase : cgCases)
    {
        Palettes alPalettes;
        for (const std::string& rlName : rlCase.amPalettes)
            alPalettes.push_back({rlName, {{rlName.c_str(), "NoFilter"}}});
        Write(alPalettes);
        Show();
        // The page area 0..399 x 0..299, whole.
        ListBox& rlObjects = amStep.GetDataView()->GetObjectList();
        EXPECT_EQ(amStep.GetDataView()->GetPaletteList().GetPosPixel(), Point(0, 0));
        EXPECT_EQ(amStep.GetDataView()->GetPaletteList().GetSizePixel().Width(), 400);
        // Position plus height reaches the lower edge of the page.
        EXPECT_EQ(rlObjects.GetPosPixel().Y() + rlObjects.GetSizePixel().Height(), 300);
        EXPECT_EQ(amStep.GetDataView()->GetPalettes(), rlCase.amPalettes);
        EXPECT_EQ(amStep.GetDataView()->GetCurrentPalette(), rlCase.amShown);
        // The same step is shown again for the next case, with a new file under the same name.
        amStep.Hide();
    }
}

TEST_F(PaletteStepTest, MixedFiltersAreConfirmedAndOnlyTheFirstFilterIsKept)
{
    Write({{"Standard Palette", cgMixed}});
    Show();
    std::string alMessage;
    EXPECT_FALSE(amStep.CanContinue(alMessage, true)) << "nothing selected, no box";

    // One colour means one filter, so no box is expected here and any box would fail the test.
    Choose({2});
    EXPECT_TRUE(amStep.CanContinue(alMessage, true));
    amStep.AcceptData();
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"C"}));

    // B (polarised) first: the box names both filters and B's.
    Objects().SetNoSelection();
    Choose({1, 2, 3});
    EXPECT_TRUE(amStep.CanContinue(alMessage, false)) << "no box without the flag";
    // Cancel stops the step but keeps the selection, so the next call asks again and OK lets it go
    // on.
    pmBoxes->Expect(RET_CANCEL);
    EXPECT_FALSE(amStep.CanContinue(alMessage, true));
    pmBoxes->Expect(RET_OK);
    EXPECT_TRUE(amStep.CanContinue(alMessage, true));
    EXPECT_TRUE(alMessage.empty());
    const std::string alNone = ActualFilterClass(NoFilter).GetShownName().ToStdString();
    const std::string alPol = ActualFilterClass(PolFilter).GetShownName().ToStdString();
    // The filters are listed with the unfiltered one first, though B was chosen first; the last
    // line names the filter that will be kept, which is B's.
    EXPECT_EQ(pmBoxes->Shown().back().amText.ToStdString(),
              "The chosen references were measured with different filters: \n  - " + alNone + "\n  - " + alPol +
                  "\n\nJob: -> \"" + alPol + "\"");
    amStep.AcceptData();
    // B sets the filter, so C drops out and D stays.
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"B", "D"}));
    // One box for Cancel and one for OK; the call without the flag showed none.
    EXPECT_EQ(pmBoxes->Shown().size(), 2u);
}

TEST_F(PaletteStepTest, EachColourKeepsTheFilesToleranceElseTheDefaultOfReferences)
{
    CXFTolerance alOwn;
    alOwn.SetToleranceModus(3);
    alOwn.SetV(1.5f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    CXFTolerance alConfigured;
    alConfigured.SetToleranceModus(10);
    alConfigured.SetV(0.7f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    // The default tolerance is shared by the whole program, so it is kept here and put back after
    // accepting.
    const CXFTolerance alBefore = CXFReference::GetDefaultTolerance();
    CXFReference::SetDefaultTolerance(alConfigured);
    Write({{"Standard Palette", {{"A", "NoFilter", false, "", "", &alOwn},
                                 {"B", "PolFilter", false, "", "", &alOwn},
                                 {"C", "NoFilter"},
                                 {"D", "NoFilter", false, "", "", &alOwn}}}});
    Show();
    // B is left out for its filter, and its tolerance with it.
    Choose({0, 1, 2, 3});
    pmBoxes->Expect(RET_OK);
    std::string alMessage;
    EXPECT_TRUE(amStep.CanContinue(alMessage, true));
    amStep.AcceptData();
    CXFReference::SetDefaultTolerance(alBefore);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"A", "C", "D"}));
    // The tolerances run parallel to the results: A and D have the file's, C has none there and
    // takes the configured default. Had B's stayed in, C and D would be paired with the wrong
    // ones.
    EXPECT_EQ(amTolerances, (std::vector<CXFTolerance>{alOwn, alConfigured, alOwn}));
}

TEST_F(PaletteStepTest, LabOnlyColoursAreOfferedOnlyWhenAllowed)
{
    Write({{"P", {{"Spectral", "NoFilter"}, {"Lab", "NoFilter", true}}}});
    Show();
    EXPECT_EQ(Objects().GetEntryCount(), 1);
    amStep.Hide();
    // Changed while the step is hidden; the next Show fills the list by the new rule.
    amStep.AllowLabValues(true);
    Show();
    EXPECT_EQ(Objects().GetEntryCount(), 2);
    amStep.SetHelpIndex("Somewhere.html");
    EXPECT_EQ(amStep.GetHelpIndex(), "");
    EXPECT_FALSE(GrabPicture(amPage, "PaletteStep").empty());
}

TEST_F(PaletteStepTest, AFileThatCannotBeReadShowsTheReadersError)
{
    const struct
    {
        const char* pmContent;
        // Only the start of the message, since the reader's own details may follow it.
        const char* pmStart;
    } cgCases[] = {
        {"<CxF", "The file cannot be read: "},
        {"<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"e\">]><CxF/>", "The file cannot be read: "},
        {"<?xml version=\"1.0\"?><Other/>", "The file is no CxF3 document."},
    };
    for (const auto& rlCase : cgCases)
    {
        amFile = amFolder.File("bad.cxf");
        std::ofstream(amFile) << rlCase.pmContent;
        Show();
        const std::string alError = amStep.GetDataView()->GetError().ToStdString();
        EXPECT_EQ(alError.rfind(rlCase.pmStart, 0), 0u) << alError;
        EXPECT_TRUE(amStep.GetDataView()->GetMessage().IsVisible());
        std::string alMessage;
        EXPECT_FALSE(amStep.CanContinue(alMessage, true));
        amStep.Hide();
    }
    // This file can be read but has no colours, which gives a message of its own and not a reading
    // error.
    Write({});
    Show();
    EXPECT_EQ(amStep.GetDataView()->GetError().ToStdString(), "The file holds no colour.");
}

// A plain CxF3 file (as the standards' import reads it) names no palette:
// its colours are offered as one.
TEST_F(PaletteStepTest, AFileWithoutPalettesOffersItsColoursAsOne)
{
    amFile = amFolder.File("plain.cxf");
    // The colours go in as two groups and must come out as a single palette.
    ASSERT_TRUE(WriteTestCxF(
        amFile, {{"", {{"Red", "NoFilter"}, {"Lab", "NoFilter", true}}}, {"", {{"Blue", "NoFilter"}}}}, false));
    Show();
    CxFDataView& rlView = *amStep.GetDataView();
    EXPECT_TRUE(rlView.GetError().IsEmpty()) << rlView.GetError().ToStdString();
    EXPECT_EQ(rlView.GetPalettes(), (std::vector<std::string>{"All colours of the file"}));
    EXPECT_EQ(rlView.GetCurrentPalette(), "All colours of the file");
    ASSERT_EQ(Objects().GetEntryCount(), 2) << "the L*a*b* colour only when allowed";
    // Lab stands between Red and Blue in the file; left out, it makes Blue the second entry.
    EXPECT_EQ(Objects().GetEntry(1).ToStdString(), "Blue");
    EXPECT_TRUE(Objects().IsVisible());
    EXPECT_FALSE(rlView.GetMessage().IsVisible());
    Choose({0, 1});
    std::string alMessage;
    EXPECT_TRUE(amStep.CanContinue(alMessage, true));
    amStep.AcceptData();
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Red", "Blue"}));

    // Only L*a*b* colours, not allowed: nothing to offer.
    amStep.Hide();
    // Written over the same path while the step is hidden, so the next Show has to read the file
    // anew.
    ASSERT_TRUE(WriteTestCxF(amFile, {{"", {{"Lab", "NoFilter", true}}}}, false));
    Show();
    EXPECT_EQ(amStep.GetDataView()->GetError().ToStdString(), "The file holds no colour.");
}

TEST(ObjectRepositorySort, CriterionZeroIsTheDesignationWithoutCaseThenTheId)
{
    std::vector<boost::shared_ptr<objectId>> alObjects;
    for (const auto& [rlName, rlId] : std::vector<std::pair<const char*, int>>{
             {"beta", 1}, {"Alpha", 5}, {"alpha", 3}, {"Gamma", 2}, {"ALPHA", 4}})
    {
        alObjects.push_back(boost::make_shared<objectId>());
        alObjects.back()->SetBezeichnung(String(rlName));
        // Every id is different, so no two objects tie and the result of std::sort is fully
        // determined.
        alObjects.back()->SetDbId("ObjectInfo", rlId);
    }
    std::sort(alObjects.begin(), alObjects.end(), ObjectRepositorySort(0));
    std::vector<std::string> alNames;
    for (const auto& rlObject : alObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    // The three spellings of alpha count as equal and follow their ids 3, 4, 5. Beta and Gamma
    // come later in spite of their smaller ids 1 and 2, because the name decides first.
    EXPECT_EQ(alNames, (std::vector<std::string>{"alpha", "ALPHA", "Alpha", "beta", "Gamma"}));
}
