// The editor of a measured value with tolerance, through a derived editor
// whose condition is free or fixed: the tolerance on OK and Cancel, the
// density filter, the filter list, taken-over values with a tolerance of
// their own, measuring, the digital colour library and the hand-over of a
// scanning table to Orvana.

#include "DialogFixture.h"
#include "ToleranceFixture.h"
#include "OrvanaPeer.h"
#include "tests/platform/instrument/MeasurementFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include "dialogs/EditMesswertMitToleranz.h"
#include "dialogs/ToleranceSelection.h"
#include "domain/Standard.h"
#include "domain/TolSet.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DensityVector.h"
#include "platform/gui/NumericField.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/util/UserConfig.h"
#include "platform/wizard/DigitalStandardController.h"

#include <boost/make_shared.hpp>


namespace
{
// Lets a test choose the answer of IsConditionFree. The flag is set after the base class has been
// constructed, and virtual calls made during that construction do not reach this override, so the
// answer counts only from then on.
class TestEditor : public EditMesswertMitToleranz
{
public:
    explicit TestEditor(bool axConditionFree)
        : EditMesswertMitToleranz(nullptr, String("Value"), HelpIndex()), amConditionFree(axConditionFree)
    {
    }
    bool IsConditionFree() const override { return amConditionFree; }

private:
    bool amConditionFree;
};

// A backend whose measurement first runs what the test gives.
class HookedBackend : public SimulatedSpmBackend
{
public:
    bool Measure(const MeasuringCondition& rxCondition, ReflectanceSpectrum& rxSpectrum, std::string& rxError) override
    {
        // Counted before the hook runs, so a measurement started from within the hook would raise
        // the count as well.
        ++amMeasured;
        if (amDuring)
            amDuring();
        return SimulatedSpmBackend::Measure(rxCondition, rxSpectrum, rxError);
    }
    // Runs in the middle of a measurement; when empty, the backend just simulates.
    std::function<void()> amDuring;
    int amMeasured = 0;
};

// Reflects the short wavelengths, absorbs the long ones: a cyan.
ReflectanceSpectrum Cyan(const PhysicalConditions& rxPhysical = PhysicalConditions())
{
    std::vector<double> alValues;
    // The bands 0 to 17 reflect 0.8, those from 18 on 0.05. This one step is what makes cyan the
    // dominant density in the tests below.
    for (int i = 0; i < SpectralBands::Count; ++i)
        alValues.push_back(i < 18 ? 0.8 : 0.05);
    return ReflectanceSpectrum(alValues, rxPhysical);
}

class EditMesswertMitToleranzTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SetDefaultTolerance();
    }
    // The chooser and the source are static, and the lambdas given to them capture locals of a
    // test by reference. They must be gone before another test can call them, as must the library
    // and its backend.
    void TearDown() override
    {
        ToleranceSelection::SetChooser({});
        DigitalStandardController::SetSource({});
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
        DialogTest::TearDown();
    }
    // Creates the library and puts in a backend whose sample is the cyan under the D65 filter. The
    // backend is returned so that a test can set its hook, read its count or give it a table.
    std::shared_ptr<HookedBackend> Instrument()
    {
        SPMLib::CreateSPMLib(0);
        auto plBackend = std::make_shared<HookedBackend>();
        plBackend->SetSample(Cyan(PhysicalConditions(ActualFilterClass(D65Filter), WBaseClass())));
        InstallSpmBackend(plBackend);
        return plBackend;
    }
    static void Press(EditMesswertMitToleranz& rxEditor, uint32_t axButton)
    {
        rxEditor.GetButtonBar().GetButton(axButton)->Click();
    }
};
} // namespace

TEST_F(EditMesswertMitToleranzTest, OkWritesTheEditedToleranceBackCancelLeavesIt)
{
    for (const bool alOk : {true, false})
    {
        SCOPED_TRACE(alOk ? "OK" : "Cancel");
        TestEditor alEditor(true);
        TPtMesswert alValue = LabValue("Orange");
        Toleranz alTolerance = TestTolerance(0, 1.0F);
        Later([&] {
            // The fields count in hundredths: the tolerance 1.0 is shown as 100, and the 250
            // entered below comes back as 2.5.
            EXPECT_EQ(alEditor.GetTolSetVisual().GetField(0).GetValue(), 100) << "the tolerance is shown";
            alEditor.GetTolSetVisual().GetField(0).SetValue(250);
            alEditor.GetNameField().SetText(String("Red"));
            Press(alEditor, alOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL);
        });
        EXPECT_EQ(alEditor.edit(alValue, alTolerance), alOk);
        EXPECT_FLOAT_EQ(alTolerance[0], alOk ? 2.5F : 1.0F);
        EXPECT_EQ(alValue.GetBezeichnung().ToStdString(), alOk ? "Red" : "Orange");
        // Looked at after both buttons, as neither way out may leave the editor in its measuring
        // state.
        EXPECT_FALSE(alEditor.IsMeasuring());
    }
}

TEST_F(EditMesswertMitToleranzTest, ASpectrumOpensWithItsDominantDensityALabValueLeavesTheFilter)
{
    TestEditor alEditor(true);
    // Set by hand to a channel that the cyan would not choose. The Lab value has no spectrum to
    // derive a density from, so Magenta must survive the first run; in the second run of the same
    // editor only the spectrum can have changed it.
    alEditor.GetTolSetVisual().SetDensityChannel(DensityVector::Magenta);
    TPtMesswert alLab = LabValue("Lab");
    Toleranz alTolerance = TestTolerance(7, 0.1F);
    Later([&] { Press(alEditor, BOTTOMBUTTON_CANCEL); });
    alEditor.edit(alLab, alTolerance);
    EXPECT_EQ(alEditor.GetTolSetVisual().GetDensityChannel(), DensityVector::Magenta);

    TPtMesswert alCyan(Cyan());
    // Makes sure of the sample itself first; otherwise a wrong channel in the editor could come
    // from the test data.
    ASSERT_EQ(DensityVector(alCyan.GetSpectrum(), false).AutoFilter(), DensityVector::Cyan);
    Later([&] {
        EXPECT_EQ(alEditor.GetTolSetVisual().GetDensityChannel(), DensityVector::Cyan);
        Press(alEditor, BOTTOMBUTTON_CANCEL);
    });
    alEditor.edit(alCyan, alTolerance);
}

TEST_F(EditMesswertMitToleranzTest, TheFilterListIsFreeOnlyForAFreeConditionWithoutAValue)
{
    struct Case
    {
        bool amFree;
        bool amValid;
        bool amEnabled;
    };
    // A fixed condition locks the list even without a value. A free one opens it, but only as long
    // as there is no value, because a value brings its own filter with it.
    for (const Case& rlCase : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}})
    {
        // Reads as two digits in a failure message: "10" is a free condition without a valid
        // value.
        SCOPED_TRACE(std::to_string(rlCase.amFree) + std::to_string(rlCase.amValid));
        TestEditor alEditor(rlCase.amFree);
        TPtMesswert alValue = rlCase.amValid ? SpectralValue("Polarised") : TPtMesswert();
        Toleranz alTolerance = TestTolerance(0, 1.0F);
        Later([&] {
            EXPECT_EQ(alEditor.GetFilterList().IsEnabled(), rlCase.amEnabled);
            if (rlCase.amValid)
            {
                EXPECT_EQ(alEditor.GetFilterList().GetSelectedFilter(), PolFilter) << "the value's filter";
            }
            Press(alEditor, BOTTOMBUTTON_CANCEL);
        });
        alEditor.edit(alValue, alTolerance);
    }
    // A value taken over fixes the free filter.
    TestEditor alEditor(true);
    // Applied without a run of the editor, so taking a value over has to update the list by
    // itself.
    alEditor.ApplyMeasurementValue(SpectralValue("Polarised"));
    EXPECT_FALSE(alEditor.GetFilterList().IsEnabled());
    EXPECT_EQ(alEditor.GetFilterList().GetSelectedFilter(), PolFilter);
}

TEST_F(EditMesswertMitToleranzTest, TheConditionTakesTheListsFilterOrStaysTheCurrentOne)
{
    MeasuringCondition alCurrent = CMetry::Instance().GetMeasuringConditions();
    // This is a copy, so the changed filter has to be put back into the condition, and the
    // condition back into CMetry, before anything sees it.
    PhysicalConditions alPhysical = alCurrent.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(ActualFilterClass(UVCutFilter));
    alCurrent.SetPhysicalConditions(alPhysical);
    CMetry::Instance().SetMeasuringConditions(alCurrent);

    TestEditor alEditor(true);
    EXPECT_EQ(alEditor.GetFilterList().GetSelectedFilter(), UVCutFilter) << "the current filter at first";
    alEditor.GetFilterList().SetSelectedFilter(D8iFilter, false);
    // Just the filter comes from the list; the illuminant is still that of the current condition.
    EXPECT_EQ(alEditor.GetMeasuringCondition().GetPhysicalConditions().GetActualFilter(), ActualFilterClass(D8iFilter));
    EXPECT_EQ(alEditor.GetMeasuringCondition().GetIllum().GetName(), alCurrent.GetIllum().GetName());
    alEditor.GetFilterList().SetNoSelection();
    // First makes sure that the list really reports no filter. With nothing chosen the whole
    // current condition must come back, its UVCut filter included.
    ASSERT_EQ(alEditor.GetFilterList().GetSelectedFilter(), ValueFilterTypeDummy);
    EXPECT_TRUE(alEditor.GetMeasuringCondition() == alCurrent);
}

TEST_F(EditMesswertMitToleranzTest, AStandardWithItsOwnToleranceAsksWhichToKeep)
{
    Standard alStandard;
    alStandard.SetSpectrum(Cyan());
    alStandard.SetToleranz(TestTolerance(3, 0.8F));
    struct Case
    {
        int amChoice; // -1 Cancel
        float amFirst; // the tolerance shown afterwards
        bool amTaken;
    };
    // The three tolerances differ, so the number shown tells where it came from. Cancel keeps the
    // 1.0 that was in the editor and refuses the colour as well; choice 0 takes the standard's
    // 0.8; choice 1 takes the default of 2.0. Both choices take the colour.
    for (const Case& rlCase : {Case{-1, 1.0F, false}, Case{0, 0.8F, true}, Case{1, 2.0F, true}})
    {
        SCOPED_TRACE(rlCase.amChoice);
        int alAsked = 0;
        // Stands in for the user at the dialog: false means cancelled, true confirms the choice
        // selected just before.
        ToleranceSelection::SetChooser([&](RadioSelectionDialog<ToleranceSource>& rxDialog) {
            ++alAsked;
            if (rlCase.amChoice < 0)
                return false;
            rxDialog.SelectChoice(ToleranceSource(rlCase.amChoice));
            return true;
        });
        TestEditor alEditor(true);
        alEditor.GetTolSetVisual().SetData(TestTolerance(0, 1.0F), 1.5F);
        *alEditor.GetTempMesswert() = LabValue("Before");
        alEditor.ApplyMeasurementValue(alStandard);
        EXPECT_EQ(alAsked, 1);
        // The value before was a Lab value and the standard has a spectrum, so the kind of value
        // shows whether the standard was taken.
        EXPECT_EQ(alEditor.GetTempMesswert()->IsSpectrum(), rlCase.amTaken);
        Toleranz alShown;
        float alCheckFactor = 0.0F;
        alEditor.GetTolSetVisual().GetData(alShown, alCheckFactor);
        EXPECT_FLOAT_EQ(alShown[0], rlCase.amFirst);
    }

    // The standard's tolerance reads like the default: no question.
    alStandard.SetToleranz(TestTolerance(0, 2.0F));
    // Reports a failure if it is asked at all; its false would also refuse the colour, which the
    // next check would notice.
    ToleranceSelection::SetChooser([](RadioSelectionDialog<ToleranceSource>&) {
        ADD_FAILURE() << "asked";
        return false;
    });
    TestEditor alEditor(true);
    alEditor.ApplyMeasurementValue(alStandard);
    EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
    EXPECT_EQ(alEditor.GetTolSetVisual().GetDensityChannel(), DensityVector::Cyan);

    // A plain measured value never asks and leaves the tolerance.
    alEditor.GetTolSetVisual().SetData(TestTolerance(1, 0.5F), 1.5F);
    // The failing chooser is still installed, so a question at this point would be reported too.
    // The editor holds mode 1 beforehand, and that must not change.
    alEditor.ApplyMeasurementValue(LabValue("Plain"));
    EXPECT_EQ(alEditor.GetTolSetVisual().GetSelectedMode(), 1);
    EXPECT_TRUE(alEditor.GetTempMesswert()->IsLab());
}

TEST_F(EditMesswertMitToleranzTest, MeasuringFillsTheTemporaryValueOnlyOkKeepsIt)
{
    const auto plBackend = Instrument();
    TestEditor alEditor(false);
    // Presses the measure button's handler again from inside the running measurement. Without a
    // guard in the editor this would start a second one, whose hook would start a third, and so
    // on.
    plBackend->amDuring = [&] { alEditor.MessenClickHdl(nullptr); };
    TPtMesswert alValue = LabValue("Lab");
    Toleranz alTolerance = TestTolerance(7, 0.1F);
    Later([&] {
        alEditor.GetMeasureButton().Click();
        EXPECT_EQ(plBackend->amMeasured, 1) << "a click during the measurement is ignored";
        EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
        EXPECT_EQ(alEditor.GetTolSetVisual().GetDensityChannel(), DensityVector::Cyan);
        // The measurement goes into the editor's temporary value; the caller's value is written
        // only when OK ends the run.
        EXPECT_FALSE(alValue.IsSpectrum()) << "the value waits for OK";
        Press(alEditor, BOTTOMBUTTON_CANCEL);
    });
    EXPECT_FALSE(alEditor.edit(alValue, alTolerance));
    EXPECT_FALSE(alValue.IsSpectrum());
    EXPECT_FALSE(alEditor.IsMeasuring());

    // The hook is removed and the same editor runs again, so the first run must have left it able
    // to measure.
    plBackend->amDuring = {};
    Later([&] {
        alEditor.GetMeasureButton().Click();
        Press(alEditor, BOTTOMBUTTON_OK);
    });
    EXPECT_TRUE(alEditor.edit(alValue, alTolerance));
    EXPECT_TRUE(alValue.IsSpectrum());
    // The measurement replaces the colour but not the name.
    EXPECT_EQ(alValue.GetBezeichnung().ToStdString(), "Lab");
}

TEST_F(EditMesswertMitToleranzTest, TheDigitalLibrarysStandardBecomesTheValue)
{
    for (const bool alFree : {true, false})
    {
        SCOPED_TRACE(alFree);
        std::optional<MeasuringCondition> alAskedWith;
        // Off for the first request, so that the source answers with a null pointer; switched on
        // for the second.
        bool alGive = false;
        // Keeps the condition it was asked with and then answers as the library would.
        DigitalStandardController::SetSource([&](const std::optional<MeasuringCondition>& rxCondition) {
            alAskedWith = rxCondition;
            boost::shared_ptr<TPtMesswert> plStandard;
            if (alGive)
            {
                plStandard = boost::make_shared<TPtMesswert>(SpectralValue("Library blue"));
                plStandard->SetZusatzInfo(String("page 4"));
            }
            return plStandard;
        });
        TestEditor alEditor(alFree);
        alEditor.GetNameField().SetText(String("Mine"));
        EXPECT_EQ(alEditor.DigitalStandardHdl(nullptr), 0);
        EXPECT_FALSE(alEditor.GetTempMesswert()->IsValid()) << "no standard: nothing changes";
        EXPECT_EQ(alEditor.GetNameField().GetText().ToStdString(), "Mine");
        // The fixed editor hands its condition to the source, while the free one passes none and
        // leaves the choice open.
        EXPECT_EQ(alAskedWith.has_value(), !alFree) << "a fixed condition is the library's";
        alGive = true;
        alEditor.DigitalStandardHdl(nullptr);
        EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
        // The name typed before gives way to that of the standard once there is one; an empty
        // answer had left it alone.
        EXPECT_EQ(alEditor.GetNameField().GetText().ToStdString(), "Library blue");
        EXPECT_EQ(alEditor.GetInfoField().GetText().ToStdString(), "page 4");
    }
}

TEST_F(EditMesswertMitToleranzTest, HueRelayOffersValuesSamplesWithToleranceAndStandards)
{
    TestEditor alEditor(true);
    const FlagSet alKinds = alEditor.GetHueRelayFlags();
    EXPECT_EQ(alKinds.GetSize(), 41u);
    // Goes through all numbers from 0 to 40 and compares each with the wanted answer, so a kind
    // too many is found as well as one missing. Only 6, 19 and 20 may be set.
    for (unsigned alKind = 0; alKind < 41; ++alKind)
        EXPECT_EQ(alKinds & alKind, alKind == 6 || alKind == 19 || alKind == 20) << alKind;
}

TEST_F(EditMesswertMitToleranzTest, WithoutATableOrvanaHearsNothingAndKeepsItsHandler)
{
    OrvanaSession alSession(amFolder.Path(), true);
    ASSERT_TRUE(alSession.Office().IsRegistered());
    // The simulated instrument gets no table spectrum, which is the whole difference from the next
    // test.
    Instrument();
    TestEditor alEditor(true);
    TPtMesswert alValue;
    Toleranz alTolerance = TestTolerance(0, 1.0F);
    Later([&] {
        EXPECT_TRUE(alSession.Ask(90));
        // The editor has not put its own handler in front, so the earlier one gets the call while
        // the editor is open.
        EXPECT_EQ(alSession.amEarlier, 1) << "81 reaches the earlier handler";
        alEditor.GetMeasureButton().Click();
        Press(alEditor, BOTTOMBUTTON_CANCEL);
    });
    EXPECT_FALSE(alEditor.edit(alValue, alTolerance));
    // The log holds the one request made above. The measurement that followed it must not have
    // added anything.
    EXPECT_EQ(alSession.EndAndLog(), (std::vector<std::string>{"81 answered"})) << "no 82, no 83";
}

TEST_F(EditMesswertMitToleranzTest, WithATableOrvanasOkClosesTheEditorAndTheToleranceIsWritten)
{
    OrvanaSession alSession(amFolder.Path(), true);
    ASSERT_TRUE(alSession.Office().IsRegistered());
    const auto plBackend = Instrument();
    // Giving the backend a spectrum at a table position is what makes the library report a
    // scanning table, as the next check confirms.
    plBackend->SetTableSpectrum(Point(10, 20), Cyan());
    ASSERT_TRUE(SPMLib::Instance()->IsScanningTable());
    TestEditor alEditor(false);
    TPtMesswert alValue = LabValue("Lab");
    Toleranz alTolerance = TestTolerance(0, 1.0F);
    // No button is pressed in here: the request to Orvana has to end the run, or edit would not
    // return.
    Later([&] {
        alEditor.GetMeasureButton().Click();
        alEditor.GetTolSetVisual().GetField(0).SetValue(300);
        EXPECT_TRUE(alSession.Ask(90));
        EXPECT_EQ(alSession.amEarlier, 0) << "the editor's handler took 81";
    });
    EXPECT_TRUE(alEditor.edit(alValue, alTolerance)) << "81 pressed OK";
    // The 300 typed before the request counts in hundredths, so it is written as 3.0, just as with
    // a click on OK.
    EXPECT_FLOAT_EQ(alTolerance[0], 3.0F);
    EXPECT_TRUE(alValue.IsSpectrum());
    // Asked again after the editor has closed, to see that its handler is no longer in front.
    ASSERT_TRUE(alSession.Ask(90));
    EXPECT_EQ(alSession.amEarlier, 1) << "the earlier handler is back";
    // The order is part of the check. Both 82 come before the request made in the editor, and 83
    // stands between that request and the one made after closing.
    EXPECT_EQ(alSession.EndAndLog(), (std::vector<std::string>{"82", "82", "81 answered", "83", "81 answered"}));
}

TEST_F(EditMesswertMitToleranzTest, Picture)
{
    TestEditor alEditor(true);
    TPtMesswert alValue = SpectralValue("Blue");
    Toleranz alTolerance = TestTolerance(3, 0.8F);
    Later([&] {
        EXPECT_EQ(alEditor.GetOutputSizePixel().Height(), 455);
        EXPECT_EQ(alEditor.GetFilterList().GetSizePixel().Width(), 100);
        // Looks at the filter list's own rectangle within the picture, so a list that has its size
        // but paints nothing is noticed.
        EXPECT_TRUE(IsDrawn(GrabImage(alEditor, "EditMesswertMitToleranz"), BoxIn(alEditor, alEditor.GetFilterList())));
        Press(alEditor, BOTTOMBUTTON_CANCEL);
    });
    alEditor.edit(alValue, alTolerance);
}

TEST_F(EditMesswertMitToleranzTest, ALabReferenceUnderAnotherIlluminantOrObserverGetsTheBox)
{
    CMetry::Instance().SetMeasuringConditions(TestCondition("D50", TwoDeg, NoFilter));
    // The references have the polarising filter while the current condition has none. The third
    // row must still pass, so a different filter alone does not raise the box.
    const auto Lab = [](const char* pxIlluminant, ObserverType axObserver) {
        TPtMesswert alValue;
        alValue.SetMeasuringCondition(TestCondition(pxIlluminant, axObserver, PolFilter));
        alValue.SetLab(LABVector(50, 10, 10));
        return alValue;
    };
    struct Case
    {
        const char* pmName;
        TPtMesswert amValue;
        const char* pmShown; // the reference's condition in the box; null: no box
    };
    const std::string alTenDegrees = ObserverClass(TenDeg).GetText().ToStdString();
    // A Lab value holds only for its own illuminant and observer, so a difference in either one is
    // enough for the box. A spectrum can be evaluated under any illuminant and passes.
    const Case clCases[] = {
        {"another illuminant", Lab("F11", TwoDeg), "F11/"},
        {"another observer", Lab("D50", TenDeg), "D50/"},
        {"the same illuminant and observer", Lab("D50", TwoDeg), nullptr},
        {"a spectrum", SpectralValue("Spectrum"), nullptr},
    };
    TestEditor alEditor(false);
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        if (rlCase.pmShown)
            pmBoxes->Expect(RET_OK);
        // Taken in each round because the runner keeps the boxes of the earlier rows.
        const std::size_t alBoxes = pmBoxes->Shown().size();
        // True means that the reference is accepted, which goes together with no box being shown.
        EXPECT_EQ(alEditor.CheckReferenceCondition(rlCase.amValue), rlCase.pmShown == nullptr);
        ASSERT_EQ(pmBoxes->Shown().size(), alBoxes + (rlCase.pmShown ? 1 : 0));
        if (!rlCase.pmShown)
            continue;
        const std::string alText = pmBoxes->ShownTexts().back();
        const std::string alJob = EditMesswert::ConditionText(TestCondition("D50", TwoDeg, NoFilter)).ToStdString();
        const std::string alReference = EditMesswert::ConditionText(rlCase.amValue.GetMeasuringCondition()).ToStdString();
        EXPECT_NE(alText.find(alJob), std::string::npos) << alText;
        EXPECT_NE(alText.find(alReference), std::string::npos) << alText;
        // A search from the end that may match only at position 0 tests whether the text starts
        // with the wanted part.
        EXPECT_EQ(alReference.rfind(rlCase.pmShown, 0), 0u) << alReference;
        EXPECT_EQ(alText.find('%'), std::string::npos) << alText;
        EXPECT_EQ(pmBoxes->Shown().back().amKind, BoxKind::Error);
    }
    // In the row with another observer the reference starts with "D50/" just like the job's
    // condition. This shows that the observer is named in the text too, so that the two can be
    // told apart.
    EXPECT_NE(EditMesswert::ConditionText(Lab("D50", TenDeg).GetMeasuringCondition()).ToStdString().find(alTenDegrees),
              std::string::npos);
}

// A measurement redraws the tolerance editor for the measured density
// filter; what the user typed just before stays and is what OK writes.
TEST_F(EditMesswertMitToleranzTest, TypedToleranceValuesSurviveAMeasurement)
{
    Instrument();
    struct Case
    {
        int amMode;
        const char* amTyped;
        float amExpected;
    };
    // Two tolerance modes are tried, each with a typed number other than the 1.0 it starts from.
    for (const Case& c : {Case{0, "2.5", 2.5F}, Case{1, "1.50", 1.5F}})
    {
        TestEditor alEditor(false);
        TPtMesswert alValue = LabValue("Lab");
        Toleranz alTolerance = TestTolerance(c.amMode, 1.0F, 1.0F);
        Later([&] {
            // Set as text, the way a user leaves it, with no further step before the measurement
            // begins.
            alEditor.GetTolSetVisual().GetField(0).SetText(String(c.amTyped));
            alEditor.GetMeasureButton().Click();
            EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
            // The half added before the cut to long rounds to the nearest: 2.5 gives 250.5 and so
            // 250, 1.5 gives 150.
            EXPECT_EQ(alEditor.GetTolSetVisual().GetField(0).GetValue(), long(c.amExpected * 100.0F + 0.5F))
                << c.amMode;
            Press(alEditor, BOTTOMBUTTON_OK);
        });
        ASSERT_TRUE(alEditor.edit(alValue, alTolerance));
        EXPECT_EQ(alTolerance.GetToleranceModus(), c.amMode);
        EXPECT_FLOAT_EQ(alTolerance[0], c.amExpected) << c.amMode;
        // The second number was not typed, so it must keep its 1.0 through the redrawing and OK.
        EXPECT_FLOAT_EQ(alTolerance[1], 1.0F) << c.amMode;
    }
}
