// The modeless measured-value information window following the open job's
// current sample: the question before an edited note is left, the Save
// button, and refreshes without a job or a series.

#include "DialogFixture.h"

#include "dialogs/objectIdInfoModeless.h"
#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objdb/DBServer.h"
#include "tests/platform/instrument/MeasurementFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <QTest>

namespace
{
// Moves the information window over a small job of two samples, which it reaches through
// JobServices: that class hands out whatever job a test has put into pmJob. A test sets the job's
// sample position and calls ShowCurrentSample(), types into the note with Qt key events and reads
// the controls back. A note can differ in three places, which the tests keep apart: Note() reads
// the field, GetZusatzInfo() the sample and StoredNotes() the database. Expected boxes are
// announced through pmBoxes before the step that raises them.
class JobServices : public AppServices
{
public:
    boost::shared_ptr<Auftrag> GetCurrentJob() override { return pmJob; }
    boost::shared_ptr<Auftrag> pmJob;
};

class InfoWindowTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmServices = boost::make_shared<JobServices>();
        AppServices::Install(pmServices);
        // Both samples are stored here, so saving a note later updates an existing row, which the
        // test of a failed store relies on. A is spectral and B has L*a*b* values, so moving
        // between them makes the window change its rows.
        pmA = StoredSample(SpectralValue("A"), "note A");
        pmB = StoredSample(LabValue("B"), "note B");
        pmSerie = boost::make_shared<Serie>(SpectralValue("Series"));
        pmSerie->AddSample(pmA);
        pmSerie->AddSample(pmB);
        pmJob = boost::make_shared<Auftrag>();
        pmJob->AddSerie(pmSerie);
        pmJob->SetCurrentSeriePos(0);
        // Positions count from 0: 0 is A and 1 is B.
        pmJob->SetCurSamplePosInAllSeries(0);
        pmServices->pmJob = pmJob;
        pmWindow = std::make_unique<MessWertInfoModeless>(pmParent.get(), boost::shared_ptr<objectId>(), String(),
                                                          String());
        SetMeasurementInfoWindow(pmWindow.get());
        pmWindow->SetTexts(String("Measured values"), String("Sample:"));
    }
    void TearDown() override
    {
        // The registration holds a plain pointer, so it is withdrawn before the window is
        // destroyed.
        SetMeasurementInfoWindow(nullptr);
        pmWindow.reset();
        AppServices::Install({});
        DialogTest::TearDown();
    }

    static boost::shared_ptr<Sample> StoredSample(const TPtMesswert& rxValue, const char* pxNote)
    {
        auto plSample = boost::make_shared<Sample>(rxValue);
        plSample->SetZusatzInfo(String(pxNote));
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_EQ(plSample->Store(), PT_OK);
        return plSample;
    }
    void Type(const char* pxText)
    {
        // Puts the cursor behind the existing text, so that typing appends: "note A" and " more"
        // give "note A more".
        pmWindow->GetNote().SetSelection(Selection(EDIT_NOLIMIT));
        QTest::keyClicks(guiqt::OutputOf(&pmWindow->GetNote()), pxText);
    }
    // Changes the job's position first and then has the window read it; a test expecting a
    // question must announce it before this call.
    void MakeCurrent(int axPos)
    {
        pmJob->SetCurSamplePosInAllSeries(axPos);
        pmWindow->ShowCurrentSample();
    }
    bool SaveEnabled() { return pmWindow->GetBottomBar().GetButton(BOTTOMBUTTON_SAVE)->IsEnabled(); }
    std::string Note() { return pmWindow->GetNote().GetText().ToStdString(); }
    std::string Name() { return pmWindow->GetControl(2).GetText().ToStdString(); }
    // Counts the rows with exactly this note. Text that is only in the field or in the sample
    // object gives 0.
    int StoredNotes(const char* pxNote)
    {
        return Committed().Count("ObjectInfo", std::string("Description = '") + pxNote + "'");
    }

    boost::shared_ptr<JobServices> pmServices;
    boost::shared_ptr<Sample> pmA;
    boost::shared_ptr<Sample> pmB;
    boost::shared_ptr<Serie> pmSerie;
    boost::shared_ptr<Auftrag> pmJob;
    std::unique_ptr<MessWertInfoModeless> pmWindow;
};

TEST_F(InfoWindowTest, ShowsTheCurrentSample)
{
    pmWindow->ShowCurrentSample();
    EXPECT_EQ(Name(), "A");
    EXPECT_EQ(Note(), "note A");
    EXPECT_EQ(pmWindow->GetText().ToStdString(), "Measured values");
    EXPECT_EQ(pmWindow->GetControl(1).GetText().ToStdString(), "Sample:");
    EXPECT_EQ(pmWindow->GetControl(6).GetText().ToStdString(), "Spectrum");
    // Compared with the sample's own date and time, so the test does not depend on the clock.
    EXPECT_EQ(pmWindow->GetControl(4).GetText(), pmA->GetDateStr() + String("   ") + pmA->GetTimeStr(false));
    EXPECT_FALSE(pmWindow->GetControl(9).IsVisible());
    EXPECT_FALSE(pmWindow->GetControl(16).IsVisible());
    EXPECT_EQ(pmWindow->GetBoundObject(), pmA);
    // Showing a sample fills the window without opening it. The visibility checks on the controls
    // therefore concern each control's own state, not what is on the screen.
    EXPECT_FALSE(pmWindow->IsVisible());
    MakeCurrent(1);
    EXPECT_EQ(pmWindow->GetControl(6).GetText().ToStdString(), "L*a*b* values");
    EXPECT_TRUE(pmWindow->GetControl(9).IsVisible());
    EXPECT_TRUE(pmWindow->GetControl(14).IsVisible());
    // A spectral sample hides the rows the L*a*b* one showed.
    MakeCurrent(0);
    EXPECT_FALSE(pmWindow->GetControl(9).IsVisible());
    EXPECT_FALSE(pmWindow->GetControl(14).IsVisible());
    EXPECT_FALSE(GrabPicture(*pmWindow, "MessWertInfoModeless").empty());
}

TEST_F(InfoWindowTest, AnEditedNoteIsOfferedBeforeAnotherSample)
{
    pmWindow->ShowCurrentSample();
    Type(" more");
    // Answers the question that MakeCurrent(1) is about to raise.
    pmBoxes->Expect(RET_YES);
    MakeCurrent(1);
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_EQ(pmBoxes->ShownTexts()[0], "The note was changed. Save it?");
    // The note goes to A, the sample being left, although B is already the job's current one.
    EXPECT_EQ(pmA->GetZusatzInfo().ToStdString(), "note A more");
    EXPECT_EQ(StoredNotes("note A more"), 1);
    EXPECT_EQ(Name(), "B");
    EXPECT_EQ(Note(), "note B");

    Type(" typed");
    pmBoxes->Expect(RET_NO);
    MakeCurrent(0);
    // The list of boxes keeps growing, so the second question makes it two.
    EXPECT_EQ(pmBoxes->ShownTexts().size(), 2u);
    EXPECT_EQ(pmB->GetZusatzInfo().ToStdString(), "note B");
    EXPECT_EQ(StoredNotes("note B typed"), 0);
    EXPECT_EQ(Name(), "A");
    // A comes back with the text saved in the first half, while B's typed addition was dropped by
    // answering no.
    EXPECT_EQ(Note(), "note A more");
}

TEST_F(InfoWindowTest, AnUnchangedNoteAsksNothing)
{
    pmWindow->ShowCurrentSample();
    Type("x");
    // The note goes from "note A" to "note Ax" and back. No question follows, so what counts is
    // whether the text differs, not whether it was touched.
    pmWindow->GetNote().SetText(String("note A"));
    MakeCurrent(1);
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_EQ(Name(), "B");
}

TEST_F(InfoWindowTest, SaveFollowsTheNote)
{
    // No sample has been shown yet, so there is nothing to save.
    EXPECT_FALSE(SaveEnabled());
    pmWindow->ShowCurrentSample();
    EXPECT_FALSE(SaveEnabled());
    Type("!");
    EXPECT_TRUE(SaveEnabled());
    pmWindow->GetBottomBar().GetButton(BOTTOMBUTTON_SAVE)->Click();
    // Once saved, the field and the stored note agree again and the button turns off.
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(StoredNotes("note A!"), 1);
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(InfoWindowTest, CancelDiscardsAndOkSavesAndHides)
{
    pmWindow->ShowCurrentSample();
    pmWindow->Show();
    Type(" gone");
    pmWindow->GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
    EXPECT_FALSE(pmWindow->IsVisible());
    // Cancelling puts the stored text back, so the next typing starts from "note A" and yields
    // "note A kept".
    EXPECT_EQ(Note(), "note A");
    pmWindow->Show();
    Type(" kept");
    pmWindow->GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
    EXPECT_FALSE(pmWindow->IsVisible());
    EXPECT_EQ(StoredNotes("note A kept"), 1);
}

TEST_F(InfoWindowTest, AFailedStoreKeepsTheTypedNoteAndTheStoredOne)
{
    pmWindow->ShowCurrentSample();
    // Makes updates of ObjectInfo fail from here on; the samples' own inserts are already done.
    Committed().AddFailure("Refuse", "UPDATE", "ObjectInfo");
    Type(" new");
    pmBoxes->Expect(RET_OK);
    pmWindow->Show();
    pmWindow->GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
    // OK hides the window even when the store fails; the typed text stays in the field for another
    // try.
    EXPECT_FALSE(pmWindow->IsVisible());
    EXPECT_EQ(pmBoxes->Shown().size(), 1u);
    // The sample object has its old note again and so agrees with the database.
    EXPECT_EQ(pmA->GetZusatzInfo().ToStdString(), "note A");
    EXPECT_EQ(Note(), "note A new");
    // Moving on offers the note again; a second failure keeps the window on A.
    pmBoxes->Expect(RET_YES);
    pmBoxes->Expect(RET_OK);
    MakeCurrent(1);
    // The job's position is already 1, but the window stays on A so that the typed note is not
    // lost.
    EXPECT_EQ(Name(), "A");
    EXPECT_EQ(Note(), "note A new");
}

// In a job of a group the user only reads, a note saved is refused with the
// box naming the job; the window then shows the note as stored, so that the
// next sample shown asks nothing about it.
TEST_F(InfoWindowTest, ARefusedNoteIsShownAsStoredAndNotOfferedAgain)
{
    // The fixture's job is replaced by one with an AuftragId above it, since the refusal names
    // that job and its group.
    auto plCustomer = boost::make_shared<Kunde>();
    plCustomer->SetBezeichnung(String("ACME"));
    ASSERT_EQ(plCustomer->Store(), PT_OK);
    auto plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plCustomer);
    plJob->SetBezeichnung(String("Lab job"));
    plJob->SetOwnerGroup("lab");
    plJob->GetAuftrag()->SetOwnerGroup("lab");
    // Its series and samples stored with it.
    auto plSerie = boost::make_shared<Serie>(SpectralValue("Series"));
    for (const char* plName : {"A", "B"})
    {
        auto plSample = boost::make_shared<Sample>(SpectralValue(plName));
        plSample->SetZusatzInfo(String("note ") + String(plName));
        plSerie->AddSample(plSample);
    }
    plJob->GetAuftrag()->AddSerie(plSerie);
    // Has to come before the access control is installed, which would refuse this store as well.
    ASSERT_EQ(plJob->Store(), PT_OK);
    // MakeCurrent works on pmJob, so the fixture's member must point to the new job too.
    pmJob = plJob->GetAuftrag();
    pmJob->SetCurrentSeriePos(0);
    pmJob->SetCurSamplePosInAllSeries(0);
    pmServices->pmJob = pmJob;
    // The user has lab in the first list only, and writing to that group is refused. Only EXPECTs
    // follow, so the test always reaches the line that removes this again.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{"lab"},
                                                                  std::vector<std::string>{}, std::set<std::string>{}));

    pmWindow->ShowCurrentSample();
    Type(" new");
    pmBoxes->Expect(RET_OK);
    pmWindow->GetBottomBar().GetButton(BOTTOMBUTTON_SAVE)->Click();
    EXPECT_EQ(pmBoxes->ShownTexts(),
              std::vector<std::string>{"Lab job: you may not write its group lab; nothing was stored or deleted."});
    EXPECT_EQ(StoredNotes("note A new"), 0);
    EXPECT_EQ(Note(), "note A");
    EXPECT_FALSE(SaveEnabled());
    MakeCurrent(1);
    // Still the one box from the refusal: the field went back to the stored note, so moving on
    // finds no change.
    EXPECT_EQ(pmBoxes->Shown().size(), 1u) << "asked about the refused note";
    EXPECT_EQ(Name(), "B");
    AccessControl::Install({});
}

TEST_F(InfoWindowTest, RefreshesWithoutAJobOrASeries)
{
    pmWindow->ShowCurrentSample();
    Type(" edited");
    // Without a job, a refresh keeps sample and note as they are and asks nothing, although the
    // note was edited.
    pmServices->pmJob.reset();
    pmWindow->ShowCurrentSample();
    EXPECT_EQ(Name(), "A");
    EXPECT_EQ(Note(), "note A edited");
    EXPECT_TRUE(pmWindow->GetControl(6).IsVisible());
    EXPECT_TRUE(pmBoxes->Shown().empty());

    // A job without series differs from no job: name and note stay, but the rows from 5 to 16 and
    // the colour patch are hidden.
    pmServices->pmJob = boost::make_shared<Auftrag>();
    pmWindow->ShowCurrentSample();
    EXPECT_EQ(Name(), "A");
    EXPECT_EQ(Note(), "note A edited");
    for (int alId = 5; alId <= 16; ++alId)
        EXPECT_FALSE(pmWindow->GetControl(alId).IsVisible()) << alId;
    EXPECT_FALSE(pmWindow->GetPatch().IsVisible());
}

TEST_F(InfoWindowTest, NeverKeepsItsObjectAlive)
{
    pmWindow->ShowCurrentSample();
    Type(" edited");
    // Every owner has to let go before A can die: the services and the fixture hold the job, the
    // job the series, and the series the sample.
    pmServices->pmJob.reset();
    pmJob.reset();
    pmSerie.reset();
    pmA.reset();
    EXPECT_EQ(pmWindow->GetBoundObject(), nullptr);
    pmWindow->GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
    // With the sample gone there is no stored text to go back to, so Cancel leaves the field as
    // typed.
    EXPECT_EQ(Note(), "note A edited");
    EXPECT_TRUE(pmBoxes->Shown().empty());
}
} // namespace
