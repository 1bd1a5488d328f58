// The job editor's reference button on the simulated instrument: when it
// is offered, what it sends from the working copy, and what it leaves.

#include "DialogFixture.h"

#include "dialogs/AuftragAendernWin.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/util/UserSettingAccessors.h"
#include "layouts/SettingsDialog.h"

#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Changes one answer of the exchange services, whose default is false, so that the last case of
// the button test gets a reference button although the instrument itself takes no references.
class ReferenceExchange : public ExchangeServices
{
public:
    bool IsReferencesDownloadImplemented() override { return true; }
};

// Drives the modal job editor against a simulated instrument whose transfer log the tests compare,
// with a job holding the series Blue and Red.
class AuftragAendernWinTransferTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmBackend = std::make_shared<SimulatedSpmBackend>();
        // The backend goes in before the library is created, and TearDown undoes the two in the
        // reverse order.
        InstallSpmBackend(pmBackend);
        SPMLib::CreateSPMLib(0);
        pmJob = boost::make_shared<Auftrag>();
        for (const char* pxName : {"Blue", "Red"})
        {
            auto plSerie = boost::make_shared<Serie>();
            plSerie->SetBezeichnung(String(pxName));
            pmJob->AddSerie(plSerie);
        }
        // Red at position 1 is made current, so a transfer that walks the series and leaves the
        // position at 0 would be noticed.
        pmJob->SetCurrentSeriePos(1);
    }
    void TearDown() override
    {
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
        DialogTest::TearDown();
    }

    // Opens the editor on the job, presses the reference button, answers
    // the settings dialog with the ticks (or cancels it), and gives the
    // editor to axAfter before cancelling it.
    void SendFromEditor(const std::vector<bool>& rxTicks, bool axConfirm,
                        const std::function<void(AuftragAendernWin&)>& rxAfter = {})
    {
        AuftragAendernWin alEditor(pmParent.get(), String("Job"), 0);
        // The outer callback is queued before Execute and the inner one before the click, because
        // each of those calls runs a dialog. The inner callback therefore answers the settings
        // dialog while Click is still in progress, and the lines after Click see the editor again.
        Later([&] {
            Later([&] {
                auto* plDialog = dynamic_cast<SettingsDialog*>(RegisterTopWindow::GetActiveTopWindow());
                ASSERT_TRUE(plDialog);
                amHelpIdDuring = alEditor.GetHelpId();
                // Ticks go to the entries by position, and a position without an entry is passed
                // over.
                for (size_t i = 0; i < rxTicks.size(); ++i)
                    if (CheckBox* plBox = plDialog->GetEntry(i))
                        plBox->Check(rxTicks[i]);
                plDialog->GetBottomBar().GetButton(axConfirm ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click();
            });
            TOBitmapButton* plSend = alEditor.GetButtonBar().SearchButton(JOBEDIT_SEND_REFERENCES);
            ASSERT_TRUE(plSend);
            amHelpBefore = {alEditor.GetHelpId(), alEditor.GetHelpPage().ToStdString()};
            plSend->Click();
            amHelpAfter = {alEditor.GetHelpId(), alEditor.GetHelpPage().ToStdString()};
            // Runs while the editor is still open, so the check can look at the working copy
            // through GetJob.
            if (rxAfter)
                rxAfter(alEditor);
            alEditor.GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
        });
        alEditor.Execute(pmJob);
    }

    std::shared_ptr<SimulatedSpmBackend> pmBackend;
    boost::shared_ptr<Auftrag> pmJob;
    // Stays 0 if the settings dialog was not reached, which differs from the 32 expected.
    uint32_t amHelpIdDuring = 0;
    std::pair<uint32_t, std::string> amHelpBefore, amHelpAfter;
};

TEST_F(AuftragAendernWinTransferTest, TheButtonIsOfferedForAnInstrumentThatTakesReferences)
{
    struct Case
    {
        const char* amName;
        bool amConnected, amReferences, amJobFiles, amJobFileReferences;
        int amText;
    };
    // The button needs a connection in the first three cases and a way to pass references. With
    // job files the instrument's own ability no longer counts: "job files" has it and still gives
    // 0, while the last case lacks it and gives 28 through the exchange.
    const Case alCases[] = {
        {"takes references", true, true, false, false, 14},
        {"not connected", false, true, false, false, 0},
        {"takes none", true, false, false, false, 0},
        {"job files", true, true, true, false, 0},
        {"job files with references", true, false, true, true, 28},
    };
    for (const Case& rlCase : alCases)
    {
        pmBackend->SetConnected(rlCase.amConnected);
        pmBackend->SetCanReceiveReferences(rlCase.amReferences);
        pmBackend->SetUsesJobFiles(rlCase.amJobFiles);
        // Cases without the exchange install an empty pointer, so nothing carries over between
        // cases.
        ExchangeServices::Install(rlCase.amJobFileReferences ? boost::make_shared<ReferenceExchange>()
                                                             : boost::shared_ptr<ExchangeServices>());
        EXPECT_EQ(AuftragAendernWin::ReferenceButtonText(), rlCase.amText) << rlCase.amName;
        // The editor is only constructed, not executed, so the button must already be in the bar
        // or missing by then.
        AuftragAendernWin alEditor(pmParent.get(), String("Job"), 0);
        EXPECT_EQ(alEditor.GetButtonBar().SearchButton(JOBEDIT_SEND_REFERENCES) != nullptr, rlCase.amText != 0)
            << rlCase.amName;
    }
    // The settings that just gave 28 still stand, so the 0 comes from the missing library alone.
    // TearDown destroys the library a second time.
    SPMLib::DestroySPMLib();
    EXPECT_EQ(AuftragAendernWin::ReferenceButtonText(), 0) << "no instrument library";
}

TEST_F(AuftragAendernWinTransferTest, SendsTheWorkingCopysReferencesAndRestoresTheHelp)
{
    pmBoxes->Expect(RET_OK);
    SendFromEditor({true, false, true}, true, [this](AuftragAendernWin& rxEditor) {
        EXPECT_EQ(rxEditor.GetJob()->GetCurrentSeriePos(), 1) << "the current series is restored";
        // The whole log is compared, so order and number count. The references are numbered from 0
        // in the order the series were added, though Red is the current one.
        EXPECT_EQ(pmBackend->GetTransferLog(),
                  (std::vector<std::string>{"value 68 0", "code 22 2", "reference 0 Blue", "reference 1 Red",
                                            "code 23 2", "code 3 2", "code 8 2"}));
    });
    EXPECT_EQ(amHelpIdDuring, 32u);
    EXPECT_EQ(amHelpAfter, amHelpBefore);
    EXPECT_EQ(amHelpBefore.second, "Modifying_current_job.html");
    // The value 9 is neither 0 nor 1, so flags that were not read would fail. The first two ticks,
    // true and false, come back as 1 and 0.
    unsigned char alFlags[2] = {9, 9};
    ReadToSPMSettings(alFlags[0], alFlags[1]);
    EXPECT_EQ(alFlags[0], 1);
    EXPECT_EQ(alFlags[1], 0);
}

TEST_F(AuftragAendernWinTransferTest, CancellingTheSettingsSendsNothingAndKeepsToSPM)
{
    // Stored as the opposite of the first two ticks, so a cancel that saved them would turn 0 and
    // 1 into 1 and 0.
    WriteToSPMSettings(0, 1);
    SendFromEditor({true, false, false}, false);
    EXPECT_TRUE(pmBackend->GetTransferLog().empty());
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_EQ(amHelpAfter, amHelpBefore);
    unsigned char alFlags[2] = {9, 9};
    ReadToSPMSettings(alFlags[0], alFlags[1]);
    EXPECT_EQ(alFlags[0], 0);
    EXPECT_EQ(alFlags[1], 1);
}
} // namespace
