// The series editor: its transaction (Cancel leaves the series and its
// stored rows as they were), the table position, the average of the
// samples, the tolerance fitted to them and the condition that governs it.

#include "OrvanaPeer.h"
#include "ReferenceEditorFixture.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/EditSerie.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/colour/ColorConverter.h"
#include "platform/colour/DensityVector.h"
#include "platform/gui/FixedText.h"
#include "platform/objui/HueRelay.h"
#include "domain/ToleranceFromSamples.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/NumericField.h"
#include "tests/platform/util/ui/UiTest.h"

#include <QTest>

#include <cmath>

#include <boost/make_shared.hpp>
#include <boost/scope_exit.hpp>

namespace
{
// Runs the series editor against a scripted table, scan dialog and message boxes, and checks the
// series before, during and after the edit. The helpers build a series with its samples and reach
// the buttons of the reference bar. A test sets up the answers first, then hands WhileOpen() the
// steps to take while the dialog stands, and only then calls Edit(), which opens the editor. The
// flag given to WhileOpen() says whether the editor ends with OK or Cancel, and Edit() is expected
// to return the same. State that a Cancel takes back has to be read inside those steps.
class EditSerieTest : public ReferenceEditorTest
{
protected:
    static boost::shared_ptr<Sample> SpectralSample(double axValue)
    {
        // The single number fills the bands alike, so an average of such samples can be worked out
        // by hand and compared band by band.
        return boost::make_shared<Sample>(TPtMesswert(ReflectanceSpectrum(axValue)));
    }
    static boost::shared_ptr<Sample> LabSample(float axL)
    {
        TPtMesswert alValue;
        // Only L* varies and a* and b* stay 0, so between two such values the colour difference is
        // simply the difference of their L*.
        alValue.SetLab(LABVector(axL, 0.0f, 0.0f));
        return boost::make_shared<Sample>(alValue);
    }
    static boost::shared_ptr<Serie> SerieOf(const TPtMesswert& rxReference,
                                            const std::vector<boost::shared_ptr<Sample>>& rxSamples)
    {
        auto alSerie = boost::make_shared<Serie>(rxReference);
        alSerie->SetBezeichnung(String("Red"));
        for (const auto& rlSample : rxSamples)
            alSerie->AddSample(rlSample);
        return alSerie;
    }
    // axId has to be a button the reference bar holds, because the pointer found is dereferenced
    // for the return value.
    static TOBitmapButton& Button(EditSerie& rxEditor, uint16_t axId)
    {
        TOBitmapButton* plButton = rxEditor.GetReferenceBar().SearchButton(axId);
        EXPECT_TRUE(plButton);
        return *plButton;
    }
    int Rows(const std::string& rxTable) const { return Committed().Count(rxTable); }
    // A spectral reference under 2 degrees and a job that measures under 10.
    struct ReferenceAndJob
    {
        TPtMesswert amReference;
        MeasuringCondition amOwn;
        boost::shared_ptr<Auftrag> pmJob;
    };
    // Builds two conditions that differ in nothing but the observer, so that a check on the
    // observer type tells which of them governed.
    static ReferenceAndJob OtherObserverJob()
    {
        ReferenceAndJob alMade{TPtMesswert(ReflectanceSpectrum(0.5)), {}, boost::make_shared<Auftrag>()};
        alMade.amOwn = alMade.amReference.GetMeasuringCondition();
        // Set explicitly and written back to the reference, so the 2 degrees do not depend on the
        // condition a new value starts with.
        alMade.amOwn.SetObserver(ObserverClass(TwoDeg));
        alMade.amReference.SetMeasuringCondition(alMade.amOwn);
        // Copied after the observer of amOwn is set; everything except the observer changed next
        // is therefore equal to the reference's condition.
        MeasuringCondition alJobCondition = alMade.amOwn;
        alJobCondition.SetObserver(ObserverClass(TenDeg));
        alMade.pmJob->SetMeasuringCondition(alJobCondition);
        return alMade;
    }
};
} // namespace

// A new series without a position, edited with a table: the position
// dialog comes first, its confirmation measures and names the series at
// once; cancelling the editor takes all of it back.
TEST_F(EditSerieTest, ANewSeriesIsPlacedMeasuredAndNamedBeforeTheEditorAndCancelTakesItBack)
{
    // The table's position and the position chosen in the dialog differ, so the checks can tell
    // where the dialog started from where the measurement was made.
    pmBackend->SetTablePosition(Point(7, 9));
    AnswerScanPosition(Point(120, 80));
    Serie alSerie;
    EditSerie alEditor(pmParent.get(), String("New series"));
    // Both names are captured while the editor is open and compared after Edit(), when the
    // cancelled series itself no longer has a name.
    std::string alShownName;
    String alColourName;
    WhileOpen(alEditor, false, [&] {
        ASSERT_EQ(amScanCalls.size(), 1u) << "the position dialog opened before the editor";
        EXPECT_EQ(amScanCalls[0].amTitle, TextSegment(String("EditSerie"))[0].ToStdString());
        EXPECT_EQ(amScanCalls[0].amStart, Point(7, 9)) << "it starts where the table stands";
        EXPECT_EQ(pmBackend->GetTablePosition(), Point(120, 80)) << "measured at the position chosen";
        EXPECT_EQ(alSerie.GetXPosition(), 120);
        EXPECT_EQ(alSerie.GetYPosition(), 80);
        ASSERT_TRUE(alSerie.IsSpectrum());
        // The expected name is derived from the spectrum just measured, by way of ColorConverter,
        // so it holds for whatever spectrum the backend delivers.
        alColourName = ColorConverter::Farbzuordnung(alSerie.GetSpectrum());
        alShownName = alEditor.GetNameField().GetText().ToStdString();
        EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
        EXPECT_EQ(alEditor.GetScanPositionText().GetText().ToStdString(), "Table position: ( 120 / 80 )");
        EXPECT_TRUE(Button(alEditor, EditSerie::BUTTON_SCAN_POSITION).IsVisible());
        EXPECT_FALSE(Button(alEditor, EditSerie::BUTTON_AVERAGE).IsEnabled()) << "no samples to average";
        EXPECT_FALSE(Button(alEditor, EditSerie::BUTTON_TOLERANCE).IsEnabled());
        EXPECT_FALSE(GrabPicture(alEditor, "EditSerie").empty());
    });
    EXPECT_FALSE(alEditor.Edit(alSerie, {}));
    EXPECT_FALSE(alColourName.IsEmpty());
    EXPECT_EQ(alShownName, alColourName.ToStdString());

    // The placing and measuring happened before the editor was shown, yet they belong to the same
    // transaction: Cancel has to undo the spectrum, the name and both coordinates.
    EXPECT_FALSE(alSerie.IsValid());
    EXPECT_TRUE(alSerie.GetBezeichnung().IsEmpty());
    EXPECT_EQ(alSerie.GetXPosition(), 0);
    EXPECT_EQ(alSerie.GetYPosition(), 0);
    EXPECT_FALSE(alSerie.IsInTransaction());
}

TEST_F(EditSerieTest, CancelAfterAScanPickAMeasurementAndARenameLeavesTheStoredSeriesAsItWas)
{
    pmBackend->SetTablePosition(Point(0, 0));
    AnswerScanPosition(Point(30, 40));
    boost::shared_ptr<Serie> alSerie = SerieOf(TPtMesswert(ReflectanceSpectrum(0.5)),
                                               {SpectralSample(0.2), SpectralSample(0.4), SpectralSample(0.6)});
    // Starts at the first sample, because averaging makes the last one current (index 2 here);
    // only a start elsewhere shows that the abort restores it.
    alSerie->SetCurSamplePos(0);
    ASSERT_EQ(alSerie->Store(), PT_OK);
    // Counted after the first Store(), so these are the rows of the unedited series, to be
    // compared with the counts after a later Store().
    const std::vector<int> alRows = {Rows("Serie"), Rows("SerieToSample"), Rows("Measurement")};
    // A copy of the list taken before the edit, so that the later comparison is not the list
    // against itself.
    const Serie::SampleList alSamples = alSerie->GetSamples();

    EditSerie alEditor(pmParent.get(), String("Edit series"));
    WhileOpen(alEditor, false, [&] {
        // The series still stands at 0 / 0, so it counts as unplaced and the position dialog runs
        // ahead of the editor.
        EXPECT_EQ(amScanCalls.size(), 1u);
        EXPECT_EQ(alSerie->GetXPosition(), 30);
        alEditor.GetMeasureButton().Click();
        EXPECT_EQ(pmBackend->GetTablePosition(), Point(30, 40)) << "the table moves to the series first";
        EXPECT_NE(alSerie->GetSpectrum()[10], 0.5) << "the series takes the measurement while the dialog stands";
        alEditor.GetNameField().SetText(String("Renamed"));
        // The answer has to be queued before the click, since the box opens and is answered within
        // Click().
        pmBoxes->Expect(RET_OK);
        Button(alEditor, EditSerie::BUTTON_AVERAGE).Click();
    });
    EXPECT_FALSE(alEditor.Edit(*alSerie, {}));

    EXPECT_EQ(alSerie->GetBezeichnung().ToStdString(), "Red");
    EXPECT_DOUBLE_EQ(alSerie->GetSpectrum()[10], 0.5);
    EXPECT_EQ(alSerie->GetXPosition(), 0);
    EXPECT_EQ(alSerie->GetCurSamplePos(), 0) << "the average moved the current sample; the abort moves it back";
    EXPECT_EQ(alSerie->GetSamples(), alSamples) << "the series keeps its own sample objects";
    // Storing once more after the Cancel would bring to light anything the edit left behind in the
    // series: a leftover measurement or sample would change one of the three counts.
    ASSERT_EQ(alSerie->Store(), PT_OK);
    EXPECT_EQ((std::vector<int>{Rows("Serie"), Rows("SerieToSample"), Rows("Measurement")}), alRows);
}

// The fault mended: samples without a spectrum are left out of the sum and
// of the count.
TEST_F(EditSerieTest, TheAverageOfTheSamplesSpectraBecomesTheReferenceOnOk)
{
    // The three spectra give (0.2 + 0.4 + 0.6) / 3 = 0.4. Were the L*a*b* sample counted as well,
    // the result would be 1.2 / 4 = 0.3. The reference starts at 0.9, far from both, so an average
    // not taken is noticed too.
    boost::shared_ptr<Serie> alSerie = SerieOf(TPtMesswert(ReflectanceSpectrum(0.9)),
                                               {SpectralSample(0.2), SpectralSample(0.4), LabSample(50.0f),
                                                SpectralSample(0.6)});
    alSerie->SetCurSamplePos(0);
    EditSerie alEditor(pmParent.get(), String("Edit series"));
    WhileOpen(alEditor, true, [&] {
        EXPECT_FALSE(Button(alEditor, EditSerie::BUTTON_SCAN_POSITION).IsVisible()) << "no table";
        // The same button is pressed twice, first with the box cancelled and then confirmed, so
        // the unchanged 0.9 is seen before the average replaces it.
        pmBoxes->Expect(RET_CANCEL);
        Button(alEditor, EditSerie::BUTTON_AVERAGE).Click();
        EXPECT_DOUBLE_EQ(alEditor.GetTempMesswert()->GetSpectrum()[3], 0.9) << "cancelled: nothing changes";
        pmBoxes->Expect(RET_OK);
        Button(alEditor, EditSerie::BUTTON_AVERAGE).Click();
        EXPECT_NEAR(alEditor.GetTempMesswert()->GetSpectrum()[3], 0.4, 1e-12);
    });
    ASSERT_TRUE(alEditor.Edit(*alSerie, {}));
    for (int i = 0; i < SpectralBands::Count; ++i)
        EXPECT_NEAR(alSerie->GetSpectrum()[i], 0.4, 1e-12) << i;
    EXPECT_EQ(alSerie->GetCurSamplePos(), 3) << "the last sample is current";
    // One box for each press of the button; index 1 is the one that was confirmed.
    ASSERT_EQ(pmBoxes->Shown().size(), 2u);
    EXPECT_EQ(pmBoxes->Shown()[1].amText, TextSegment(String("EditSerie"))[5]);
}

// Samples at dE 0.8, 1.3 and 0.4 from the reference give 1.31 with its
// margin; the other values stay. Only OK makes it the series' tolerance.
TEST_F(EditSerieTest, TheToleranceFittedToTheSamplesIsKeptOnlyOnOk)
{
    TPtMesswert alReference;
    alReference.SetLab(LABVector(50.0f, 0.0f, 0.0f));
    // Each pass builds its own series and editor, so the cancelled run cannot influence the
    // accepted one.
    for (const bool alOk : {false, true})
    {
        // The L* values lie 0.8, 1.3 and 0.4 above the reference's 50. The largest decides, and
        // the expected 1.31 is 0.01 above it, so that the sample furthest away still lies within
        // the limit.
        boost::shared_ptr<Serie> alSerie =
            SerieOf(alReference, {LabSample(50.8f), LabSample(51.3f), LabSample(50.4f)});
        alSerie->GetToleranz().SetToleranceModus(0);
        // The limit at index 0 starts at 2.0, clearly apart from the fitted 1.31, and index 4
        // starts at 0.5 to show that the fit leaves it alone.
        alSerie->GetToleranz().SetV(2.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f);
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        WhileOpen(alEditor, alOk, [&] {
            Button(alEditor, EditSerie::BUTTON_TOLERANCE).Click();
            EXPECT_FLOAT_EQ(alEditor.GetTolSetVisual().GetCheckFactor(), 1.5f) << "the check factor stays";
        });
        EXPECT_EQ(alEditor.Edit(*alSerie, {}), alOk);
        const Toleranz& rlTolerance = alSerie->GetToleranz();
        // After Cancel the 2.0 is back although the editor had already fitted its tolerance; after
        // OK the fitted 1.31 is in the series.
        EXPECT_NEAR(rlTolerance[0], alOk ? 1.31f : 2.0f, 1e-3) << alOk;
        EXPECT_FLOAT_EQ(rlTolerance[4], 0.5f) << alOk;
        EXPECT_EQ(rlTolerance.GetToleranceModus(), 0);
    }
}

TEST_F(EditSerieTest, TheJobsConditionGovernsTheSeriesElseItsOwn)
{
    const auto [alReference, alOwn, alJob] = OtherObserverJob();

    struct Case
    {
        boost::shared_ptr<Auftrag> pmJob;
        ObserverType amExpected;
    };
    // The reference is under 2 degrees in both cases. With the job the series has to come out
    // under the job's 10 degrees, with an empty job pointer it keeps its own 2.
    for (const Case& rlCase : {Case{alJob, TenDeg}, Case{{}, TwoDeg}})
    {
        boost::shared_ptr<Serie> alSerie = SerieOf(alReference, {SpectralSample(0.4)});
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        // Neither case expects Custom, so the check after Edit() also fails if the steps in the
        // open editor never ran.
        ObserverType alShown = Custom;
        WhileOpen(alEditor, true, [&] {
            // Read while the editor is open, to show that the governing condition applies from the
            // start and not only once OK is pressed.
            alShown = alEditor.GetTempMesswert()->GetMeasuringCondition().GetObserver().GetObserverType();
            EXPECT_FALSE(alEditor.GetFilterList().IsEnabled()) << "a series' filter is not chosen here";
        });
        ASSERT_TRUE(alEditor.Edit(*alSerie, rlCase.pmJob));
        EXPECT_EQ(alEditor.GetMeasuringCondition().GetObserver().GetObserverType(), rlCase.amExpected);
        EXPECT_EQ(alShown, rlCase.amExpected);
        EXPECT_EQ(alSerie->GetMeasuringCondition().GetObserver().GetObserverType(), rlCase.amExpected);
    }
}

// L*a*b* values typed for the reference carry the job's condition, so that
// the series' samples are judged under the illuminant and observer they
// were typed for; the spectrum goes.
TEST_F(EditSerieTest, TypedLabValuesBecomeTheReferenceUnderTheJobsCondition)
{
    const auto [alReference, alOwn, alJob] = OtherObserverJob();
    boost::shared_ptr<Serie> alSerie = SerieOf(alReference, {SpectralSample(0.4)});
    EditSerie alEditor(pmParent.get(), String("Edit series"));
    WhileOpen(alEditor, true, [&] {
        // The second and third entries use a decimal comma and a decimal point; both have to be
        // read, as -4.5 and 12.75.
        const char* clTyped[3] = {"55", "-4,5", "12.75"};
        for (int i = 0; i < 3; ++i)
        {
            alEditor.GetLabField(i).SetText(String(clTyped[i]));
            // Modify() follows SetText() for each field, so that the editor treats the text as an
            // entry of the user; HasTypedLab() is checked only after all three.
            alEditor.GetLabField(i).Modify();
        }
        EXPECT_TRUE(alEditor.HasTypedLab());
    });
    ASSERT_TRUE(alEditor.Edit(*alSerie, alJob));
    // The reference began as a spectrum, so this shows that the typed values replaced it and did
    // not merely join it.
    EXPECT_FALSE(alSerie->IsSpectrum());
    ASSERT_TRUE(alSerie->IsLab());
    EXPECT_FLOAT_EQ(alSerie->GetMeasuredLab()[1], -4.5F);
    EXPECT_FLOAT_EQ(alSerie->GetMeasuredLab()[2], 12.75F);
    const MeasuringCondition alMade = alJob->MakeMeasuringCondition();
    EXPECT_EQ(alSerie->GetMeasuringCondition().GetObserver().GetObserverType(), TenDeg);
    EXPECT_TRUE(EditMesswert::FitsCondition(*alSerie, alMade)) << "the illuminant and observer of the job";
    // The counter-check: the series' former condition differs from the job's only in the observer,
    // so FitsCondition() has to turn it down for that alone.
    EXPECT_FALSE(EditMesswert::FitsCondition(*alSerie, alOwn));
}

// A stored position is shown and used; a table whose position cannot be
// read opens no dialog; a cancelled dialog stores nothing.
TEST_F(EditSerieTest, TheTablePositionIsShownOrAskedFor)
{
    boost::shared_ptr<Serie> alPlaced = SerieOf(TPtMesswert(ReflectanceSpectrum(0.5)), {});
    // A position other than 0 / 0 makes the series a placed one. It also differs from the table's
    // 1 / 1, so the text shown must come from the series.
    alPlaced->SetXPosition(15);
    alPlaced->SetYPosition(25);
    pmBackend->SetTablePosition(Point(1, 1));
    // An empty answer stands for a cancelled position dialog. It stays in force for the blocks
    // below, and amScanCalls keeps counting across them: 0, then 1, then still 1.
    AnswerScanPosition(std::nullopt);
    {
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        WhileOpen(alEditor, false, [&] {
            EXPECT_EQ(alEditor.GetScanPositionText().GetText().ToStdString(), "Table position: ( 15 / 25 )");
        });
        alEditor.Edit(*alPlaced, {});
        EXPECT_TRUE(amScanCalls.empty());
    }
    boost::shared_ptr<Serie> alUnplaced = SerieOf(TPtMesswert(ReflectanceSpectrum(0.5)), {});
    {
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        WhileOpen(alEditor, true);
        // Cancelling the position dialog does not cancel the edit: the editor still opens, and its
        // OK is accepted with the series left unplaced.
        ASSERT_TRUE(alEditor.Edit(*alUnplaced, {}));
        ASSERT_EQ(amScanCalls.size(), 1u);
        EXPECT_EQ(alUnplaced->GetXPosition(), 0) << "the cancelled position is not stored";
        EXPECT_TRUE(alEditor.GetScanPositionText().GetText().IsEmpty());
    }
    // From here the table gives no position. The series is still unplaced, so only the missing
    // position can explain why no further dialog is opened.
    pmBackend->SetTablePosition(std::nullopt);
    {
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        WhileOpen(alEditor, true);
        ASSERT_TRUE(alEditor.Edit(*alUnplaced, {}));
        EXPECT_EQ(amScanCalls.size(), 1u) << "the table's position could not be read: no dialog";
    }
}

TEST_F(EditSerieTest, TheProgramsEditorsRunTheSeriesEditorWithoutAJob)
{
    boost::shared_ptr<Serie> alSerie = SerieOf(TPtMesswert(ReflectanceSpectrum(0.5)), {});
    DialogEditors alEditors;
    // Queued before the call, because EditSerie() does not return until the dialog is closed. The
    // editor is created inside that call, so the steps have to find it as the active top window.
    Later([] {
        auto* plEditor = dynamic_cast<EditSerie*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plEditor);
        EXPECT_EQ(plEditor->GetText().ToStdString(), "Edit series");
        plEditor->GetNameField().SetText(String("Blue"));
        plEditor->OkButton();
    });
    EXPECT_TRUE(alEditors.EditSerie(pmParent.get(), String("Edit series"), *alSerie));
    EXPECT_EQ(alSerie->GetBezeichnung().ToStdString(), "Blue");
    EXPECT_FALSE(alSerie->IsInTransaction());
}

// A series of a job whose group the user may no longer write: the edit
// accepted in the editor is refused at the job's row as stored, the box says
// so, and nothing is stored.
TEST_F(EditSerieTest, AnEditTheJobsStoredGroupRefusesIsToldAndNotStored)
{
    boost::shared_ptr<Serie> alSerie = SerieOf(TPtMesswert(ReflectanceSpectrum(0.5)), {SpectralSample(0.4)});
    // Stores the job together with the series, still named Red, and leaves the user without the
    // right to write the job's group.
    StoreJobTheUserMayOnlyRead("Green", alSerie);
    // Serie::Edit() is given only a parent window and reaches its dialog through the editors
    // installed here, so this has to come before the call.
    Editors::Install(boost::make_shared<DialogEditors>());
    Later([] {
        auto* plEditor = dynamic_cast<EditSerie*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plEditor);
        plEditor->GetNameField().SetText(String("Blue"));
        plEditor->OkButton();
    });
    // This answers the box with the refusal. The editor itself was accepted with OK, so the
    // refusal comes after it has closed.
    pmBoxes->Expect(RET_OK);
    bool alResult = false;
    alSerie->Edit(pmParent.get(), alResult);
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{
                                         "Green: you may not write its group Lab; nothing was stored or deleted."}));
    // Looks at the committed rows and not at the object in memory: the new name is not there, and
    // the old one is there exactly once.
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'Blue'"), 0);
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'Red'"), 1);
}

// In the density mode the editor's density filter follows the reference's
// dominant one at every refresh; in the other modes it stays.
TEST_F(EditSerieTest, TheDensityFilterFollowsTheReferenceOnlyInTheDensityMode)
{
    // Builds a spectrum of 0.8 with a third of its bands lowered to 0.05: the first third of the
    // indices for true, the last third for false. The strong absorption at one end decides which
    // density filter is dominant.
    auto Spectrum = [](bool axAbsorbsShort) {
        std::vector<double> alValues(SpectralBands::Count, 0.8);
        for (int i = 0; i < SpectralBands::Count / 3; ++i)
            alValues[axAbsorbsShort ? i : SpectralBands::Count - 1 - i] = 0.05;
        return ReflectanceSpectrum(alValues);
    };
    const int alCyan = DensityVector(Spectrum(false), false).AutoFilter();
    const int alYellow = DensityVector(Spectrum(true), false).AutoFilter();
    // Were the two filters the same, a filter that follows could not be told from one that stays,
    // and the checks below would prove nothing.
    ASSERT_NE(alCyan, alYellow);
    for (const uint16_t alMode : {uint16_t(7), uint16_t(0)})
    {
        SCOPED_TRACE(alMode);
        auto alYellowSample = boost::make_shared<Sample>(TPtMesswert(Spectrum(true)));
        // The reference absorbs at one end and the only sample at the other, so taking the average
        // swaps the dominant filter in a single step.
        boost::shared_ptr<Serie> alSerie = SerieOf(TPtMesswert(Spectrum(false)), {alYellowSample});
        alSerie->GetToleranz().SetToleranceModus(CXFToleranceModusType(alMode));
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        WhileOpen(alEditor, false, [&] {
            // In both modes the editor opens with the filter of the reference; the modes part only
            // after the reference changes.
            EXPECT_EQ(alEditor.GetTolSetVisual().GetDensityChannel(), alCyan);
            pmBoxes->Expect(RET_OK);
            Button(alEditor, EditSerie::BUTTON_AVERAGE).Click();
            // The average of one sample is that sample's spectrum. Mode 7 therefore moves on to
            // the yellow filter, while mode 0 keeps the cyan one although its reference changed
            // just the same.
            EXPECT_EQ(alEditor.GetTolSetVisual().GetDensityChannel(), alMode == 7 ? alYellow : alCyan);
        });
        alEditor.Edit(*alSerie, {});
    }
}

namespace
{
// HueRelay's measured values: the L*a*b* value given, under its condition.
class LabAdapter : public IHueRelayObjectAdapter
{
public:
    explicit LabAdapter(const MeasuringCondition& rxCondition) : amCondition(rxCondition) {}
    // The stream is not read: the value is fixed, and only the condition passed to the constructor
    // varies. Any object other than a TPtMesswert is refused with false and left untouched.
    bool LoadObject(std::iostream&, objectId* pxObject) override
    {
        auto* plValue = dynamic_cast<TPtMesswert*>(pxObject);
        if (!plValue)
            return false;
        plValue->SetMeasuringCondition(amCondition);
        plValue->SetLab(LABVector(60.0f, 10.0f, 10.0f));
        return true;
    }
    void StoreObject(std::iostream&, objectId*) override {}
    int GetObjectType() override { return TPtMesswert::MeasuredValueType; }
    // Has to create the type that LoadObject() accepts and that GetObjectType() announces.
    boost::shared_ptr<objectId> CreateObject() override { return boost::make_shared<TPtMesswert>(); }

private:
    MeasuringCondition amCondition;
};
} // namespace

// A Lab value of another observer is warned about and still taken, with
// the series' condition; one of the series' condition is taken silently.
TEST_F(EditSerieTest, ALabValueFromHueRelayOfAnotherObserverIsWarnedAboutAndTaken)
{
    boost::shared_ptr<Serie> alSerie = SerieOf(TPtMesswert(ReflectanceSpectrum(0.5)), {});
    const MeasuringCondition alOwn = alSerie->GetMeasuringCondition();
    MeasuringCondition alOther = alOwn;
    // Picks whichever of the two observers the series does not have, so the conditions differ
    // whatever a new series starts with.
    alOther.SetObserver(ObserverClass(alOwn.GetObserver().GetObserverType() == TenDeg ? TwoDeg : TenDeg));
    HueRelay& rlRelay = HueRelay::Instance();
    // Offers content for the measured value type only. The text itself does not matter, since
    // LabAdapter ignores the stream.
    rlRelay.SetSource([](int axType) -> std::optional<std::string> {
        return axType == TPtMesswert::MeasuredValueType ? std::optional<std::string>("value") : std::nullopt;
    });
    // HueRelay is a single shared instance, so its source and adapter would outlive this test. The
    // scope exit removes them even when an ASSERT leaves the function early.
    BOOST_SCOPE_EXIT_ALL(&) {
        rlRelay.SetSource({});
        rlRelay.UnregisterHueRelayAdapter(TPtMesswert::MeasuredValueType);
    };
    for (const bool alDiffers : {true, false})
    {
        SCOPED_TRACE(alDiffers);
        // Registered anew under the same type in each pass. The second pass has to run without a
        // warning, which it can do only if the adapter with the series' own condition is the one
        // used.
        rlRelay.RegisterHueRelayAdapter(boost::make_shared<LabAdapter>(alDiffers ? alOther : alOwn));
        EditSerie alEditor(pmParent.get(), String("Edit series"));
        // The list of shown boxes grows over both passes, so each pass counts from where it
        // started.
        const size_t alBoxes = pmBoxes->Shown().size();
        WhileOpen(alEditor, true, [&] {
            // An answer is queued only where a warning is due; in the other pass no box may
            // appear.
            if (alDiffers)
                pmBoxes->Expect(RET_OK);
            alEditor.GetHueRelayButton().Click();
            EXPECT_TRUE(alEditor.GetTempMesswert()->IsLab());
            // Holds in both passes: even the value that arrived under the other observer ends up
            // with the series' condition.
            EXPECT_EQ(alEditor.GetTempMesswert()->GetMeasuringCondition(), alOwn);
        });
        ASSERT_TRUE(alEditor.Edit(*alSerie, {}));
        ASSERT_EQ(pmBoxes->Shown().size(), alBoxes + (alDiffers ? 1 : 0));
        if (alDiffers)
        {
            EXPECT_EQ(pmBoxes->Shown().back().amText, TextSegment(String("EditMesswertMitToleranz"))[1]);
        }
        EXPECT_TRUE(alSerie->IsLab());
    }
}

// Orvana hears 82 after every table-position dialog, a cancelled one too,
// besides the editor's opening 82 and closing 83.
TEST_F(EditSerieTest, OrvanaHearsOfEveryTablePositionDialog)
{
    OrvanaSession alSession(amFolder.Path(), true);
    ASSERT_TRUE(alSession.Office().IsRegistered());
    pmBackend->SetTablePosition(Point(1, 1));
    // Each position dialog is cancelled, so the series stays unplaced; Orvana is told all the
    // same.
    AnswerScanPosition(std::nullopt);
    boost::shared_ptr<Serie> alSerie = SerieOf(TPtMesswert(ReflectanceSpectrum(0.5)), {});
    EditSerie alEditor(pmParent.get(), String("Edit series"));
    WhileOpen(alEditor, false, [&] { Button(alEditor, EditSerie::BUTTON_SCAN_POSITION).Click(); });
    EXPECT_FALSE(alEditor.Edit(*alSerie, {}));
    EXPECT_EQ(amScanCalls.size(), 2u) << "before the editor and from its button";
    // Three times 82: one for the opening of the editor and one for each of the two position
    // dialogs. The 83 of the closing editor comes last.
    EXPECT_EQ(alSession.EndAndLog(), (std::vector<std::string>{"82", "82", "82", "83"}));
}

// Under CMC the fit takes the l and c the tolerance editor shows when the
// button is pressed: typed and not stored, not those of the series.
TEST_F(EditSerieTest, TheCmcFitTakesTheLAndCTypedIntoTheEditor)
{
    TPtMesswert alReference;
    alReference.SetLab(LABVector(50.0f, 20.0f, 10.0f));
    TPtMesswert alValue;
    // The sample differs from the reference in L* by 1.5 and in a* and b* as well. CMC divides the
    // lightness part by l, so without a difference in L* the typed l would have no effect on the
    // fit.
    alValue.SetLab(LABVector(51.5f, 21.0f, 13.0f));
    boost::shared_ptr<Serie> alSerie = SerieOf(alReference, {boost::make_shared<Sample>(alValue)});
    alSerie->GetToleranz().SetToleranceModus(CMC);
    alSerie->GetToleranz().SetV(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    // What the fit gives for l:c 2:1 and for the series' 1:1.
    const auto FittedFor = [&](float axL, float axC) {
        CXFTolerance alTolerance;
        alTolerance.SetToleranceModus(CMC);
        alTolerance.SetV(1.0f, axL, axC, 0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(ToleranceFromSamples({&alValue}, alReference, alTolerance, false));
        return alTolerance[0];
    };
    const float alTyped = FittedFor(2.0f, 1.0f);
    // The gap of 0.05 is well above the 0.011 allowed below, so a fit made with the series' own
    // 1:1 cannot pass for the right one.
    ASSERT_GT(std::abs(alTyped - FittedFor(1.0f, 1.0f)), 0.05f) << "l and c change the fit";

    EditSerie alEditor(pmParent.get(), String("Edit series"));
    float alShown = 0;
    WhileOpen(alEditor, true, [&] {
        // Field 1 holds l and field 0 the limit that the fit writes, in the same order as the
        // indices of the tolerance.
        NumericField& rlL = alEditor.GetTolSetVisual().GetField(1);
        // Ctrl+A selects the old text, so the 2 typed next replaces it and is not added to it.
        QTest::keyClick(guiqt::OutputOf(&rlL), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(guiqt::OutputOf(&rlL), "2");
        ASSERT_EQ(rlL.GetValue(), 200) << "l typed as 2.00";
        // The press follows the typing directly as a mouse event, with nothing in between that
        // would store the l in the series; the fit has to read it from the field.
        QTest::mouseClick(guiqt::OutputOf(&Button(alEditor, EditSerie::BUTTON_TOLERANCE)), Qt::LeftButton);
        alShown = float(alEditor.GetTolSetVisual().GetField(0).GetValue()) / 100.0f;
    });
    EXPECT_TRUE(alEditor.Edit(*alSerie, {}));
    // The field holds whole hundredths, so the value shown can be off from the exact fit by up to
    // 0.01; the bound is just above that.
    EXPECT_NEAR(alShown, alTyped, 0.011f) << "shown in hundredths";
    EXPECT_NEAR(alSerie->GetToleranz()[0], alTyped, 0.011f);
    // OK stores the typed l along with the fitted limit, while c, which was not touched, keeps its
    // 1.0.
    EXPECT_FLOAT_EQ(alSerie->GetToleranz()[1], 2.0f);
    EXPECT_FLOAT_EQ(alSerie->GetToleranz()[2], 1.0f);
}
