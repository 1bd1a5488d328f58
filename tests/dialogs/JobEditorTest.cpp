// The job edit dialog on the offscreen platform: the working copy, accept
// and cancel, geometry and layout, read-only mode, the series list's lines
// and names, and the commands with a scripted series editor and boxes.

#include "DialogFixture.h"
#include "tests/model/WizardDriver.h"
#include "tests/platform/util/ui/UiTest.h"
#include "OrvanaPeer.h"

#include "dialogs/AuftragAendernWin.h"
#include "dialogs/AvorBalloonTexter.h"
#include "dialogs/DialogEditors.h"
#include "dialogs/TolSetVisual.h"
#include "dialogs/WindowSizeKeeper.h"
#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Standard.h"
#include "domain/TolSet.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/LABVector.h"
#include "platform/gui/AppFonts.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/System.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/instrument/ui/FarbmusterControl.h"
#include "platform/objui/HueRelay.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/FlagSet.h"
#include "platform/util/PostOffice.h"
#include "platform/util/UserConfig.h"
#include "platform/util/UserSettingAccessors.h"
#include "platform/wizard/MeasurementStep.h"
#include "tests/support/KeptColorimetry.h"

#include <QTest>

#include <boost/make_shared.hpp>

#include <sstream>

namespace
{
// The series editor: records its titles; on accepting gives the series the
// next scripted name and, when asked, L*a*b* values.
class SeriesEditorFake : public FakeEditors
{
public:
    // The title is recorded before the answer is decided, so amTitles also counts the edits that
    // are refused, and an empty amTitles proves that no editor was opened.
    bool EditSerie(Window*, const String& rxTitle, Serie& rxSerie) override
    {
        amTitles.push_back(rxTitle.ToStdString());
        if (!amAccept)
            return false;
        // When the names have run out, the series keeps the name it came with; tests that edit
        // without renaming rely on this.
        if (!amNames.empty())
        {
            rxSerie.SetBezeichnung(String(amNames.front()));
            amNames.erase(amNames.begin());
        }
        return true;
    }
    std::vector<std::string> amTitles;
    // Used up from the front, one for each accepted edit, so the order must be that of the
    // commands in the test.
    std::vector<std::string> amNames;
};

// Gives the job's whole text record. Comparing two records finds a change in whatever the job
// writes, not just in its names.
std::string Record(Auftrag& rxJob)
{
    std::stringstream alStream;
    {
        // The file is closed and released in this inner block before the stream is read, so that
        // the text is complete.
        const boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
        rxJob.write(*plFile);
        plFile->Close();
    }
    return alStream.str();
}

// Which of the six values count depends on the mode: mode 0 shows the first, mode 7 the fifth,
// mode 1 all six.
Toleranz MakeTolerance(int axMode, std::array<float, 6> axValues)
{
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(CXFToleranceModusType(axMode));
    alTolerance.SetV(axValues[0], axValues[1], axValues[2], axValues[3], axValues[4], axValues[5]);
    return alTolerance;
}

boost::shared_ptr<Serie> MakeSerie(const std::string& rxName, const MeasuringCondition& rxCondition,
                                   bool axWithLab = true)
{
    auto plSerie = boost::make_shared<Serie>();
    plSerie->SetBezeichnung(String(rxName));
    plSerie->SetMeasuringCondition(rxCondition);
    // Without L*a*b* the series counts as not measured, which is what the detail area test needs
    // for its second line.
    if (axWithLab)
        plSerie->SetLab(LABVector(50.0f, 10.25f, -20.5f, rxCondition));
    plSerie->SetToleranz(MakeTolerance(0, {1.5f, 0, 0, 0, 0, 0}));
    return plSerie;
}

// Reads the names in series order, so one comparison covers the number of series, their order and
// their names.
std::vector<std::string> SeriesNames(const Auftrag& rxJob)
{
    std::vector<std::string> alNames;
    for (const auto& rlSerie : rxJob.GetSeries())
        alNames.push_back(rlSerie->GetBezeichnung().ToStdString());
    return alNames;
}

// The default tolerance of the user settings.
Toleranz DefaultTolerance()
{
    Toleranz alTolerance;
    // GetData fills a factor along with the tolerance; the tests need the tolerance alone.
    float alFactor = 0;
    TolSet(UserConfig::Instance()).GetData(alTolerance, alFactor);
    return alTolerance;
}

String Padded(const char* pxText, uint16_t axWidth)
{
    // Works on a copy, since Expand changes the string it is called on.
    String alText(pxText);
    return alText.Expand(axWidth);
}
} // namespace

// Gives the tests a job, a scripted series editor and a way to run the dialog modally. Boxes,
// editors, instrument and settings are shared by the program, so they are replaced for a test and
// put back afterwards.
class JobEditorTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmSeriesEditor = boost::make_shared<SeriesEditorFake>();
        // The dialog reaches the series editor through Editors, so the fake has to be installed
        // before a command runs. The fixture keeps its own pointer to script it and read it.
        Editors::Install(pmSeriesEditor);
        pmJob = boost::make_shared<Auftrag>();
        pmJob->SetBezeichnung(String("Job A"));
        // Taken from the job itself, so a series made with it agrees with the job's condition and
        // raises no question about it.
        amCondition = pmJob->MakeMeasuringCondition();
    }
    void TearDown() override
    {
        // The choosers capture local variables of their tests by reference, so one left installed
        // would refer to variables that are gone.
        HueRelay::Instance().SetChooser({});
        System::SetScreenSizeForTest(Size());
        // Tests that make an instrument library end it here, also on a failure.
        SPMLib::DestroySPMLib();
        // The library is ended first and the simulated instrument is taken away after it, so the
        // library does not outlive the backend it works with.
        InstallSpmBackend(nullptr);
        DialogTest::TearDown();
    }

    // All get the same colour, tolerance and condition, so the tests can follow them by name
    // alone.
    void AddSeries(std::initializer_list<const char*> axNames)
    {
        for (const char* plName : axNames)
            pmJob->AddSerie(MakeSerie(plName, amCondition));
    }
    std::unique_ptr<AuftragAendernWin> MakeDialog()
    {
        return std::make_unique<AuftragAendernWin>(pmParent.get(), String("Edit job"), 37);
    }
    // Runs the dialog with the actions while it stands, then the ending handler.
    bool Run(AuftragAendernWin& rxDialog, std::function<void(AuftragAendernWin&)> axActions, bool axAccept)
    {
        // Queued before Execute, which does not return until one of the two handlers has ended the
        // dialog. The actions are held by value, the dialog by reference, as it belongs to the
        // caller.
        Later([&rxDialog, axActions, axAccept] {
            // An empty function is allowed, for tests that just need the dialog opened and ended.
            if (axActions)
                axActions(rxDialog);
            axAccept ? rxDialog.OkHdl(nullptr) : rxDialog.CancelHdl(nullptr);
        });
        // Uses pmJob as it is at the time of this call, so a test that makes a new job for each
        // round must do so before calling Run.
        return rxDialog.Execute(pmJob);
    }
    static String StoredGeometry()
    {
        // The default is an empty string, so a key that was not written reads as empty.
        return UserConfig::Instance()->ReadKey(String("WindowSizes"), String("ModifyJob"), String());
    }

    boost::shared_ptr<SeriesEditorFake> pmSeriesEditor;
    boost::shared_ptr<Auftrag> pmJob;
    MeasuringCondition amCondition;
};

// Everything the user does goes to the working copy (the name, a new, a
// deleted, a moved and an edited series): Cancel leaves the
// caller's job as it was, OK copies the copy back; neither stores the job.
TEST_F(JobEditorTest, CancelKeepsTheJobAndOkCopiesTheWorkingCopyBack)
{
    for (const bool alAccept : {false, true})
    {
        SCOPED_TRACE(alAccept ? "OK" : "Cancel");
        // Each round starts with a new job, because a job changed by OK would spoil the starting
        // point of the next round.
        pmJob = boost::make_shared<Auftrag>();
        pmJob->SetBezeichnung(String("Job A"));
        AddSeries({"S1", "S2", "S3"});
        // Taken after the series are in and before the dialog opens, so it is the state that
        // Cancel has to leave.
        const std::string alBefore = Record(*pmJob);
        pmSeriesEditor->amAccept = true;
        // The first name goes to the new series and the second to the later edit, in the order of
        // the commands below.
        pmSeriesEditor->amNames = {"New", "Edited"};
        // Answers the question that deleting S1 asks.
        pmBoxes->Expect(RET_YES);
        auto plDialog = MakeDialog();
        const bool alResult = Run(
            *plDialog,
            [](AuftragAendernWin& rxDialog) {
                rxDialog.GetNameEdit().SetText(String("Renamed"));
                // The test calls the handlers itself after setting a text or a selection, in place
                // of the user's typing and clicking.
                rxDialog.NameModifyHdl(nullptr);
                rxDialog.NewSeriesHdl(nullptr);
                // Delete S1, then move the first line (S2) below the last.
                rxDialog.GetSeriesList().SelectEntryPos(0);
                // Makes the selected line the current series, which is the one that the delete
                // command takes.
                rxDialog.SeriesSelectHdl(nullptr);
                rxDialog.DeleteSeriesHdl(nullptr);
                rxDialog.GetSeriesList().SelectEntryPos(0);
                // A height of 1000 is far below the last line, so the drop means the gap at the
                // end.
                DropEvent alBelow(Point(5, 1000));
                rxDialog.MoveSeriesHdl(&alBelow);
                // Rename S3, now the first, in the series editor.
                rxDialog.GetSeriesList().SelectEntryPos(0);
                rxDialog.EditSeriesHdl(nullptr);
            },
            alAccept);
        EXPECT_EQ(alResult, alAccept);
        if (alAccept)
        {
            EXPECT_EQ(pmJob->GetBezeichnung().ToStdString(), "Renamed");
            // S1, S2, S3 and New become S2, S3, New by the deletion, then S3, New, S2 by the move;
            // the edit then renames the first, S3.
            EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"Edited", "New", "S2"}));
        }
        else
            EXPECT_EQ(Record(*pmJob), alBefore);
        // The dialog hands the job back to its caller and does not write it to the store, on OK as
        // on Cancel.
        EXPECT_TRUE(StoredJobNames().empty());
        EXPECT_TRUE(pmBoxes->AllAnswered());
    }
}

// The key holds position and size as x, y, width, height. The dialog ends with Cancel here, so the
// geometry is written back whether or not the job is accepted.
TEST_F(JobEditorTest, StoredGeometryOpensThereAndIsWrittenBack)
{
    // A fixed screen size keeps the check of stored positions independent of the platform the test
    // runs on.
    System::SetScreenSizeForTest(Size(1920, 1080));
    UserConfig::Instance()->WriteKey(String("WindowSizes"), String("ModifyJob"), String("10,20,900,600"));
    auto plDialog = MakeDialog();
    Point alPos;
    Size alSize;
    Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            // Read before the window is moved: these two values show what the stored key did, and
            // the later ones show what is written back.
            alPos = rxDialog.GetPosPixel();
            alSize = rxDialog.GetOutputSizePixel();
            rxDialog.SetPosPixel(Point(120, 80));
            rxDialog.SetOutputSizePixel(Size(900, 600));
        },
        false);
    EXPECT_EQ(alPos, Point(10, 20));
    EXPECT_EQ(alSize, Size(900, 600));
    EXPECT_EQ(StoredGeometry().ToStdString(), "120,80,900,600");
}

// Values that are not four whole numbers of a positive size on the screen are ignored.
TEST_F(JobEditorTest, UnusableStoredGeometryIsIgnored)
{
    System::SetScreenSizeForTest(Size(1920, 1080));
    struct Case
    {
        const char* amValue;
        bool amUsable;
    };
    // The edges of the rule on a screen of 1920 by 1080: -100,-50 leaves a part of the window
    // visible and is usable, while -700 with a height of 600 ends at -100, above the screen, and
    // 5000 starts beyond its right edge.
    const Case clCases[] = {
        {"10,20,900,600", true},   {"-100,-50,900,600", true}, {"10,20,900", false},
        {"10,20,900,600,5", false}, {"a,b,c,d", false},        {"10,20,9x0,600", false},
        {"10,20,0,600", false},    {"10,20,-900,600", false},  {"5000,20,900,600", false},
        {"10,-700,900,600", false}, {"10,20,99999,600", false}, {"", false},
    };
    for (const Case& rlCase : clCases)
    {
        // Filled by ParseGeometry; just its answer is checked here, as the values have no use when
        // it is false.
        long alValues[4];
        EXPECT_EQ(WindowSizeKeeper::ParseGeometry(String(rlCase.amValue), alValues), rlCase.amUsable)
            << rlCase.amValue;
    }

    WorkWindow alWindow(nullptr);
    alWindow.SetPosPixel(Point(30, 40));
    alWindow.SetOutputSizePixel(Size(500, 400));
    // Four whole numbers and a positive size, but off the screen: the keeper must leave the window
    // at 30,40 with 500 by 400.
    UserConfig::Instance()->WriteKey(String("WindowSizes"), String("Probe"), String("5000,5000,900,600"));
    {
        // The keeper applies the key when it is made and writes the window's geometry when it is
        // destroyed. The block ends its life before the key is read again.
        WindowSizeKeeper alKeeper(&alWindow, "Probe");
        EXPECT_EQ(alWindow.GetPosPixel(), Point(30, 40));
        EXPECT_EQ(alWindow.GetOutputSizePixel(), Size(500, 400));
    }
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("WindowSizes"), String("Probe"), String()).ToStdString(),
              "30,40,500,400");
}

// Stores a size below the dialog's smallest and checks that it opens at 840 by 450, then compares
// the controls with positions reckoned from that size.
TEST_F(JobEditorTest, SmallDialogGrowsAndIsLaidOutAsTheTable)
{
    System::SetScreenSizeForTest(Size(1920, 1080));
    UserConfig::Instance()->WriteKey(String("WindowSizes"), String("ModifyJob"), String("10,20,500,300"));
    AddSeries({"S1"});
    auto plDialog = MakeDialog();
    Size alOutput;
    struct Placed
    {
        const char* amName;
        Window* pmControl;
        Rectangle amGot;
    };
    std::vector<Placed> alPlaced;
    long C = 0;
    Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            // Lets the pending events run first, so that the sizes and positions read below are
            // those after the layout.
            Process();
            alOutput = rxDialog.GetOutputSizePixel();
            // The width of the lists is what remains of 840 after 60 for margins and the button
            // bar. The bar is measured, because its width is not fixed by the test.
            C = 840 - 60 - rxDialog.GetButtonBar().GetBarSizePixel().Width();
            alPlaced = {{"name edit", &rxDialog.GetNameEdit(), {}},
                        {"column header", &rxDialog.GetColumnHeader(), {}},
                        {"series list", &rxDialog.GetSeriesList(), {}},
                        {"paper white", &rxDialog.GetPaperWhiteList(), {}},
                        {"series name", &rxDialog.GetSeriesName(), {}},
                        {"tolerance label", &rxDialog.GetToleranceLabel(), {}}};
            // The rectangles are copied while the dialog is open and compared after it has ended.
            for (Placed& rlPlaced : alPlaced)
                rlPlaced.amGot = Rectangle(rlPlaced.pmControl->GetPosPixel(), rlPlaced.pmControl->GetSizePixel());
        },
        false);
    EXPECT_EQ(alOutput, Size(840, 450));
    // The lists are C wide from x 20. The name edit is 30 narrower and ends at C - 10, which
    // leaves a gap of 10 before the name button at x = C.
    const Rectangle clExpected[] = {
        Rectangle(Point(20, 43), Size(C - 30, 20)), Rectangle(Point(20, 78), Size(C, 20)),
        Rectangle(Point(20, 101), Size(C, 100)),    Rectangle(Point(20, 216), Size(C, 20)),
        Rectangle(Point(20, 261), Size(310, 16)),   Rectangle(Point(340, 261), Size(250, 16)),
    };
    // The loop uses one index for both tables, so a difference in length must stop the test here.
    ASSERT_EQ(alPlaced.size(), std::size(clExpected));
    for (size_t i = 0; i < alPlaced.size(); ++i)
        EXPECT_EQ(alPlaced[i].amGot, clExpected[i]) << alPlaced[i].amName;
    EXPECT_EQ(plDialog->GetNameButton().GetPosPixel(), Point(C, 42));
    // 450 - 237 is 213, which puts the button level with the paper white line at 216, give or take
    // a few pixels.
    EXPECT_EQ(plDialog->GetButtonBar().SearchButton(JOBEDIT_PAPERWHITE)->GetPosPixel().Y(), 450 - 237);
}

// Read-only: nothing can be changed, by the controls, F3 or the partner's message 81.
TEST_F(JobEditorTest, ReadOnlyDialogChangesNothing)
{
    AddSeries({"S1"});
    const std::string alBefore = Record(*pmJob);
    bool alAsked = false;
    // This chooser would deliver a series if it were asked, so an unchanged job means that the
    // dialog never asked.
    HueRelay::Instance().SetChooser([&](Window*, const FlagSet&, std::vector<boost::shared_ptr<objectId>>& rxChosen) {
        alAsked = true;
        rxChosen.push_back(MakeSerie("Relay", MeasuringCondition()));
        return true;
    });
    pmSeriesEditor->amAccept = true;
    auto plDialog = MakeDialog();
    // Set after the dialog is built and before it runs, so the controls must follow a later change
    // of the mode.
    plDialog->SetReadOnly();
    std::vector<std::pair<std::string, bool>> alEnabled;
    // Starts with the value that would fail, so the check cannot pass if the actions never ran.
    bool alDoubleClick = true;
    const bool alResult = Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            alEnabled = {{"name", rxDialog.GetNameEdit().IsEnabled()},
                         {"22223", rxDialog.GetButtonBar().SearchButton(JOBEDIT_PAPERWHITE)->IsEnabled()},
                         {"256", rxDialog.GetButtonBar().SearchButton(JOBEDIT_NEW)->IsEnabled()},
                         {"512", rxDialog.GetButtonBar().SearchButton(JOBEDIT_MODIFY)->IsEnabled()},
                         {"64", rxDialog.GetButtonBar().SearchButton(JOBEDIT_DELETE)->IsEnabled()},
                         {"accept", rxDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->IsEnabled()}};
            alDoubleClick = rxDialog.GetSeriesList().GetDoubleClickHdl().IsSet();
            // The commands are called directly, past their disabled buttons: the handlers
            // themselves have to refuse while read-only.
            rxDialog.HandleAccelerator(&rxDialog.GetAccelerator());
            rxDialog.LoadFromHueRelay(nullptr);
            rxDialog.NewSeriesHdl(nullptr);
            rxDialog.EditSeriesHdl(nullptr);
            // OK must not end a read-only dialog. It stays open, and the Cancel that Run sends
            // afterwards gives the result false.
            rxDialog.OkHdl(nullptr);
        },
        false);
    for (const auto& [rlName, rlEnabled] : alEnabled)
        EXPECT_FALSE(rlEnabled) << rlName;
    // A double click would open the series editor, so in read-only mode the list has no handler
    // for it.
    EXPECT_FALSE(alDoubleClick);
    EXPECT_FALSE(alAsked);
    EXPECT_TRUE(pmSeriesEditor->amTitles.empty());
    EXPECT_FALSE(alResult);
    EXPECT_EQ(Record(*pmJob), alBefore);
}

// Modify and delete need a series to work on and follow whether there is one; new is available in
// both rounds.
TEST_F(JobEditorTest, ButtonsFollowWhetherTheJobHasSeries)
{
    for (const bool alWithSeries : {false, true})
    {
        SCOPED_TRACE(alWithSeries);
        pmJob = boost::make_shared<Auftrag>();
        if (alWithSeries)
            AddSeries({"S1"});
        auto plDialog = MakeDialog();
        // These begin as the opposite of what is expected, so each must really be read from its
        // button.
        bool alModify = !alWithSeries;
        bool alDelete = !alWithSeries;
        bool alNew = false;
        Run(
            *plDialog,
            [&](AuftragAendernWin& rxDialog) {
                alNew = rxDialog.GetButtonBar().SearchButton(JOBEDIT_NEW)->IsEnabled();
                alModify = rxDialog.GetButtonBar().SearchButton(JOBEDIT_MODIFY)->IsEnabled();
                alDelete = rxDialog.GetButtonBar().SearchButton(JOBEDIT_DELETE)->IsEnabled();
            },
            false);
        EXPECT_TRUE(alNew);
        EXPECT_EQ(alModify, alWithSeries);
        EXPECT_EQ(alDelete, alWithSeries);
    }
}

// The lines: name cut or padded to 20, the values 7 wide with 2 decimals,
// three blanks and the tolerance by its mode.
TEST_F(JobEditorTest, EntryTextsFollowTheToleranceMode)
{
    auto plDialog = MakeDialog();
    boost::shared_ptr<Auftrag> plNone;
    // Three columns of 7 characters each: two blanks and 50.00, two blanks and 10.25, one blank
    // and -20.50.
    const String clValues = String("  50.00  10.25 -20.50");
    struct Case
    {
        int amMode;
        std::array<float, 6> amValues;
        const char* amText;
    };
    // Mode 1 prints one decimal, so 0.25 appears as 0.3, and it puts a minus before the last three
    // values. Mode 3 prints the second and third values as the ratio 2.00:1.00 and the first as
    // dE. Mode 7 takes the fifth value.
    const Case clCases[] = {
        {0, {1.5f, 0, 0, 0, 0, 0}, "CIELAB dE*    1.50"},
        {1, {1.0f, 0.5f, 0.25f, 1.0f, 0.5f, 2.0f}, "dLab* 1.0 0.5 0.3 -1.0 -0.5 -2.0"},
        {2, {0.75f, 0, 0, 0, 0, 0}, "FMCII dE      0.75"},
        {3, {1.25f, 2.0f, 1.0f, 0, 0, 0}, "CMC 2.00:1.00  dE   1.25"},
        {6, {2.0f, 0, 0, 0, 0, 0}, "dE* 94        2.00"},
        {7, {0.0f, 0, 0, 0, 0.12f, 0}, "dD           0.12"},
        {10, {1.0f, 0, 0, 0, 0, 0}, "dE 2000       1.00"},
    };
    pmJob->AddSerie(MakeSerie("ABC", amCondition));
    Run(*plDialog, {}, false);
    for (const Case& rlCase : clCases)
    {
        SampleMitToleranz alSample;
        alSample.SetBezeichnung(String("ABC"));
        alSample.SetMeasuringCondition(amCondition);
        alSample.SetLab(LABVector(50.0f, 10.25f, -20.5f, amCondition));
        alSample.SetToleranz(MakeTolerance(rlCase.amMode, rlCase.amValues));
        EXPECT_EQ(plDialog->GetEntryText(alSample, true).ToStdString(),
                  (Padded("ABC", 20) + clValues + "   " + rlCase.amText).ToStdString())
            << "mode " << rlCase.amMode;
    }

    // Without a measurement: the name and the tolerance only; without the
    // tolerance asked for: no tolerance; a long name is cut to 20.
    SampleMitToleranz alEmpty;
    alEmpty.SetBezeichnung(String("A name of twenty-five chs"));
    alEmpty.SetToleranz(MakeTolerance(0, {1.5f, 0, 0, 0, 0, 0}));
    // The 25 characters are cut to 20, "A name of twenty-fiv". The three value columns are left
    // out altogether, so the tolerance follows after its three blanks.
    EXPECT_EQ(plDialog->GetEntryText(alEmpty, true).ToStdString(), "A name of twenty-fiv   CIELAB dE*    1.50");
    EXPECT_EQ(plDialog->GetEntryText(alEmpty, false).ToStdString(), "A name of twenty-fiv");
}

// For each colour system of the library a new dialog is made, and its header is read without
// running it. The name column comes first, then the titles of the axes, and "Tolerance" ends the
// line.
TEST_F(JobEditorTest, ColumnHeaderNamesTheColourSystemsAxes)
{
    SPMLib* plLib = SPMLib::CreateSPMLib(0);
    ASSERT_NE(plLib, nullptr);
    struct Case
    {
        int amSystem;
        const char* amTitles;
    };
    // The colour systems the instrument library can be set to.
    const Case clCases[] = {{2, "L*     C*     h*     "},
                            {11, "Lqv    Aqv    Bqv    "},
                            {12, "Lqv    Cqv    Hqv    "},
                            {1, "L*     a*     b*     "}};
    for (const Case& rlCase : clCases)
    {
        // The system is set before the dialog is made, since the header is read straight after
        // construction.
        plLib->SetColorSystem(rlCase.amSystem);
        auto plDialog = MakeDialog();
        const std::string alHeader = plDialog->GetColumnHeader().GetText().ToStdString();
        // One system is also checked on a line of the list, so that the titles and the values
        // cannot drift apart.
        if (rlCase.amSystem == SPMLib::CIELCh)
        {
            // The lines in the same system: a*, b* 30, 40 are C* 50, h* 53.13 (atan2(40, 30)).
            SampleMitToleranz alSample;
            alSample.SetBezeichnung(String("ABC"));
            alSample.SetMeasuringCondition(amCondition);
            alSample.SetLab(LABVector(50.0f, 30.0f, 40.0f, amCondition));
            EXPECT_EQ(plDialog->GetEntryText(alSample, false).ToStdString(),
                      (Padded("ABC", 20) + String("  50.00  50.00  53.13")).ToStdString());
        }
        EXPECT_EQ(alHeader.substr(0, 24), Padded("Series", 24).ToStdString());
        EXPECT_NE(alHeader.find(rlCase.amTitles), std::string::npos) << rlCase.amSystem << ": " << alHeader;
        // "Tolerance" has nine characters, so this compares the end of the header.
        EXPECT_EQ(alHeader.substr(alHeader.size() - 9), "Tolerance") << rlCase.amSystem;
    }
    // The setting belongs to the shared library and not to the dialog, so it is put back to
    // L*a*b*.
    plLib->SetColorSystem(SPMLib::CIELab);
}

// Calls the texter directly with a device and a width in front of the text, so no mouse has to be
// moved. An empty text means that no balloon is needed.
TEST_F(JobEditorTest, BalloonShowsNamesThatDoNotFit)
{
    AddSeries({"A name of twenty-five chs", "Short"});
    AvorBalloonTexter alTexter(AuftragAendernWin::BALLOON_WIDTH_LIMIT, pmJob);
    VirtualDevice alDevice;
    // The fixed font makes the width of a name follow from its number of characters, as in the
    // list itself.
    alDevice.ChangeFont(AppFonts::GetFixedAppFont());
    ListBox alList(pmParent.get());
    EXPECT_EQ(alTexter.GetBalloonText(alList, alDevice, 0, 0).ToStdString(), "A name of twenty-five chs");
    EXPECT_EQ(alTexter.GetBalloonText(alList, alDevice, 0, 1).ToStdString(), "");
    // A wide bitmap in front pushes even the short name over the limit.
    EXPECT_EQ(alTexter.GetBalloonText(alList, alDevice, 170, 1).ToStdString(), "Short");
    EXPECT_EQ(alTexter.GetBalloonText(alList, alDevice, 0, 2).ToStdString(), "");
    // Without a job there is no name to show, even where a width of 500 in front would push any
    // name over the limit.
    AvorBalloonTexter alWithoutJob(AuftragAendernWin::BALLOON_WIDTH_LIMIT, {});
    EXPECT_EQ(alWithoutJob.GetBalloonText(alList, alDevice, 500, 0).ToStdString(), "");
}

// New series named like existing ones get text 5 and a number; an edited
// series that keeps its name keeps it unchanged.
TEST_F(JobEditorTest, NewSeriesGetUniqueNamesAndEditedOnesKeepTheirs)
{
    pmSeriesEditor->amAccept = true;
    // The first three go to the new series; the fourth is what the editor gives back when the
    // third series is edited.
    pmSeriesEditor->amNames = {"Base", "Base", "Base", "Base-2"};
    auto plDialog = MakeDialog();
    Run(
        *plDialog,
        [](AuftragAendernWin& rxDialog) {
            rxDialog.NewSeriesHdl(nullptr);
            rxDialog.NewSeriesHdl(nullptr);
            rxDialog.NewSeriesHdl(nullptr);
            // Edit the last ("Base-2") and keep its name.
            rxDialog.GetSeriesList().SelectEntryPos(2);
            rxDialog.EditSeriesHdl(nullptr);
        },
        true);
    // The second "Base" becomes "Base-1". For the third, "Base-1" is taken already, so it becomes
    // "Base-2". The edit returns "Base-2" for that same series, which does not count as a
    // collision with itself.
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"Base", "Base-1", "Base-2"}));
    EXPECT_EQ(pmSeriesEditor->amTitles, (std::vector<std::string>{"New series", "New series", "New series",
                                                                   "Edit series"}));
    // A series the editor made without a measurement gets a spectrum of zeros.
    EXPECT_TRUE(pmJob->GetSeries()[0]->IsSpectrum());
}

// The name made free is checked again against every series, those before
// the one it was equal to included.
TEST_F(JobEditorTest, AUniqueNameIsSoughtAgainUntilNoSeriesHasIt)
{
    pmSeriesEditor->amAccept = true;
    pmSeriesEditor->amNames = {"Base-1", "Base", "Base"};
    auto plDialog = MakeDialog();
    Run(
        *plDialog,
        [](AuftragAendernWin& rxDialog) {
            for (int i = 0; i < 3; ++i)
                rxDialog.NewSeriesHdl(nullptr);
        },
        true);
    // The third series asks for "Base". "Base-1" is tried first and is held by the first series,
    // which stands before the one named "Base", so the search goes on to "Base-2".
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"Base-1", "Base", "Base-2"}));
}

// Filling the list walks every series; the one current before stays
// current, and its line selected, through the opening and an edit, and OK
// hands it back as the job's current series.
TEST_F(JobEditorTest, TheCurrentSeriesStaysCurrentWhenTheListIsFilledAgain)
{
    AddSeries({"S1", "S2", "S3"});
    // Not the last series, so a fill that left the last one it visited as current would be
    // noticed.
    pmJob->SelectSerie(pmJob->GetSeries()[0]);
    pmSeriesEditor->amAccept = true;
    auto plDialog = MakeDialog();
    std::vector<std::string> alSeen;
    Run(
        *plDialog,
        [&alSeen](AuftragAendernWin& rxDialog) {
            // Notes the selected line and the name of the current series together, because the two
            // must keep pointing at the same series.
            const auto Seen = [&] {
                alSeen.push_back(std::to_string(rxDialog.GetSeriesList().GetSelectEntryPos()) + " " +
                                 rxDialog.GetJob()->GetCurrentSerie()->GetBezeichnung().ToStdString());
            };
            Seen();
            rxDialog.GetSeriesList().SelectEntryPos(1);
            rxDialog.SeriesSelectHdl(nullptr);
            // No names are scripted, so the edit is accepted without a rename and the list is
            // simply filled again.
            rxDialog.EditSeriesHdl(nullptr);
            Seen();
        },
        true);
    EXPECT_EQ(alSeen, (std::vector<std::string>{"0 S1", "1 S2"}));
    // An ASSERT, as the next line goes through this pointer.
    ASSERT_TRUE(pmJob->GetCurrentSerie());
    EXPECT_EQ(pmJob->GetCurrentSerie()->GetBezeichnung().ToStdString(), "S2");
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"S1", "S2", "S3"}));
}

// The first new series finds no current one and gets the user's default. Its tolerance is then
// changed, so the second can get mode 3 with 1.2 from nowhere but the first.
TEST_F(JobEditorTest, NewSeriesTakesTheCurrentSeriesToleranceElseTheDefault)
{
    pmSeriesEditor->amAccept = true;
    const Toleranz alDefault = DefaultTolerance();
    auto plDialog = MakeDialog();
    Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            rxDialog.NewSeriesHdl(nullptr);
            // A reference into the working copy: the change below is made while the dialog is open
            // and reaches pmJob with OK.
            Serie& rlFirst = *rxDialog.GetJob()->GetSeries()[0];
            EXPECT_EQ(rlFirst.GetToleranz().GetToleranceModus(), alDefault.GetToleranceModus());
            EXPECT_FLOAT_EQ(rlFirst.GetToleranz()[0], alDefault[0]);
            rlFirst.SetToleranz(MakeTolerance(3, {1.2f, 2.0f, 1.0f, 0, 0, 0}));
            rxDialog.NewSeriesHdl(nullptr);
        },
        true);
    ASSERT_EQ(pmJob->GetNrOfSeries(), 2);
    EXPECT_EQ(int(pmJob->GetSeries()[1]->GetToleranz().GetToleranceModus()), 3);
    EXPECT_FLOAT_EQ(pmJob->GetSeries()[1]->GetToleranz()[0], 1.2f);
}

// The question names the samples only when the series has some; No keeps the series.
TEST_F(JobEditorTest, DeleteAsksAboutSamplesOnlyWhenThereAreSome)
{
    struct Case
    {
        bool amSamples;
        short amAnswer;
        const char* amQuestion;
        int amLeft;
    };
    // The samples decide the wording of the question and the answer decides what is left; No is
    // asked on the series with samples.
    const Case clCases[] = {
        {false, RET_YES, "Delete the current series?", 0},
        {true, RET_YES, "Delete the current series with all its samples?", 0},
        {true, RET_NO, "Delete the current series with all its samples?", 1},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amQuestion);
        pmJob = boost::make_shared<Auftrag>();
        AddSeries({"S1"});
        if (rlCase.amSamples)
            pmJob->GetSeries()[0]->GetSamples().push_back(boost::make_shared<Sample>());
        // A new runner for each round, so the count of shown texts starts at zero again. A box
        // that was not expected is reported as a failure.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        pmBoxes->Expect(rlCase.amAnswer);
        auto plDialog = MakeDialog();
        bool alDeleteEnabled = true;
        Run(
            *plDialog,
            [&](AuftragAendernWin& rxDialog) {
                rxDialog.DeleteSeriesHdl(nullptr);
                // Read straight after the deletion while the dialog is open: with the last series
                // gone the button must be disabled at once, not at the next opening.
                alDeleteEnabled = rxDialog.GetButtonBar().SearchButton(JOBEDIT_DELETE)->IsEnabled();
            },
            true);
        ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
        EXPECT_EQ(pmBoxes->ShownTexts()[0], rlCase.amQuestion);
        EXPECT_EQ(pmJob->GetNrOfSeries(), rlCase.amLeft);
        EXPECT_EQ(alDeleteEnabled, rlCase.amLeft > 0);
    }
}

// F3: three objects from the networked colour data, the second of another
// condition: Yes takes it, No skips it, Cancel skips it and the rest. With
// job option 0 a standard keeps its tolerance; a plain value gets the default.
TEST_F(JobEditorTest, ObjectsFromTheColourDataAskAboutAnotherCondition)
{
    const Toleranz alDefault = DefaultTolerance();
    // If the default were mode 3 itself, a kept tolerance could not be told from the default one.
    ASSERT_NE(int(alDefault.GetToleranceModus()), 3);
    // Starts as a copy of the job's condition and differs from it in the observer alone, which is
    // enough for the question to be asked.
    MeasuringCondition alOther = amCondition;
    alOther.SetObserver(ObserverClass(TwoDeg));
    HueRelay::Instance().SetChooser(
        [&](Window*, const FlagSet& rxTypes, std::vector<boost::shared_ptr<objectId>>& rxChosen) {
            EXPECT_TRUE(rxTypes & 6u);
            EXPECT_TRUE(rxTypes & 19u);
            EXPECT_TRUE(rxTypes & 20u);
            auto plStandard = boost::make_shared<Standard>();
            plStandard->SetBezeichnung(String("Standard"));
            plStandard->SetMeasuringCondition(amCondition);
            plStandard->SetLab(LABVector(50, 0, 0, amCondition));
            plStandard->SetToleranz(MakeTolerance(3, {1.0f, 2.0f, 1.0f, 0, 0, 0}));
            auto plOther = boost::make_shared<TPtMesswert>();
            plOther->SetBezeichnung(String("Other"));
            plOther->SetMeasuringCondition(alOther);
            plOther->SetLab(LABVector(60, 0, 0, alOther));
            auto plPlain = boost::make_shared<TPtMesswert>();
            plPlain->SetBezeichnung(String("Plain"));
            plPlain->SetMeasuringCondition(amCondition);
            plPlain->SetLab(LABVector(70, 0, 0, amCondition));
            // The object with the other condition stands in the middle, so that Cancel, which also
            // drops "Plain", gives another list than No.
            rxChosen = {plStandard, plOther, plPlain};
            return true;
        });
    struct Case
    {
        unsigned char amJobOption;
        short amAnswer;
        std::vector<std::string> amNames;
        bool amStandardKeepsTolerance;
    };
    // The last row repeats No with job option 1: the names are the same, but the standard now gets
    // the default tolerance instead of its own mode 3.
    const Case clCases[] = {
        {0, RET_YES, {"Standard", "Other", "Plain"}, true},
        {0, RET_NO, {"Standard", "Plain"}, true},
        {0, RET_CANCEL, {"Standard"}, true},
        {1, RET_NO, {"Standard", "Plain"}, false},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(testing::Message() << "option " << int(rlCase.amJobOption) << " answer " << rlCase.amAnswer);
        // Written before the dialog is made, so that it finds the option of this round.
        WriteJobOptions(&rlCase.amJobOption);
        pmJob = boost::make_shared<Auftrag>();
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        // One answer is enough, since "Standard" and "Plain" have the job's own condition and are
        // taken without a question.
        pmBoxes->Expect(rlCase.amAnswer);
        auto plDialog = MakeDialog();
        Run(*plDialog, [](AuftragAendernWin& rxDialog) { rxDialog.LoadFromHueRelay(nullptr); }, true);
        EXPECT_EQ(pmBoxes->Shown().size(), 1u);
        ASSERT_EQ(SeriesNames(*pmJob), rlCase.amNames);
        EXPECT_EQ(int(pmJob->GetSeries()[0]->GetToleranz().GetToleranceModus()),
                  rlCase.amStandardKeepsTolerance ? 3 : int(alDefault.GetToleranceModus()));
        EXPECT_EQ(pmJob->GetSeries().back()->GetToleranz().GetToleranceModus(),
                  rlCase.amNames.back() == "Plain" ? alDefault.GetToleranceModus()
                                                   : pmJob->GetSeries().back()->GetToleranz().GetToleranceModus());
        // With Yes, "Other" is among these series: once taken, it carries the job's condition and
        // no longer its own.
        for (const auto& rlSerie : pmJob->GetSeries())
            EXPECT_EQ(rlSerie->GetMeasuringCondition(), amCondition);
    }
}

// The move is checked by the handler's answer and by the order after OK, the drag by reading the
// text back. An empty job comes last and gives nothing to drag.
TEST_F(JobEditorTest, SeriesMovesToTheDropGapAndDragsOutAsItsRecord)
{
    AddSeries({"S1", "S2", "S3"});
    auto plDialog = MakeDialog();
    String alText;
    long alFilled = 0;
    // Starts at -1, which is no line, so that the expected 2 must come from the handler.
    long alMovedTo = -1;
    Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            rxDialog.GetSeriesList().SelectEntryPos(0);
            DropEvent alBelow(Point(5, 1000));
            alMovedTo = rxDialog.MoveSeriesHdl(&alBelow);
            rxDialog.GetSeriesList().SelectEntryPos(1);
            alFilled = rxDialog.DragTextHdl(&alText);
        },
        true);
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"S2", "S3", "S1"}));
    EXPECT_EQ(alMovedTo, 2);
    EXPECT_EQ(alFilled, 1);
    // The text is the record of the line's series, which reads back as it.
    std::stringstream alStream(alText.ToStdString());
    // Reads with the same ASCIIFile format that Record writes with.
    const boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    Serie alRead;
    ASSERT_TRUE(alRead.read(*plFile));
    EXPECT_EQ(alRead.GetBezeichnung().ToStdString(), "S3");

    pmJob = boost::make_shared<Auftrag>();
    auto plEmpty = MakeDialog();
    // alFilled still holds 1 from the first run, so the 0 checked below is this handler's own
    // answer.
    Run(*plEmpty, [&](AuftragAendernWin& rxDialog) { alFilled = rxDialog.DragTextHdl(&alText); }, false);
    EXPECT_EQ(alFilled, 0);
}

// The same two steps are done for a measured series and for one without values, and the visibility
// is noted after each. A series without values hides both the colour patch and the name.
TEST_F(JobEditorTest, SelectingALineShowsItsSeriesInTheDetailArea)
{
    AddSeries({"S1"});
    pmJob->AddSerie(MakeSerie("No values", amCondition, false));
    auto plDialog = MakeDialog();
    std::vector<std::tuple<bool, bool, std::string>> alShown;
    Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            for (uint16_t alLine : {0, 1})
            {
                // Selecting a line in code does not stand for the user's click, so the handler is
                // called afterwards.
                rxDialog.GetSeriesList().SelectEntryPos(alLine);
                rxDialog.SeriesSelectHdl(nullptr);
                alShown.emplace_back(rxDialog.GetColorPatch().IsVisible(), rxDialog.GetSeriesName().IsVisible(),
                                     rxDialog.GetSeriesName().GetText().ToStdString());
            }
        },
        false);
    ASSERT_EQ(alShown.size(), 2u);
    EXPECT_EQ(plDialog->GetPaperWhiteList().GetEntry(0).ToStdString(), "No paper white measured");
    EXPECT_EQ(alShown[0], std::make_tuple(true, true, std::string("S1")));
    // Just the visibility is checked for the second line; the text of a hidden name does not
    // matter.
    EXPECT_FALSE(std::get<0>(alShown[1]));
    EXPECT_FALSE(std::get<1>(alShown[1]));
}

TEST_F(JobEditorTest, MeasuredPaperWhiteShowsItsValuesWithoutTolerance)
{
    // A reference into the job, so the setters below change the job's own paper white before the
    // dialog copies it.
    Serie& rlWhite = pmJob->GetPaperWhite();
    rlWhite.SetBezeichnung(String("Paper"));
    rlWhite.SetMeasuringCondition(amCondition);
    rlWhite.SetLab(LABVector(95.0f, -0.5f, 2.25f, amCondition));
    auto plDialog = MakeDialog();
    Run(*plDialog, {}, false);
    // The line has the layout of a series line, with the name to 20 and three values of 7, but it
    // ends after the values.
    EXPECT_EQ(plDialog->GetPaperWhiteList().GetEntry(0).ToStdString(),
              (Padded("Paper", 20) + "  95.00  -0.50   2.25").ToStdString());
}

// Selecting the paper-white line measures it at once and leaves the line
// unselected; a measurement becomes the paper white at the old table position.
TEST_F(JobEditorTest, SelectingThePaperWhiteLineMeasuresThePaperWhite)
{
    SPMLib::CreateSPMLib(0);
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(plBackend);
    // The simulated instrument will measure this sample, so 0.9 is the value to look for in the
    // paper white.
    plBackend->SetSample(ReflectanceSpectrum(0.9));
    // Two different numbers, so that positions lost or exchanged by the measurement would show.
    pmJob->GetPaperWhite().SetXPosition(12);
    pmJob->GetPaperWhite().SetYPosition(34);
    auto plDialog = MakeDialog();
    std::vector<std::pair<std::string, uint16_t>> alLines;
    // Selects the line, runs its handler, which opens the wizard and returns when that has ended,
    // and then notes the line's text and selection.
    const auto lSelectWhite = [&](AuftragAendernWin& rxDialog) {
        JobPaperWhiteListBox& rlList = rxDialog.GetPaperWhiteList();
        rlList.SelectEntryPos(0);
        rxDialog.PaperWhiteSelectHdl(&rlList);
        alLines.emplace_back(rlList.GetEntry(0).ToStdString(), rlList.GetSelectEntryPos(0));
    };
    Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            // The steps for the wizard are queued before the line is selected, because the handler
            // does not return while the wizard is open. The first time it is cancelled, and the
            // line must keep its text.
            InWizard([](Wizard& rxWizard) {
                EXPECT_EQ(rxWizard.GetText().ToStdString(), "Paper white");
                rxWizard.GetCancelButton().Click();
            });
            lSelectWhite(rxDialog);
            // The second time the wizard measures; this too has to be arranged before the
            // selection.
            MeasureInWizard();
            lSelectWhite(rxDialog);
        },
        true);
    SPMLib::DestroySPMLib();
    InstallSpmBackend(nullptr);
    ASSERT_EQ(alLines.size(), 2u);
    // LISTBOX_ENTRY_NOTFOUND means that no line is selected. The line has to be free again even
    // after a cancelled wizard, so that selecting it once more starts a new measurement.
    EXPECT_EQ(alLines[0], std::make_pair(std::string("No paper white measured"), LISTBOX_ENTRY_NOTFOUND));
    EXPECT_NE(alLines[1].first, "No paper white measured");
    EXPECT_EQ(alLines[1].second, LISTBOX_ENTRY_NOTFOUND);
    const Serie& rlWhite = pmJob->GetPaperWhite();
    ASSERT_TRUE(rlWhite.IsSpectrum());
    EXPECT_NEAR(rlWhite.GetSpectrum()[0], 0.9, 0.02);
    // The measured series replaces the old paper white but takes over its place on the table, 12
    // and 34.
    EXPECT_EQ(rlWhite.GetXPosition(), 12);
    EXPECT_EQ(rlWhite.GetYPosition(), 34);
}

// The paper-white button measures the paper white, which the colorimetry
// takes at once: OK copies the job back without entering it again; Cancel
// leaves the job and the colorimetry's white as they were.
TEST_F(JobEditorTest, ThePaperWhiteButtonEntersTheMeasuredWhiteIntoTheColorimetry)
{
    KeptColorimetry alKept;
    SPMLib::CreateSPMLib(0);
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(plBackend);
    // OK first, so that Cancel meets a job with a white of its own.
    for (const bool alAccept : {true, false})
    {
        SCOPED_TRACE(alAccept ? "OK" : "Cancel");
        // The two samples differ, so after Cancel the job's 0.9 can only be the white of the first
        // round and not the 0.7 just measured.
        plBackend->SetSample(ReflectanceSpectrum(alAccept ? 0.9 : 0.7));
        // A known white is entered before each round. 0.5 is neither of the two samples, so it
        // shows whether the colorimetry went back to it.
        CMetry::Instance().EnterWhite(ReflectanceSpectrum(0.5));
        auto plDialog = MakeDialog();
        Run(
            *plDialog,
            [&](AuftragAendernWin& rxDialog) {
                // A real mouse click on the button's widget, so the way from the button to the
                // command is tested as well and not just the handler.
                QWidget* plButton = guiqt::FrameOf(rxDialog.GetButtonBar().SearchButton(JOBEDIT_PAPERWHITE));
                ASSERT_TRUE(plButton);
                // Queued before the click, since the click opens the wizard and returns only after
                // the wizard has ended.
                MeasureInWizard();
                QTest::mouseClick(plButton, Qt::LeftButton, Qt::NoModifier, plButton->rect().center());
            },
            alAccept);
        const ReflectanceSpectrum& rlEntered = CMetry::Instance().GetPaperSpectrum();
        ASSERT_TRUE(rlEntered.IsValid());
        if (!alAccept)
        {
            ASSERT_TRUE(pmJob->GetPaperWhite().IsSpectrum());
            EXPECT_NEAR(pmJob->GetPaperWhite().GetSpectrum()[0], 0.9, 0.02) << "the job is left as it was";
            for (int i : {0, 35})
                EXPECT_DOUBLE_EQ(rlEntered[i], 0.5) << i;
            continue;
        }
        ASSERT_TRUE(pmJob->GetPaperWhite().IsSpectrum());
        EXPECT_NEAR(pmJob->GetPaperWhite().GetSpectrum()[0], 0.9, 0.02);
        // Compared with the job's own spectrum and not with 0.9: the colorimetry must hold exactly
        // the values that were measured.
        for (int i : {0, 35})
            EXPECT_DOUBLE_EQ(rlEntered[i], pmJob->GetPaperWhite().GetSpectrum()[i]) << i;
    }
}

// F3 asks the networked colour data once; F3 pressed again while that runs does nothing.
TEST_F(JobEditorTest, F3LoadsFromTheColourDataAndIsNotEnteredTwice)
{
    int alAsked = 0;
    AuftragAendernWin* plRunning = nullptr;
    HueRelay::Instance().SetChooser([&](Window*, const FlagSet&, std::vector<boost::shared_ptr<objectId>>& rxChosen) {
        ++alAsked;
        // Presses F3 from inside the first call. If the command could be entered twice, this
        // chooser would be called again and alAsked would go beyond 1.
        plRunning->GetAccelerator().SelectItem(JOBEDIT_F3);
        rxChosen.push_back(MakeSerie("Relay", amCondition));
        return true;
    });
    auto plDialog = MakeDialog();
    // Set after the dialog exists and before it runs; the chooser captured the pointer by
    // reference and so sees this value.
    plRunning = plDialog.get();
    bool alActive = false;
    Run(
        *plDialog,
        [&](AuftragAendernWin& rxDialog) {
            // Lets the window become active before the key is pressed; the ASSERT after the run
            // makes sure that it did.
            Process();
            alActive = rxDialog.IsActive();
            rxDialog.GetAccelerator().SelectItem(JOBEDIT_F3);
        },
        true);
    ASSERT_TRUE(alActive) << "the running dialog is the active window";
    EXPECT_EQ(alAsked, 1);
    // One series without a number behind its name: a second load would have added "Relay-1".
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"Relay"}));
}

// Opens the dialog through Editors, as callers do, and gets hold of it as the active top window.
// The same steps run in both modes, so the difference in the result comes from the flag.
TEST_F(JobEditorTest, EditJobOpensTheDialogReadOnlyWhenAsked)
{
    // Takes the place of the fake from SetUp, whose EditJob would not open the real dialog.
    Editors::Install(boost::make_shared<DialogEditors>());
    AddSeries({"S1"});
    Auftrag& rlJob = *pmJob;
    for (const bool alReadOnly : {false, true})
    {
        SCOPED_TRACE(alReadOnly);
        bool alSeen = false;
        // Queued before EditJob, which returns only when the dialog has ended.
        Later([&] {
            auto* plDialog = dynamic_cast<AuftragAendernWin*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_NE(plDialog, nullptr);
            alSeen = plDialog->IsReadOnly() == alReadOnly;
            plDialog->GetNameEdit().SetText(String("Renamed"));
            plDialog->NameModifyHdl(nullptr);
            // A read-only dialog stays open on OK.
            plDialog->OkHdl(nullptr);
            // Without this Cancel the read-only dialog would stay open and EditJob would not
            // return. The other dialog has already ended with OK.
            if (alReadOnly)
                plDialog->CancelHdl(nullptr);
        });
        const bool alAccepted = Editors::Get().EditJob(pmParent.get(), String("Edit job"), 37, alReadOnly, rlJob);
        EXPECT_TRUE(alSeen);
        EXPECT_EQ(alAccepted, !alReadOnly);
        EXPECT_EQ(rlJob.GetBezeichnung().ToStdString(), alReadOnly ? "Job A" : "Renamed");
        // The first round renamed the job, so the name is put back for the next one.
        rlJob.SetBezeichnung(String("Job A"));
    }
}


// The opened editor is titled with what it edits, then the job's condition.
TEST_F(JobEditorTest, TheTitleNamesTheEditBeforeTheJobsCondition)
{
    Editors::Install(boost::make_shared<DialogEditors>());
    AddSeries({"S1"});
    // Taken from the job and not written out, so the test does not depend on the wording of the
    // condition.
    const std::string alCondition = pmJob->MakeMeasuringCondition().GetText().ToStdString();
    ASSERT_FALSE(alCondition.empty());
    const String clTitles[] = {TextSegment(String("MyApp"))[5], TextSegment(String("MyApp"))[4],
                               TextSegment(String("JobSetup"))[0]};
    for (const String& rlTitle : clTitles)
    {
        SCOPED_TRACE(rlTitle.ToStdString());
        // An empty title would still match the comparison below and prove nothing about the title.
        ASSERT_GT(rlTitle.Len(), 0u);
        std::string alShown;
        Later([&] {
            auto* plDialog = dynamic_cast<AuftragAendernWin*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_NE(plDialog, nullptr);
            alShown = plDialog->GetText().ToStdString();
            EXPECT_FALSE(GrabPicture(*plDialog, "JobEditorTitled").empty());
            plDialog->CancelHdl(nullptr);
        });
        Editors::Get().EditJob(pmParent.get(), rlTitle, 0, false, *pmJob);
        // Title and condition are joined by two blanks.
        EXPECT_EQ(alShown, rlTitle.ToStdString() + "  " + alCondition);
    }
}

// With a scanning table Orvana hears 82 when the editor opens, 83 and 53 when
// it goes; its 81 runs the new-series command (not while read-only), and the
// earlier handler of 81 is back afterwards. Without a table it hears nothing.
TEST_F(JobEditorTest, WithATableOrvanaHearsOfTheEditorAndMakesNewSeries)
{
    OrvanaSession alSession(amFolder.Path(), true);
    ASSERT_TRUE(alSession.Office().IsRegistered());
    SPMLib::CreateSPMLib(0);
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(plBackend);
    {
        // Run before the simulated instrument is given a table spectrum, so this editor opens
        // without a table.
        auto plNoTable = MakeDialog();
        Run(*plNoTable, {}, false);
    }
    // From here on the simulated instrument has a table, with a sample at 10,20.
    plBackend->SetTableSpectrum(Point(10, 20), ReflectanceSpectrum(0.5));
    pmSeriesEditor->amAccept = true;
    // One name for two rounds: the read-only round must not open the series editor at all.
    pmSeriesEditor->amNames = {"From the table"};
    for (const bool alReadOnly : {false, true})
    {
        auto plDialog = MakeDialog();
        if (alReadOnly)
            plDialog->SetReadOnly();
        // Orvana's request must be answered in both rounds, although just the first one makes a
        // series. The read-only round ends with Cancel, since OK would leave it open.
        Run(*plDialog, [&](AuftragAendernWin&) { EXPECT_TRUE(alSession.Ask(90)); }, !alReadOnly);
    }
    EXPECT_EQ(SeriesNames(*pmJob), (std::vector<std::string>{"From the table"}));
    EXPECT_EQ(pmSeriesEditor->amTitles.size(), 1u);
    // The editor's own handler stood in front in both rounds, so the earlier one was not called
    // yet.
    EXPECT_EQ(alSession.amEarlier, 0);
    ASSERT_TRUE(alSession.Ask(90));
    EXPECT_EQ(alSession.amEarlier, 1) << "the earlier handler is back";
    // Each run with a table leaves 82 on opening, the answered 81, then 83 and 53 on closing. The
    // last 81 comes from the request made after both editors were gone.
    EXPECT_EQ(alSession.EndAndLog(), (std::vector<std::string>{"82", "83", "82", "81 answered", "83", "53", "82",
                                                               "81 answered", "83", "53", "81 answered"}));
    SPMLib::DestroySPMLib();
    InstallSpmBackend(nullptr);
}

// A job of three series, the second with a name too long for its column.
TEST_F(JobEditorTest, Picture)
{
    AddSeries({"Red 1", "A series with a name far too long", "Blue"});
    auto plDialog = MakeDialog();
    Run(
        *plDialog,
        [](AuftragAendernWin& rxDialog) {
            // The picture is taken while the dialog is open, and the check looks at the part of it
            // that the series list covers.
            EXPECT_TRUE(IsDrawn(GrabImage(rxDialog, "JobEditor"), BoxIn(rxDialog, rxDialog.GetSeriesList())));
        },
        false);
}
