// The job card index's instrument buttons over a fake job file, its
// information pane, the customer icons of its filter list and its print.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"
#include "tests/platform/util/ui/UiTest.h"

#include "dialogs/AuftragObjectInfoDialog.h"
#include "dialogs/JobDBModel.h"
#include "dialogs/SelectAuftrag.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/WindowImpl.h"
#include "platform/instrument/KivexSpmBackend.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/RecordingPrinter.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TextInputDialog.h"

#include <QTest>

#include <boost/make_shared.hpp>

#include <deque>
#include <optional>

namespace
{
// Drives the card index SelectAuftrag over stored jobs of a customer named ACME and a fake job
// exchange, and checks what its load, send, information and print buttons do. The exchange, the
// instrument library, the rights and the printer are process-wide, so tests swap them with Install
// or SetInstance calls, and those they change are put back. Answers to message boxes and name
// inputs are queued before the action that opens them. Results are then read from the shown boxes,
// the recorded prompts, what the exchange or printer got, and a fresh query of the stored jobs.
class JobTransferTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SPMLib::CreateSPMLib(0);
        ExchangeServices::Install(pmExchange);
        pmAcme = StoreCustomer("ACME");
        pmModel = JobModelFor("ACME");
    }
    void TearDown() override
    {
        // One test installs limited rights. Clearing them here, and not in that test, covers the
        // case where an ASSERT leaves it early.
        AccessControl::Install({});
        SPMLib::DestroySPMLib();
        DialogTest::TearDown();
    }
    // The names of the stored jobs of customers named ACME, sorted.
    std::vector<std::string> AcmeJobs() const
    {
        // Customers are compared by name and not by identity, so the jobs of a second customer
        // called ACME count too. Objects that are no AuftragId and jobs without a customer are
        // skipped.
        std::vector<std::string> alNames;
        JobQuery alQuery;
        for (const auto& rlObject : alQuery.Execute(false))
        {
            auto alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject);
            if (alJob && alJob->GetKunde() && alJob->GetKunde()->GetBezeichnung() == String("ACME"))
                alNames.push_back(alJob->GetBezeichnung().ToStdString());
        }
        // Sorting frees the expected lists from the query's order. Duplicates stay, so two jobs of
        // one name show up as two entries.
        std::sort(alNames.begin(), alNames.end());
        return alNames;
    }
    // Each name input in turn: a text typed and OK, or nullopt for Cancel.
    void AnswerNameInputs(std::deque<std::optional<std::string>> axAnswers)
    {
        if (axAnswers.empty())
            return;
        // Each call schedules one answer and hands the rest of the queue to a nested call. The
        // lambda is mutable because it pops from its own copy of the queue.
        Later([this, axAnswers]() mutable {
            auto* plInput = dynamic_cast<TextInputDialog*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plInput) << "a name input is open";
            // Read before SetText below overwrites it, so this is the text the dialog itself
            // proposed.
            amPrompts.push_back(plInput->GetText().ToStdString());
            const std::optional<std::string> alAnswer = axAnswers.front();
            axAnswers.pop_front();
            // The next answer is scheduled before this dialog's button is clicked, since the click
            // lets the loading code go on and perhaps open another input.
            AnswerNameInputs(axAnswers);
            if (alAnswer)
            {
                plInput->GetEdit().SetText(String(*alAnswer));
                plInput->GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
            }
            else
                plInput->GetButtonBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
        });
    }

    boost::shared_ptr<Kunde> pmAcme;
    // Card indexes are built on a reference to this model. They are locals of the tests, so they
    // end before the fixture gives it up.
    std::unique_ptr<JobDBModel> pmModel;
    // The initial text of each name input shown.
    std::vector<std::string> amPrompts;
};

// Gives -1 for a missing button, so a comparison with a real position fails instead of reading
// through a null pointer.
long TopOf(const PushButton* pxButton)
{
    return pxButton ? long(pxButton->GetPosPixel().Y()) : -1;
}
} // namespace

// Takes away one condition at a time: first the exchange, then the library, then the instrument's
// job file functions. A new card index is built for each state, and the last one has everything.
TEST_F(JobTransferTest, ButtonsOnlyWithTheInstrumentAndTheJobFileFunctions)
{
    ExchangeServices::Install({});
    long alInfoTop = 0;
    {
        SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
        EXPECT_FALSE(alIndex.GetButton(SelectAuftrag::LOAD_FROM_INSTRUMENT)) << "the default has no job file";
        EXPECT_FALSE(alIndex.GetButton(SelectAuftrag::SEND_TO_INSTRUMENT));
        alInfoTop = TopOf(alIndex.GetButton(SELECTFLAG_INFO));
        // This top is the reference for the later checks. Requiring more than 0 also rules out the
        // -1 of a missing button.
        ASSERT_GT(alInfoTop, 0);
    }
    ExchangeServices::Install(pmExchange);
    // The exchange is back at this point, so the missing library alone accounts for the missing
    // button.
    SPMLib::DestroySPMLib();
    {
        SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
        EXPECT_FALSE(alIndex.GetButton(SelectAuftrag::LOAD_FROM_INSTRUMENT)) << "no instrument library";
    }
    SPMLib::CreateSPMLib(0);
    InstallSpmBackend(std::make_shared<KivexSpmBackend>("/nonexistent/libkivex.so"));
    {
        SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
        EXPECT_FALSE(alIndex.GetButton(SelectAuftrag::LOAD_FROM_INSTRUMENT)) << "an instrument without job files";
        EXPECT_FALSE(alIndex.GetButton(SelectAuftrag::SEND_TO_INSTRUMENT));
        EXPECT_EQ(TopOf(alIndex.GetButton(SELECTFLAG_INFO)), alInfoTop);
    }
    // Ends the backend installed above, so the following index has library, exchange and job file
    // functions together.
    InstallSpmBackend(nullptr);
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    const PushButton* plLoad = alIndex.GetButton(SelectAuftrag::LOAD_FROM_INSTRUMENT);
    const PushButton* plSend = alIndex.GetButton(SelectAuftrag::SEND_TO_INSTRUMENT);
    ASSERT_TRUE(plLoad && plSend);
    EXPECT_EQ(TopOf(plLoad), alInfoTop) << "they take the information button's place";
    // The two instrument buttons push the information button down by 78 pixels: were its top 100
    // without them, it would be 178 here.
    EXPECT_EQ(TopOf(alIndex.GetButton(SELECTFLAG_INFO)), alInfoTop + 78);
    EXPECT_EQ(plLoad->GetQuickHelpText(), TextSegment("SelectAuftrag")[10]);
    EXPECT_EQ(plSend->GetQuickHelpText(), TextSegment("SelectAuftrag")[9]);
    // The index was built before this job was stored, so it needs the Refresh to list it for the
    // picture.
    StoreJob("J1", pmAcme);
    alIndex.Refresh(false);
    alIndex.Show();
    EXPECT_FALSE(GrabPicture(alIndex, "JobCardIndexWithInstrumentButtons").empty());
    EXPECT_FALSE(alIndex.GetFlags() & SELECTFLAG_CHOOSE) << "the ids are no flags of the card index";
}

TEST_F(JobTransferTest, LoadNeedsACustomerAndShowsItsGreyImageWithout)
{
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    PushButton* plLoad = alIndex.GetButton(SelectAuftrag::LOAD_FROM_INSTRUMENT);
    ASSERT_TRUE(plLoad);
    EXPECT_TRUE(plLoad->IsEnabled());
    EXPECT_EQ(plLoad->GetImage(), Bitmap(ResId(1026)));
    // The filter is changed on the model while the index is open, and the button follows without a
    // Refresh.
    pmModel->SetSelectedFilter(TextSegment("Kunde")[8].ToStdString());
    EXPECT_FALSE(plLoad->IsEnabled()) << "all customers listed";
    EXPECT_EQ(plLoad->GetImage(), Bitmap(ResId(1226)));
    EXPECT_TRUE(alIndex.GetButton(SelectAuftrag::SEND_TO_INSTRUMENT)->IsEnabled());
    pmExchange->amLoadName = "Q";
    // Calls the handler directly, past the disabled button, to show that it refuses by itself. The
    // exchange does offer a job, so an empty result comes from the missing customer.
    alIndex.LoadJobFromQ27Hdl(nullptr);
    EXPECT_TRUE(AcmeJobs().empty()) << "nothing loaded without a customer";
}

// Loading imports a job: once the import's right is taken, the load button
// of a card index opened with it refuses; given again, it loads.
TEST_F(JobTransferTest, LoadAsksTheImportRightWhenPressed)
{
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    // The frame is shown because this test sends mouse clicks through Qt instead of calling the
    // handler.
    guiqt::FrameOf(&alIndex)->show();
    PushButton* plLoad = alIndex.GetButton(SelectAuftrag::LOAD_FROM_INSTRUMENT);
    ASSERT_TRUE(plLoad && plLoad->IsEnabled());
    pmExchange->amLoadName = "Q";
    // Replaces the rights while the same index stays open, so the outcome depends on the rights at
    // the time of the press.
    const auto lAs = [](std::set<std::string> axRights) {
        AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{},
                                                                      std::vector<std::string>{}, std::move(axRights)));
    };

    // The right to make new jobs is not enough for loading; the press ends in one message box and
    // nothing is stored.
    lAs({"TW_Jobs_New"});
    pmBoxes->Expect(RET_OK);
    QTest::mouseClick(guiqt::OutputOf(plLoad), Qt::LeftButton);
    EXPECT_EQ(pmBoxes->ShownTexts(), std::vector<std::string>{TextSegment("CardIndexRights")[16].ToStdString()});
    EXPECT_TRUE(AcmeJobs().empty());

    lAs({"TW_Jobs_Import"});
    pmBoxes->Expect(RET_YES); // the confirmation of the loaded job
    QTest::mouseClick(guiqt::OutputOf(plLoad), Qt::LeftButton);
    EXPECT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(AcmeJobs(), std::vector<std::string>{"Q"});
}

TEST_F(JobTransferTest, OnlyASameNamedCustomersJobRaisesTheQuestion)
{
    StoreJob("J1", pmAcme);
    StoreJob("Other's", StoreCustomer("Other"));
    // A separate customer record that shares only the name with pmAcme.
    StoreJob("Namesake's", StoreCustomer("ACME"));
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());

    pmExchange->amLoadName = "Other's";
    pmBoxes->Expect(RET_YES); // the confirmation of the loaded job
    alIndex.LoadJobFromQ27Hdl(nullptr);
    ASSERT_EQ(pmBoxes->Shown().size(), 1u) << "a job of another customer does not clash";
    // "Other's" is in this list because the loaded copy now belongs to ACME; the job of the
    // customer Other is not counted.
    EXPECT_EQ(AcmeJobs(), (std::vector<std::string>{"J1", "Namesake's", "Other's"}));

    pmExchange->amLoadName = "Namesake's";
    pmBoxes->Expect(RET_NO);  // keep the name
    pmBoxes->Expect(RET_YES); // confirmed
    alIndex.LoadJobFromQ27Hdl(nullptr);
    // Shown() gathers boxes over the whole test: one from the first load, then the question at
    // index 1 and the confirmation at index 2.
    ASSERT_EQ(pmBoxes->Shown().size(), 3u);
    EXPECT_EQ(pmBoxes->Shown()[1].amKind, BoxKind::Warning);
    EXPECT_EQ(pmBoxes->Shown()[1].amText, TextSegment("Job1ToQ27")[10] + String("\"Namesake's\"") +
                                              TextSegment("Job1ToQ27")[11]);
    // Answering No keeps the taken name, so "Namesake's" is stored a second time.
    EXPECT_EQ(AcmeJobs(), (std::vector<std::string>{"J1", "Namesake's", "Namesake's", "Other's"}));
    // The list goes by the customer itself: J1 and the two loaded jobs make 3, while AcmeJobs
    // counts 4 with the namesake's own job.
    EXPECT_EQ(alIndex.GetObjectListBox().GetEntryCount(), 3) << "refreshed: ACME's own jobs";

    // Loading lowercase "j1" is no clash: names compare with their case.
    pmExchange->amLoadName = "j1";
    pmBoxes->Expect(RET_YES);
    alIndex.LoadJobFromQ27Hdl(nullptr);
    // Just one box more than the 3 before, the confirmation.
    EXPECT_EQ(pmBoxes->Shown().size(), 4u);
}

// Loading J1 raises the question, Yes opens an input proposing J1, and J2 is typed. That name is
// taken too, so the question and the input come again, now proposing J2, and Cancel ends the load.
TEST_F(JobTransferTest, ARenameToATakenNameAsksAgainAndCancelStoresNothing)
{
    StoreJob("J1", pmAcme);
    StoreJob("J2", pmAcme);
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    pmExchange->amLoadName = "J1";
    pmBoxes->Expect(RET_YES);
    pmBoxes->Expect(RET_YES);
    AnswerNameInputs({"J2", std::nullopt});
    alIndex.LoadJobFromQ27Hdl(nullptr);
    EXPECT_EQ(amPrompts, (std::vector<std::string>{"J1", "J2"}));
    EXPECT_EQ(pmBoxes->Shown().size(), 2u) << "asked for J1, then for J2; no confirmation";
    EXPECT_EQ(AcmeJobs(), (std::vector<std::string>{"J1", "J2"}));

    // A closed box stops as well.
    pmBoxes->Expect(RET_CANCEL);
    alIndex.LoadJobFromQ27Hdl(nullptr);
    EXPECT_EQ(AcmeJobs(), (std::vector<std::string>{"J1", "J2"}));
}

TEST_F(JobTransferTest, AnEmptyNameIsAskedAgainThenTheJobIsConfirmedAndStored)
{
    StoreJob("J1", pmAcme);
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    pmExchange->amLoadName = "J1";
    pmBoxes->Expect(RET_YES);
    // The empty text raises no message box: the input just opens again, proposing the empty text.
    // "Fresh" is free, so the confirmation follows.
    AnswerNameInputs({"", "Fresh"});
    pmBoxes->Expect(RET_NO); // the confirmation refused
    alIndex.LoadJobFromQ27Hdl(nullptr);
    EXPECT_EQ(amPrompts, (std::vector<std::string>{"J1", ""}));
    EXPECT_EQ(AcmeJobs(), (std::vector<std::string>{"J1"})) << "not confirmed";

    amPrompts.clear();
    // The same load again: Yes to the rename question, a free name, then Yes to the confirmation,
    // which stores the job.
    pmBoxes->Expect(RET_YES);
    AnswerNameInputs({"Fresh"});
    pmBoxes->Expect(RET_YES);
    alIndex.LoadJobFromQ27Hdl(nullptr);
    EXPECT_EQ(AcmeJobs(), (std::vector<std::string>{"Fresh", "J1"}));

    // An empty name stands for an instrument that hands over nothing. No answers are queued, as no
    // box is due.
    pmExchange->amLoadName.clear();
    alIndex.LoadJobFromQ27Hdl(nullptr);
    EXPECT_EQ(AcmeJobs(), (std::vector<std::string>{"Fresh", "J1"})) << "the instrument gave no job";
}

TEST_F(JobTransferTest, SendingHandsEachSelectedJobAsStored)
{
    StoreJob("A", pmAcme);
    const auto alB = StoreJob("B", pmAcme);
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    alIndex.Refresh(false);
    alIndex.SaveJobsToQ27Hdl(nullptr);
    EXPECT_TRUE(pmExchange->amSent.empty()) << "nothing selected";
    // Renamed in the database after the list was read: the stored name goes.
    alB->SetBezeichnung(String("B2"));
    ASSERT_EQ(alB->Store(), PT_OK);
    ListBox& rlList = alIndex.GetObjectListBox();
    rlList.SelectEntryPos(0);
    rlList.SelectEntryPos(1);
    alIndex.GetButton(SelectAuftrag::SEND_TO_INSTRUMENT)->Click();
    EXPECT_EQ(pmExchange->amSent, (std::vector<std::string>{"A", "B2"}));
}

TEST_F(JobTransferTest, TheInformationPaneShowsSeriesAndPhysicalFilter)
{
    const auto alJob = StoreJob("Batch", pmAcme);
    for (const char* pxName : {"Red", "Blue"})
    {
        auto alSerie = boost::make_shared<Serie>();
        alSerie->SetBezeichnung(String(pxName));
        alJob->GetAuftrag()->AddSerie(alSerie);
    }
    MeasuringCondition alCondition = alJob->GetAuftrag()->MakeMeasuringCondition();
    // Both conditions are local objects. The change reaches the job only by setting the physical
    // conditions into the measuring condition, and that into the job, before it is stored.
    PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(ActualFilterClass(PolFilter));
    alCondition.SetPhysicalConditions(alPhysical);
    alJob->GetAuftrag()->SetMeasuringCondition(alCondition);
    ASSERT_EQ(alJob->Store(PT_DEPTH_ALL), PT_OK);

    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    alIndex.Refresh(false);
    ListBox& rlList = alIndex.GetObjectListBox();
    ASSERT_EQ(rlList.GetEntryCount(), 1);
    // SelectEntryPos marks the entry and Select reports the choice to the index, as a user's click
    // would. The button must be enabled before it is clicked.
    rlList.SelectEntryPos(0);
    rlList.Select();
    ASSERT_TRUE(CardButton(alIndex, SELECTFLAG_INFO).IsEnabled());
    ClickCardButton(alIndex, SELECTFLAG_INFO);
    auto* plPane = dynamic_cast<AuftragObjectInfoDialog*>(alIndex.GetObjectInfoDialog());
    ASSERT_TRUE(plPane);
    EXPECT_TRUE(plPane->IsVisible());
    EXPECT_EQ(plPane->GetName(), "Batch");
    EXPECT_EQ(plPane->GetContentTitle(), "Series:");
    // The series appear in the order they were added, not sorted by name.
    EXPECT_EQ(plPane->GetContentLines(), (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(plPane->GetBlockContent(AuftragObjectInfoDialog::FILTER_BLOCK),
              (std::vector<std::string>{"Physical filter: " +
                                        ActualFilterClass(PolFilter).GetDisplayName().ToStdString()}));
    EXPECT_TRUE(plPane->GetInfoButton().IsVisible()) << "its link shows the detailed information";
    EXPECT_FALSE(GrabPicture(*plPane, "AuftragObjectInfoDialog").empty());
    plPane->GetInfoButton().Click();
    // Asking for the detailed information leaves the pane on the same job.
    EXPECT_EQ(plPane->GetName(), "Batch");
}

TEST_F(JobTransferTest, CustomerEntriesBearTheCustomerIcon)
{
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    ListBox& rlFilters = alIndex.GetFilterListBox();
    // Checked before the loop, which would pass without testing anything on an empty list.
    ASSERT_EQ(rlFilters.GetEntryCount(), 2);
    for (uint16_t p = 0; p < rlFilters.GetEntryCount(); ++p)
        EXPECT_EQ(rlFilters.GetEntryBitmap(p), Bitmap(ResId(1015))) << p;
    EXPECT_EQ(alIndex.GetFilterLabel().GetText().ToStdString(), "Customer:");
}

// A print of the card index that cannot begin, or cannot be written whole,
// is told in an error box.
TEST_F(JobTransferTest, APrintThatFailsIsToldInABox)
{
    StoreJob("A", pmAcme);
    class FailingPrinter : public RecordingPrinter
    {
    public:
        explicit FailingPrinter(bool axStarts) : amStarts(axStarts) {}
        // The base class is called first, so the recording goes on as usual and just the reported
        // result changes.
        bool Start(bool axNewJob) override { return RecordingPrinter::Start(axNewJob) && amStarts; }
        // Reports failure whatever the base class returns.
        bool End() override { return RecordingPrinter::End() && false; }

    private:
        bool amStarts;
    };
    // It does not begin; it begins and cannot be written.
    for (const bool alStarts : {false, true})
    {
        MyPrinter::SetInstance(boost::make_shared<FailingPrinter>(alStarts));
        SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
        alIndex.Refresh(false);
        alIndex.GetObjectListBox().SelectEntryPos(0);
        pmBoxes->Expect(RET_OK);
        alIndex.GetButton(SELECTFLAG_PRINT)->Click();
        MyPrinter::SetInstance({});
    }
    const TextSegment alTexts("WindowPrinting");
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{alTexts[0].ToStdString(), alTexts[3].ToStdString()}));
    EXPECT_TRUE(pmBoxes->AllAnswered());
}

TEST_F(JobTransferTest, PrintWritesTheHighlightedEntries)
{
    StoreJob("A", pmAcme);
    StoreJob("B", pmAcme);
    auto alPrinter = boost::make_shared<RecordingPrinter>();
    MyPrinter::SetInstance(alPrinter);
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    alIndex.Refresh(false);
    // Marks the second entry alone, so the output can show that A at position 0 is left out.
    alIndex.GetObjectListBox().SelectEntryPos(1);
    ClickCardButton(alIndex, SELECTFLAG_PRINT);
    const std::vector<std::string> alTexts = alPrinter->GetLines("WriteString");
    MyPrinter::SetInstance({});
    // An ASSERT, because the next line reads the element at index 1.
    ASSERT_EQ(alTexts.size(), 2u) << "the title, then the one entry";
    EXPECT_EQ(alTexts[1], "WriteString 0 B");
}
