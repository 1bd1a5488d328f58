// The job card index's instrument buttons over the program's own job file
// functions, installed as the start-up installs them, and the simulated
// instrument's job folder.

#include "DialogFixture.h"
#include "tests/exchange/q27/JobFixture.h"

#include "app/AppExchangeServices.h"
#include "dialogs/JobDBModel.h"
#include "dialogs/SelectAuftrag.h"
#include "domain/JobQuery.h"
#include "exchange/cxf/CxfExchangeServices.h"
#include "exchange/q27/JobFileListWindow.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"

#include <boost/make_shared.hpp>

namespace
{
// Takes a job from the card index to the simulated instrument and back into the database. SetUp
// installs the backend and the exchange services before a test creates the index, whose two
// instrument buttons depend on them. Each button opens a modal file window, so AnswerFileWindow
// has to be called before the click. The result is then read from the instrument's folder, from
// the database through AcmeJobs() and from the index's list.
class InstrumentJobTransferTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The library is created before the backend is installed into it; TearDown undoes the two
        // in reverse order.
        SPMLib::CreateSPMLib(0);
        pmInstrument->SetVersion("3.1");
        InstallSpmBackend(pmInstrument);
        ExchangeServices::Install(boost::make_shared<CxfExchangeServices>(boost::make_shared<AppExchangeServices>()));
        // The customer is stored before the model that is to filter by it.
        pmAcme = StoreCustomer("ACME");
        pmModel = JobModelFor("ACME");
    }
    void TearDown() override
    {
        InstallSpmBackend(nullptr);
        SPMLib::DestroySPMLib();
        DialogTest::TearDown();
    }
    // A stored job of ACME with a paper white and two series of three samples.
    boost::shared_ptr<AuftragId> StoreMeasuredJob(const std::string& rxName)
    {
        // Stores the job first and fills its body afterwards, so a second Store() is needed to
        // save the series.
        const boost::shared_ptr<AuftragId> alJob = StoreJob(rxName, pmAcme);
        // Only a source of measured data: the new job shares its series through shared pointers,
        // so they outlive this local.
        JobFixture alMeasured;
        alMeasured.AddPaperWhite();
        alMeasured.AddSeries("Red", 3);
        alMeasured.AddSeries("Blue", 3);
        Auftrag& rlBody = *alJob->GetAuftrag();
        rlBody.SetMeasuringCondition(alMeasured.amCondition);
        rlBody.SetPaperWhite(alMeasured.Body().GetPaperWhite());
        for (const boost::shared_ptr<Serie>& rlSerie : alMeasured.Body().GetSeries())
            rlBody.AddSerie(rlSerie);
        EXPECT_EQ(alJob->Store(), PT_OK);
        return alJob;
    }
    // ACME's stored jobs by name.
    std::map<std::string, boost::shared_ptr<AuftragId>> AcmeJobs() const
    {
        std::map<std::string, boost::shared_ptr<AuftragId>> alJobs;
        JobQuery alQuery;
        for (const auto& rlObject : alQuery.Execute(false))
        {
            auto alJob = boost::dynamic_pointer_cast<AuftragId>(rlObject);
            // Jobs without a customer are skipped. As the name is the key, two jobs of the same
            // name would count as one entry.
            if (alJob && alJob->GetKunde() && alJob->GetKunde()->GetBezeichnung() == String("ACME"))
                alJobs[alJob->GetBezeichnung().ToStdString()] = alJob;
        }
        return alJobs;
    }
    // The next file window gets the name typed, or the entry chosen, and OK.
    void AnswerFileWindow(const std::string& rxName, bool axChoose)
    {
        // The name and the choice are captured by value, because the callback runs after this
        // method has returned.
        Later([this, rxName, axChoose] {
            auto* plWindow = dynamic_cast<JobFileListWindow*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plWindow) << "a file window is open";
            // Taken before the field is changed, so amProposal holds what the window suggested and
            // not what the test typed.
            amProposal = plWindow->GetNameField().GetText().ToStdString();
            if (axChoose)
                plWindow->GetFileList().SelectEntry(String(rxName));
            else
                plWindow->GetNameField().SetText(String(rxName));
            plWindow->GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
        });
    }

    std::shared_ptr<SimulatedSpmBackend> pmInstrument = std::make_shared<SimulatedSpmBackend>();
    boost::shared_ptr<Kunde> pmAcme;
    std::unique_ptr<JobDBModel> pmModel;
    std::string amProposal;
};
} // namespace

TEST_F(InstrumentJobTransferTest, AJobGoesToTheInstrumentAndComesBackAsANewStoredJob)
{
    StoreMeasuredJob("Press 4");
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    alIndex.Refresh(false);
    PushButton* plSend = alIndex.GetButton(SelectAuftrag::SEND_TO_INSTRUMENT);
    PushButton* plLoad = alIndex.GetButton(SelectAuftrag::LOAD_FROM_INSTRUMENT);
    ASSERT_TRUE(plSend && plLoad) << "the program's job file functions are installed";

    alIndex.GetObjectListBox().SelectEntryPos(0);
    AnswerFileWindow("PRESS4", false);
    plSend->Click();
    // The proposal is made from "Press 4": capitals, and no blank.
    EXPECT_EQ(amProposal, "PRESS4");
    EXPECT_EQ(pmInstrument->GetJobFolder().GetFileNames(), (std::vector<std::string>{"PRESS4.JOB"}));
    EXPECT_TRUE(pmBoxes->Shown().empty());

    AnswerFileWindow("PRESS4", true);
    // Announced before the click, because the question comes up while Click() is still running.
    pmBoxes->Expect(RET_YES); // store the job read
    plLoad->Click();
    const auto alJobs = AcmeJobs();
    // The job sent and the job read. They stay apart because the second is named after the file,
    // PRESS4, and not "Press 4".
    ASSERT_EQ(alJobs.size(), 2u);
    ASSERT_EQ(alJobs.count("PRESS4"), 1u) << "stored under the file's name";
    const boost::shared_ptr<AuftragId> alRead = alJobs.at("PRESS4");
    EXPECT_EQ(alRead->GetKunde()->GetBezeichnung(), String("ACME"));
    // Refreshed before its body is looked at, so the series are counted as stored.
    alRead->Refresh();
    ASSERT_TRUE(alRead->GetAuftrag());
    EXPECT_EQ(alRead->GetAuftrag()->GetNrOfSeries(), 2);
    // The test does not refresh the index after loading; the load itself has to.
    EXPECT_EQ(alIndex.GetObjectListBox().GetEntryCount(), 2) << "the card index lists it";
}
