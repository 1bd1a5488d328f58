// The options for new standards and the modal information dialogs of a
// measured value, a series and a customer.

#include "DialogFixture.h"

#include "dialogs/SerieInfo.h"
#include "dialogs/StandardMessenOptions.h"
#include "dialogs/objectIdInfo.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/objdb/DBServer.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/instrument/MeasurementFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <QTest>

namespace
{
using ObjectInfoTest = DialogTest;

// The ASSERT turns a missing button into a test failure instead of a null access. It leaves only
// this function, so the calling step goes on and the dialog stays open.
void Click(TOBottomBitmapButtonBar& rxBar, uint32_t axKind)
{
    ASSERT_NE(rxBar.GetButton(axKind), nullptr);
    rxBar.GetButton(axKind)->Click();
}

// Sends the text as key events to the Qt widget behind the edit, so it takes the way of real
// typing; other tests put the note in with SetText.
void TypeNote(MultiLineEdit& rxNote, const char* pxText)
{
    QTest::keyClicks(guiqt::OutputOf(&rxNote), pxText);
}

// Returns "none" when the key is absent, so a setting never written can't be mistaken for "0,0,0".
std::string StdOptions()
{
    return UserConfig::Instance()->ReadKey(String("Settings"), String("StdOptions"), String("none")).ToStdString();
}

TEST_F(ObjectInfoTest, StandardOptionsOpenFromTheSettingsAndCancelKeepsThem)
{
    std::vector<bool> alTicked;
    // Queued before the dialog opens, because RunStandardMessenOptions returns only once the
    // dialog is closed. The step runs in between, finds the dialog as the active top window and
    // has to close it.
    Later([&] {
        auto* plDialog = dynamic_cast<StandardMessenOptions*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_NE(plDialog, nullptr);
        for (int i = 0; i < 3; ++i)
            alTicked.push_back(plDialog->GetBox(i).IsChecked());
        // Changes a box before Cancel, so that a Cancel that stored anyway would show up as
        // "1,0,1" in the check below.
        plDialog->GetBox(0).Check(true);
        Click(plDialog->GetBottomBar(), BOTTOMBUTTON_CANCEL);
    });
    RunStandardMessenOptions(pmParent.get());
    // The boxes stand in the order of the stored digits: false, false, true belongs to "0,0,1".
    EXPECT_EQ(alTicked, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(StdOptions(), "0,0,1");

    Later([&] {
        auto* plDialog = dynamic_cast<StandardMessenOptions*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_NE(plDialog, nullptr);
        EXPECT_EQ(plDialog->GetText().ToStdString(), "Options for new standards");
        EXPECT_FALSE(GrabPicture(*plDialog, "StandardMessenOptions").empty());
        // Turns the stored "0,0,1" into "1,0,0": one box is set, one cleared, and the middle one
        // left alone, so both directions of a change are stored.
        plDialog->GetBox(0).Check(true);
        plDialog->GetBox(2).Check(false);
        Click(plDialog->GetBottomBar(), BOTTOMBUTTON_OK);
    });
    RunStandardMessenOptions(pmParent.get());
    EXPECT_EQ(StdOptions(), "1,0,0");
}

struct Row
{
    int amId;
    std::string amText; // "" for any text
};

// The rows shown, by control id, and the texts of those given.
void ExpectRows(objectIdInfo& rxDialog, const std::vector<int>& rxShown, const std::vector<Row>& rxTexts)
{
    // Collects the visible ids in rising order, so rxShown must be sorted and complete: a row too
    // many fails just like a missing one. A dialog with ids above 17 needs a higher bound here.
    std::vector<int> alShown;
    for (int alId = 1; alId <= 17; ++alId)
        if (rxDialog.GetControl(alId).IsVisible())
            alShown.push_back(alId);
    EXPECT_EQ(alShown, rxShown);
    // The texts are compared exactly. An empty amText passes only if the control is empty, as with
    // {2, ""} for a dialog without a value.
    for (const Row& rlRow : rxTexts)
        EXPECT_EQ(rxDialog.GetControl(rlRow.amId).GetText().ToStdString(), rlRow.amText) << "control " << rlRow.amId;
}

TEST_F(ObjectInfoTest, MeasuredValueRowsFollowTheDataType)
{
    const String clTitle("Value");
    const String clCaption("Name:");
    {
        // ExpectRows reports failures at its own lines, so the trace tells which of the four cases
        // failed.
        SCOPED_TRACE("spectral");
        auto plValue = boost::make_shared<TPtMesswert>(SpectralValue("Spectral"));
        MessWertInfo alDialog(pmParent.get(), plValue, clTitle, clCaption);
        // Rows 9, 10, 13 and 14, which hold illuminant and observer in the next case, must be
        // hidden for a spectrum. The white base is read from the value itself, so the check
        // doesn't depend on what SpectralValue puts there.
        ExpectRows(alDialog, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 17},
                   {{1, "Name:"}, {2, "Spectral"}, {3, "Created on:"}, {5, "Defined as:"}, {6, "Spectrum"},
                    {7, "White base:"}, {8, String(plValue->GetSpectrum().GetPhysicalConditions().GetWBase())},
                    {11, "Filter:"}, {12, "PolFilter"}, {17, "Note:"}});
        // Measured values have six blanks between date and time, the plain and customer dialogs
        // three.
        EXPECT_EQ(alDialog.GetControl(4).GetText(),
                  plValue->GetDateStr() + String("      ") + plValue->GetTimeStr(false));
        // Line break and tab of the note must reach the edit unchanged.
        EXPECT_EQ(alDialog.GetNote().GetText().ToStdString(), "line 1\nline\t2");
        EXPECT_TRUE(alDialog.GetPatch().IsVisible());
        EXPECT_TRUE(alDialog.GetPatch().HasMeasurement());
        EXPECT_EQ(alDialog.GetText().ToStdString(), "Value");
        EXPECT_FALSE(GrabPicture(alDialog, "MessWertInfo").empty());
    }
    {
        SCOPED_TRACE("L*a*b*");
        auto plValue = boost::make_shared<TPtMesswert>(LabValue("Lab"));
        MessWertInfo alDialog(pmParent.get(), plValue, clTitle, clCaption);
        ExpectRows(alDialog, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17},
                   {{6, "L*a*b* values"}, {9, "Illuminant:"}, {12, "UVCutFilter"}, {13, "Observer:"}});
        // Only part of the illuminant's text is checked, and of the observer's only that there is
        // one, so further wording in these rows may change freely.
        EXPECT_NE(alDialog.GetControl(10).GetText().ToStdString().find("F11"), std::string::npos);
        EXPECT_FALSE(alDialog.GetControl(14).GetText().IsEmpty());
        EXPECT_TRUE(alDialog.GetPatch().HasMeasurement());
    }
    {
        SCOPED_TRACE("no data");
        // A default-made value still counts as a value: it shows the rows of a spectrum with its
        // default texts, and the colour patch is visible but has nothing to show.
        auto plValue = boost::make_shared<TPtMesswert>();
        MessWertInfo alDialog(pmParent.get(), plValue, clTitle, clCaption);
        ExpectRows(alDialog, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 17}, {{6, "Rem Spektrum"}, {8, "Papier"}, {12, "Pol"}});
        EXPECT_TRUE(alDialog.GetPatch().IsVisible());
        EXPECT_FALSE(alDialog.GetPatch().HasMeasurement());
    }
    {
        SCOPED_TRACE("none");
        // The empty braces give a null pointer. The dialog must still open with the same rows,
        // blank values and "Not defined" as the type; unlike the case before, the patch is hidden.
        MessWertInfo alDialog(pmParent.get(), {}, clTitle, clCaption);
        ExpectRows(alDialog, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 17}, {{2, ""}, {4, ""}, {6, "Not defined"}, {8, ""}});
        EXPECT_FALSE(alDialog.GetPatch().IsVisible());
    }
}

TEST_F(ObjectInfoTest, PlainAndCustomerDialogsShowThreeBlanks)
{
    auto plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("Acme"));
    plCustomer->SetAddress("Main Street 1\nTown");
    KundeInfo alDialog(pmParent.get(), plCustomer, String("Customer"), String("Customer:"));
    // Row 15 is the caption of the address here and of the tolerance in the series dialog. The
    // address text itself sits in an edit of its own.
    ExpectRows(alDialog, {1, 2, 3, 4, 15, 17}, {{2, "Acme"}, {15, "Address:"}});
    EXPECT_EQ(alDialog.GetControl(4).GetText(), plCustomer->GetDateStr() + String("   ") + plCustomer->GetTimeStr(false));
    EXPECT_EQ(alDialog.GetAddress().GetText().ToStdString(), "Main Street 1\nTown");
    EXPECT_FALSE(alDialog.GetPatch().IsVisible());
    EXPECT_FALSE(GrabPicture(alDialog, "KundeInfo").empty());

    auto plValue = boost::make_shared<TPtMesswert>(SpectralValue("Plain"));
    // The same kind of object as in the test above, but in the base dialog: the class of the
    // dialog, not the type of the object, decides which rows appear.
    objectIdInfo alPlain(pmParent.get(), plValue, String("Object"), String("Name:"));
    ExpectRows(alPlain, {1, 2, 3, 4, 17}, {{1, "Name:"}, {2, "Plain"}, {3, "Created on:"}, {17, "Note:"}});
    EXPECT_EQ(alPlain.GetControl(4).GetText(), plValue->GetDateStr() + String("   ") + plValue->GetTimeStr(false));

    // Without a customer the captions stay, while name, date, address and note are empty.
    KundeInfo alNobody(pmParent.get(), {}, String("Customer"), String("Customer:"));
    ExpectRows(alNobody, {1, 2, 3, 4, 15, 17}, {{2, ""}, {4, ""}, {15, "Address:"}});
    EXPECT_TRUE(alNobody.GetAddress().GetText().IsEmpty());
    EXPECT_TRUE(alNobody.GetNote().GetText().IsEmpty());
}

TEST_F(ObjectInfoTest, OkStoresTheNoteOfAStoredCustomerAndCancelTouchesNothing)
{
    boost::shared_ptr<Kunde> plCustomer = StoreCustomer("Acme");
    // The dialog's result after typing the note and pressing the button.
    auto alRun = [&](const char* pxNote, uint32_t axButton) {
        // Each run builds a new dialog, so the text typed before Cancel can't be left over in the
        // edit when the second run types its own.
        KundeInfo alDialog(pmParent.get(), plCustomer, String("Customer"), String("Customer:"));
        Later([&] {
            TypeNote(alDialog.GetNote(), pxNote);
            Click(alDialog.GetBottomBar(), axButton);
        });
        return alDialog.Execute();
    };
    // Cancel comes first, while the note is still empty: neither the object nor the database may
    // then know the typed text. Execute returns 0 for Cancel and 1 for OK.
    EXPECT_EQ(alRun("called back", BOTTOMBUTTON_CANCEL), 0);
    EXPECT_TRUE(plCustomer->GetZusatzInfo().IsEmpty());
    EXPECT_EQ(Committed().Count("ObjectInfo", "Description = 'called back'"), 0);

    EXPECT_EQ(alRun("pays late", BOTTOMBUTTON_OK), 1);
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_EQ(plCustomer->GetZusatzInfo().ToStdString(), "pays late");
    // Name and note are asked for together, so the note must have landed in the record of this
    // customer.
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'Acme' AND Description = 'pays late'"), 1);
}

TEST_F(ObjectInfoTest, OkOnAnUnstoredObjectNeedsNoDatabase)
{
    auto plValue = boost::make_shared<TPtMesswert>(LabValue("Lab"));
    MessWertInfo alDialog(pmParent.get(), plValue, String("Value"), String("Name:"));
    // Closed only after the dialog is built, so the test covers what OK itself does: the note goes
    // into the object without any message from a database access.
    DBServer::Close();
    Later([&] {
        alDialog.GetNote().SetText(String("typed"));
        Click(alDialog.GetBottomBar(), BOTTOMBUTTON_OK);
    });
    EXPECT_EQ(alDialog.Execute(), 1);
    EXPECT_EQ(plValue->GetZusatzInfo().ToStdString(), "typed");
    EXPECT_TRUE(pmBoxes->Shown().empty());
    // Opens again what the test closed, for whatever runs after the body. The checks above are
    // EXPECTs, which don't leave the test, so this line is reached even if one fails.
    OpenTestDatabase(amFolder.File("tw.db"));
}

TEST_F(ObjectInfoTest, AFailedStoreKeepsTheDialogAndTheStoredNote)
{
    auto plSample = boost::make_shared<Sample>(SpectralValue("Stored"));
    plSample->SetZusatzInfo(String("before"));
    // The sample has to be stored already, otherwise OK would only change the object, as in the
    // test before.
    ASSERT_EQ(plSample->Store(), PT_OK);
    // Set after Store, so that only the update caused by the dialog is refused and not the writing
    // of the sample itself.
    Committed().AddFailure("Refuse", "UPDATE", "ObjectInfo");
    MessWertInfo alDialog(pmParent.get(), plSample, String("Value"), String("Name:"));
    // The box appears inside Execute, so its answer must be given beforehand.
    pmBoxes->Expect(RET_OK);
    bool alStillOpen = false;
    Later([&] {
        alDialog.GetNote().SetText(String("after"));
        Click(alDialog.GetBottomBar(), BOTTOMBUTTON_OK);
        // Queued from within the first step, so that it runs after the OK click and its message
        // box are done. It must press Cancel, because the dialog that stayed open would otherwise
        // keep Execute from returning.
        Later([&] {
            alStillOpen = alDialog.IsInExecute();
            // The edit keeps the typed text for another try, while the object already has its old
            // note back.
            EXPECT_EQ(alDialog.GetNote().GetText().ToStdString(), "after");
            EXPECT_EQ(plSample->GetZusatzInfo().ToStdString(), "before");
            Click(alDialog.GetBottomBar(), BOTTOMBUTTON_CANCEL);
        });
    });
    EXPECT_EQ(alDialog.Execute(), 0);
    EXPECT_TRUE(alStillOpen);
    // An ASSERT, because the next line reads the first box's text.
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_NE(pmBoxes->ShownTexts()[0].find("Database PtERROR"), std::string::npos);
    EXPECT_EQ(plSample->GetZusatzInfo().ToStdString(), "before");
    EXPECT_EQ(Committed().Count("ObjectInfo", "Description = 'before'"), 1);
}

// A note into a job whose group the user may no longer write: the refusal
// is told in its own box, and nothing is stored.
TEST_F(ObjectInfoTest, ANoteTheJobsStoredGroupRefusesIsToldAndNotStored)
{
    auto plSerie = boost::make_shared<Serie>(SpectralValue("Series A"));
    auto plSample = boost::make_shared<Sample>(SpectralValue("Stored"));
    plSample->SetZusatzInfo(String("before"));
    // The sample gets into the job through its series, so the job's group decides whether its note
    // may be written.
    plSerie->AddSample(plSample);
    StoreJobTheUserMayOnlyRead("Green", plSerie);
    MessWertInfo alDialog(pmParent.get(), plSample, String("Value"), String("Name:"));
    pmBoxes->Expect(RET_OK);
    Later([&] {
        alDialog.GetNote().SetText(String("after"));
        Click(alDialog.GetBottomBar(), BOTTOMBUTTON_OK);
        Later([&] {
            // Closes the dialog only if it is still open. Whether it stays open after this refusal
            // is left undecided, which is why the result of Execute isn't checked either.
            if (alDialog.IsInExecute())
                Click(alDialog.GetBottomBar(), BOTTOMBUTTON_CANCEL);
        });
    });
    alDialog.Execute();
    // Compares the whole list, so there must be exactly one box, naming the job "Green" and the
    // group "Lab".
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{
                                         "Green: you may not write its group Lab; nothing was stored or deleted."}));
    // Two counts: the new note must be absent and the old one still there, so a deleted record
    // would fail too.
    EXPECT_EQ(Committed().Count("ObjectInfo", "Description = 'after'"), 0);
    EXPECT_EQ(Committed().Count("ObjectInfo", "Description = 'before'"), 1);
}

boost::shared_ptr<Serie> SerieWithTolerance(int axMode, float axV1, float axV2)
{
    auto plSerie = boost::make_shared<Serie>(SpectralValue("Series A"));
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(axMode);
    // The two values are set under 3 whatever axMode is. In the formula test they show only in
    // mode 3, where 2 and 1 become "CMC 2.00 : 1.00".
    alTolerance.SetV(3, axV1, axV2, 0, 0, 0);
    plSerie->SetToleranz(alTolerance);
    return plSerie;
}

TEST_F(ObjectInfoTest, SeriesShowsItsToleranceFormulaAndSamples)
{
    // Modes 0 to 10 have a text; 11 and -1, just outside on either side, must give an empty one.
    // Trailing blanks belong to the expected texts.
    const std::pair<int, std::string> clFormulas[] = {
        {0, "CIELAB dE*  "}, {1, "CIELAB dLab*"}, {2, "FMCII dE    "}, {3, "CMC 2.00 : 1.00"}, {4, "dLABqv"},
        {5, "dEqv"},         {6, "dE* 94"},       {7, "dD"},           {8, "CIELAB dLCH"},     {9, "dLCHqv"},
        {10, "dE 2000"},     {11, ""},            {-1, ""},
    };
    for (const auto& [alMode, alText] : clFormulas)
    {
        SCOPED_TRACE(alMode);
        SerieInfo alDialog(pmParent.get(), SerieWithTolerance(alMode, 2, 1), String("Series"), String("Series:"));
        EXPECT_EQ(alDialog.GetControl(16).GetText().ToStdString(), alText);
        // The rows are checked for one mode only, since the loop changes nothing but the formula.
        // No sample was added, hence "0" in row 8.
        if (alMode == 0)
        {
            ExpectRows(alDialog, {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17},
                       {{7, "Samples:"}, {8, "0"}, {15, "Tolerance:"}, {6, "Spectrum"}});
            EXPECT_FALSE(GrabPicture(alDialog, "SerieInfo").empty());
        }
    }
}

TEST_F(ObjectInfoTest, AnUnchangedSeriesNoteClosesWithoutTheDatabase)
{
    auto plSerie = SerieWithTolerance(3, 2, 1);
    plSerie->SetZusatzInfo(String("kept"));
    // Only marks the series as stored, without writing it. OK therefore can't skip the database
    // for being unstored; what remains is that the note didn't change.
    plSerie->SetIsStored(true);
    SerieInfo alDialog(pmParent.get(), plSerie, String("Series"), String("Series:"));
    DBServer::Close();
    // Presses OK without touching the note. With the database closed, an attempt to store would
    // fail, so a result of 1 and no box show that none was made.
    Later([&] { Click(alDialog.GetBottomBar(), BOTTOMBUTTON_OK); });
    EXPECT_EQ(alDialog.Execute(), 1);
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_EQ(plSerie->GetZusatzInfo().ToStdString(), "kept");
    OpenTestDatabase(amFolder.File("tw.db"));
}
} // namespace
