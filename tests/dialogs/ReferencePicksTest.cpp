// The reference picks of the series and standard editors: a stored
// standard from the card index with the choice of its tolerance, and a
// reference from a CxF file, whose L*a*b* values must fit the series'
// illuminant and observer.

#include "ReferenceEditorFixture.h"
#include "tests/platform/objui/ClickCardButton.h"

#include "dialogs/EditSerie.h"
#include "dialogs/EditStandard.h"
#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/ToleranceSelection.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "domain/TolSet.h"
#include "platform/gui/ListBox.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/wizard/CxFDataView.h"
#include "platform/wizard/CxFSelectionStep.h"
#include "platform/util/UserConfig.h"
#include "tests/model/WizardDriver.h"
#include "tests/platform/cxf/TestCxFFile.h"

#include <boost/make_shared.hpp>

#include <filesystem>

namespace
{
class ReferencePicksTest : public ReferenceEditorTest
{
protected:
    // The chooser is static and a test's chooser refers to that test's local variables, so it is
    // removed here, before a later test could call it after those variables are gone.
    void TearDown() override
    {
        ToleranceSelection::SetChooser({});
        ReferenceEditorTest::TearDown();
    }

    // The tolerance that the user configuration yields through TolSet. GetData also fills a check
    // factor, which is dropped here. A standard stored with this tolerance is taken without a
    // question, so the tests use it wherever the tolerance is not the subject.
    static Toleranz DefaultTolerance()
    {
        Toleranz alDefault;
        float alCheckFactor = 0.0F;
        TolSet(UserConfig::Instance()).GetData(alDefault, alCheckFactor);
        return alDefault;
    }
    // A grey standard named "Kept", of no customer.
    static boost::shared_ptr<Standard> GreyStandard()
    {
        auto alStandard = boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(0.5)), boost::shared_ptr<Kunde>());
        alStandard->SetBezeichnung(String("Kept"));
        return alStandard;
    }
    // The flat 0.5 spectrum and the name "Grey" are the marks of an untouched reference: the tests
    // look for them to see that a pick was refused or ignored.
    static boost::shared_ptr<Serie> GreySerie()
    {
        auto alSerie = boost::make_shared<Serie>(TPtMesswert(ReflectanceSpectrum(0.5)));
        alSerie->SetBezeichnung(String("Grey"));
        return alSerie;
    }
    // Picks the entry that shows the name in the standards card
    // index once it stands, and confirms it.
    static void PickInCardIndex(const std::string& rxName)
    {
        // Only queues the work, so it has to be called before the click that opens the card index:
        // that click returns when the index has closed. A failed ASSERT leaves just this lambda,
        // before the null pointer is used.
        Later([rxName] {
            auto* plIndex = dynamic_cast<SelectAndEditStandard*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plIndex) << "the standards card index stands";
            EXPECT_EQ(plIndex->GetText().ToStdString(), "Standards");
            ListBox& rlList = plIndex->GetObjectListBox();
            // The name is searched as a part of the entry, and the loop goes on after a match. The
            // stored names must therefore not contain one another: "Own red" and "Default red" are
            // distinct, but a standard named "red" would match both.
            for (uint16_t i = 0; i < rlList.GetEntryCount(); ++i)
                if (rlList.GetEntry(i).ToStdString().find(rxName) != std::string::npos)
                    rlList.SelectEntryPos(i);
            rlList.Select();
            ClickCardButton(*plIndex, SELECTFLAG_OK);
        });
    }
    // Chooses the colour at the position in the CxF wizard, and finishes it.
    static void ChooseInWizard(uint16_t axPosition)
    {
        // Queued like the pick in the card index, so call it before the button that opens the
        // wizard. The old selection is cleared first, so that the position given is the one
        // selected when Select() reports it and Finish takes it.
        InWizard([axPosition](Wizard& rxWizard) {
            auto* plStep = CurrentStep<CxFSelectionStep>(rxWizard);
            ASSERT_TRUE(plStep);
            ListBox& rlObjects = plStep->GetDataView()->GetObjectList();
            rlObjects.SetNoSelection();
            rlObjects.SelectEntryPos(axPosition);
            rlObjects.Select();
            rxWizard.GetFinishButton().Click();
        });
    }
};
} // namespace

// Goes through the picks one after another in a single open editor, so each step starts from what
// the one before left: the name shown is "Grey" until "Own red" is accepted, then "Own red", then
// "Default red", and last the Lab standard. Reordering the steps changes the expected names and
// the count of questions.
TEST_F(ReferencePicksTest, AStandardFromTheCardIndexBringsItsValueNameAndChosenTolerance)
{
    const boost::shared_ptr<Kunde> alCustomer = StoreCustomer("ACME");
    UserConfig::Instance()->WriteKey(String("Last"), String("Customer"), String("ACME"));
    auto Store = [&](const std::string& rxName, const TPtMesswert& rxValue, const Toleranz& rxTolerance) {
        auto alStandard = boost::make_shared<Standard>(rxValue, alCustomer);
        alStandard->SetBezeichnung(String(rxName));
        alStandard->SetZusatzInfo(String("note of " + rxName));
        alStandard->SetToleranz(rxTolerance);
        EXPECT_EQ(alStandard->Store(PT_DEPTH_ALL), PT_OK);
    };
    // Differs from the default in its values, which is what raises the question. The 3.25 comes
    // back as element 0 of the tolerance shown, so it proves that the standard's own tolerance was
    // taken over.
    Toleranz alOwn = DefaultTolerance();
    alOwn.SetToleranceModus(0);
    alOwn.SetV(3.25f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    Store("Default red", TPtMesswert(RedSpectrum()), DefaultTolerance());
    Store("Own red", TPtMesswert(RedSpectrum()), alOwn);
    Store("No value", TPtMesswert(), DefaultTolerance());
    boost::shared_ptr<Serie> alSerie = GreySerie();
    MeasuringCondition alOtherObserver = alSerie->GetMeasuringCondition();
    // The opposite of the series' observer is taken instead of a fixed one, so the conditions
    // differ whichever observer the series starts with: TenDeg becomes TwoDeg, and TwoDeg becomes
    // TenDeg.
    const bool alTenDeg = alOtherObserver.GetObserver().GetObserverType() == TenDeg;
    alOtherObserver.SetObserver(ObserverClass(alTenDeg ? TwoDeg : TenDeg));
    TPtMesswert alLab;
    alLab.SetMeasuringCondition(alOtherObserver);
    alLab.SetLab(LABVector(40.0f, 30.0f, 20.0f));
    Store("Lab of another observer", alLab, DefaultTolerance());
    int alQuestions = 0;
    bool alAnswer = false;
    // Stands in for the tolerance question. It holds the counter and the answer by reference, so
    // setting alAnswer to true later in the test turns the next question from cancelled into
    // confirmed without a new chooser.
    ToleranceSelection::SetChooser([&](RadioSelectionDialog<ToleranceSource>&) {
        ++alQuestions;
        return alAnswer;
    });

    EditSerie alEditor(pmParent.get(), String("Edit series"));
    // The steps run inside Edit further down, while the dialog is open. The false makes it end by
    // cancelling, whatever was picked in between.
    WhileOpen(alEditor, false, [&] {
        TOBitmapButton& rlButton = *alEditor.GetReferenceBar().SearchButton(EditSerie::BUTTON_STANDARD);
        const auto Shown = [&] { return alEditor.GetNameField().GetText().ToStdString(); };

        PickInCardIndex("No value");
        rlButton.Click();
        EXPECT_EQ(Shown(), "Grey") << "a standard without a valid value is ignored";
        EXPECT_EQ(alQuestions, 0);

        PickInCardIndex("Own red");
        rlButton.Click();
        EXPECT_EQ(alQuestions, 1) << "another tolerance than the default asks";
        EXPECT_EQ(Shown(), "Grey") << "the question cancelled: nothing changes";
        // Band 30 tells the two spectra apart: the grey one is 0.5 in each band, the red one 0.7
        // in its upper part. A cancelled question must leave the value as well as the name, so 0.5
        // is still expected here and 0.7 after the confirmed pick.
        EXPECT_DOUBLE_EQ(alEditor.GetTempMesswert()->GetSpectrum()[30], 0.5);

        alAnswer = true;
        PickInCardIndex("Own red");
        rlButton.Click();
        EXPECT_EQ(Shown(), "Own red");
        EXPECT_EQ(alEditor.GetInfoField().GetText().ToStdString(), "note of Own red");
        EXPECT_DOUBLE_EQ(alEditor.GetTempMesswert()->GetSpectrum()[30], 0.7);
        EXPECT_EQ(alEditor.GetTempMesswert()->GetMeasuringCondition(), alSerie->GetMeasuringCondition());
        EXPECT_FLOAT_EQ(alEditor.GetTolSetVisual().GetCheckFactor(), 1.5f);
        Toleranz alShown;
        float alCheckFactor = 0.0F;
        alEditor.GetTolSetVisual().GetData(alShown, alCheckFactor);
        EXPECT_FLOAT_EQ(alShown[0], 3.25f) << "the standard's own tolerance, as chosen";

        PickInCardIndex("Default red");
        rlButton.Click();
        // The count stays at the 2 reached by the cancelled and the confirmed pick of "Own red". A
        // third question would mean that the default tolerance was not recognised.
        EXPECT_EQ(alQuestions, 2) << "the default tolerance is taken without asking";
        EXPECT_EQ(Shown(), "Default red");
        alEditor.GetTolSetVisual().GetData(alShown, alCheckFactor);
        EXPECT_EQ(alShown.GetToleranzString(), DefaultTolerance().GetToleranzString());

        // A standard that does not fit the condition asks; No keeps the
        // reference, Yes takes it under the series' condition.
        for (const short alAnswer : {RET_NO, RET_YES})
        {
            // The answer must be scripted before the click, since the box opens and closes within
            // it. No comes first, while "Default red" is still the reference to keep; after Yes
            // the editor would already show the Lab standard.
            pmBoxes->Expect(alAnswer);
            PickInCardIndex("Lab of another observer");
            rlButton.Click();
            ASSERT_FALSE(pmBoxes->Shown().empty());
            EXPECT_EQ(pmBoxes->Shown().back().amStyle, 0x1040);
            EXPECT_EQ(Shown(), alAnswer == RET_YES ? "Lab of another observer" : "Default red");
        }
        EXPECT_TRUE(alEditor.GetTempMesswert()->IsLab());
        // The standard was stored under the other observer, yet after Yes the value carries the
        // series' condition: the Lab numbers are kept as a Lab value and the condition is
        // replaced.
        EXPECT_EQ(alEditor.GetTempMesswert()->GetMeasuringCondition(), alSerie->GetMeasuringCondition());
    });
    // Cancelling makes Edit return false, and the picks made in the editor do not reach the
    // series, which is still named "Grey".
    EXPECT_FALSE(alEditor.Edit(*alSerie, {}));
    EXPECT_EQ(alSerie->GetBezeichnung().ToStdString(), "Grey");
}

// A Lab reference under another illuminant, or the same illuminant and
// another observer, is refused with both conditions named; a Lab reference
// of the series' condition and a spectral one are taken with their names,
// one without a name under the series' name.
TEST_F(ReferencePicksTest, ACxFReferenceOfTheSeriesIsCheckedForItsIlluminantAndObserver)
{
    boost::shared_ptr<Serie> alSerie = GreySerie();
    const MeasuringCondition alOwn = alSerie->GetMeasuringCondition();
    const std::string alIllum = alOwn.GetIllum().GetName().ToStdString();
    const bool alTenDeg = alOwn.GetObserver().GetObserverType() == TenDeg;
    // Ensures a real difference: a series under F11 is tested against A, a series under another
    // illuminant against F11.
    const std::string alOtherIllum = alIllum == "F11" ? "A" : "F11";
    const std::string alFolder = amFolder.File("cxf");
    std::filesystem::create_directories(alFolder);
    const std::string alFile = alFolder + "/refs.cxf";
    const char* plOwnObserver = alTenDeg ? "TenDeg" : "TwoDeg";
    const char* plOtherObserver = alTenDeg ? "TwoDeg" : "TenDeg";
    // The order of the entries fixes the positions 0 to 4 that the cases below use. Entries with
    // the flag true are Lab values with an illuminant and an observer; the two short ones are
    // spectral and name no condition of their own.
    ASSERT_TRUE(WriteTestCxF(alFile, {{"Refs",
                                       {{"Other illuminant", "NoFilter", true, alOtherIllum.c_str(), plOwnObserver},
                                        {"Other observer", "NoFilter", true, alIllum.c_str(), plOtherObserver},
                                        {"Same Lab", "NoFilter", true, alIllum.c_str(), plOwnObserver},
                                        {"Spectral", "NoFilter"},
                                        {"", "NoFilter"}}}}));
    // A null pmSampleCondition means that the reference is taken without a box; otherwise it is
    // the condition the box must name for the reference. The pointers lead into the strings
    // declared below, which have to outlive the loop.
    struct Case
    {
        uint16_t amPosition;
        const char* pmSampleCondition;
        const char* pmShownName;
    };
    const std::string alSameText = EditMesswert::ConditionText(alOwn).ToStdString();
    MeasuringCondition alOtherObserver = alOwn;
    alOtherObserver.SetObserver(ObserverClass(alTenDeg ? TwoDeg : TenDeg));
    const std::string alOtherObserverText = EditMesswert::ConditionText(alOtherObserver).ToStdString();
    const std::string alOtherIllumText = alOtherIllum + "/" + String(alOwn.GetObserver()).ToStdString();
    const Case clCases[] = {{0, alOtherIllumText.c_str(), "Grey"},
                            {1, alOtherObserverText.c_str(), "Grey"},
                            {2, nullptr, "Same Lab"},
                            {3, nullptr, "Spectral"},
                            {4, nullptr, "Grey"}};
    // A new editor is opened for each case and cancelled at the end, so the series stays grey and
    // no case sees the reference that an earlier one picked.
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amPosition);
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        WhileOpen(alEditor, false, [&] {
            pmFiles->Expect(alFile);
            if (rlCase.pmSampleCondition)
                pmBoxes->Expect(RET_OK);
            // The runner keeps the boxes of earlier cases, so the count is taken just before the
            // click. In the second refusal it goes from 1 to 2, and the check asks for exactly one
            // more.
            const size_t alBoxes = pmBoxes->Shown().size();
            ChooseInWizard(rlCase.amPosition);
            alEditor.GetReferenceBar().SearchButton(EditSerie::BUTTON_CXF)->Click();
            EXPECT_EQ(alEditor.GetNameField().GetText().ToStdString(), rlCase.pmShownName);
            if (rlCase.pmSampleCondition)
            {
                ASSERT_EQ(pmBoxes->Shown().size(), alBoxes + 1);
                const std::string alText = pmBoxes->Shown().back().amText.ToStdString();
                const std::string alFirstLine = TextSegment(String("ControlPannel"))[24].ToStdString() + "\n(";
                // Searching backwards from position 0 can match only at the start, so a result of
                // 0 says that the text begins with this line. The two conditions may stand
                // anywhere after it.
                EXPECT_EQ(alText.rfind(alFirstLine, 0), 0u) << alText;
                EXPECT_NE(alText.find("job: " + alSameText), std::string::npos) << alText;
                EXPECT_NE(alText.find("reference: " + std::string(rlCase.pmSampleCondition)), std::string::npos)
                    << alText;
                EXPECT_DOUBLE_EQ(alEditor.GetTempMesswert()->GetSpectrum()[0], 0.5) << "the old reference stays";
            }
            else
            {
                EXPECT_EQ(alEditor.GetTempMesswert()->GetMeasuringCondition(), alOwn);
                // Taken; one without a name leaves the series' name as it is.
                EXPECT_DOUBLE_EQ(alEditor.GetTempMesswert()->GetSpectrum()[0], rlCase.amPosition == 2 ? 0.0 : 0.4);
            }
        });
        alEditor.Edit(*alSerie, {});
        ASSERT_FALSE(pmFiles->Shown().empty());
        const FileDialogRequest& rlRequest = pmFiles->Shown().back();
        ASSERT_EQ(rlRequest.amFilters.size(), 1u);
        EXPECT_EQ(rlRequest.amFilters[0].second, "*.cxf");
        EXPECT_EQ(rlRequest.amPath, CommunicationSettings::GetCommunicationSettings().GetJobInputPath(true));
    }
    EXPECT_TRUE(pmBoxes->AllAnswered());
}

// Takes a Lab value under F11 and TwoDeg into a standard. No box is scripted and none may have
// been shown at the end, in contrast to the series editor, which compares the condition.
TEST_F(ReferencePicksTest, TheStandardEditorTakesALabReferenceFromACxFFileWithoutACheck)
{
    const std::string alFile = amFolder.File("lab.cxf");
    ASSERT_TRUE(WriteTestCxF(alFile, {{"Refs", {{"Far Lab", "NoFilter", true, "F11", "TwoDeg"}}}}));
    const boost::shared_ptr<Standard> alStandard = GreyStandard();
    EditStandard alEditor(pmParent.get(), String("Edit standard"));
    WhileOpen(alEditor, true, [&] {
        InWizard([&alFile](Wizard& rxWizard) {
            auto* plStep = CurrentStep<CxFSelectionStep>(rxWizard);
            ASSERT_TRUE(plStep);
            EXPECT_TRUE(plStep->GetFile().empty()) << "the user opens the file in the step";
            plStep->SetFile(alFile);
            plStep->GetDataView()->GetObjectList().SelectEntryPos(0);
            plStep->GetDataView()->GetObjectList().Select();
            rxWizard.GetFinishButton().Click();
        });
        alEditor.GetReferenceBar().SearchButton(EditStandard::BUTTON_CXF)->Click();
        EXPECT_TRUE(alEditor.GetTempMesswert()->IsLab());
        EXPECT_FALSE(alEditor.GetTempMesswert()->IsSpectrum());
        // The entry is called "Far Lab", but the standard keeps its own name; the series editor,
        // by contrast, takes over the name of a reference that has one.
        EXPECT_EQ(alEditor.GetNameField().GetText().ToStdString(), "Kept");
    });
    // This editor is closed with OK, so Edit returns true and the picked value is written to the
    // standard itself, where the next line looks for it.
    ASSERT_TRUE(alEditor.Edit(*alStandard));
    EXPECT_TRUE(alStandard->IsLab());
    EXPECT_TRUE(pmBoxes->Shown().empty()) << "no condition check";
}

// The file that the standards' import reads, a plain CxF3 file without the
// program's palette records, gives the editor's CxF button its colours.
TEST_F(ReferencePicksTest, TheCxFButtonOffersTheColoursOfAFileWithoutPalettes)
{
    const std::string alFile = amFolder.File("plain.cxf");
    ASSERT_TRUE(WriteTestCxF(alFile, {{"", {{"Red", "NoFilter"}, {"Blue", "NoFilter"}}}}, false));
    const boost::shared_ptr<Standard> alStandard = GreyStandard();
    EditStandard alEditor(pmParent.get(), String("Edit standard"));
    WhileOpen(alEditor, true, [&] {
        InWizard([&alFile](Wizard& rxWizard) {
            auto* plStep = CurrentStep<CxFSelectionStep>(rxWizard);
            ASSERT_TRUE(plStep);
            plStep->SetFile(alFile);
            CxFDataView& rlView = *plStep->GetDataView();
            EXPECT_TRUE(rlView.GetError().IsEmpty()) << rlView.GetError().ToStdString();
            // A file without palettes still gives the view one palette, made up of its colours, so
            // both entries can be listed and chosen as usual.
            EXPECT_EQ(rlView.GetPalettes(), (std::vector<std::string>{"All colours of the file"}));
            ASSERT_EQ(rlView.GetObjectList().GetEntryCount(), 2);
            rlView.GetObjectList().SelectEntryPos(1);
            rlView.GetObjectList().Select();
            rxWizard.GetFinishButton().Click();
        });
        alEditor.GetReferenceBar().SearchButton(EditStandard::BUTTON_CXF)->Click();
        EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
        EXPECT_EQ(alEditor.GetTempMesswert()->GetBezeichnung().ToStdString(), "Blue");
    });
    ASSERT_TRUE(alEditor.Edit(*alStandard));
    // 0.4 is the spectrum of the file's entries. The standard began with 0.5, so this shows that
    // OK stored the pick and not the old value.
    EXPECT_DOUBLE_EQ(alStandard->GetSpectrum()[0], 0.4);
}
