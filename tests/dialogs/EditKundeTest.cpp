// The customer editor: the address on OK and Cancel, the read-only view
// that answers false, and the editors of DialogEditors it serves; and the
// job's warning about a dropped colour of the wrong filter.

#include "DialogFixture.h"

#include "platform/gui/WindowImpl.h"

#include <QLabel>
#include "tests/platform/util/ui/UiTest.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/EditKunde.h"
#include "dialogs/ModifyJobFilterWarning.h"
#include "domain/Kunde.h"
#include "platform/util/TextSegment.h"

#include <fstream>

namespace
{
using EditKundeTest = DialogTest;

// The state that the tests compare against after Cancel. The address has two lines, so the
// comparisons also show that the line break survives the way into the field and back.
Kunde Customer()
{
    Kunde alCustomer;
    alCustomer.SetBezeichnung(String("ACME"));
    alCustomer.SetZusatzInfo(String("printing"));
    alCustomer.SetAddress("1 Main Street\nSpringfield");
    return alCustomer;
}

void Press(EditKunde& rxEditor, uint32_t axButton)
{
    rxEditor.GetButtonBar().GetButton(axButton)->Click();
}
} // namespace

// Name and address are both changed in each round, so the test shows that OK takes the two
// together and that Cancel drops them together.
TEST_F(EditKundeTest, OkTakesTheEditedAddressCancelKeepsIt)
{
    for (const bool alOk : {true, false})
    {
        SCOPED_TRACE(alOk ? "OK" : "Cancel");
        EditKunde alEditor(nullptr, String("Customer"));
        Kunde alCustomer = Customer();
        Later([&] {
            EXPECT_EQ(alEditor.GetAddressField().GetText().ToStdString(), "1 Main Street\nSpringfield");
            EXPECT_TRUE(alEditor.GetAddressField().IsVisible());
            alEditor.GetAddressField().SetText(String("2 Side Road"));
            alEditor.GetNameField().SetText(String("ACME Ltd"));
            Press(alEditor, alOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL);
        });
        EXPECT_EQ(alEditor.Edit(alCustomer, false), alOk);
        EXPECT_EQ(alCustomer.GetAddress(), alOk ? "2 Side Road" : "1 Main Street\nSpringfield");
        EXPECT_EQ(alCustomer.GetBezeichnung().ToStdString(), alOk ? "ACME Ltd" : "ACME");
    }
}

// The order is: OK with a blank name, the box, its answer, then the editor again. From there one
// round ends with a proper name and OK, the other with Cancel, which must drop even the proper
// name typed by then.
TEST_F(EditKundeTest, AnEmptyNameIsRefusedAndTheEditorStaysOpen)
{
    for (const bool alThenOk : {true, false})
    {
        SCOPED_TRACE(alThenOk ? "named" : "cancelled");
        EditKunde alEditor(nullptr, String("Customer"));
        Kunde alCustomer = Customer();
        // The box runner serves both rounds, so the second one starts with a box already on
        // record; the count is therefore compared with this starting value.
        const std::size_t alShown = pmBoxes->Shown().size();
        Later([&] {
            // Two blanks, not an empty text: a name made of blanks alone counts as empty.
            alEditor.GetNameField().SetText(String("  "));
            Press(alEditor, BOTTOMBUTTON_OK);
        });
        // The callback belongs to the answer of the box. It only queues the next step, so that
        // this step runs when the box is done and the editor is visible again.
        pmBoxes->Expect(RET_OK, [&] {
            Later([&] {
                EXPECT_TRUE(alEditor.IsVisible()) << "the editor again";
                alEditor.GetNameField().SetText(String("Named"));
                Press(alEditor, alThenOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL);
            });
        });
        EXPECT_EQ(alEditor.Edit(alCustomer, false), alThenOk);
        ASSERT_EQ(pmBoxes->Shown().size(), alShown + 1);
        EXPECT_EQ(pmBoxes->Shown().back().amText, TextSegment("Kunde")[12]);
        EXPECT_EQ(alCustomer.GetBezeichnung().ToStdString(), alThenOk ? "Named" : "ACME");
    }
}

// Rounds the editor refused wrote the name and information into the
// customer; Cancel after them leaves the customer as it came.
TEST_F(EditKundeTest, CancelAfterARefusedRoundLeavesTheCustomerAsItWas)
{
    EditKunde alEditor(nullptr, String("Customer"));
    Kunde alCustomer = Customer();
    // The blank name is what makes OK refuse the round. Information and address are changed along
    // with it, so that text left behind in the customer would show up at the end.
    const auto lRefusedRound = [&](const char* pxInfo) {
        alEditor.GetNameField().SetText(String(" "));
        alEditor.GetInfoField().SetText(String(pxInfo));
        alEditor.GetAddressField().SetText(String("2 Side Road"));
        Press(alEditor, BOTTOMBUTTON_OK);
    };
    // The steps form a chain: "packaging" is refused and opens the first box, whose answer queues
    // "labels"; that is refused too, and the second answer queues the look at the field and
    // Cancel. Two refusals are needed, because a state saved anew in each round would bring back
    // "packaging" instead of "printing".
    Later([&] { lRefusedRound("packaging"); });
    pmBoxes->Expect(RET_OK, [&] { Later([&] { lRefusedRound("labels"); }); });
    pmBoxes->Expect(RET_OK, [&] {
        Later([&] {
            EXPECT_EQ(alEditor.GetInfoField().GetText().ToStdString(), "labels") << "the last round's text stays in view";
            Press(alEditor, BOTTOMBUTTON_CANCEL);
        });
    });
    EXPECT_FALSE(alEditor.Edit(alCustomer, false));
    EXPECT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(alCustomer.GetBezeichnung().ToStdString(), "ACME");
    EXPECT_EQ(alCustomer.GetZusatzInfo().ToStdString(), "printing");
    EXPECT_EQ(alCustomer.GetAddress(), "1 Main Street\nSpringfield");
    // Nothing the editor began on the customer may stay open once Edit has returned.
    EXPECT_FALSE(alCustomer.IsInTransaction());
}

// Both buttons are tried because OK is the one that could write something back: with the read-only
// flag set, Edit has to answer false for either and leave the customer alone.
TEST_F(EditKundeTest, ReadOnlyShowsTheAddressInItsPlaceAndAnswersFalseEvenOnOk)
{
    for (const uint32_t alButton : {BOTTOMBUTTON_OK, BOTTOMBUTTON_CANCEL})
    {
        EditKunde alEditor(nullptr, String("Customer"));
        Kunde alCustomer = Customer();
        Later([&] {
            FixedText* plShown = alEditor.GetReadOnlyAddress();
            ASSERT_NE(plShown, nullptr);
            EXPECT_EQ(plShown->GetText().ToStdString(), "1 Main Street\nSpringfield");
            EXPECT_TRUE(plShown->IsVisible());
            // The text takes exactly the place and size of the edit field, which is hidden for the
            // time, so the layout looks the same in both modes.
            EXPECT_EQ(plShown->GetPosPixel(), alEditor.GetAddressField().GetPosPixel());
            EXPECT_EQ(plShown->GetSizePixel(), alEditor.GetAddressField().GetSizePixel());
            EXPECT_EQ(plShown->GetStyle() & (WB_BORDER | WB_CENTER), WB_BORDER | WB_CENTER) << "framed, centred";
            // The style bits only say what was asked for; the Qt label underneath shows whether
            // the centring really arrived.
            auto* plLabel = qobject_cast<QLabel*>(guiqt::OutputOf(plShown));
            ASSERT_TRUE(plLabel);
            EXPECT_TRUE(plLabel->alignment() & Qt::AlignHCenter);
            EXPECT_FALSE(alEditor.GetAddressField().IsVisible());
            EXPECT_TRUE(alEditor.GetNameField().IsReadOnly());
            // Puts a different text into the hidden field. If OK still read that field, the
            // address compared below would change.
            alEditor.GetAddressField().SetText(String("changed behind the view"));
            // The view does not depend on the button pressed later, so one picture is enough.
            if (alButton == BOTTOMBUTTON_OK)
            {
                EXPECT_FALSE(GrabPicture(alEditor, "EditKundeReadOnly").empty());
            }
            Press(alEditor, alButton);
        });
        EXPECT_FALSE(alEditor.Edit(alCustomer, true));
        EXPECT_EQ(alCustomer.GetAddress(), "1 Main Street\nSpringfield");
        EXPECT_EQ(alCustomer.GetBezeichnung().ToStdString(), "ACME");
        // The read-only text exists only while such a run lasts; callers must expect null outside
        // it.
        EXPECT_EQ(alEditor.GetReadOnlyAddress(), nullptr);
    }
}

// No run is started here: the constructor alone must have laid out the controls.
TEST_F(EditKundeTest, TheLayoutPutsTheAddressBelowItsCaption)
{
    EditKunde alEditor(nullptr, String("Customer"));
    EXPECT_EQ(alEditor.GetOutputSizePixel().Height(), 450);
    EXPECT_EQ(alEditor.GetCaption().GetText().ToStdString(), TextSegment(String("EditKunde"))[0].ToStdString());
    // The distance from the information label down to its field is the measure for the address
    // too. With the label at Y 100 and the field at Y 120, the address field would have to stand
    // 20 below its caption, at the same X.
    const long alGap = alEditor.GetInfoField().GetPosPixel().Y() - alEditor.GetInfoLabel().GetPosPixel().Y();
    EXPECT_EQ(alEditor.GetAddressField().GetPosPixel(), alEditor.GetCaption().GetPosPixel() + Point(0, alGap));
    EXPECT_EQ(alEditor.GetAddressField().GetSizePixel(), alEditor.GetInfoField().GetSizePixel());
    EXPECT_EQ(alEditor.GetHelpPage().ToStdString(), "Entering_a_customer.html");
}

TEST_F(EditKundeTest, DialogEditorsOpenTheCustomerGroupAndNameEditors)
{
    DialogEditors alEditors;
    Kunde alCustomer = Customer();
    Later([] {
        // The editor is made inside the call, so the test finds it as the active top window; the
        // cast also proves that the right kind was opened.
        auto* plEditor = dynamic_cast<EditKunde*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_NE(plEditor, nullptr);
        plEditor->GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
    // The last argument asks for the read-only view, hence false although OK is pressed.
    EXPECT_FALSE(alEditors.EditKunde(nullptr, String("Customer"), alCustomer, true));

    Gruppe alGroup(Customer());
    alGroup.SetBezeichnung(String("Inks"));
    Later([] {
        // A group is edited in the plain name editor, whose title is the text handed to
        // EditGruppe.
        auto* plEditor = dynamic_cast<ObjectIdEditor*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_NE(plEditor, nullptr);
        EXPECT_EQ(plEditor->GetText().ToStdString(), "Group");
        plEditor->GetNameField().SetText(String("Varnishes"));
        // Calls the OK handler directly instead of clicking a button in a bar.
        plEditor->OkButton();
    });
    EXPECT_TRUE(alEditors.EditGruppe(nullptr, String("Group"), alGroup));
    EXPECT_EQ(alGroup.GetBezeichnung().ToStdString(), "Varnishes");
}

TEST_F(EditKundeTest, TheFilterWarningNamesBothFiltersAndNeverTakesTheColour)
{
    ModifyJobFilterWarning alWarning;
    const ActualFilterClass alCurrent(PolFilter);
    const ActualFilterClass alRequired(UVCutFilter);
    // The box has OK only; its answer decides nothing.
    pmBoxes->Expect(RET_OK);
    // The answer is false although the box was left with OK, so the colour is refused in any case.
    EXPECT_FALSE(alWarning.QueryWrongFilter(alCurrent, alRequired));
    pmBoxes->Expect(RET_OK);
    alWarning.NotifyWrongFilter(alCurrent, alRequired);
    ASSERT_EQ(pmBoxes->Shown().size(), 2u);
    // The mask cuts the button bits out of the style, so other style bits do not disturb the
    // comparison.
    EXPECT_EQ(pmBoxes->Shown()[0].amStyle & WB_BUTTONS_MASK, WB_OK);
    const std::string alText = pmBoxes->ShownTexts()[0];
    EXPECT_NE(alText.find(alCurrent.GetShownName().ToStdString()), std::string::npos) << alText;
    EXPECT_NE(alText.find(alRequired.GetShownName().ToStdString()), std::string::npos) << alText;
    // A percent sign left over would mean that a place in the text was not filled.
    EXPECT_EQ(alText.find('%'), std::string::npos) << alText;
    // The order matters to the reader: the current filter is named first, the required one after
    // it.
    EXPECT_LT(alText.find(alCurrent.GetShownName().ToStdString()), alText.find(alRequired.GetShownName().ToStdString()));
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
    EXPECT_EQ(pmBoxes->ShownTexts()[1], alText);

    // A text without the places is shown as it stands.
    const std::string alLanguage = amFolder.File("plain.lng");
    // The stream is a temporary that closes at the end of this statement, so the file is
    // completely written before LoadText reads it.
    std::ofstream(alLanguage) << "[AuftragAendernWin]\n30=Wrong filter.\n";
    // Replaces the texts only for the rest of this test, since SetUp loads the usual language file
    // for each one.
    Text::LoadText(alLanguage, 0);
    EXPECT_EQ(ModifyJobFilterWarning::MakeText(alCurrent, alRequired).ToStdString(), "Wrong filter.");
}
