// The card index's import and export: format and file, reading, the name
// check, storing; a broken file stores nothing. And the job card index that
// the editors open to choose a job.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"

#include "dialogs/DialogEditors.h"
#include "dialogs/JobDBModel.h"
#include "dialogs/SelectAuftrag.h"
#include "domain/AppServices.h"
#include "domain/CustomerQuery.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "domain/Einstellung.h"
#include "domain/Standard.h"
#include "platform/base/AccessControl.h"
#include "platform/gui/WindowImpl.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objui/MailSender.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/util/UserConfig.h"
#include "sql/ObjectImportCheck.h"
#include "sql/ObjectImportRenaming.h"

#include <boost/make_shared.hpp>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// One job name a line; a file holding "broken" cannot be read. Export
// writes the names.
class LineFormat : public ImportExportFormat
{
public:
    // The extension "jl" is what the file dialog's filter "*.jl" is made from.
    LineFormat() : ImportExportFormat("Job lines", "jl") {}
    void Export(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ExportSettings) override
    {
        std::ofstream alFile(rxPath);
        for (const auto& rlObject : rxObjects)
            alFile << rlObject->GetBezeichnung().ToStdString() << "\n";
    }
    // Lines are gathered in a list of their own and handed over at the end, so a failure halfway
    // leaves the caller's objects and messages as they were. With "J5" and "broken", J5 is read
    // and then dropped.
    void Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects, ClassIDTYPE,
                std::vector<std::string>& rxMessages) override
    {
        std::ifstream alFile(rxPath);
        std::string alLine;
        std::vector<boost::shared_ptr<objectId>> alRead;
        while (std::getline(alFile, alLine))
        {
            // Thrown rather than reported as a message, so the test can find this text in the box
            // the card index shows.
            if (alLine == "broken")
                throw std::runtime_error("line format: broken");
            // The job is made without a customer. The card index has to supply one when it stores,
            // or the job would be missing from the list filtered to ACME.
            auto alJob = boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), boost::shared_ptr<Kunde>());
            alJob->SetBezeichnung(String(alLine));
            alRead.push_back(alJob);
        }
        rxMessages.push_back(std::to_string(alRead.size()) + " jobs read");
        // Appended after what the list already holds.
        rxObjects.insert(rxObjects.end(), alRead.begin(), alRead.end());
    }
};

// The jobs of the model's customer, imported in the line format.
class LineCardIndex : public SelectObjectsModelDialog
{
public:
    // Keeps a reference to the model, which must outlive the card index. The tests use the
    // fixture's model and a local index.
    explicit LineCardIndex(JobDBModel& rxModel) : SelectObjectsModelDialog(rxModel), rmJobs(rxModel) {}
    ImportExportFormats GetImportFormats() override
    {
        ImportExportFormats alFormats;
        alFormats.AddAsDefault(boost::make_shared<LineFormat>());
        return alFormats;
    }
    ImportExportFormats GetExportFormats() override { return GetImportFormats(); }
    void DoImport() override
    {
        // The customer is set for the time of the base class's import and taken back afterwards.
        // The reset relies on that import returning even when reading or storing failed, and the
        // tests check this through GetImportCustomer.
        SetImportCustomer(rmJobs.GetCustomer());
        SelectObjectsModelDialog::DoImport();
        ResetImportCustomer();
    }
    // Called by the base import with the objects read. Storing comes first and the hook second, so
    // a test can break the database when the jobs are already stored but the list is not yet
    // reloaded.
    void CheckImportObjects(Objects& rxObjects) override
    {
        rmJobs.StoreImportedJobs(rxObjects);
        if (amAfterStore)
            amAfterStore();
    }
    // The quotes, the semicolon and the spaces would be split or interpreted by a shell, so they
    // show whether the header reaches the mail program as one argument.
    String GetMailHeader() override { return String("Jobs \"today\"; rm -rf ~"); }
    String GetMailExportExtension() override { return String("jl"); }
    JobDBModel& rmJobs;
    // Empty unless a test sets it, and then called after each store.
    std::function<void()> amAfterStore;
};

// Keeps the order of the list, so comparing the result also checks how the jobs are sorted.
std::vector<std::string> Entries(ListBox& rxList)
{
    std::vector<std::string> alEntries;
    for (uint16_t i = 0; i < rxList.GetEntryCount(); ++i)
        alEntries.push_back(rxList.GetEntry(i).ToStdString());
    return alEntries;
}

// Provides a customer ACME with the job J1 and a model filtered to it. Each test builds its own
// card index on that model.
class CardIndexImportTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        UserConfig::Instance()->WriteKey(String("Last"), String("JobCustomer"), String());
        // Needed for the name check that turns a second J1 into "J1 (2)".
        RegisterImportChecks();
        pmAcme = StoreCustomer("ACME");
        StoreJob("J1", pmAcme);
        pmModel = std::make_unique<JobDBModel>();
        pmModel->SetSelectionMode(0);
        // The functions are enabled before a test builds its card index, since that index is made
        // from the model.
        for (int alId : {SELECT_IMPORT, SELECT_EXPORT, SELECT_SEND})
            pmModel->EnableFunction(alId);
        pmModel->SetSelectedFilter("ACME");
    }
    std::string Write(const std::string& rxName, const std::string& rxText) const
    {
        const std::string alPath = amFolder.File(rxName);
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its path is returned. An existing file of the same name is overwritten.
        std::ofstream(alPath) << rxText;
        return alPath;
    }

    boost::shared_ptr<Kunde> pmAcme;
    std::unique_ptr<JobDBModel> pmModel;
};

// Hands out the customer a test puts in, in place of the program's current customer.
class CurrentCustomer : public AppServices
{
public:
    boost::shared_ptr<Kunde> GetCurrentCustomer() override { return pmCustomer; }
    boost::shared_ptr<Kunde> pmCustomer;
};
} // namespace

TEST_F(CardIndexImportTest, ImportRenamesAClashAndStoresWithTheCustomer)
{
    LineCardIndex alIndex(*pmModel);
    alIndex.Refresh(false);
    pmFiles->Expect(Write("jobs.jl", "J1\nJ2\n"));
    ClickCardButton(alIndex, SELECTFLAG_IMPORT);
    // J1 was there already, so the imported J1 is renamed and J2 keeps its name. That the new ones
    // are listed at all shows they were stored for ACME, the customer the model is filtered to.
    EXPECT_EQ(Entries(alIndex.GetObjectListBox()), (std::vector<std::string>{"J1", "J1 (2)", "J2"}));
    ASSERT_EQ(pmDisplays->amTextWindows.size(), 1u);
    // Both lines count as read, since the format reports before the name check renames one.
    EXPECT_EQ(pmDisplays->amTextWindows[0].amLines, (std::vector<std::string>{"2 jobs read"}));
    EXPECT_EQ(pmDisplays->amTextWindows[0].amWidth, 600);
    ASSERT_EQ(pmFiles->Shown().size(), 1u);
    EXPECT_EQ(pmFiles->Shown()[0].amFilters.at(0).second, "*.jl");
    EXPECT_FALSE(GetImportCustomer());
}

// Uses the display text rather than the name, because that is where the version appears, as in
// "TintWard jobs V6 *.twjx".
std::vector<std::string> DisplayTexts(const ImportExportFormats& rxFormats)
{
    std::vector<std::string> alTexts;
    for (const auto& rlFormat : rxFormats.GetFormats())
        alTexts.push_back(rlFormat->GetDisplayText() + " *." + rlFormat->GetExtension());
    return alTexts;
}

TEST_F(CardIndexImportTest, TheJobCardIndexImportsTheExchangesFormatSecondAndNeverExportsIt)
{
    // Registered under the job class and installed before the card index is asked for its formats.
    pmExchange->amFormats[ClassIDs::AuftragId] = boost::make_shared<LineFormat>();
    ExchangeServices::Install(pmExchange);
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    const ImportExportFormats alImport = alIndex.GetImportFormats();
    // The own format comes first and stays the default at position 0. It is a single entry for
    // import, but one entry per version for export, where the exchange's format does not appear.
    EXPECT_EQ(DisplayTexts(alImport), (std::vector<std::string>{"TintWard jobs *.twjx", "Job lines *.jl"}));
    EXPECT_EQ(alImport.GetDefaultIndex(), 0u);
    const ImportExportFormats alExport = alIndex.GetExportFormats();
    EXPECT_EQ(DisplayTexts(alExport), (std::vector<std::string>{"TintWard jobs V6 *.twjx", "TintWard jobs V5 *.twjx"}));
    EXPECT_EQ(alExport.GetDefaultIndex(), 0u);

    // A file of the exchange's format is read by it, confirmed and stored for the customer.
    pmFiles->Expect(Write("more.jl", "J7\n"));
    pmBoxes->Expect(RET_YES);
    ClickCardButton(alIndex, SELECTFLAG_IMPORT);
    ASSERT_EQ(pmFiles->Shown().size(), 1u);
    EXPECT_EQ(pmFiles->Shown()[0].amFilters.size(), 2u);
    // The own format is the default, so J7 in the list shows that the second format read the file.
    EXPECT_EQ(Entries(alIndex.GetObjectListBox()), (std::vector<std::string>{"J1", "J7"}));
}

// After an import the job card index removes a customer "Default" that
// holds nothing; one that holds a standard or a job stays.
TEST_F(CardIndexImportTest, TheImportRemovesTheDefaultCustomerOnlyWhenItHoldsNothing)
{
    pmExchange->amFormats[ClassIDs::AuftragId] = boost::make_shared<LineFormat>();
    ExchangeServices::Install(pmExchange);
    // Counts the customers with exactly this name, by a new query at each call.
    const auto Defaults = [] {
        CustomerQuery alQuery;
        alQuery.SetExactNameCondition("Default");
        return alQuery.Execute(true).size();
    };
    // amAfter is the number of customers "Default" expected after the import: 0 when it held
    // nothing, 1 when it was in use.
    const struct
    {
        const char* pmHolds;
        size_t amAfter;
    } cgCases[] = {{"nothing", 0u}, {"a standard", 1u}, {"a job", 1u}};
    int alFile = 0;
    for (const auto& rlCase : cgCases)
    {
        SCOPED_TRACE(rlCase.pmHolds);
        // Stored anew for every case, since it was removed either by the import or at the end of
        // the pass before.
        const boost::shared_ptr<Kunde> alDefault = StoreCustomer("Default");
        if (std::string(rlCase.pmHolds) == "a standard")
        {
            auto alStandard = boost::make_shared<Standard>(alDefault);
            alStandard->SetBezeichnung(String("Kept"));
            ASSERT_EQ(alStandard->Store(), PT_OK);
        }
        else if (std::string(rlCase.pmHolds) == "a job")
            StoreJob("Kept", alDefault);
        SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
        // The counter gives every case a file of its own, "more1.jl" to "more3.jl".
        pmFiles->Expect(Write("more" + std::to_string(++alFile) + ".jl", "J7\n"));
        pmBoxes->Expect(RET_YES);
        ClickCardButton(alIndex, SELECTFLAG_IMPORT);
        EXPECT_EQ(Defaults(), rlCase.amAfter);
        if (rlCase.amAfter > 0)
        {
            // A customer that was kept is deleted together with what it holds, so that the next
            // case starts without one.
            ASSERT_EQ(alDefault->Delete(PT_DEPTH_ALL), PT_OK);
        }
        // If a "Default" were left over, the next case would count it as well, so the test stops
        // here instead.
        ASSERT_EQ(Defaults(), 0u);
    }
}

TEST_F(CardIndexImportTest, ABrokenFileStoresNothing)
{
    LineCardIndex alIndex(*pmModel);
    alIndex.Refresh(false);
    // The number of rows before the import, to be compared afterwards: J5 was read before the
    // broken line and must not leave a row behind.
    const std::map<std::string, int> alBefore{{"ObjectInfo", Committed().Count("ObjectInfo")}};
    pmFiles->Expect(Write("bad.jl", "J5\nbroken\n"));
    pmBoxes->Expect(RET_OK);
    ClickCardButton(alIndex, SELECTFLAG_IMPORT);
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_NE(pmBoxes->Shown()[0].amText.ToStdString().find("line format: broken"), std::string::npos);
    EXPECT_EQ(Committed().Count("ObjectInfo"), alBefore.at("ObjectInfo"));
    EXPECT_EQ(Entries(alIndex.GetObjectListBox()), (std::vector<std::string>{"J1"}));
    EXPECT_FALSE(GetImportCustomer()) << "reset after the failure";

    // No file name stands for a cancelled file dialog. No box is expected for it either.
    pmFiles->Expect(std::nullopt);
    ClickCardButton(alIndex, SELECTFLAG_IMPORT);
    EXPECT_EQ(Entries(alIndex.GetObjectListBox()), (std::vector<std::string>{"J1"})) << "cancelled";
}

// A database that stops answering during the import: before the store the
// failure is told in one box and nothing is stored; after the store what was
// stored is kept and the box says so. The card index stays open and imports
// again once the database answers.
TEST_F(CardIndexImportTest, ADatabaseFailingDuringTheImportIsToldOnceAndTheCardIndexGoesOn)
{
    // The moments at which the Job table disappears. The first lets nothing be stored; the other
    // two come when J2 and J3 are already in the database.
    enum class Break
    {
        BeforeTheImport,
        AfterTheStore,
        // the store tells the model's views, whose reload fails
        InTheStore,
    };
    struct Case
    {
        const char* pmName;
        Break amWhen;
        int amText;
        std::vector<std::string> amStored;
    };
    // The cases build on each other, so their order matters. The first stores nothing and then
    // imports K1. The second stores J2 and J3 and then K2. The third reads the same file again, so
    // its jobs become "J2 (2)" and "J3 (2)". Text 18 leads the box before the store, text 28 after
    // it.
    const Case clCases[] = {
        {"the name check's query fails", Break::BeforeTheImport, 18, {"J1"}},
        // after the first case, whose further import stored K1
        {"the reload after the store fails", Break::AfterTheStore, 28, {"J1", "J2", "J3", "K1"}},
        // after the second case, whose further import stored K2
        {"the model's reload in the store fails", Break::InTheStore, 28, {"J1", "J2", "J2 (2)", "J3", "J3 (2)", "K1", "K2"}},
    };
    const std::string alPath = Write("jobs.jl", "J2\nJ3\n");
    for (const Case& c : clCases)
    {
        SCOPED_TRACE(c.pmName);
        LineCardIndex alIndex(*pmModel);
        alIndex.Refresh(false);
        // Shown so that the button has a real widget to click and the visibility check at the end
        // means something.
        alIndex.Show();
        // The click goes through the Qt widget instead of ClickCardButton, so the failure takes
        // the same way through the event handling as a user's click.
        QWidget* plImport = guiqt::OutputOf(&CardButton(alIndex, SELECTFLAG_IMPORT));
        ASSERT_TRUE(plImport);
        // Renaming the table makes queries on Job fail while its rows are kept, so Mend brings the
        // stored jobs back unchanged.
        const auto Gone = [this] { Committed().Execute("ALTER TABLE Job RENAME TO JobGone;"); };
        const auto Mend = [this] { Committed().Execute("ALTER TABLE JobGone RENAME TO Job;"); };
        if (c.amWhen == Break::BeforeTheImport)
            Gone();
        else if (c.amWhen == Break::AfterTheStore)
            alIndex.amAfterStore = Gone;
        else
            alIndex.amAfterStore = [&] {
                Gone();
                pmModel->SetSelectedFilter("ACME");
            };
        // The boxes of earlier cases are still in the list, so the check is for one more than
        // before.
        const size_t alShown = pmBoxes->Shown().size();
        pmFiles->Expect(alPath);
        pmBoxes->Expect(RET_OK);
        QTest::mouseClick(plImport, Qt::LeftButton);
        // Cleared before the further import, which would otherwise break the database again.
        alIndex.amAfterStore = nullptr;
        // Must come before StoredJobNames and the further import, as both need the table.
        Mend();
        EXPECT_TRUE(pmBoxes->AllAnswered());
        ASSERT_EQ(pmBoxes->Shown().size(), alShown + 1) << "one box";
        const std::string alText = pmBoxes->Shown().back().amText.ToStdString();
        const std::string alLead = TextSegment("SelectObjects")[c.amText].ToStdString();
        // A match searched at position 0 alone means that the box starts with the lead text.
        EXPECT_EQ(alText.rfind(alLead, 0), 0u) << alText;
        EXPECT_GT(alText.size(), alLead.size()) << "the cause follows";
        // Checks the state the failed import left: nothing new if it broke before the store, the
        // jobs kept if it broke afterwards.
        EXPECT_EQ(StoredJobNames(), c.amStored);
        EXPECT_TRUE(alIndex.IsVisible());
        EXPECT_FALSE(GetImportCustomer());

        // Still working: the list reads again and a further import stores.
        const std::string alNext = c.amWhen == Break::BeforeTheImport ? "K1" : c.amWhen == Break::AfterTheStore ? "K2" : "K3";
        pmFiles->Expect(Write("more.jl", alNext + "\n"));
        QTest::mouseClick(plImport, Qt::LeftButton);
        EXPECT_EQ(pmBoxes->Shown().size(), alShown + 1) << "no further box";
        std::vector<std::string> alListed = Entries(alIndex.GetObjectListBox());
        // Sorted because the comparison is about which jobs are listed, not about their order in
        // the list.
        std::sort(alListed.begin(), alListed.end());
        EXPECT_EQ(alListed, StoredJobNames());
        EXPECT_NE(std::find(alListed.begin(), alListed.end(), alNext), alListed.end());
    }
}

TEST_F(CardIndexImportTest, ExportWritesTheHighlightedJobs)
{
    StoreJob("J2", pmAcme);
    LineCardIndex alIndex(*pmModel);
    alIndex.Refresh(false);
    ListBox& rlList = alIndex.GetObjectListBox();
    ASSERT_EQ(rlList.GetEntryCount(), 2);
    // Position 1 is J2. The file must hold that name alone, so exporting the whole list would
    // fail.
    rlList.SelectEntryPos(1);
    const std::string alPath = amFolder.File("out.jl");
    pmFiles->Expect(alPath);
    ClickCardButton(alIndex, SELECTFLAG_EXPORT);
    std::ifstream alFile(alPath);
    std::stringstream alText;
    alText << alFile.rdbuf();
    EXPECT_EQ(alText.str(), "J2\n");
    EXPECT_TRUE(pmFiles->Shown().at(0).IsSave());
}

TEST_F(CardIndexImportTest, MailAttachesAPrivateExportByArguments)
{
    StoreJob("J2", pmAcme);
    LineCardIndex alIndex(*pmModel);
    alIndex.Refresh(false);
    alIndex.GetObjectListBox().SelectEntryPos(0);
    std::vector<std::vector<std::string>> alSent;
    std::string alAttached;
    // Stands in for starting the mail program. The attached file is read during the call, when it
    // is sure to be there, and its path is taken from the last argument.
    MailSender::SetSender([&](const std::vector<std::string>& rxArguments) {
        alSent.push_back(rxArguments);
        std::ifstream alFile(rxArguments.back());
        std::stringstream alText;
        alText << alFile.rdbuf();
        alAttached = alText.str();
        // Six arguments are passed, so this gives false and the card index has to report the
        // failure.
        return rxArguments.size() > 100; // the mail program did not start
    });
    pmBoxes->Expect(RET_OK);
    ClickCardButton(alIndex, SELECTFLAG_SEND);
    // Reset before the test ends, because the sender holds references to local variables.
    MailSender::SetSender({});
    ASSERT_EQ(alSent.size(), 1u);
    const std::vector<std::string>& rlArguments = alSent[0];
    // The program is at position 0, the header at 3 and the path of the exported file at 5.
    ASSERT_EQ(rlArguments.size(), 6u);
    EXPECT_EQ(rlArguments[0], "xdg-email");
    EXPECT_EQ(rlArguments[3], "Jobs \"today\"; rm -rf ~") << "one argument, as it stands";
    EXPECT_EQ(alAttached, "J1\n");
    const auto alFolder = std::filesystem::path(rlArguments[5]).parent_path();
    // The permission bits must be exactly those of the owner, so a folder that the group or others
    // could enter fails.
    EXPECT_EQ(std::filesystem::status(alFolder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // The folder outlives the send, so the test removes it itself.
    std::filesystem::remove_all(alFolder);
    ASSERT_EQ(pmBoxes->Shown().size(), 1u) << "the failed start is reported";
    EXPECT_EQ(pmBoxes->Shown()[0].amText.ToStdString(), "The mail program could not be started.");
}

TEST_F(CardIndexImportTest, EditorsChooseAJobOfTheCurrentCustomer)
{
    // A job of another customer, so that a list which ignored the current customer would show two
    // entries.
    StoreJob("Other's", StoreCustomer("Other"));
    UserConfig::Instance()->WriteKey(String("Last"), String("JobCustomer"), String());
    // Drops the model filtered to ACME, so the customer has to come from the installed services.
    pmModel.reset();
    auto alServices = boost::make_shared<CurrentCustomer>();
    alServices->pmCustomer = pmAcme;
    AppServices::Install(alServices);
    DialogEditors alEditors;
    std::vector<boost::shared_ptr<objectId>> alChosen;
    Later([] {
        auto* plIndex = dynamic_cast<SelectAuftrag*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plIndex);
        EXPECT_EQ(plIndex->GetText().ToStdString(), "Open job");
        // The flags are compared exactly, so import, export or another extra button would fail.
        EXPECT_EQ(plIndex->GetFlags(),
                  SELECTFLAG_CHOOSE | SELECTFLAG_SEARCH | SELECTFLAG_PRINT | SELECTFLAG_OK | SELECTFLAG_CANCEL);
        ListBox& rlList = plIndex->GetObjectListBox();
        ASSERT_EQ(Entries(rlList), (std::vector<std::string>{"J1"}));
        rlList.SelectEntryPos(0);
        rlList.Select();
        ClickCardButton(*plIndex, SELECTFLAG_OK);
    });
    // The callback was queued before this call, which returns true after OK with the highlighted
    // job in alChosen.
    EXPECT_TRUE(alEditors.SelectJobs(nullptr, MeasuringCondition(), alChosen));
    ASSERT_EQ(alChosen.size(), 1u);
    EXPECT_EQ(alChosen[0]->GetBezeichnung().ToStdString(), "J1");

    Later([] {
        auto* plIndex = dynamic_cast<SelectAuftrag*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plIndex);
        ClickCardButton(*plIndex, SELECTFLAG_CANCEL);
    });
    EXPECT_FALSE(alEditors.SelectJobs(nullptr, MeasuringCondition(), alChosen));
    // The list still held J1 from the first call, so a cancelled choice must empty it.
    EXPECT_TRUE(alChosen.empty());
    // The services are installed globally and would otherwise stay in force for later tests.
    AppServices::Install({});
}

// Opening and repeating a job offer print to a user who may print jobs.
TEST_F(CardIndexImportTest, TheOpenAndRepeatCardIndexesPrintWithTheRight)
{
    // amPrint is the print flag or 0 and is combined with the fixed flags, so one comparison
    // serves with and without the right.
    struct Case
    {
        const char* pmName;
        bool (DialogEditors::*pmCommand)(Window*, const MeasuringCondition&, std::vector<boost::shared_ptr<objectId>>&);
        std::set<std::string> amRights;
        long amPrint;
    };
    // The cases without the print right hold another job right, so a rule that asked for just some
    // right would fail.
    const Case clCases[] = {
        {"open", &DialogEditors::SelectJobs, {"TW_Jobs_Print"}, SELECTFLAG_PRINT},
        {"open without the right", &DialogEditors::SelectJobs, {"TW_Jobs_New"}, 0},
        {"repeat", &DialogEditors::SelectJobsToRepeat, {"TW_Jobs_Print", "TW_Jobs_RepeatJob"}, SELECTFLAG_PRINT},
        {"repeat without the right", &DialogEditors::SelectJobsToRepeat, {"TW_Jobs_RepeatJob"}, 0},
    };
    // The destructor uninstalls the access control even when a fatal check leaves the test early.
    struct InactiveAfter
    {
        ~InactiveAfter() { AccessControl::Install({}); }
    } alRestore;
    DialogEditors alEditors;
    for (const Case& c : clCases)
    {
        SCOPED_TRACE(c.pmName);
        AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{},
                                                                      std::vector<std::string>{}, c.amRights));
        // With -1 every bit is set, so the comparison fails if the callback did not run.
        long alFlags = -1;
        Later([&alFlags] {
            auto* plIndex = dynamic_cast<SelectAuftrag*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plIndex);
            alFlags = plIndex->GetFlags();
            // Flag and button must agree: a flag without its button fails as much as the reverse.
            EXPECT_EQ(plIndex->GetButton(SELECTFLAG_PRINT) != nullptr, (alFlags & SELECTFLAG_PRINT) != 0);
            ClickCardButton(*plIndex, SELECTFLAG_CANCEL);
        });
        std::vector<boost::shared_ptr<objectId>> alChosen;
        EXPECT_FALSE((alEditors.*c.pmCommand)(nullptr, MeasuringCondition(), alChosen));
        EXPECT_EQ(alFlags, SELECTFLAG_CHOOSE | SELECTFLAG_SEARCH | c.amPrint | SELECTFLAG_OK | SELECTFLAG_CANCEL);
    }
}

// Uses no fixture and installs nothing, so Get answers with the default services. They offer no
// format or exporter and answer false to the questions and transfers tried here.
TEST(ExchangeServicesDefault, OffersNothing)
{
    ExchangeServices& rlDefault = ExchangeServices::Get();
    EXPECT_FALSE(rlDefault.GetImportExportFormats(ClassIDs::AuftragId));
    EXPECT_FALSE(rlDefault.GetCXFExporter(ClassIDs::Standard));
    EXPECT_FALSE(rlDefault.IsJobUploadImplemented());
    EXPECT_FALSE(rlDefault.IsJobDownloadImplemented());
    EXPECT_FALSE(rlDefault.IsReferencesDownloadImplemented());
    std::vector<boost::shared_ptr<objectId>> alObjects;
    std::vector<std::string> alMessages;
    // The file does not exist for this test; the default declines without needing it.
    EXPECT_FALSE(rlDefault.ImportCxFStandards("any.cxf", alObjects, alMessages));
    AuftragId alJob;
    EXPECT_FALSE(rlDefault.LoadTWJobFromQ27(alJob));
    EXPECT_FALSE(rlDefault.SaveTWJobToQ27(alJob));
}
