// The job setup and QuickCompare wizards through the job handler, driven as
// a user would, on a fresh database and the simulated instrument.

#include "JobHandlerFixture.h"
#include "WizardDriver.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/GrundEinstellung.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "domain/TolSet.h"
#include "exchange/cxf/CXFJobExporter.h"
#include "model/JobSetupWizard.h"
#include "model/JobWizardSteps.h"
#include "model/ModelAppServices.h"
#include "model/QuickCompareWizards.h"
#include "platform/base/AccessControl.h"
#include "platform/cxf/CXFReference.h"
#include "platform/cxf/CxF3.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/instrument/Toleranz.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/users/AccessRights.h"
#include "platform/util/AppConfig.h"
#include "platform/util/UserConfig.h"
#include "platform/wizard/CxFDataView.h"
#include "platform/wizard/CxFPaletteSelectionStep.h"
#include "platform/wizard/CxFSelectionStep.h"
#include "platform/wizard/DigitalStandardController.h"
#include "platform/wizard/MeasurementDialog.h"
#include "platform/wizard/MeasurementStep.h"
#include "platform/wizard/ObjectInfoEntryStep.h"
#include "tests/platform/cxf/TestCxFFile.h"
#include "tests/platform/util/ui/UiTest.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <set>

namespace
{
class WizardFrame : public RecordingFrame
{
public:
    void ClearTabs() override { ++amClearedTabs; }
    void UpdateQuickCompareItems() override { ++amItemUpdates; }
    int amClearedTabs = 0;
    // The test notes the value before it starts the wizard and expects it to have grown, so
    // updates from the set-up do not matter.
    int amItemUpdates = 0;
};

// Answers the job and customer editors at once. A test sets the fields below to decide what the
// user typed and whether OK or Cancel was pressed.
class WizardEditors : public ScriptedEditors
{
public:
    bool EditJob(Window*, const String& rxTitle, int, bool, Auftrag& rxJob) override
    {
        amJobTitle = rxTitle.ToStdString();
        // An empty amJobName leaves the name from the wizard alone. The name is written before the
        // answer is given, so a cancelled editor leaves a changed job behind, and the caller must
        // not store it.
        if (amJobName.Len())
            rxJob.SetBezeichnung(amJobName);
        return amAcceptJob;
    }
    bool EditKunde(Window*, const String&, Kunde& rxCustomer, bool) override
    {
        // "Aaron" sorts before every other customer used here. If the new customer still appears
        // last in the list, it was appended and not sorted in.
        rxCustomer.SetBezeichnung(String("Aaron"));
        return amAcceptCustomer;
    }
    String amJobName;
    std::string amJobTitle;
    bool amAcceptJob = true;
    bool amAcceptCustomer = true;
};

// The basic settings open the displays 3 and 11.
class BasicsServices : public ModelAppServices
{
public:
    explicit BasicsServices(TintWardenModel& rxModel) : ModelAppServices(rxModel)
    {
        // Cleared first so that exactly the two displays are open, whatever the default settings
        // contain. The tests rely on both the count of 2 and on 11 having been added last.
        amBasics.GetEinstellung().ClearOpenDisplays();
        amBasics.GetEinstellung().AddOpenDisplay(3);
        amBasics.GetEinstellung().AddOpenDisplay(11);
    }
    // Points into this object, so it is valid only as long as these services are.
    GrundEinstellung* GetGrundEinstellung() override { return &amBasics; }
    GrundEinstellung amBasics;
};

// An active access control that grants exactly the rights named in the set and refuses everything
// else.
class Rights : public AccessControl
{
public:
    explicit Rights(std::set<std::string> axRights) : amRights(std::move(axRights)) {}
    bool IsActive() const override { return true; }
    bool UserHasAccessRight(const std::string& rxRight) const override { return amRights.count(rxRight) > 0; }

private:
    std::set<std::string> amRights;
};

// The entries in the order shown, so that a comparison checks the sorting as well as the content.
std::vector<std::string> Entries(const ListBox& rxList)
{
    std::vector<std::string> alEntries;
    for (uint16_t i = 0; i < rxList.GetEntryCount(); ++i)
        alEntries.push_back(rxList.GetEntry(i).ToStdString());
    return alEntries;
}

// Makes the given positions the whole selection. The old selection is cleared first, since a list
// with multiple selection would otherwise keep it, and Select() comes last so that the step reacts
// to the finished selection.
void Choose(ListBox& rxList, std::initializer_list<uint16_t> axPositions)
{
    rxList.SetNoSelection();
    for (uint16_t alPos : axPositions)
        rxList.SelectEntryPos(alPos);
    rxList.Select();
}

class JobWizardTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        pmWizardFrame = boost::make_shared<WizardFrame>();
        FrameServices::Install(pmWizardFrame);
        pmWizardEditors = boost::make_shared<WizardEditors>();
        Editors::Install(pmWizardEditors);
        AppServices::Install(boost::make_shared<BasicsServices>(*pmModel));
    }
    void TearDown() override
    {
        // The services were built on *pmModel, so they are removed before the base class takes the
        // fixture down.
        AppServices::Install({});
        JobHandlerTest::TearDown();
    }

    // Stores the job at once, since names are made unique against the jobs in the database. A
    // failed store is recorded as a test failure, but the job is still returned.
    boost::shared_ptr<AuftragId> StoredJobOf(const boost::shared_ptr<Kunde>& rxCustomer, const char* pxName)
    {
        auto plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), rxCustomer);
        plJob->SetBezeichnung(String(pxName));
        EXPECT_EQ(plJob->Store(), PT_OK);
        return plJob;
    }
    // Sets the folder in which the CxF wizard looks for its files. The tests call this before they
    // create the wizard's steps.
    void SetJobInputFolder(const std::string& rxFolder)
    {
        AppConfig::Instance()->WriteKey(String("Communication"), String("JobInputPath"), String(rxFolder));
    }

    // The same objects that were installed, kept with their own types so that tests can read the
    // counters and set the answers.
    boost::shared_ptr<WizardFrame> pmWizardFrame;
    boost::shared_ptr<WizardEditors> pmWizardEditors;
};
} // namespace

TEST_F(JobWizardTest, CustomersAreSortedAndTheDesignationIsMadeUniqueForTheCustomer)
{
    // Stored in an order that is not alphabetical, so the sorted list below cannot come from the
    // order of insertion.
    const auto plBeta = StoredCustomer("beta");
    const auto plAlpha = StoredCustomer("Alpha");
    StoredCustomer("Gamma");
    // The third name has a quote and a percent sign, both special in SQL text or patterns. It
    // shows that such a name is searched for literally.
    for (const char* pxName : {"Batch 12", "Batch 12 (2)", "Lot 'A' 50%"})
        StoredJobOf(plAlpha, pxName);
    // Another customer's job and a near name do not count.
    StoredJobOf(plBeta, "Batch 12 (3)");
    StoredJobOf(plAlpha, "Lot 'A' 5");

    JobSetupWizard alModel{MeasuringCondition()};
    alModel.CreateSteps();
    Wizard alWizard(alModel);
    InWizard([&](Wizard& rxWizard) {
        auto* plCustomers = CurrentStep<CustomerSelectionStep>(rxWizard);
        ASSERT_TRUE(plCustomers);
        // Upper and lower case are ignored: by character codes "beta" would come last. "Customer"
        // is the one the fixture stored.
        EXPECT_EQ(Entries(*plCustomers->GetListBox()),
                  (std::vector<std::string>{"Alpha", "beta", "Customer", "Gamma"}));
        EXPECT_FALSE(rxWizard.GetNextButton().IsEnabled()) << "a customer is required";
        EXPECT_FALSE(GrabPicture(rxWizard, "CustomerStep").empty());
        Choose(*plCustomers->GetListBox(), {0});
        rxWizard.GetNextButton().Click();

        auto* plInfo = CurrentStep<ObjectInfoEntryStep>(rxWizard);
        ASSERT_TRUE(plInfo);
        EXPECT_EQ(plInfo->GetNameField()->GetText().ToStdString(), "New job");
        // "Batch 12" and "Batch 12 (2)" are taken, so the first free name is "Batch 12 (3)". The
        // second name exists once and becomes "(2)". That one is typed last and is therefore the
        // name of the finished job.
        for (const auto& [rlTyped, rlShown] : {std::pair<const char*, const char*>{"Batch 12", "Batch 12 (3)"},
                                               {"Lot 'A' 50%", "Lot 'A' 50% (2)"}})
        {
            CurrentStep<ObjectInfoEntryStep>(rxWizard)->GetNameField()->SetText(String(rlTyped));
            // The name is made unique when the step is left, so the test goes forward and back
            // again to see it in the field.
            rxWizard.GetNextButton().Click();
            rxWizard.GetBackButton().Click();
            EXPECT_EQ(CurrentStep<ObjectInfoEntryStep>(rxWizard)->GetNameField()->GetText().ToStdString(), rlShown);
        }
        EXPECT_FALSE(GrabPicture(rxWizard, "JobInfoStep").empty());
        rxWizard.GetNextButton().Click();
        ASSERT_TRUE(CurrentStep<PhysicalConditionsSelectionWizardStep>(rxWizard));
        EXPECT_FALSE(GrabPicture(rxWizard, "ConditionsStep").empty());
        rxWizard.GetFinishButton().Click();
    });
    ASSERT_TRUE(alWizard.Run());

    const boost::shared_ptr<AuftragId> plJobId = alModel.GetJobId();
    ASSERT_TRUE(plJobId);
    // Finishing the wizard stores nothing. The caller decides that.
    EXPECT_FALSE(plJobId->GetIsStored());
    EXPECT_EQ(plJobId->GetBezeichnung().ToStdString(), "Lot 'A' 50% (2)");
    EXPECT_EQ(plJobId->GetKunde()->GetBezeichnung().ToStdString(), "Alpha");
    const boost::shared_ptr<Auftrag> plJob = plJobId->GetAuftrag();
    // The name is kept on the identity and on the job's data, and both must carry the one made
    // unique.
    EXPECT_EQ(plJob->GetBezeichnung().ToStdString(), "Lot 'A' 50% (2)");
    EXPECT_FALSE(plJob->HasSeries());
    EXPECT_EQ(plJob->GetEinstellung().GetNrOfOpenDisplays(), 2) << "a copy of the basic settings";
    // The settings must be a new object without a row of their own; otherwise storing the job
    // could write over the basic settings.
    EXPECT_FALSE(plJob->GetEinstellung().GetIsStored());
    // Of the displays 3 and 11, the one added last becomes the current one.
    EXPECT_EQ(plJob->GetCurrentDisplay(), 11);
    // Windows belong to series, and this job has none yet.
    EXPECT_TRUE(plJob->GetOpenWindows(false).empty());
}

TEST_F(JobWizardTest, ANewJobIsStoredAndOpenedOnlyWhenTheEditorAcceptsAndTheStoreSucceeds)
{
    const auto plAlpha = StoredCustomer("Alpha");
    OpenJobWithSamples("Old", {1});
    const boost::shared_ptr<AuftragId> plOld = pmModel->GetCurrentJobId();
    // Queues one run through the wizard that accepts the proposed name and condition. Each script
    // serves one run, so it is called again before every CreateNewJob().
    const auto lRunWizard = [&] {
        InWizard([](Wizard& rxWizard) {
            Choose(*CurrentStep<CustomerSelectionStep>(rxWizard)->GetListBox(), {0});
            rxWizard.GetNextButton().Click();
            rxWizard.GetNextButton().Click();
            rxWizard.GetFinishButton().Click();
        });
    };

    // The editor cancelled: nothing stored.
    const int alJobs = Committed().Count("Job");
    pmWizardEditors->amAcceptJob = false;
    lRunWizard();
    pmHandler->CreateNewJob(false);
    EXPECT_EQ(Committed().Count("Job"), alJobs);
    EXPECT_EQ(pmModel->GetCurrentJobId(), plOld);

    // A store that fails: the error box, the old job stays open and locked.
    pmWizardEditors->amAcceptJob = true;
    pmWizardEditors->amJobName = String("Edited");
    // A trigger makes the insert itself fail, so the error travels the same way as a real database
    // error and is not simulated in the model.
    Committed().Execute("CREATE TRIGGER Refuse BEFORE INSERT ON Job BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    pmBoxes->Expect(RET_OK);
    lRunWizard();
    pmHandler->CreateNewJob(false);
    EXPECT_TRUE(pmBoxes->AllAnswered()) << "the store failure was shown";
    EXPECT_EQ(Committed().Count("Job"), alJobs);
    EXPECT_EQ(pmModel->GetCurrentJobId(), plOld);
    // The old job must not be given up before the new one is stored, so our single lock on it is
    // still there.
    EXPECT_EQ(OurLocks(plOld->GetDbId("Job")), 1);
    // Removed before the last run, which needs the same insert to succeed.
    Committed().Execute("DROP TRIGGER Refuse;");

    // Accepted and stored: the new job is open and locked, the old one closed.
    lRunWizard();
    pmHandler->CreateNewJob(false);
    EXPECT_EQ(Committed().Count("Job"), alJobs + 1);
    const boost::shared_ptr<AuftragId> plNew = pmModel->GetCurrentJobId();
    ASSERT_TRUE(plNew);
    EXPECT_NE(plNew, plOld);
    EXPECT_TRUE(plNew->GetIsStored());
    // The wizard proposed another name. The one typed in the editor wins, both on the identity and
    // on the job's data.
    EXPECT_EQ(plNew->GetBezeichnung().ToStdString(), "Edited");
    EXPECT_EQ(pmModel->GetCurrentJob()->GetBezeichnung().ToStdString(), "Edited");
    EXPECT_EQ(OurLocks(plNew->GetDbId("Job")), 1);
    EXPECT_EQ(OurLocks(plOld->GetDbId("Job")), 0);
    EXPECT_EQ(plNew->GetKunde()->GetBezeichnung().ToStdString(), "Alpha");
    EXPECT_EQ(pmWizardEditors->amJobTitle, "") << "the editor adds the condition to an empty title";
}

TEST_F(JobWizardTest, TheCxFWizardTurnsPaletteEntriesIntoSeries)
{
    const std::string alFolder = amFolder.File("input");
    std::filesystem::create_directories(alFolder);
    // Three groups are written so that the test can show which one is offered first: another
    // palette, the targets, and the standard palette with mixed filters.
    ASSERT_TRUE(WriteTestCxF(alFolder + "/Batch 12.cxf", {{"Other", {{"O1", "NoFilter"}}},
                                          {CxF3::GetTargetsGroupName(), {{"T1", "NoFilter"}}},
                                          {"Standard Palette",
                                           {{"Red", "UVCutFilter"}, {"Green", "NoFilter"}, {"Blue", "UVCutFilter"}}}}));
    // Broken on purpose, and with an upper-case ending: it has to be listed all the same, because
    // its content is read only when it is chosen.
    std::ofstream(alFolder + "/B.CXF") << "<broken";
    // The ending only begins like the right one, so the file must not be listed.
    std::ofstream(alFolder + "/c.cxfx") << "";
    SetJobInputFolder(alFolder);
    StoredCustomer("Alpha");

    CxFJobSetupWizard alModel{MeasuringCondition()};
    alModel.AllowLabValues(true);
    alModel.CreateSteps();
    std::vector<std::string> alFiles;
    for (const auto& rlFile : alModel.GetCxFFiles().amObjects)
        alFiles.push_back(rlFile->GetBezeichnung().ToStdString());
    // Sorted by name, which makes the broken file entry 0 and the good one entry 1 in the script
    // below.
    EXPECT_EQ(alFiles, (std::vector<std::string>{"B.CXF", "Batch 12.cxf"}));

    Wizard alWizard(alModel);
    InWizard([&](Wizard& rxWizard) {
        auto* plFiles = CurrentStep<ObjectSelectionStep<WizardCxFObject>>(rxWizard);
        ASSERT_TRUE(plFiles);
        // The broken file shows the reader's error and cannot continue.
        Choose(*plFiles->GetListBox(), {0});
        rxWizard.GetNextButton().Click();
        auto* plPalettes = CurrentStep<CxFPaletteSelectionStep>(rxWizard);
        ASSERT_TRUE(plPalettes);
        // The reader's error is shown in the step and not in a box, and going back to choose
        // another file still works.
        EXPECT_FALSE(plPalettes->GetDataView()->GetError().IsEmpty());
        EXPECT_TRUE(plPalettes->GetDataView()->GetMessage().IsVisible());
        EXPECT_FALSE(rxWizard.GetNextButton().IsEnabled());
        EXPECT_FALSE(GrabPicture(rxWizard, "CxFBrokenFile").empty());
        rxWizard.GetBackButton().Click();

        Choose(*CurrentStep<ObjectSelectionStep<WizardCxFObject>>(rxWizard)->GetListBox(), {1});
        EXPECT_FALSE(GrabPicture(rxWizard, "CxFFileStep").empty());
        rxWizard.GetNextButton().Click();
        CxFDataView* plView = CurrentStep<CxFPaletteSelectionStep>(rxWizard)->GetDataView();
        // The standard palette is shown first although it is the last group in the file.
        EXPECT_EQ(plView->GetCurrentPalette(), "Standard Palette");
        EXPECT_EQ(Entries(plView->GetObjectList()), (std::vector<std::string>{"Red", "Green", "Blue"}));
        // Red (UV cut), Green (none), Blue (UV cut): the warning, then OK.
        Choose(plView->GetObjectList(), {0, 1, 2});
        EXPECT_FALSE(GrabPicture(rxWizard, "CxFPaletteStep").empty());
        // Queued before Next, because the warning appears while the step is being left. RET_OK
        // accepts the filter named at its end.
        pmBoxes->Expect(RET_OK);
        rxWizard.GetNextButton().Click();
        ASSERT_EQ(pmBoxes->Shown().size(), 1u);
        const String alNone = ActualFilterClass(NoFilter).GetShownName();
        const String alUVCut = ActualFilterClass(UVCutFilter).GetShownName();
        // The text lists each filter once, although two of the three entries share the UV cut
        // filter, and then names the one the job will use.
        EXPECT_EQ(pmBoxes->Shown()[0].amText.ToStdString(),
                  ("The chosen references were measured with different filters: \n  - " + alNone.ToStdString() +
                   "\n  - " + alUVCut.ToStdString() + "\n\nJob: -> \"" + alUVCut.ToStdString() + "\""));
        EXPECT_EQ(pmBoxes->Shown()[0].amStyle, WB_OK_CANCEL);

        Choose(*CurrentStep<CustomerSelectionStep>(rxWizard)->GetListBox(), {0});
        rxWizard.GetNextButton().Click();
        // The proposed name is the file's name without its ending.
        EXPECT_EQ(CurrentStep<ObjectInfoEntryStep>(rxWizard)->GetNameField()->GetText().ToStdString(), "Batch 12");
        rxWizard.GetNextButton().Click();
        auto* plConditions = CurrentStep<PhysicalConditionsSelectionWizardStep>(rxWizard);
        // The filter follows from the chosen references, so the user may no longer change it here.
        EXPECT_TRUE(plConditions->GetEditor()->IsPhysicalFilterFixed());
        rxWizard.GetFinishButton().Click();
    });
    ASSERT_TRUE(alWizard.Run());
    const boost::shared_ptr<Auftrag> plJob = alModel.GetJobId()->GetAuftrag();
    // Green was measured without the UV cut filter and is left out: three entries chosen, two
    // series made, in the order of the palette.
    ASSERT_EQ(plJob->GetNrOfSeries(), 2);
    EXPECT_EQ(plJob->GetSeries()[0]->GetBezeichnung().ToStdString(), "Red");
    EXPECT_EQ(plJob->GetSeries()[1]->GetBezeichnung().ToStdString(), "Blue");
    EXPECT_EQ(plJob->MakeMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType(), UVCutFilter);
    EXPECT_EQ(plJob->GetOpenWindows(false).size(), 2u) << "a job-mode window per series";
    // The basic settings open two displays, hence two. The two windows above come from the two
    // series, so the equal numbers have different reasons.
    EXPECT_EQ(plJob->GetOpenWindows(true).size(), 2u) << "a series-mode window per display";
}

TEST_F(JobWizardTest, AJobExportedAsCxFComesBackWithItsTolerancesAndAnotherFileWithTheConfiguredOne)
{
    class ReferencesOnly : public CXFJobExporter
    {
    protected:
        // Answers the exporter's question without a dialog, so that the export runs unattended.
        bool AskReferencesOnly(Window*) override { return true; }
    };
    const std::string alFolder = amFolder.File("input");
    std::filesystem::create_directories(alFolder);
    SetJobInputFolder(alFolder);
    const auto plCustomer = StoredCustomer("Alpha");
    auto plJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), plCustomer);
    plJob->SetBezeichnung(String("Exported"));
    plJob->GetAuftrag()->SetBezeichnung(String("Exported"));
    // The two series get different modes and limits, so a mix-up or a fallback to the default
    // would show when the file is read back.
    std::vector<Toleranz> alTolerances(2);
    alTolerances[0].SetToleranceModus(3);
    alTolerances[0].SetV(1.5f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    alTolerances[1].SetToleranceModus(4);
    alTolerances[1].SetV(0.75f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 2; ++i)
    {
        auto plSerie = boost::make_shared<Serie>();
        plSerie->SetBezeichnung(String("Series " + std::to_string(i + 1)));
        // Gives flat spectra at 0.25 and 0.375, so the two series also differ in colour.
        plSerie->SetSpectrum(ReflectanceSpectrum(0.25 + 0.125 * i));
        plSerie->SetToleranz(alTolerances[std::size_t(i)]);
        plJob->GetAuftrag()->AddSerie(plSerie);
    }
    ReferencesOnly alExporter;
    ASSERT_TRUE(alExporter.Export(alFolder + "/Exported.cxf", {plJob}, 3));
    ASSERT_TRUE(WriteTestCxF(alFolder + "/Plain.cxf", {{"Standard Palette", {{"Plain", "NoFilter"}}}}));
    // The user's tolerance set, as the start makes it the default of references.
    Toleranz alConfigured;
    alConfigured.SetToleranceModus(10);
    alConfigured.SetV(0.7f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    // The default is shared by all references in the program. It is kept here and put back at the
    // end of the test.
    const CXFTolerance alBefore = CXFReference::GetDefaultTolerance();
    CXFReference::SetDefaultTolerance(alConfigured);

    struct Case
    {
        uint16_t amFile;
        std::vector<uint16_t> amChosen;
        std::vector<CXFTolerance> amExpected;
    };
    // The files are listed by name, so 0 is Exported.cxf and 1 is Plain.cxf. The first has to
    // bring back its own two tolerances; the second carries none and gets the configured default.
    for (const Case& rlCase : {Case{0, {0, 1}, {alTolerances[0], alTolerances[1]}}, Case{1, {0}, {alConfigured}}})
    {
        CxFJobSetupWizard alModel{MeasuringCondition()};
        alModel.CreateSteps();
        Wizard alWizard(alModel);
        InWizard([&](Wizard& rxWizard) {
            Choose(*CurrentStep<ObjectSelectionStep<WizardCxFObject>>(rxWizard)->GetListBox(), {rlCase.amFile});
            rxWizard.GetNextButton().Click();
            ListBox& rlObjects = CurrentStep<CxFPaletteSelectionStep>(rxWizard)->GetDataView()->GetObjectList();
            // The same steps as Choose(), which takes only a braced list and not the vector of the
            // case.
            rlObjects.SetNoSelection();
            for (uint16_t alPos : rlCase.amChosen)
                rlObjects.SelectEntryPos(alPos);
            rlObjects.Select();
            rxWizard.GetNextButton().Click();
            Choose(*CurrentStep<CustomerSelectionStep>(rxWizard)->GetListBox(), {0});
            rxWizard.GetNextButton().Click();
            // The first Next leaves the customer step, this one the name step; Finish follows on
            // the conditions.
            rxWizard.GetNextButton().Click();
            rxWizard.GetFinishButton().Click();
        });
        ASSERT_TRUE(alWizard.Run()) << rlCase.amFile;
        std::vector<CXFTolerance> alRead;
        for (const auto& rlSerie : alModel.GetJobId()->GetAuftrag()->GetSeries())
            alRead.push_back(rlSerie->GetToleranz());
        EXPECT_EQ(alRead, rlCase.amExpected) << rlCase.amFile;
    }
    CXFReference::SetDefaultTolerance(alBefore);
}

TEST_F(JobWizardTest, LabEntriesOfAnotherIlluminantAreKeptOrDroppedAsTheUserAnswers)
{
    const std::string alFolder = amFolder.File("lab");
    std::filesystem::create_directories(alFolder);
    // The entry has only Lab values, measured under F11, while the wizard works with a default
    // condition. Such values cannot be recalculated from a spectrum, so the user is asked.
    ASSERT_TRUE(WriteTestCxF(alFolder + "/L.cxf", {{"Lab", {{"Lab only", "NoFilter", true, "F11", "TwoDeg"}}}}));
    SetJobInputFolder(alFolder);
    for (const short alAnswer : {RET_YES, RET_NO})
    {
        CxFJobSetupWizard alModel{MeasuringCondition()};
        alModel.AllowLabValues(true);
        // Set before the steps are created, since it decides whether there is a customer step at
        // all.
        alModel.SetCustomer(pmCustomer);
        alModel.CreateSteps();
        Wizard alWizard(alModel);
        InWizard([](Wizard& rxWizard) {
            Choose(*CurrentStep<ObjectSelectionStep<WizardCxFObject>>(rxWizard)->GetListBox(), {0});
            rxWizard.GetNextButton().Click();
            Choose(CurrentStep<CxFPaletteSelectionStep>(rxWizard)->GetDataView()->GetObjectList(), {0});
            rxWizard.GetNextButton().Click();
            // The preset customer skips the customer step.
            ASSERT_TRUE(CurrentStep<ObjectInfoEntryStep>(rxWizard));
            rxWizard.GetNextButton().Click();
            rxWizard.GetFinishButton().Click();
        });
        // Queued before Run(), because the question comes up while the wizard is running.
        pmBoxes->Expect(alAnswer);
        ASSERT_TRUE(alWizard.Run());
        // pmBoxes keeps the boxes of both rounds, so the last one belongs to this answer.
        const String alText = pmBoxes->Shown().back().amText;
        EXPECT_NE(alText.ToStdString().find("Lab only: F11/2"), std::string::npos) << alText.ToStdString();
        EXPECT_EQ(pmBoxes->Shown().back().amStyle, 0x440);
        // Refusing the values does not cancel the wizard: the job is still created, only without
        // the series.
        EXPECT_EQ(alModel.GetJobId()->GetAuftrag()->GetNrOfSeries(), alAnswer == RET_YES ? 1 : 0);
    }
}

TEST_F(JobWizardTest, WithoutAJobInputFolderTheFileStepCannotContinue)
{
    // Three ways to have no files: no folder configured, a folder that does not exist, and one
    // that exists but is empty. Each must give an empty list and no error.
    for (const std::string& rlFolder : {std::string(), amFolder.File("missing"), amFolder.File("empty")})
    {
        std::filesystem::create_directories(amFolder.File("empty"));
        SetJobInputFolder(rlFolder);
        CxFJobSetupWizard alModel{MeasuringCondition()};
        alModel.CreateSteps();
        EXPECT_TRUE(alModel.GetCxFFiles().amObjects.empty()) << rlFolder;
        Wizard alWizard(alModel);
        InWizard([](Wizard& rxWizard) {
            EXPECT_EQ(CurrentStep<ObjectSelectionStep<WizardCxFObject>>(rxWizard)->GetListBox()->GetEntryCount(), 0);
            EXPECT_FALSE(rxWizard.GetNextButton().IsEnabled());
            rxWizard.GetCancelButton().Click();
        });
        EXPECT_FALSE(alWizard.Run());
        // After Cancel there is no job to fetch, so callers have to test for null.
        EXPECT_FALSE(alModel.GetJobId());
    }
}

TEST_F(JobWizardTest, QuickCompareModeIsEnteredWithAMeasuredStandardAndLeftAgain)
{
    Toleranz alDefault;
    alDefault.SetToleranceModus(CXFToleranceModusType(3));
    alDefault.SetV(2.0f, 1.0f, 0, 0, 0, 0);
    TolSet alSet(UserConfig::Instance());
    alSet.SetData(alDefault, 1.0f);
    // Written to the user's configuration beforehand, because the measured standard is expected to
    // take its tolerance from there.
    ASSERT_TRUE(alSet.WriteToConfig());
    OpenJobWithSamples("Old", {1});
    const boost::shared_ptr<AuftragId> plOld = pmModel->GetCurrentJobId();

    // Cancelled: the open job stays.
    InWizard([](Wizard& rxWizard) { rxWizard.GetCancelButton().Click(); });
    // Returns true for a cancelled wizard too, so the result does not tell whether QuickCompare
    // mode was entered. The model has to be asked.
    EXPECT_TRUE(pmHandler->StartQuickCompareSetupWizard());
    EXPECT_EQ(pmModel->GetCurrentJobId(), plOld);
    EXPECT_FALSE(pmModel->IsQuickCompareJob());

    InWizard([&](Wizard& rxWizard) {
        ASSERT_TRUE(CurrentStep<PhysicalConditionsSelectionWizardStep>(rxWizard));
        rxWizard.GetNextButton().Click();
        auto* plMeasure = CurrentStep<MeasurementStep>(rxWizard);
        ASSERT_TRUE(plMeasure);
        EXPECT_EQ(Entries(*plMeasure->GetSourceList()),
                  (std::vector<std::string>{"Measure with the instrument", "From HueRelay (not available here)",
                                            "From a colour library (not available here)", "From a CxF file"}));
        // An unavailable source cannot be taken.
        Choose(*plMeasure->GetSourceList(), {1});
        // With an unavailable source there is nothing to finish with and no step to go on to, so
        // both buttons are disabled.
        EXPECT_FALSE(rxWizard.GetFinishButton().IsEnabled());
        EXPECT_FALSE(rxWizard.GetNextButton().IsEnabled());
        Choose(*plMeasure->GetSourceList(), {0});
        EXPECT_FALSE(rxWizard.GetFinishButton().IsEnabled()) << "not measured yet";
        // A failing instrument is told once, with its reason, and nothing is taken.
        pmBackend->FailNextMeasurement("lamp broken");
        pmBoxes->Expect(RET_OK);
        plMeasure->GetMeasureButton()->Click();
        ASSERT_EQ(pmBoxes->Shown().size(), 1u);
        EXPECT_NE(pmBoxes->Shown()[0].amText.ToStdString().find("lamp broken"), std::string::npos);
        EXPECT_FALSE(rxWizard.GetFinishButton().IsEnabled());
        plMeasure->GetMeasureButton()->Click();
        EXPECT_TRUE(rxWizard.GetFinishButton().IsEnabled());
        EXPECT_FALSE(GrabPicture(rxWizard, "MeasurementStep").empty());
        rxWizard.GetFinishButton().Click();
    });
    // Read after the cancelled run, so that only updates from the successful one count.
    const int alUpdates = pmWizardFrame->amItemUpdates;
    EXPECT_TRUE(pmHandler->StartQuickCompareSetupWizard());
    ASSERT_TRUE(pmModel->IsQuickCompareJob());
    EXPECT_GT(pmWizardFrame->amItemUpdates, alUpdates);
    EXPECT_GT(pmWizardFrame->amClearedTabs, 0);
    const boost::shared_ptr<Auftrag> plJob = pmModel->GetCurrentJob();
    // There is one standard to compare samples with, so the job opens in series mode.
    EXPECT_EQ(plJob->GetEditingMode(), SerieModus);
    ASSERT_EQ(plJob->GetNrOfSeries(), 1);
    EXPECT_FALSE(plJob->GetSeries()[0]->GetBezeichnung().IsEmpty()) << "named by its colour";
    EXPECT_EQ(plJob->GetSeries()[0]->GetToleranz().GetToleranzString().ToStdString(),
              alDefault.GetToleranzString().ToStdString());
    EXPECT_EQ(plJob->GetCurrentDisplay(), 0);

    // Chosen again: QuickCompare mode is left, the QuickCompare job is gone
    // and no job is open; the stored job held underneath was closed.
    EXPECT_TRUE(pmHandler->StartQuickCompareSetupWizard());
    EXPECT_FALSE(pmModel->IsQuickCompareJob());
    EXPECT_FALSE(pmModel->HasJob());
    EXPECT_FALSE(pmModel->GetCurrentJobId());
    EXPECT_FALSE(pmModel->GetCurrentJob());
    // The stored job was open under the QuickCompare job, so its lock has to go as well. Leaving
    // the mode through the handler does not bring that job back.
    EXPECT_EQ(OurLocks(plOld->GetDbId("Job")), 0) << "its lock is dropped";
}

TEST_F(JobWizardTest, TheStoreWizardProposesAUniqueEmptyNameAndStoresUnderTheEnteredOne)
{
    const auto plAlpha = StoredCustomer("Alpha");
    // A job with an empty name makes the empty proposal a duplicate, which is how the " (2)" below
    // comes about.
    StoredJobOf(plAlpha, "");
    pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>(Einstellung(), MeasuringCondition()));
    pmModel->GetCurrentJob()->AddSerie(boost::make_shared<Serie>(LabMeasurement(50, 0, 0, "Std")));

    // Cancelled: the QuickCompare job stays.
    InWizard([](Wizard& rxWizard) { rxWizard.GetCancelButton().Click(); });
    // Nothing is stored and the QuickCompare job stays current, so the second run below works on
    // the same job.
    pmHandler->StartQuickCompareStoreWizard();
    EXPECT_TRUE(pmModel->IsQuickCompareJob());

    const int alJobs = Committed().Count("Job");
    InWizard([&](Wizard& rxWizard) {
        Choose(*CurrentStep<CustomerSelectionStep>(rxWizard)->GetListBox(), {0});
        rxWizard.GetNextButton().Click();
        Edit* plName = CurrentStep<ObjectInfoEntryStep>(rxWizard)->GetNameField();
        // The empty name with the usual suffix, including its leading space.
        EXPECT_EQ(plName->GetText().ToStdString(), " (2)");
        plName->SetText(String("Quick 1"));
        // The name step can finish the wizard directly: the job already has its condition, so no
        // conditions step is needed.
        rxWizard.GetFinishButton().Click();
    });
    pmHandler->StartQuickCompareStoreWizard();
    EXPECT_FALSE(pmModel->IsQuickCompareJob());
    EXPECT_EQ(Committed().Count("Job"), alJobs + 1);
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetBezeichnung().ToStdString(), "Quick 1");
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetKunde()->GetBezeichnung().ToStdString(), "Alpha");
}

TEST_F(JobWizardTest, TheNewCustomerButtonNeedsItsRightAndAppendsTheCustomerUnselected)
{
    StoredCustomer("Beta");
    // The first round has no right and the second has it, so both layouts of the step are seen
    // with the same customers.
    for (const bool alGranted : {false, true})
    {
        AccessControl::Install(boost::make_shared<Rights>(
            alGranted ? std::set<std::string>{"TW_Customers_New"} : std::set<std::string>{}));
        ObjectRepository<Kunde> alCustomers;
        SingleWizard alWizard("Customers", boost::make_shared<CustomerSelectionStep>(alCustomers));
        InWizard([&](Wizard& rxWizard) {
            auto* plStep = CurrentStep<CustomerSelectionStep>(rxWizard);
            ListBox* plList = plStep->GetListBox();
            const Rectangle alArea = rxWizard.GetPageArea();
            if (!alGranted)
            {
                // Without the button the list takes the full width of the page area less 15
                // pixels. With the right it must be narrower, to make room for the button bar.
                EXPECT_EQ(plList->GetSizePixel().Width(), alArea.Right() - alArea.Left() - 15);
                rxWizard.GetCancelButton().Click();
                return;
            }
            EXPECT_LT(plList->GetSizePixel().Width(), alArea.Right() - alArea.Left() - 15);
            // Selects an entry first, so that the count of 0 at the end proves the selection was
            // cleared and not just never made.
            Choose(*plList, {0});
            // A failed store lists nothing; an accepted one comes last, unselected.
            Committed().Execute("CREATE TRIGGER Refuse BEFORE INSERT ON Customer BEGIN SELECT RAISE(ABORT, 'no'); END;");
            // The step's own button, as the user presses it.
            ASSERT_TRUE(plStep->GetButtonBar());
            TOBitmapButton* plNew = plStep->GetButtonBar()->SearchButton(CustomerSelectionStep::NewCustomerButton);
            ASSERT_TRUE(plNew);
            // For the first click only: the trigger refuses the insert, the failure is shown and
            // the list stays as it was.
            pmBoxes->Expect(RET_OK);
            plNew->Click();
            Committed().Execute("DROP TRIGGER Refuse;");
            EXPECT_EQ(Entries(*plList), (std::vector<std::string>{"Beta", "Customer"}));
            // The trigger is gone, so the same button now stores the customer and appends it to
            // the list.
            plNew->Click();
            EXPECT_EQ(Entries(*plList), (std::vector<std::string>{"Beta", "Customer", "Aaron"}));
            EXPECT_EQ(plList->GetSelectEntryCount(), 0) << "the repository's selection is shown";
            rxWizard.GetCancelButton().Click();
        });
        // Both scripts end with Cancel, so the result is of no interest. What counts is what was
        // stored on the way.
        alWizard.Run();
    }
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'Aaron'"), 1) << "stored at once, the wizard cancelled";
}

TEST_F(JobWizardTest, TheConditionEditorIsCentredAndItsFilterFixedOnlyWhenAsked)
{
    WorkWindow alPage(nullptr);
    alPage.SetOutputSizePixel(Size(700, 300));
    MeasuringCondition alCondition;
    PhysicalConditionsSelectionWizardStep alStep(alCondition);
    alStep.Show(alPage, Rectangle(Point(0, 10), Size(700, 250)));
    // Centred in the area and not in the window: the x of 200 fits an editor 300 wide, (700 - 300)
    // / 2, and the y of 50 one 170 high, 10 + (250 - 170) / 2.
    EXPECT_EQ(alStep.GetEditor()->GetPosPixel(), Point(200, 50));
    EXPECT_FALSE(alStep.GetEditor()->IsPhysicalFilterFixed());
    ListBox& rlFilters = alStep.GetEditor()->GetList(SpmSetVisual::FilterRow);
    rlFilters.SelectEntry(ActualFilterClass(PolFilter).GetShownName());
    rlFilters.Select();
    // Writes the editor's values into alCondition, which the step was given at construction. Until
    // then a choice in the list exists only in the editor.
    alStep.AcceptData();
    alStep.Hide();
    EXPECT_EQ(alCondition.GetPhysicalConditions().GetActualFilter().GetFilterType(), PolFilter);
    // Called while the step is hidden, and checked once it is shown again.
    alStep.FixPhysicalFilter();
    alStep.Show(alPage, Rectangle(Point(0, 10), Size(700, 250)));
    EXPECT_TRUE(alStep.GetEditor()->IsPhysicalFilterFixed());
    EXPECT_EQ(alStep.GetEditor()->GetData(), alCondition) << "built from the condition accepted last";
}

// The filter is the one of the conditions chosen in the first step: the
// default one, or another chosen there.
TEST_F(JobWizardTest, AQuickCompareStandardFromACxFFileNeedsTheJobsFilter)
{
    const std::string alFolder = amFolder.File("qc");
    std::filesystem::create_directories(alFolder);
    ASSERT_TRUE(WriteTestCxF(alFolder + "/Q.cxf", {{"Standard Palette", {{"Polarised", "PolFilter"}, {"Plain", "NoFilter"}}}}));
    // In the file "Polarised" is entry 0 and "Plain" is entry 1. With no filter chosen, entry 0 is
    // refused and 1 taken; with the polarising filter it is the other way round.
    const struct
    {
        ValueFilterType amChosen;
        uint16_t amRefused;
        ValueFilterType amRefusedFilter;
        uint16_t amTaken;
        const char* pmTaken;
    } cgCases[] = {{NoFilter, 0, PolFilter, 1, "Plain"}, {PolFilter, 1, NoFilter, 0, "Polarised"}};
    for (const auto& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmTaken);
        QuickCompareSetupWizard alModel{MeasuringCondition()};
        Wizard alWizard(alModel);
        // The recorded boxes add up over both cases, so the check below counts from here.
        const size_t alBoxes = pmBoxes->Shown().size();
        InWizard([&](Wizard& rxWizard) {
            if (rlCase.amChosen != NoFilter)
            {
                auto* plConditions = CurrentStep<PhysicalConditionsSelectionWizardStep>(rxWizard);
                ASSERT_TRUE(plConditions);
                ListBox& rlFilters = plConditions->GetEditor()->GetList(SpmSetVisual::FilterRow);
                rlFilters.SelectEntry(ActualFilterClass(rlCase.amChosen).GetShownName());
                rlFilters.Select();
            }
            rxWizard.GetNextButton().Click();
            // Leaving the first step puts the chosen condition into effect for the time of the
            // wizard, so that measuring and the filter check already use it.
            ASSERT_TRUE(alModel.HasTemporaryCondition()) << "the chosen condition is in effect";
            Choose(*CurrentStep<MeasurementStep>(rxWizard)->GetSourceList(), {3});
            EXPECT_TRUE(rxWizard.GetNextButton().IsEnabled()) << "the CxF step follows";
            // Choosing the file as source gives no standard yet, so Finish has to wait for the
            // next step.
            EXPECT_FALSE(rxWizard.GetFinishButton().IsEnabled());
            rxWizard.GetNextButton().Click();
            auto* plStep = CurrentStep<CxFSelectionStep>(rxWizard);
            ASSERT_TRUE(plStep);
            plStep->SetFile(alFolder + "/Q.cxf");
            Choose(plStep->GetDataView()->GetObjectList(), {rlCase.amRefused});
            // One picture is enough; the other case would only overwrite it or repeat it.
            if (rlCase.amChosen == NoFilter)
            {
                EXPECT_FALSE(GrabPicture(rxWizard, "CxFSelectionStep").empty());
            }
            // The colour of the other filter is refused with the reason.
            pmBoxes->Expect(RET_OK);
            // This Finish is refused: the box appears and the wizard stays open, so another colour
            // can be chosen and Finish pressed again.
            rxWizard.GetFinishButton().Click();
            ASSERT_EQ(pmBoxes->Shown().size(), alBoxes + 1);
            EXPECT_NE(pmBoxes->Shown().back().amText.ToStdString().find(
                          ActualFilterClass(rlCase.amRefusedFilter).GetShownName().ToStdString()),
                      std::string::npos)
                << pmBoxes->Shown().back().amText.ToStdString();
            Choose(plStep->GetDataView()->GetObjectList(), {rlCase.amTaken});
            rxWizard.GetFinishButton().Click();
        });
        ASSERT_TRUE(alWizard.Run());
        EXPECT_FALSE(alModel.HasTemporaryCondition()) << "ended by Finish";
        ASSERT_TRUE(alModel.GetJob());
        ASSERT_EQ(alModel.GetJob()->GetNrOfSeries(), 1);
        EXPECT_EQ(alModel.GetJob()->GetSeries()[0]->GetBezeichnung().ToStdString(), rlCase.pmTaken);
    }
}

TEST_F(JobWizardTest, TheMeasurementDialogMeasuresOnlyFromTheSourcesGiven)
{
    // A Lab measurement with a name. Both properties tell it from a measured one, which is a
    // spectrum and has no name.
    const TPtMesswert alPreset = LabMeasurement(90, 0, 0, "Paper");
    for (const bool alMeasure : {false, true})
    {
        // Only the two sources given are offered, and they appear in this order.
        MeasurementDialog alDialog(nullptr, String("Measure"), String(), NoFilter,
                                   {MeasurementStep::eMeasure, MeasurementStep::eHueRelay});
        alDialog.SetMeasurement(alPreset);
        // The flag is captured by value, since the script is kept and runs later inside Run().
        InWizard([alMeasure](Wizard& rxWizard) {
            auto* plStep = CurrentStep<MeasurementStep>(rxWizard);
            EXPECT_EQ(Entries(*plStep->GetSourceList()),
                      (std::vector<std::string>{"Measure with the instrument", "From HueRelay (not available here)"}));
            if (!alMeasure)
            {
                rxWizard.GetCancelButton().Click();
                return;
            }
            Choose(*plStep->GetSourceList(), {0});
            plStep->GetMeasureButton()->Click();
            rxWizard.GetFinishButton().Click();
        });
        EXPECT_EQ(alDialog.Run(), alMeasure);
        // Cancel leaves the preset measurement as it was, while a finished dialog replaces it
        // completely, including its name.
        EXPECT_EQ(alDialog.GetMeasurement().GetBezeichnung().ToStdString(), alMeasure ? "" : "Paper");
        EXPECT_EQ(alDialog.GetMeasurement().IsSpectrum(), alMeasure);
    }
    EXPECT_FALSE(DigitalStandardController(MeasuringCondition()).GetStandard()) << "no colour library";
}

TEST_F(JobWizardTest, TheCardIndexsNewJobSkipsTheCustomerStepForItsCustomer)
{
    // Takes the wizard's default name for this customer, so the proposal below has to become "New
    // job (2)".
    StoredJobOf(pmCustomer, "New job");
    InWizard([](Wizard& rxWizard) {
        auto* plInfo = CurrentStep<ObjectInfoEntryStep>(rxWizard);
        ASSERT_TRUE(plInfo) << "no customer step";
        EXPECT_EQ(plInfo->GetNameField()->GetText().ToStdString(), "New job (2)");
        // With the customer given, the name step is the first one and there is nothing to go back
        // to.
        EXPECT_FALSE(rxWizard.GetBackButton().IsEnabled());
        rxWizard.GetNextButton().Click();
        rxWizard.GetFinishButton().Click();
    });
    const boost::shared_ptr<AuftragId> plJob = AppServices::Get().CreateJobByWizard(MeasuringCondition(), pmCustomer);
    ASSERT_TRUE(plJob);
    EXPECT_EQ(plJob->GetKunde(), pmCustomer);
    // As with the wizard itself, the job is handed back unstored and the caller has to store it.
    EXPECT_FALSE(plJob->GetIsStored());

    InWizard([](Wizard& rxWizard) { rxWizard.GetCancelButton().Click(); });
    // A cancelled wizard gives a null pointer, which the caller must check before using the job.
    EXPECT_FALSE(AppServices::Get().CreateJobByWizard(MeasuringCondition(), pmCustomer));
}
