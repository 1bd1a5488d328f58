// The standards card index: the designation of a new standard, what a new
// standard takes over, the sort by colour difference with its entries, the
// older CxF export and refused read-only standards.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"
#include "OrvanaPeer.h"
#include "tests/model/WizardDriver.h"
#include "tests/platform/util/ui/UiTest.h"

#include "dialogs/DialogEditors.h"

#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/StandardMessenOptions.h"
#include "dialogs/StandardDBModel.h"
#include "dialogs/StandardMessenOptions.h"
#include "dialogs/TrailingNumber.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "domain/TolSet.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/PhysicalConditions.h"
#include "platform/objui/DBObjectInfoDialog.h"
#include "platform/util/TextSegment.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/UserConfig.h"
#include "platform/util/UserSettingAccessors.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/util/PostOffice.h"
#include "platform/wizard/MeasurementStep.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "platform/objui/ImportExportFormats.h"
#include "platform/storage/ImportExportFormat.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <boost/scope_exit.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace
{
// Runs IncrementTrailingNumber over names and expected successors. The last run of digits is
// counted up even if text follows, so "R2 D2 x" gives "R2 D3 x" and the first 2 stays. Without
// digits "_1" is added.
TEST(TrailingNumberTest, CountsTheLastDigitRunUpAsText)
{
    // Leading zeros keep the width (009 to 010), while a carry may lengthen the number (99 to
    // 100). The twenty nines are larger than a 64-bit integer holds, so counting has to work on
    // the characters and not on a converted number.
    const std::vector<std::pair<std::string, std::string>> alCases = {
        {"Blue 009", "Blue 010"},
        {"Blue 99", "Blue 100"},
        {"R2 D2", "R2 D3"},
        {"R2 D2 x", "R2 D3 x"},
        {"Blue", "Blue_1"},
        {"", "_1"},
        {"X 99999999999999999999", "X 100000000000000000000"},
        {"X 00000000000000000009", "X 00000000000000000010"},
    };
    for (const auto& [rlName, rlExpected] : alCases)
        EXPECT_EQ(IncrementTrailingNumber(rlName), rlExpected) << rlName;
}

// The standard editor as scripted: records what the new standard held and
// the customer-children mode while it ran; accepts, cancels or throws.
class StandardEditors : public FakeEditors
{
public:
    // Everything is noted before the call throws or returns, so tests can read what the standard
    // held even if the editor failed or was cancelled. The standard itself is left unchanged.
    bool EditStandard(Window*, const String& rxTitle, Standard& rxStandard) override
    {
        amTitle = rxTitle.ToStdString();
        amName = rxStandard.GetBezeichnung().ToStdString();
        amNote = rxStandard.GetZusatzInfo().ToStdString();
        amTolerance = rxStandard.GetToleranz().GetToleranzString().ToStdString();
        // KarteiMode is global, and callers may set it back once the editor returns, so the value
        // has to be caught while the editor is running.
        amMode = KarteiMode;
        if (amThrow)
            throw std::runtime_error("editor failed");
        return amAcceptStandard;
    }
    std::string amTitle, amName, amNote, amTolerance;
    // -1 stands until the editor runs for the first time, which lets a test prove that it was not
    // opened.
    int amMode = -1;
    // Cancelling is the default; a test that wants the new standard stored must set this to true
    // first.
    bool amAcceptStandard = false;
    bool amThrow = false;
};

class SelectAndEditStandardTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmAcme = StoreCustomer("ACME");
        // The model starts without a chosen customer. Tests that need one select the filter
        // "ACME", the name of the customer just stored; the test without a customer relies on this
        // start.
        pmModel = std::make_unique<StandardDBModel>();
        pmModel->SetSelectionMode(0);
        for (int alId : {SELECT_NEW, SELECT_MODIFY, SELECT_IMPORT})
            pmModel->EnableFunction(alId);
        pmStandardEditors = boost::make_shared<StandardEditors>();
        Editors::Install(pmStandardEditors);
    }
    void TearDown() override
    {
        // The reference measurer is installed through a static call and would reach into the next
        // test, so it is emptied before the base fixture is taken down.
        SelectAndEditStandard::InstallReferenceMeasurer({});
        DialogTest::TearDown();
    }

    // Stores a standard linked to "ACME" and returns the very object. Changes made to it
    // afterwards are not in the database until Store is called again, as the tolerance tests do.
    boost::shared_ptr<Standard> StoreStandard(const std::string& rxName, const TPtMesswert& rxValue,
                                              const std::string& rxNote = std::string())
    {
        auto alStandard = boost::make_shared<Standard>(rxValue, pmAcme);
        alStandard->SetBezeichnung(String(rxName));
        alStandard->SetZusatzInfo(String(rxNote));
        EXPECT_EQ(alStandard->Store(PT_DEPTH_ALL), PT_OK);
        return alStandard;
    }
    // A spectrum with the same value throughout. The white reference is 1.0, so a higher grey lies
    // nearer to it: 0.98 sorts before 0.95, and that before 0.5.
    static TPtMesswert Grey(double axValue) { return TPtMesswert(ReflectanceSpectrum(axValue)); }
    // Sets the Lab values and no spectrum. Such a value has a colour difference to show but does
    // not serve as a reference for sorting.
    static TPtMesswert Lab(float axL, float axA, float axB)
    {
        TPtMesswert alValue;
        alValue.SetLab(LABVector(axL, axA, axB));
        return alValue;
    }
    // Takes the position among the shown objects as the position in the list box, so both must be
    // in the same order. An unknown name selects nothing; of equal names each one is selected.
    static void Select(SelectAndEditStandard& rxIndex, const std::string& rxName)
    {
        const auto& rlShown = rxIndex.GetShownObjects();
        for (size_t i = 0; i < rlShown.size(); ++i)
            if (rlShown[i]->GetBezeichnung().ToStdString() == rxName)
                rxIndex.GetObjectListBox().SelectEntryPos(uint16_t(i));
    }
    // Keeps the order of the index, because the sorting tests check just that.
    static std::vector<std::string> ShownNames(const SelectAndEditStandard& rxIndex)
    {
        std::vector<std::string> alNames;
        for (const auto& rlObject : rxIndex.GetShownObjects())
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        return alNames;
    }
    // Reads the database through a new query and sorts by character code, so the result says what
    // is stored and nothing about the order in any list.
    static std::vector<std::string> StoredNames()
    {
        std::vector<std::string> alNames;
        for (const auto& rlObject : StandardQuery().Execute(true))
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        std::sort(alNames.begin(), alNames.end());
        return alNames;
    }
    static Toleranz MakeTolerance(CXFToleranceModusType axMode, float axLimit)
    {
        Toleranz alTolerance;
        alTolerance.SetToleranceModus(axMode);
        alTolerance.SetV(axLimit, 2.0f, 1.0f, 0, 0, 0);
        return alTolerance;
    }
    // Reads the tolerance a new standard gets from the user's settings when none is taken over.
    // GetData also fills a factor, which is not needed here.
    static std::string DefaultTolerance()
    {
        Toleranz alTolerance;
        float alFactor = 1.0f;
        TolSet(UserConfig::Instance()).GetData(alTolerance, alFactor);
        return alTolerance.GetToleranzString().ToStdString();
    }

    boost::shared_ptr<Kunde> pmAcme;
    std::unique_ptr<StandardDBModel> pmModel;
    boost::shared_ptr<StandardEditors> pmStandardEditors;
};
} // namespace

// Goes through the option flags, whose order is name, note, tolerance. The scripted editor cancels
// each time, so the same stored "Blue 009" serves all three rounds.
TEST_F(SelectAndEditStandardTest, NewStandardTakesOverWhatTheOptionsAsk)
{
    auto alBlue = StoreStandard("Blue 009", Grey(0.5), "glossy");
    alBlue->SetToleranz(MakeTolerance(CXFToleranceModusType(3), 1.25f));
    ASSERT_EQ(alBlue->Store(PT_DEPTH_ALL), PT_OK);
    const std::string alBlueTolerance = alBlue->GetToleranz().GetToleranzString().ToStdString();
    // The test tells a copied tolerance from the default by their texts, so these must differ from
    // the start.
    ASSERT_NE(alBlueTolerance, DefaultTolerance());
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);

    // "0,0,1" is the default: only the tolerance comes over.
    Select(alIndex, "Blue 009");
    alIndex.NewObject();
    EXPECT_EQ(pmStandardEditors->amTitle, "New standard");
    // A blank Standard supplies the expected name and note, which shows that neither came over
    // from "Blue 009".
    EXPECT_EQ(pmStandardEditors->amName, Standard().GetBezeichnung().ToStdString());
    EXPECT_EQ(pmStandardEditors->amNote, Standard().GetZusatzInfo().ToStdString());
    EXPECT_EQ(pmStandardEditors->amTolerance, alBlueTolerance);
    EXPECT_EQ(pmStandardEditors->amMode, 2);

    // Name and note on, tolerance off: the name is counted up from 009 to 010, the note is copied,
    // and the tolerance falls back to the user's default.
    WriteStdOptions(1, 1, 0);
    alIndex.NewObject();
    EXPECT_EQ(pmStandardEditors->amName, "Blue 010");
    EXPECT_EQ(pmStandardEditors->amNote, "glossy");
    EXPECT_EQ(pmStandardEditors->amTolerance, DefaultTolerance());

    // With no standard selected there is nothing to take over, so even with all three options on
    // the default tolerance must appear.
    alIndex.GetObjectListBox().SetNoSelection();
    WriteStdOptions(1, 1, 1);
    alIndex.NewObject();
    EXPECT_EQ(pmStandardEditors->amTolerance, DefaultTolerance()) << "nothing selected: the user's default";
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Blue 009"})) << "every editor was cancelled";
}

// The name taken over from "Blue 1" counts up to "Blue 2", which is already stored. The editor
// still shows "Blue 2"; the name is made free afterwards, when the standard is accepted.
TEST_F(SelectAndEditStandardTest, AcceptedNewStandardWithATakenNameGetsTheSuffix)
{
    StoreStandard("Blue 1", Grey(0.5));
    StoreStandard("Blue 2", Grey(0.6));
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    Select(alIndex, "Blue 1");
    WriteStdOptions(1, 0, 1);
    pmStandardEditors->amAcceptStandard = true;
    alIndex.NewObject();
    const std::vector<std::string> alNames = StoredNames();
    ASSERT_EQ(alNames.size(), 3u);
    EXPECT_EQ(pmStandardEditors->amName, "Blue 2");
    // Three names are stored and "Blue 2" occurs once, so the new standard went in under another
    // name and the old one kept its own.
    EXPECT_EQ(std::count(alNames.begin(), alNames.end(), "Blue 2"), 1);
    EXPECT_EQ(alIndex.GetShownObjects().size(), 3u) << "the list shows the new standard";
}

TEST_F(SelectAndEditStandardTest, NoCustomerMakesNothingAndAThrowingEditorRestoresTheMode)
{
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    // No filter has been chosen, so the index has no customer to link a new or imported standard
    // to, and both buttons are off.
    EXPECT_FALSE(CardButton(alIndex, SELECTFLAG_NEW).IsEnabled());
    EXPECT_FALSE(CardButton(alIndex, SELECTFLAG_IMPORT).IsEnabled());
    boost::shared_ptr<objectId> alBuilt;
    EXPECT_FALSE(alIndex.BuildNewObject(alBuilt));
    // Called directly, past the disabled button, to show that the method itself also stops without
    // a customer.
    alIndex.NewObject();
    EXPECT_EQ(pmStandardEditors->amMode, -1) << "no editor without a customer";

    pmModel->SetSelectedFilter("ACME");
    const int16_t alSaved = KarteiMode;
    // Set to 0 so that it differs from the 2 the index uses while the editor runs. If both were
    // equal, a mode that was not restored would go unnoticed.
    KarteiMode = 0;
    pmStandardEditors->amThrow = true;
    // The exception has to pass through NewObject to the caller, and the mode must be back at 0
    // all the same.
    EXPECT_THROW(alIndex.NewObject(), std::runtime_error);
    EXPECT_EQ(pmStandardEditors->amMode, 2);
    EXPECT_EQ(KarteiMode, 0);
    KarteiMode = alSaved;
}

// The stored order Mid, None, Near, Nearer differs from the expected one, and "None" holds an
// empty value for which no difference can be worked out.
TEST_F(SelectAndEditStandardTest, SortsValidStandardsByTheirDifferenceAndTheInvalidLast)
{
    StoreStandard("Mid", Grey(0.5));
    StoreStandard("None", TPtMesswert());
    StoreStandard("Near", Grey(0.95));
    StoreStandard("Nearer", Grey(0.98));
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    // Six entries: "Date" and "Name" at positions 0 and 1, then the four formulas at 2 to 5. A
    // formula's position in the box is therefore not its number: position 5 belongs to formula 4.
    ASSERT_EQ(alIndex.GetSortListBox().GetEntryCount(), 6u);
    EXPECT_EQ(alIndex.GetSortFormulas(), (std::vector<int>{0, 1, 2, 4}));

    // A cancelled reference measurement leaves the order as it was.
    SelectAndEditStandard::InstallReferenceMeasurer([](Window*, TPtMesswert&) { return false; });
    const std::vector<std::string> alBefore = ShownNames(alIndex);
    alIndex.GetSortListBox().SelectEntryPos(5);
    // Choosing an entry from code is followed by a call of the handler, which asks for the
    // reference and sorts. The measurer returns false here, so the list must stay as it was.
    alIndex.SortSelectHdl(&alIndex.GetSortListBox());
    EXPECT_EQ(ShownNames(alIndex), alBefore);

    // A measurement without a spectrum keeps the white reference.
    SelectAndEditStandard::InstallReferenceMeasurer([](Window*, TPtMesswert& rxValue) {
        rxValue = Lab(50, 0, 0);
        return true;
    });
    // All four formulas must agree on the order, since the greys lie clearly apart on the way to
    // white. "None" comes last under each of them.
    for (uint16_t alPos : {2, 3, 4, 5})
    {
        alIndex.GetSortListBox().SelectEntryPos(alPos);
        alIndex.SortSelectHdl(&alIndex.GetSortListBox());
        EXPECT_EQ(ShownNames(alIndex), (std::vector<std::string>{"Nearer", "Near", "Mid", "None"})) << alPos;
        EXPECT_EQ(alIndex.GetSortListBox().GetSelectEntryPos(0), alPos);
    }
    EXPECT_TRUE(alIndex.GetReference().IsValid());
    // White is 1.0. The value offered by the measurer had Lab numbers alone, so it must not have
    // replaced the reference.
    EXPECT_DOUBLE_EQ(alIndex.GetReference()[0], 1.0);
}

// Uses the program's own measuring dialog on a simulated instrument, first cancelled and then
// carried out. The sample is dark, so the measured reference turns the order round compared with
// white.
TEST_F(SelectAndEditStandardTest, TheProgramsMeasurementDialogTakesTheReference)
{
    StoreStandard("Mid", Grey(0.5));
    StoreStandard("None", TPtMesswert());
    StoreStandard("Near", Grey(0.95));
    const MeasuringCondition alSavedCondition = CMetry::Instance().GetMeasuringConditions();
    SPMLib::CreateSPMLib(0);
    auto alBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(alBackend);
    // Runs on every way out, also after a failed ASSERT. The measuring condition, the instrument
    // library and the backend are global, and the library is destroyed before its backend is taken
    // away.
    BOOST_SCOPE_EXIT_ALL(&) {
        CMetry::Instance().SetMeasuringConditions(alSavedCondition);
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
    };
    MeasuringCondition alCondition = alSavedCondition;
    // alPhysical is a copy, so the changed filter takes effect only after it is put back into the
    // condition and the condition into CMetry.
    PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(ActualFilterClass(PolFilter));
    alCondition.SetPhysicalConditions(alPhysical);
    CMetry::Instance().SetMeasuringConditions(alCondition);
    alBackend->SetSample(ReflectanceSpectrum(0.45));
    // The function behind the program's own dialog takes the place of the short lambdas used in
    // the other sorting tests.
    SelectAndEditStandard::InstallReferenceMeasurer(&DialogEditors::MeasureReference);
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    const std::vector<std::string> alBefore = ShownNames(alIndex);

    // Cancelled: the white reference and the order stay.
    InWizard([](Wizard& rxWizard) {
        EXPECT_EQ(rxWizard.GetText().ToStdString(), TextSegment("SelectObject")[18].ToStdString());
        auto* plStep = CurrentStep<MeasurementStep>(rxWizard);
        ASSERT_TRUE(plStep);
        EXPECT_EQ(plStep->GetDirections(), TextSegment("ImportierDialog")[1].ToStdString());
        const ListBox& rlSources = *plStep->GetSourceList();
        // The entries are read by position below, so the test stops here if a source is missing.
        ASSERT_EQ(rlSources.GetEntryCount(), 2u) << "measuring here and HueRelay";
        EXPECT_EQ(rlSources.GetEntry(0).ToStdString(), TextSegment("MeasurementStep")[0].ToStdString());
        EXPECT_EQ(rlSources.GetEntry(1).ToStdString(),
                  TextSegment("MeasurementStep")[4].ToStdString() + TextSegment("MeasurementStep")[5].ToStdString());
        rxWizard.GetCancelButton().Click();
    });
    // The wizard script above is already waiting, because the handler below opens the wizard and
    // comes back only after Cancel.
    alIndex.GetSortListBox().SelectEntryPos(2);
    alIndex.SortSelectHdl(&alIndex.GetSortListBox());
    EXPECT_EQ(ShownNames(alIndex), alBefore);
    EXPECT_DOUBLE_EQ(alIndex.GetReference()[0], 1.0);

    // Measured: the instrument's spectrum, under the current filter, is the reference.
    MeasureInWizard();
    alIndex.GetSortListBox().SelectEntryPos(3);
    alIndex.SortSelectHdl(&alIndex.GetSortListBox());
    // A small margin is allowed around the sample's 0.45, whereas the untouched white above is
    // compared exactly.
    EXPECT_NEAR(alIndex.GetReference()[0], 0.45, 0.02);
    EXPECT_EQ(alIndex.GetReference().GetPhysicalConditions().GetActualFilter().GetFilterType(), PolFilter);
    // Measured from 0.45, "Mid" at 0.5 is near and "Near" at 0.95 is far, the reverse of the order
    // against white. "None" has no value and stays last.
    EXPECT_EQ(ShownNames(alIndex), (std::vector<std::string>{"Mid", "Near", "None"}));
    EXPECT_EQ(alIndex.GetSortListBox().GetSelectEntryPos(0), 3u);
}

// EntryText is asked directly with a position of the sort box: 2 is a colour-difference formula, 1
// is "Name". No reference has been measured, so the differences are taken to white.
TEST_F(SelectAndEditStandardTest, EntriesShowTheDifferenceAndTheCustomerWhenAllAreListed)
{
    const auto alNear = StoreStandard("Near", Lab(98.5f, 0, 0));
    const auto alNone = StoreStandard("None", TPtMesswert());
    const auto alFar = StoreStandard("Far", Lab(0, 0, 0));
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    // White has a lightness of 100, so 98.5 gives 1.50. The number is padded to six characters,
    // which lines it up with 100.00 for "Far"; a standard without a value shows question marks.
    EXPECT_EQ(alIndex.EntryText(*alNear, 2).ToStdString(), "dE =   1.50 Near");
    EXPECT_EQ(alIndex.EntryText(*alNone, 2).ToStdString(), "dE = ??? None");
    EXPECT_EQ(alIndex.EntryText(*alFar, 2).ToStdString(), "dE = 100.00 Far");
    EXPECT_EQ(alIndex.EntryText(*alNear, 1).ToStdString(), "Near");

    pmModel->SetSelectedFilter(CustomerDBModel::AllCustomersText());
    // The name is filled up to 50 characters, here 4 letters and 46 spaces, so that the customers
    // stand in one column. Under a single customer's filter the name is left bare, as checked
    // above.
    EXPECT_EQ(alIndex.EntryText(*alNear, 1).ToStdString(), "Near" + std::string(46, ' ') + "  (ACME)");
}

// The chosen filter text decides who exports: "CXF file" is taken by CustomExport, while "cxf
// file" makes it return false and write nothing. The return value says whether the export was
// handled; alFailed says how it went.
TEST_F(SelectAndEditStandardTest, OlderCxFExportOnlyForAnUpperCaseFilterAndNoPartialFile)
{
    const auto alNear = StoreStandard("Near", Grey(0.9));
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    SelectObjects::Objects alObjects{alNear};
    const std::string alPath = amFolder.File("out.cxf");
    FileDialog alDialog(nullptr, FILEDIALOG_SAVE);
    alDialog.SetPath(alPath);
    // Starts as true so that the false after the good export must have been set by the call.
    bool alFailed = true;
    alDialog.SetCurFilter(String("cxf file"));
    EXPECT_FALSE(alIndex.CustomExport(alDialog, alObjects, alFailed));
    EXPECT_FALSE(std::filesystem::exists(alPath));

    alDialog.SetCurFilter(String("CXF file"));
    EXPECT_TRUE(alIndex.CustomExport(alDialog, alObjects, alFailed));
    EXPECT_FALSE(alFailed);
    EXPECT_TRUE(std::filesystem::exists(alPath));
    // Once the export has succeeded the target exists and no file with the added ending ".part"
    // may be left beside it.
    EXPECT_FALSE(std::filesystem::exists(alPath + ".part"));

    // The folder "missing" does not exist, so the file cannot be written. The call still returns
    // true, since this export was responsible, and reports the trouble through alFailed.
    const std::string alNowhere = amFolder.File("missing/out.cxf");
    alDialog.SetPath(alNowhere);
    EXPECT_TRUE(alIndex.CustomExport(alDialog, alObjects, alFailed));
    EXPECT_TRUE(alFailed);
    EXPECT_FALSE(std::filesystem::exists(alNowhere + ".part"));
}

TEST_F(SelectAndEditStandardTest, ReadOnlyStandardIsRefusedWithABox)
{
    const auto alNear = StoreStandard("Near", Grey(0.9));
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    pmBoxes->Expect(RET_OK);
    // Set to true beforehand so that the refusal has to clear it.
    bool alChanged = true;
    alIndex.ModifyObjectDlg(alNear, alChanged, true);
    EXPECT_FALSE(alChanged);
    EXPECT_TRUE(pmBoxes->AllAnswered());
    // The title is recorded at the start of the editor call, so an empty one shows that the editor
    // was never entered.
    EXPECT_TRUE(pmStandardEditors->amTitle.empty()) << "no editor";
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_NE(pmBoxes->ShownTexts()[0].find("Near"), std::string::npos);
}

// Builds an index without a table, then one with a table, and asks through the session both while
// that index lives and after it is gone. The index must take over the handler on creation and give
// it back on destruction.
TEST_F(SelectAndEditStandardTest, WithATableOrvanaHearsOfTheCardIndexAndMakesNewStandards)
{
    OrvanaSession alSession(amFolder.Path(), true);
    ASSERT_TRUE(alSession.Office().IsRegistered());
    // Registered before the library is created, so that it cleans up on every way out. Again the
    // library goes first and the backend after it.
    BOOST_SCOPE_EXIT_ALL(&) {
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
    };
    SPMLib::CreateSPMLib(0);
    auto alBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(alBackend);
    pmModel->SetSelectedFilter("ACME");
    {
        // The inner scope destroys this index before the table spectrum is set, so it covers the
        // case without a table.
        SelectAndEditStandard alNoTable(nullptr, *pmModel);
    }
    alBackend->SetTableSpectrum(Point(10, 20), ReflectanceSpectrum(0.5));
    // The standard made on request passes through the scripted editor, which has to accept for it
    // to be stored.
    pmStandardEditors->amAcceptStandard = true;
    {
        SelectAndEditStandard alIndex(nullptr, *pmModel);
        ASSERT_TRUE(alSession.Ask(90));
        EXPECT_EQ(StoredNames().size(), 1u) << "81 made a new standard";
        // The earlier handler was not reached: while the index lives, the request belongs to it
        // alone.
        EXPECT_EQ(alSession.amEarlier, 0);
    }
    ASSERT_TRUE(alSession.Ask(90));
    EXPECT_EQ(alSession.amEarlier, 1) << "the earlier handler is back";
    // Still one standard. The second request was answered by the earlier handler and made nothing.
    EXPECT_EQ(StoredNames().size(), 1u);
    // The order matters as well: "83" stands between the two answers, which is where the index
    // with the table was destroyed.
    EXPECT_EQ(alSession.EndAndLog(), (std::vector<std::string>{"82", "82", "81 answered", "83", "81 answered"}));
}

TEST_F(SelectAndEditStandardTest, Picture)
{
    StoreStandard("Mid grey", Grey(0.5));
    StoreStandard("Near white", Grey(0.95));
    StoreStandard("Unmeasured", TPtMesswert());
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    // Sorted by the last formula so that the picture contains entries with their difference, among
    // them one without a measured value.
    alIndex.GetSortListBox().SelectEntryPos(5);
    alIndex.SortSelectHdl(&alIndex.GetSortListBox());
    alIndex.GetObjectListBox().SelectEntryPos(0);
    alIndex.Show();
    EXPECT_TRUE(IsDrawn(GrabImage(alIndex, "StandardCardIndex"), BoxIn(alIndex, alIndex.GetObjectListBox())));
}

TEST_F(SelectAndEditStandardTest, FileThatNoFormatReadsIsReportedAndStoresNothing)
{
    // The file has the ending of an exchange file but its text is in no known format, so it fails
    // while being read and not while being chosen.
    const std::string alPath = amFolder.File("broken.twsx");
    std::ofstream(alPath) << "neither an exchange file nor CxF";
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    pmFiles->Expect(alPath);
    alIndex.DoImport();
    EXPECT_TRUE(pmFiles->AllAnswered());
    // A reading error goes to a text window with the messages. No message box appears, and the
    // question whether to store is not asked either.
    ASSERT_EQ(pmDisplays->amTextWindows.size(), 1u) << "the reading's messages";
    EXPECT_FALSE(pmDisplays->amTextWindows[0].amLines.empty());
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_TRUE(StoredNames().empty());

    // Without a customer there is no import at all.
    pmModel->SetSelectedFilter(CustomerDBModel::AllCustomersText());
    // With all customers listed there is none to link the import to, so DoImport must stop before
    // it asks for a file. The count of 1 below is the file dialog from the first part.
    alIndex.DoImport();
    EXPECT_EQ(pmFiles->Shown().size(), 1u);
}

// One standard a line, grey.
class StandardLines : public ImportExportFormat
{
public:
    StandardLines() : ImportExportFormat("Standard lines", "sl") {}
    // Empty because the tests need this format for imports alone.
    void Export(const std::string&, std::vector<boost::shared_ptr<objectId>>&, ExportSettings) override {}
    // Turns each line of the file into one standard named after it, for example "S1\nS2\nS3\n"
    // into three. They have no customer yet; the card index links its own after the reading. A
    // file that cannot be opened gives no objects.
    void Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects, ClassIDTYPE,
                std::vector<std::string>&) override
    {
        std::ifstream alFile(rxPath);
        for (std::string alLine; std::getline(alFile, alLine);)
        {
            auto alStandard = boost::make_shared<Standard>(TPtMesswert(ReflectanceSpectrum(0.5)),
                                                           boost::shared_ptr<Kunde>());
            alStandard->SetBezeichnung(String(alLine));
            rxObjects.push_back(alStandard);
        }
    }
};

// The second of three standards is made to fail, so there is one stored before it that must be
// rolled back. Afterwards the cause is removed and the same file is imported again with the same
// index.
TEST_F(SelectAndEditStandardTest, AFailedStoreOfAnImportIsToldOnceAndStoresNothing)
{
    // The test format is entered for standards and the services installed before the index is
    // built.
    pmExchange->amFormats[ClassIDs::Standard] = boost::make_shared<StandardLines>();
    ExchangeServices::Install(pmExchange);
    StoreStandard("Old", Grey(0.5));
    pmModel->SetSelectedFilter("ACME");
    const std::string alPath = amFolder.File("three.sl");
    std::ofstream(alPath) << "S1\nS2\nS3\n";
    // Counted after "Old" is stored, so these are the numbers to which the database must return.
    // Both tables are watched, because a half-finished store could leave a row in just one of
    // them.
    const int alInfos = Committed().Count("ObjectInfo");
    const int alStandards = Committed().Count("Standard");
    // Refuses the row named S2 on insertion. S1 goes in before it without trouble, which is what
    // makes the rollback visible.
    Committed().AddFailure("RefuseS2", "INSERT", "ObjectInfo", "NEW.Name = 'S2'");
    {
        SelectAndEditStandard alIndex(nullptr, *pmModel);
        alIndex.Refresh(false);
        alIndex.Show();
        QWidget* plImport = guiqt::OutputOf(&CardButton(alIndex, SELECTFLAG_IMPORT));
        ASSERT_TRUE(plImport);

        pmFiles->Expect(alPath);
        pmBoxes->Expect(RET_YES); // store these standards?
        pmBoxes->Expect(RET_OK);  // the failure
        QTest::mouseClick(plImport, Qt::LeftButton);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        // One error box for the whole import and not one for each standard. The check also guards
        // the access to Shown()[1] below.
        ASSERT_EQ(pmBoxes->Shown().size(), 2u) << "the question and one error box";
        const std::string alError = pmBoxes->Shown()[1].amText.ToStdString();
        EXPECT_EQ(alError.rfind(TextSegment("SelectObjects")[18].ToStdString(), 0), 0u) << alError;
        EXPECT_NE(alError.find("S2"), std::string::npos) << alError;
        EXPECT_EQ(Committed().Count("ObjectInfo"), alInfos) << "S1 is rolled back";
        EXPECT_EQ(Committed().Count("Standard"), alStandards);
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Old"}));
        EXPECT_EQ(ShownNames(alIndex), (std::vector<std::string>{"Old"}));
        EXPECT_TRUE(alIndex.IsVisible());

        // The card index goes on working: the same file imports once the store works.
        Committed().DropFailure("RefuseS2", "ObjectInfo");
        pmFiles->Expect(alPath);
        pmBoxes->Expect(RET_YES);
        QTest::mouseClick(plImport, Qt::LeftButton);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        // Two boxes from the failed import and one question from this one; a further box would
        // mean another error.
        EXPECT_EQ(pmBoxes->Shown().size(), 3u);
        EXPECT_EQ(ShownNames(alIndex), (std::vector<std::string>{"Old", "S1", "S2", "S3"}));
    }
    // Checked outside the scope, after the index has been destroyed, and directly against the
    // database.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Old", "S1", "S2", "S3"}));
}

TEST_F(SelectAndEditStandardTest, DateAndNameReorderAfterAColourDifferenceSort)
{
    // Stored in this order; by difference to white gamma, Alpha, beta; by
    // creation Alpha, gamma, beta; by name Alpha, beta, gamma.
    const struct
    {
        const char* pmName;
        double amGrey;
        PtDate amDate;
        PtTime amTime;
    } clStandards[] = {
        {"beta", 0.5, PtDate(2021, 3, 4), PtTime(8, 0, 0)},
        {"Alpha", 0.95, PtDate(2020, 12, 31), PtTime(9, 0, 0)},
        {"gamma", 0.98, PtDate(2020, 12, 31), PtTime(10, 0, 0)},
    };
    for (const auto& rlStandard : clStandards)
    {
        // Built by hand and not with StoreStandard, because date and time have to be set before
        // the standard is stored.
        auto alStandard = boost::make_shared<Standard>(Grey(rlStandard.amGrey), pmAcme);
        alStandard->SetBezeichnung(String(rlStandard.pmName));
        alStandard->SetDate(rlStandard.amDate);
        alStandard->SetTime(rlStandard.amTime);
        ASSERT_EQ(alStandard->Store(PT_DEPTH_ALL), PT_OK);
    }
    pmModel->SetSelectedFilter("ACME");
    // Accepts without filling in a value, so there is no spectrum to take over and the white
    // reference stays in place.
    SelectAndEditStandard::InstallReferenceMeasurer([](Window*, TPtMesswert&) { return true; });
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    alIndex.Show();
    // The Qt combo box itself is needed here, so that the keys go through its own change signals
    // and the index reacts as it would to a user.
    auto* plSort = qobject_cast<QComboBox*>(guiqt::OutputOf(&alIndex.GetSortListBox()));
    ASSERT_TRUE(plSort);
    // The names in that order, shown and listed (each entry ends with its name).
    const auto ShownAs = [&alIndex](const std::vector<std::string>& rxNames) {
        ListBox& rlList = alIndex.GetObjectListBox();
        EXPECT_EQ(ShownNames(alIndex), rxNames);
        EXPECT_EQ(rlList.GetEntryCount(), rxNames.size());
        // Bounded by both lengths, so a list of the wrong size is reported by the check above and
        // does not lead to reading past the end.
        for (uint16_t i = 0; i < rlList.GetEntryCount() && i < rxNames.size(); ++i)
            EXPECT_TRUE(rlList.GetEntry(i).ToStdString().ends_with(rxNames[i])) << rlList.GetEntry(i).ToStdString();
    };

    QTest::keyClick(plSort, Qt::Key_End); // the last colour-difference formula
    ASSERT_EQ(alIndex.GetSortListBox().GetSelectEntryPos(0), 5u);
    ShownAs({"gamma", "Alpha", "beta"});

    // Four steps up lead from position 5 to 1. Each step on the way selects another formula and
    // sorts again, so "Name" has to work after several sorts in a row.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(plSort, Qt::Key_Up); // the other formulas, then "Name"
    ASSERT_EQ(alIndex.GetSortListBox().GetSelectEntry(0).ToStdString(), "Name");
    ShownAs({"Alpha", "beta", "gamma"});

    QTest::keyClick(plSort, Qt::Key_Up); // "Date"
    ASSERT_EQ(alIndex.GetSortListBox().GetSelectEntry(0).ToStdString(), "Date");
    // "Alpha" and "gamma" share the date 2020-12-31, so their times 09:00 and 10:00 decide; "beta"
    // from 2021 follows although its time of day is the earliest.
    ShownAs({"Alpha", "gamma", "beta"});
    EXPECT_NE(alIndex.GetObjectListBox().GetEntry(0).ToStdString().find("09:00"), std::string::npos);
}

// Every reload keeps the order the sort box shows: a fresh index under
// "Date" lists by date; after a colour-difference sort, choosing a filter,
// importing and adding a standard keep that sort.
TEST_F(SelectAndEditStandardTest, TheListKeepsTheChosenOrderThroughEveryReload)
{
    // Stored in this order; by date Alpha, gamma, beta; by difference to
    // white gamma, Alpha, beta.
    const struct
    {
        const char* pmName;
        double amGrey;
        PtDate amDate;
    } clStandards[] = {
        {"beta", 0.5, PtDate(2021, 3, 4)},
        {"Alpha", 0.95, PtDate(2020, 12, 30)},
        {"gamma", 0.98, PtDate(2020, 12, 31)},
    };
    for (const auto& rlStandard : clStandards)
    {
        auto alStandard = boost::make_shared<Standard>(Grey(rlStandard.amGrey), pmAcme);
        alStandard->SetBezeichnung(String(rlStandard.pmName));
        // The days differ for all three standards, so the order by date is settled without a time.
        alStandard->SetDate(rlStandard.amDate);
        ASSERT_EQ(alStandard->Store(PT_DEPTH_ALL), PT_OK);
    }
    pmExchange->amFormats[ClassIDs::Standard] = boost::make_shared<StandardLines>();
    ExchangeServices::Install(pmExchange);
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard::InstallReferenceMeasurer([](Window*, TPtMesswert&) { return true; });
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    alIndex.Show();
    ASSERT_EQ(alIndex.GetSortListBox().GetSelectEntry(0).ToStdString(), "Date");
    // The storing order was beta, Alpha, gamma, so a fresh list that had not been sorted by date
    // would show up here.
    EXPECT_EQ(ShownNames(alIndex), (std::vector<std::string>{"Alpha", "gamma", "beta"})) << "a fresh index";

    auto* plSort = qobject_cast<QComboBox*>(guiqt::OutputOf(&alIndex.GetSortListBox()));
    auto* plFilter = qobject_cast<QComboBox*>(guiqt::OutputOf(&alIndex.GetFilterListBox()));
    QWidget* plImport = guiqt::OutputOf(&CardButton(alIndex, SELECTFLAG_IMPORT));
    QWidget* plNew = guiqt::OutputOf(&CardButton(alIndex, SELECTFLAG_NEW));
    ASSERT_TRUE(plSort && plFilter && plImport && plNew);
    // Two steps down from "Date" at position 0 lead over "Name" to position 2.
    QTest::keyClick(plSort, Qt::Key_Down);
    QTest::keyClick(plSort, Qt::Key_Down); // the first colour-difference formula
    ASSERT_EQ(alIndex.GetSortListBox().GetSelectEntryPos(0), 2u);
    const std::vector<std::string> alByDifference{"gamma", "Alpha", "beta"};
    ASSERT_EQ(ShownNames(alIndex), alByDifference);
    // Checks the texts besides the order: after a reload the entries must still be written for the
    // formula, with the difference in front, and not as plain names.
    const auto Prefixed = [&alIndex] {
        ListBox& rlList = alIndex.GetObjectListBox();
        for (uint16_t i = 0; i < rlList.GetEntryCount(); ++i)
            EXPECT_TRUE(rlList.GetEntry(i).ToStdString().starts_with("dE = ")) << rlList.GetEntry(i).ToStdString();
    };

    // Another filter and back.
    const int alAcme = plFilter->currentIndex();
    // At least one neighbouring filter is needed to move to and return from.
    ASSERT_GT(plFilter->count(), 1);
    // Steps away from "ACME" and back again. The direction depends on its position, because
    // nothing lies above the first entry. Both steps reload the list.
    QTest::keyClick(plFilter, alAcme == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(plFilter, alAcme == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(pmModel->GetSelectedFilter(), "ACME");
    EXPECT_EQ(ShownNames(alIndex), alByDifference) << "the filter chosen again";
    Prefixed();

    // An import of a grey as far from white as beta: after beta, stably.
    const std::string alPath = amFolder.File("one.sl");
    // StandardLines gives "delta" the grey 0.5, the same as "beta", so their differences are
    // equal. Sorting must keep the order in which they came and leave "delta" behind.
    std::ofstream(alPath) << "delta\n";
    pmFiles->Expect(alPath);
    pmBoxes->Expect(RET_YES);
    QTest::mouseClick(plImport, Qt::LeftButton);
    EXPECT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(ShownNames(alIndex), (std::vector<std::string>{"gamma", "Alpha", "beta", "delta"})) << "imported";
    Prefixed();

    // A new standard without a measured value: last.
    pmStandardEditors->amAcceptStandard = true;
    // With nothing selected no name is taken over from another standard. The scripted editor
    // accepts the new one without a measured value, so it has no difference and belongs at the
    // end.
    alIndex.GetObjectListBox().SetNoSelection();
    QTest::mouseClick(plNew, Qt::LeftButton);
    const std::vector<std::string> alShown = ShownNames(alIndex);
    ASSERT_EQ(alShown.size(), 5u) << "added";
    // Compares the first four names and leaves the fifth open, because the new standard's own name
    // is not the point here.
    EXPECT_EQ(std::vector<std::string>(alShown.begin(), alShown.begin() + 4),
              (std::vector<std::string>{"gamma", "Alpha", "beta", "delta"}));
    EXPECT_EQ(alIndex.GetSortListBox().GetSelectEntryPos(0), 2u);
    Prefixed();
}

// The options button shows the options icon, its text as the quick help,
// and a click opens the options for new standards.
TEST_F(SelectAndEditStandardTest, TheOptionsButtonShowsItsIconAndOpensTheOptions)
{
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    alIndex.Show();
    auto* plOptions = qobject_cast<QPushButton*>(guiqt::OutputOf(&CardButton(alIndex, SelectAndEditStandard::SELECTFLAG_OPTIONS)));
    ASSERT_TRUE(plOptions);
    // Icon instead of text: the wording has moved to the quick help, so the button's own text must
    // be empty.
    EXPECT_FALSE(plOptions->icon().isNull());
    EXPECT_TRUE(plOptions->text().isEmpty());
    EXPECT_EQ(CardButton(alIndex, SelectAndEditStandard::SELECTFLAG_OPTIONS).GetQuickHelpText(), TextSegment("SelectAndEditStandard")[2]);
    std::string alTitle = "not opened";
    // Queued before the click, since the click does not return while the options dialog is open.
    // The start value "not opened" remains if this step does not get as far as the title.
    Later([&alTitle] {
        auto* plDialog = dynamic_cast<StandardMessenOptions*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_NE(plDialog, nullptr);
        alTitle = plDialog->GetText().ToStdString();
        // Cancel closes the dialog and lets the click return; without it the test would hang here.
        plDialog->GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
    });
    QTest::mouseClick(plOptions, Qt::LeftButton);
    EXPECT_EQ(alTitle, "Options for new standards");
}

// Imported standards are linked to the index's customer; anything else is
// reported with the source place and left as it is.
TEST_F(SelectAndEditStandardTest, ImportedStandardsTakeTheCustomerAndOtherObjectsAreReported)
{
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    // Has no customer yet, so the link found below must come from the call.
    auto alStandard = boost::make_shared<Standard>(Grey(0.5), boost::shared_ptr<Kunde>());
    auto alStray = boost::make_shared<Kunde>();
    // The stray customer stands first, so the standard after it is reached only if the loop goes
    // on past an object of the wrong kind.
    std::vector<boost::shared_ptr<objectId>> alObjects{alStray, alStandard};
    // Drops reports from the preparation, so that the single one counted below belongs to this
    // call.
    pmReports->Clear();
    alIndex.PostProcessImportedObjects(alObjects);
    ASSERT_TRUE(alStandard->GetKundeLink().Get());
    EXPECT_EQ(alStandard->GetKundeLink().Get()->GetBezeichnung().ToStdString(), "ACME");
    ASSERT_EQ(pmReports->Reports().size(), 1u);
    const std::string& rlReport = pmReports->Reports()[0];
    // The report has to carry the failed condition, the source name and the place in it, and the
    // three parts are searched for one by one. Changing any of these texts in the index means
    // changing this test.
    EXPECT_NE(rlReport.find("plStandard.get() != 0"), std::string::npos) << rlReport;
    EXPECT_NE(rlReport.find(".\\Source\\sledtstd"), std::string::npos) << rlReport;
    EXPECT_NE(rlReport.find("230"), std::string::npos) << rlReport;
}

TEST_F(SelectAndEditStandardTest, PaneShowsTheToleranceAndThePhysicalFilter)
{
    auto alBlue = StoreStandard("Blue", Grey(0.5));
    alBlue->SetToleranz(MakeTolerance(CXFToleranceModusType(3), 1.25f));
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    // The pane is made directly by the index, without a selection or a visible window, and is then
    // given the object to show.
    const boost::shared_ptr<DBObjectInfoDialog> alPane = alIndex.CreateInfoDialog();
    ASSERT_TRUE(alPane);
    alPane->ShowObject(alBlue);
    EXPECT_EQ(alPane->GetName(), "Blue");
    // Compared with the text meant for viewing, which comes from another method than the one the
    // takeover tests use. The block must hold exactly this one line.
    EXPECT_EQ(alPane->GetBlockContent("Tolerances"),
              (std::vector<std::string>{alBlue->GetToleranz().GetToleranzStringForView().ToStdString()}));
    EXPECT_EQ(alPane->GetBlockContent("PhysicalFilter"),
              (std::vector<std::string>{TextSegment("SPMLib")[19].ToStdString() + " " +
                                        ActualFilterClass(alBlue->GetPhysicalFilter()).GetDisplayName().ToStdString()}));
}

TEST_F(SelectAndEditStandardTest, ThePanesInformationButtonShowsTheStandardsDetails)
{
    auto alBlue = StoreStandard("Blue", Grey(0.5), "glossy");
    alBlue->SetToleranz(MakeTolerance(CXFToleranceModusType(10), 1.25f));
    // Stored a second time, because the index lists what the database holds, and the tolerance was
    // set after the first store.
    ASSERT_EQ(alBlue->Store(PT_DEPTH_ALL), PT_OK);
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    Select(alIndex, "Blue");
    alIndex.ShowInfo();
    DBObjectInfoDialog* plPane = alIndex.GetObjectInfoDialog();
    ASSERT_TRUE(plPane && plPane->IsVisible());
    // ShowInfo on its own opens the pane and no details. The details come with the pane's button,
    // which is why the count below must be exactly 1.
    EXPECT_TRUE(pmDisplays->amTextWindows.empty()) << "the first time the pane alone";

    plPane->GetInfoButton().Click();
    ASSERT_EQ(pmDisplays->amTextWindows.size(), 1u) << "the button is not dead";
    const auto& rlDetails = pmDisplays->amTextWindows[0];
    EXPECT_EQ(rlDetails.amTitle, "Blue");
    // Looks for a text within any line, so the details may hold further lines and further words
    // around it.
    const auto lHas = [&](const std::string& rxText) {
        return std::any_of(rlDetails.amLines.begin(), rlDetails.amLines.end(),
                           [&](const std::string& rxLine) { return rxLine.find(rxText) != std::string::npos; });
    };
    EXPECT_TRUE(lHas("Name: Blue"));
    EXPECT_TRUE(lHas("Information: glossy"));
    EXPECT_TRUE(lHas(alBlue->GetToleranz().GetToleranzStringForView().ToStdString()));
    EXPECT_TRUE(lHas("dE 2000"));
}

// Options and New as a user clicks them on the card index: the options
// dialog sets what a new standard takes over, New opens the editor.
TEST_F(SelectAndEditStandardTest, OptionsAndNewRunFromTheirButtons)
{
    StoreStandard("Blue 1", Grey(0.5));
    pmModel->SetSelectedFilter("ACME");
    SelectAndEditStandard alIndex(nullptr, *pmModel);
    alIndex.Refresh(false);
    alIndex.Show();
    QWidget* plOptions = guiqt::OutputOf(&CardButton(alIndex, SelectAndEditStandard::SELECTFLAG_OPTIONS));
    QWidget* plNew = guiqt::OutputOf(&CardButton(alIndex, SELECTFLAG_NEW));
    ASSERT_TRUE(plOptions && plNew);

    std::string alTitle;
    // Waits for the options dialog that the click below opens, and works it while the click has
    // not yet returned.
    Later([&] {
        auto* plDialog = dynamic_cast<StandardMessenOptions*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_NE(plDialog, nullptr);
        alTitle = plDialog->GetText().ToStdString();
        // Box 0 stands for the name. The other two are left alone, so the stored setting goes from
        // the default "0,0,1" to "1,0,1" and the tolerance is still taken over.
        plDialog->GetBox(0).Check(true);
        QTest::mouseClick(guiqt::OutputOf(plDialog->GetBottomBar().GetButton(BOTTOMBUTTON_OK)), Qt::LeftButton);
    });
    QTest::mouseClick(plOptions, Qt::LeftButton);
    EXPECT_EQ(alTitle, "Options for new standards");
    // Read straight from the user's settings, to show that OK has written the choice and not
    // merely kept it in the dialog.
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("Settings"), String("StdOptions"), String()).ToStdString(),
              "1,0,1");

    Select(alIndex, "Blue 1");
    // No restart and no refresh lies between the options and this click, so New must read the
    // settings at the moment it is pressed: "Blue 1" is counted up to "Blue 2".
    QTest::mouseClick(plNew, Qt::LeftButton);
    EXPECT_EQ(pmStandardEditors->amTitle, "New standard") << "the editor opened";
    EXPECT_EQ(pmStandardEditors->amName, "Blue 2") << "the name taken over as the options now ask";
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Blue 1"})) << "the editor was cancelled";
}
