// The standard editor: a standard without a spectrum measured at a table
// position chosen before the editor opens, and the standard changed only
// on OK; what the standard and series editors show.

#include "ReferenceEditorFixture.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/EditSerie.h"
#include "dialogs/EditStandard.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "platform/colour/ColorConverter.h"
#include "platform/gui/GuiQt.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QTest>

namespace
{
using EditStandardTest = ReferenceEditorTest;

// Runs the standard and series editors as real modal dialogs. A callback is queued first, with
// WhileOpen or Later, and does its work while Edit() is blocked in the dialog; the outcome is
// checked after Edit() returns. NamedStandard supplies a standard with a known name and tolerance,
// so that an unwanted write to it shows. AnswerScanPosition settles beforehand how the position
// dialog is answered, and the calls to that dialog collect in amScanCalls.
boost::shared_ptr<Standard> NamedStandard(const TPtMesswert& rxValue)
{
    auto alStandard = boost::make_shared<Standard>(rxValue, boost::shared_ptr<Kunde>());
    alStandard->SetBezeichnung(String("Old name"));
    alStandard->GetToleranz().SetToleranceModus(0);
    // The first value differs from the other five, so the later check of tolerance element 0 for
    // 1.5 would notice a reset or a swapped element.
    alStandard->GetToleranz().SetV(1.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    return alStandard;
}
} // namespace

// The fault mended: the measurement goes into the editor's value, and the
// standard takes it only on OK.
TEST_F(EditStandardTest, AStandardWithoutSpectrumIsMeasuredAtTheTableFirstAndChangesOnlyOnOk)
{
    // Deliberately not the answer (50, 60): the check on amStart can then tell that the dialog was
    // offered the table's position.
    pmBackend->SetTablePosition(Point(11, 12));
    AnswerScanPosition(Point(50, 60));
    for (const bool alOk : {false, true})
    {
        // The list belongs to the fixture and survives the round; without clearing it, the second
        // round would find two calls instead of one.
        amScanCalls.clear();
        boost::shared_ptr<Standard> alStandard = NamedStandard(TPtMesswert());
        EditStandard alEditor(pmParent.get(), String("New standard"));
        std::string alShownName;
        String alColourName;
        // Queued before Edit(), because Edit() does not return until the dialog has ended. The
        // alOk argument decides how it ends.
        WhileOpen(alEditor, alOk, [&] {
            // Guards the reads of amScanCalls[0] below. Inside a lambda an ASSERT leaves only the
            // lambda, so the checks after Edit() still run.
            ASSERT_EQ(amScanCalls.size(), 1u) << "the position dialog opened first";
            EXPECT_EQ(amScanCalls[0].amTitle, TextSegment(String("EditSerie"))[4].ToStdString());
            EXPECT_EQ(amScanCalls[0].amPrompt, TextSegment(String("MesswertDlg"))[0].ToStdString());
            EXPECT_EQ(amScanCalls[0].amStart, Point(11, 12));
            ASSERT_TRUE(alEditor.GetTempMesswert()->IsSpectrum()) << "the editor shows the measurement";
            // The expected name is worked out from the spectrum the editor holds, so the test does
            // not depend on what the simulated instrument measures.
            alColourName = ColorConverter::Farbzuordnung(alEditor.GetTempMesswert()->GetSpectrum());
            alShownName = alEditor.GetNameField().GetText().ToStdString();
            EXPECT_FALSE(alStandard->IsSpectrum()) << "the standard is untouched while the editor stands";
            EXPECT_FALSE(GrabPicture(alEditor, "EditStandard").empty());
        });
        EXPECT_EQ(alEditor.Edit(*alStandard), alOk);
        // Keeps the next comparison from passing on two empty strings, which is what both names
        // are if the callback stopped early.
        EXPECT_FALSE(alColourName.IsEmpty());
        EXPECT_EQ(alShownName, alColourName.ToStdString());
        EXPECT_EQ(alStandard->IsSpectrum(), alOk);
        EXPECT_EQ(alStandard->GetBezeichnung().ToStdString(), alOk ? alColourName.ToStdString() : "Old name");
        // The tolerance has to survive both ways out: OK brings in a new value and name but leaves
        // 1.5 in place.
        EXPECT_FLOAT_EQ(alStandard->GetToleranz()[0], 1.5f);
    }
}

TEST_F(EditStandardTest, TheEditorOpensAtOnceWhenThereIsNothingToMeasureAtTheTable)
{
    struct Case
    {
        const char* pmWhat;
        bool amSpectrum;
        bool amTable;
        // Used only when amTable is set; an empty optional makes the position unreadable although
        // there is a table.
        std::optional<Point> amTableAt;
        // An empty optional stands for cancelling the position dialog.
        std::optional<Point> amAnswer;
        size_t amDialogs;
    };
    // Each of the first three rows takes away one condition for measuring, so no position dialog
    // opens. The last row meets them all and cancels the dialog: one call, still no measurement,
    // and the editor opens all the same.
    const Case clCases[] = {
        {"a spectrum already", true, true, Point(1, 1), Point(5, 5), 0},
        {"no table", false, false, Point(1, 1), Point(5, 5), 0},
        {"the table's position cannot be read", false, true, std::nullopt, Point(5, 5), 0},
        {"the position dialog cancelled", false, true, Point(1, 1), std::nullopt, 1},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmWhat);
        amScanCalls.clear();
        // Each case gets a new library and backend. Otherwise the table position set for the first
        // row would still be there for the second, which needs an instrument without a table.
        SPMLib::DestroySPMLib();
        SPMLib::CreateSPMLib(0);
        pmBackend = std::make_shared<SimulatedSpmBackend>();
        InstallSpmBackend(pmBackend);
        if (rlCase.amTable)
            pmBackend->SetTablePosition(rlCase.amTableAt);
        AnswerScanPosition(rlCase.amAnswer);
        boost::shared_ptr<Standard> alStandard =
            NamedStandard(rlCase.amSpectrum ? TPtMesswert(ReflectanceSpectrum(0.5)) : TPtMesswert());
        EditStandard alEditor(pmParent.get(), String("Edit standard"));
        bool alFilterFree = false;
        // Read while the editor is open and checked after it has closed.
        WhileOpen(alEditor, true, [&] { alFilterFree = alEditor.GetFilterList().IsEnabled(); });
        ASSERT_TRUE(alEditor.Edit(*alStandard));
        EXPECT_EQ(amScanCalls.size(), rlCase.amDialogs);
        // OK was given, yet the name stays: the colour name replaces it only when something was
        // measured.
        EXPECT_EQ(alStandard->GetBezeichnung().ToStdString(), "Old name");
        EXPECT_EQ(alStandard->IsSpectrum(), rlCase.amSpectrum) << "nothing was measured";
        EXPECT_EQ(alFilterFree, !rlCase.amSpectrum) << "the filter is free until a value fixes it";
    }
}

TEST_F(EditStandardTest, TheProgramsEditorsRunTheStandardEditor)
{
    // Both rounds share this standard, so cancelling has to come first: after OK it would no
    // longer carry the old name.
    boost::shared_ptr<Standard> alStandard = NamedStandard(TPtMesswert(ReflectanceSpectrum(0.5)));
    DialogEditors alEditors;
    for (const bool alOk : {false, true})
    {
        // DialogEditors creates the editor itself, so the test has no reference to it and finds it
        // as the active top window.
        Later([alOk] {
            auto* plEditor = dynamic_cast<EditStandard*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plEditor);
            plEditor->GetNameField().SetText(String("New name"));
            alOk ? plEditor->OkButton() : plEditor->EndDialog(0);
        });
        EXPECT_EQ(alEditors.EditStandard(pmParent.get(), String("Edit standard"), *alStandard), alOk);
        EXPECT_EQ(alStandard->GetBezeichnung().ToStdString(), alOk ? "New name" : "Old name");
    }
}

// A shown push button says what it does: an empty one looks like a check
// box without a label.
TEST_F(EditStandardTest, TheStandardAndSeriesEditorsShowTheSmallButtonAsTheirOnlyUnlabelledOne)
{
    // Returns the positions of the visible buttons that have neither icon nor text, as "x,y". Text
    // made only of blanks counts as none.
    const auto lUnlabelled = [](const Window& rxEditor) {
        std::vector<std::string> alFound;
        for (QAbstractButton* plButton : guiqt::FrameOf(&rxEditor)->findChildren<QAbstractButton*>())
            if (plButton->isVisible() && plButton->text().trimmed().isEmpty() && plButton->icon().isNull())
                alFound.push_back(std::to_string(plButton->x()) + "," + std::to_string(plButton->y()));
        return alFound;
    };
    // Opens the editor, lists its unlabelled buttons and grabs its picture.
    // The only one is the base's small button, 15 x 15 at 60 right of the
    // information field's left edge, level with the caption.
    const auto lOpen = [&](EditMesswertMitToleranz& rxEditor, const std::string& rxName, auto axEdit) {
        // If the callback never runs, the comparison at the end fails with this text instead of
        // with an unexplained empty list.
        std::vector<std::string> alFound{"not opened"};
        std::string alSmall;
        WhileOpen(rxEditor, false, [&] {
            alFound = lUnlabelled(rxEditor);
            // With the information field at x 200 and the caption at y 40, for example, the one
            // expected entry is "260,40".
            const Point alAt(rxEditor.GetInfoField().GetPosPixel().X() + 60, rxEditor.GetCaption().GetPosPixel().Y());
            alSmall = std::to_string(alAt.X()) + "," + std::to_string(alAt.Y());
            EXPECT_EQ(rxEditor.GetSmallButton().GetSizePixel(), Size(15, 15)) << rxName;
            EXPECT_EQ(rxEditor.GetSmallButton().GetPosPixel(), alAt) << rxName;
            EXPECT_FALSE(GrabPicture(rxEditor, rxName).empty());
        });
        // The caller passes the call in, because the two editors' Edit() take different arguments.
        axEdit();
        EXPECT_EQ(alFound, std::vector<std::string>{alSmall}) << rxName << ": buttons without a label, at x,y";
    };
    boost::shared_ptr<Standard> alStandard = NamedStandard(TPtMesswert(ReflectanceSpectrum(0.5)));
    EditStandard alStandardEditor(pmParent.get(), String("Edit standard"));
    lOpen(alStandardEditor, "EditStandardLabels", [&] { alStandardEditor.Edit(*alStandard); });
    Serie alSerie(TPtMesswert(ReflectanceSpectrum(0.5)));
    EditSerie alSerieEditor(pmParent.get(), String("Edit series"));
    lOpen(alSerieEditor, "EditSerieLabels", [&] { alSerieEditor.Edit(alSerie, nullptr); });
}

// OK with a blank name says that the standard needs one and leaves the
// editor open; the standard is written only once it has a name.
TEST_F(EditStandardTest, OkWithABlankNameAsksForANameAndTheEditorStays)
{
    boost::shared_ptr<Standard> alStandard = NamedStandard(TPtMesswert(ReflectanceSpectrum(0.5)));
    EditStandard alEditor(pmParent.get(), String("Edit standard"));
    // Sends a real mouse click to the Qt widget, so the OK button's whole path is tested and not
    // just its handler.
    const auto ClickOk = [&] {
        QTest::mouseClick(guiqt::OutputOf(alEditor.GetButtonBar().GetButton(BOTTOMBUTTON_OK)), Qt::LeftButton);
    };
    int alOpened = 0;
    const auto NameAndOk = [&](const char* pxName) {
        // pxName is captured by value because the callback runs after NameAndOk has returned; the
        // other captures are locals of the test and outlive it.
        Later([&, pxName] {
            ASSERT_TRUE(alEditor.IsInExecute());
            ++alOpened;
            alEditor.GetNameField().SetText(String(pxName));
            ClickOk();
        });
    };
    // The second attempt is queued while the box is up, so it reaches the editor once that stands
    // again.
    pmBoxes->Expect(RET_OK, [&] {
        EXPECT_EQ(alStandard->GetBezeichnung().ToStdString(), "Old name") << "nothing written yet";
        NameAndOk("Named at last");
    });
    // Three blanks, not an empty text: a name made only of blanks has to be refused too.
    NameAndOk("   ");
    // One call spans both attempts and returns true only after the second, so alOpened ends at 2.
    EXPECT_TRUE(alEditor.Edit(*alStandard));
    EXPECT_EQ(alOpened, 2) << "the editor stood again after the box";
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector<std::string>{"Please enter a name for the standard."});
    EXPECT_EQ(alStandard->GetBezeichnung().ToStdString(), "Named at last");
}
