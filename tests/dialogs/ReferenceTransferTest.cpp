// The references of a job sent to the simulated instrument: the order of
// value number, control codes and references for every path, the check
// boxes offered, the "ToSPM" setting and the refusal box.

#include "DialogFixture.h"

#include "dialogs/ReferenceTransfer.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserSettingAccessors.h"
#include "tests/platform/util/ui/UiTest.h"
#include "layouts/SettingsDialog.h"

#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Gives the log line of one reference, index first and then the series name from MakeJob: index 2
// is "reference 2 S2".
std::string Reference(int axIndex)
{
    return "reference " + std::to_string(axIndex) + " S" + std::to_string(axIndex);
}

// The references 0 to n - 1 in the log's words.
Log References(int axCount)
{
    Log alLog;
    for (int i = 0; i < axCount; ++i)
        alLog.push_back(Reference(i));
    return alLog;
}

Log Join(std::initializer_list<Log> axParts)
{
    Log alLog;
    for (const Log& rlPart : axParts)
        alLog.insert(alLog.end(), rlPart.begin(), rlPart.end());
    return alLog;
}

class ReferenceTransferTest : public DialogTest
{
protected:
    // The library is created once for the test, while Fresh can be called again for each case and
    // replaces the instrument beneath it. Settings made on pmBackend are lost then, so they must
    // follow the call to Fresh.
    void SetUp() override
    {
        DialogTest::SetUp();
        SPMLib::CreateSPMLib(0);
        Fresh();
    }
    // A new instrument, an empty job and no boxes shown, for the next case.
    void Fresh()
    {
        pmBackend = std::make_shared<SimulatedSpmBackend>();
        InstallSpmBackend(pmBackend);
        amJob.GetSeries().clear();
        // The new runner reports trouble as a test failure through this callback, and it starts
        // without scripted answers, so expectations also have to be set after Fresh.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    void TearDown() override
    {
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
        DialogTest::TearDown();
    }

    // A job of series "S0" ... with the second one current.
    void MakeJob(int axSeries)
    {
        for (int i = 0; i < axSeries; ++i)
        {
            auto plSerie = boost::make_shared<Serie>();
            plSerie->SetBezeichnung(String("S" + std::to_string(i)));
            amJob.AddSerie(plSerie);
        }
        // The second series is made current because the first would hide an error: a transfer that
        // walks through the series and forgets to restore the position could end at 0 by chance.
        amJob.SetCurrentSeriePos(axSeries > 1 ? 1 : 0);
    }

    // Runs the transfer; the settings dialog gets the boxes ticked as given
    // (a missing box is skipped) and is confirmed, or cancelled.
    void Run(const std::vector<bool>& rxTicks, bool axConfirm = true)
    {
        // Queued before the transfer starts, since Run opens the settings dialog and does not
        // return until it is closed. The ticks go by position: the first box decides about the
        // references, the others choose between pairs of codes.
        Later([this, rxTicks, axConfirm] {
            auto* plDialog = dynamic_cast<SettingsDialog*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plDialog);
            for (size_t i = 0; i < rxTicks.size(); ++i)
                if (CheckBox* plBox = plDialog->GetEntry(i))
                    plBox->Check(rxTicks[i]);
            plDialog->GetBottomBar().GetButton(axConfirm ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click();
        });
        ReferenceTransfer(pmParent.get(), amJob).Run();
    }

    std::shared_ptr<SimulatedSpmBackend> pmBackend;
    Auftrag amJob;
    // Read after the fixture loaded the language file.
    static TextSegment Texts() { return TextSegment(String("AuftragAendernWin")); }
};

TEST_F(ReferenceTransferTest, SendsCodesAndReferencesInTheirOrderOnEveryPath)
{
    struct Case
    {
        const char* amName;
        int amType;
        int amSeries;
        std::vector<bool> amTicks;
        std::vector<short> amAnswers;
        Log amSent;
    };
    const Log alFramed = {"value 68 0", "code 22 2"};
    // With all boxes ticked and three series, the log has "value 68 0", code 22, references 0 to 2
    // and code 23, then code 2 for the second box and code 8 for the third. Unticked or missing
    // boxes give 3 and 9 instead. Type 65536 sends its references without the value and the codes
    // 22 and 23, and stops after nine of twelve. Declining a question leaves just code 9, even
    // with the other boxes ticked.
    const Case alCases[] = {
        {"all boxes on", 0, 3, {true, true, true}, {RET_OK}, Join({alFramed, References(3), {"code 23 2", "code 2 2", "code 8 2"}})},
        {"switches off", 0, 2, {true, false, false}, {RET_OK}, Join({alFramed, References(2), {"code 23 2", "code 3 2", "code 9 2"}})},
        {"no references", 0, 2, {false, true, false}, {}, {"code 2 2", "code 9 2"}},
        {"no series, no question", 0, 0, {true, false, true}, {}, {"code 3 2", "code 8 2"}},
        {"references declined", 0, 2, {true, true, true}, {RET_CANCEL}, {"code 9 2"}},
        {"type 65536, 12 series, Yes", 65536, 12, {true}, {RET_YES, RET_OK}, Join({References(9), {"code 3 2", "code 9 2"}})},
        {"type 65536, 12 series, No", 65536, 12, {true}, {RET_NO}, {"code 9 2"}},
        {"type 65536, 3 series", 65536, 3, {true}, {RET_OK}, Join({References(3), {"code 3 2", "code 9 2"}})},
    };
    for (const Case& rlCase : alCases)
    {
        Fresh();
        pmBackend->SetDeviceType(rlCase.amType);
        MakeJob(rlCase.amSeries);
        for (short alAnswer : rlCase.amAnswers)
            pmBoxes->Expect(alAnswer);
        Run(rlCase.amTicks);
        EXPECT_EQ(pmBackend->GetTransferLog(), rlCase.amSent) << rlCase.amName;
        EXPECT_TRUE(pmBoxes->AllAnswered()) << rlCase.amName;
        // Counting the boxes as well as the answers used shows that the transfer ended without a
        // further box, such as the one that names a refusal.
        EXPECT_EQ(pmBoxes->Shown().size(), rlCase.amAnswers.size()) << rlCase.amName << ": no refusal box";
    }
}

// Ten series are one more than the nine that this type takes, so the yes/no question comes before
// the usual OK/Cancel one. The progress must still reach 1.000, with "S8" as the last of the nine,
// so it is measured against the references sent and not against the whole job.
TEST_F(ReferenceTransferTest, TheQuestionsAndTheProgressShowTheirTexts)
{
    pmBackend->SetDeviceType(65536);
    MakeJob(10);
    pmBoxes->Expect(RET_YES);
    pmBoxes->Expect(RET_OK);
    Run({true});
    ASSERT_EQ(pmBoxes->Shown().size(), 2u);
    EXPECT_EQ(pmBoxes->Shown()[0].amText, Texts()[20] + "\n\n" + Texts()[21]);
    EXPECT_EQ(pmBoxes->Shown()[0].amStyle & WB_BUTTONS_MASK, WB_YES_NO);
    EXPECT_EQ(pmBoxes->Shown()[1].amText, Texts()[19]);
    EXPECT_EQ(pmBoxes->Shown()[1].amStyle & WB_BUTTONS_MASK, WB_OK_CANCEL);
    const std::vector<std::string>& rlEvents = pmDisplays->amEvents;
    ASSERT_FALSE(rlEvents.empty());
    EXPECT_EQ(rlEvents[0], "create " + Texts()[22].ToStdString() + "|" + Texts()[24].ToStdString());
    EXPECT_NE(std::find(rlEvents.begin(), rlEvents.end(), "text " + (Texts()[24] + "S8").ToStdString()), rlEvents.end());
    EXPECT_NE(std::find(rlEvents.begin(), rlEvents.end(), "fraction 1.000"), rlEvents.end());
    EXPECT_EQ(amJob.GetCurrentSeriePos(), 1) << "the current series is restored";
}

// A refused item does not appear in the log and ends the sequence: what would follow is dropped
// and code 9 closes the transfer, although the third box is ticked. With the third reference
// refused, references 0 and 1 are logged, then code 9, and the box names "S2". If code 8 itself is
// refused, no other closing code follows.
TEST_F(ReferenceTransferTest, ARefusedReferenceOrCodeIsNamedAfterTheClosingCode)
{
    struct Case
    {
        const char* amName;
        int amRefusedReference;
        int amRefusedCode;
        std::vector<short> amAnswers;
        Log amSent;
        String amBox;
    };
    const TextSegment alTexts(String("AuftragAendernWin"));
    const Case alCases[] = {
        {"third reference", 2, 0, {RET_OK}, {"value 68 0", "code 22 2", Reference(0), Reference(1), "code 9 2"}, alTexts[50] + "S2"},
        {"code 22", -1, 22, {RET_OK}, {"value 68 0", "code 9 2"}, alTexts[51] + "22"},
        {"code 23", -1, 23, {RET_OK}, Join({{"value 68 0", "code 22 2"}, References(4), {"code 9 2"}}), alTexts[51] + "23"},
        {"code 2", -1, 2, {RET_OK}, Join({{"value 68 0", "code 22 2"}, References(4), {"code 23 2", "code 9 2"}}), alTexts[51] + "2"},
        {"code 8", -1, 8, {RET_OK}, Join({{"value 68 0", "code 22 2"}, References(4), {"code 23 2", "code 2 2"}}), alTexts[51] + "8"},
    };
    for (const Case& rlCase : alCases)
    {
        Fresh();
        MakeJob(4);
        // Reference 0 is a valid index, so -1 stands for no refused reference, while 0 can stand
        // for no refused code.
        if (rlCase.amRefusedReference >= 0)
            pmBackend->RefuseReference(rlCase.amRefusedReference);
        if (rlCase.amRefusedCode)
            pmBackend->RefuseControlCode(rlCase.amRefusedCode);
        for (short alAnswer : rlCase.amAnswers)
            pmBoxes->Expect(alAnswer);
        // One answer more than the case lists, for the error box at the end. It has to be scripted
        // last, because the answers are given in order.
        pmBoxes->Expect(RET_OK);
        Run({true, true, true});
        EXPECT_EQ(pmBackend->GetTransferLog(), rlCase.amSent) << rlCase.amName;
        ASSERT_EQ(pmBoxes->Shown().size(), rlCase.amAnswers.size() + 1) << rlCase.amName;
        EXPECT_EQ(pmBoxes->Shown().back().amText, rlCase.amBox) << rlCase.amName;
        EXPECT_EQ(pmBoxes->Shown().back().amKind, BoxKind::Error) << rlCase.amName;
        EXPECT_EQ(amJob.GetCurrentSeriePos(), 1) << rlCase.amName;
    }
}

TEST_F(ReferenceTransferTest, AbortingTheProgressEndsAfterTheReferenceBeingSent)
{
    MakeJob(4);
    // The first reference makes updates 1 and 2, the second begins with update 3. The abort
    // therefore falls into the second reference, which is still sent, and the third is not begun.
    // The transfer ends in the regular way, with code 23 and the codes of the two unticked boxes.
    pmDisplays->amAbortAtUpdate = 3; // each step shows a fraction and a text
    pmBoxes->Expect(RET_OK);
    Run({true, false, false});
    EXPECT_EQ(pmBackend->GetTransferLog(),
              Join({{"value 68 0", "code 22 2"}, References(2), {"code 23 2", "code 3 2", "code 9 2"}}));
}

TEST_F(ReferenceTransferTest, TheBoxesOfferedFollowTheInstrumentAndTheSettings)
{
    struct Case
    {
        int amType;
        bool amJobFiles;
        std::vector<int> amTexts;
    };
    // The numbers are indexes into the language texts, in the order of the boxes. An instrument
    // that uses job files loses the box with text 18, and type 65536 keeps just the first.
    const Case alCases[] = {{0, false, {17, 18, 25}}, {0, true, {17, 25}}, {65536, false, {17}}};
    WriteToSPMSettings(0, 1);
    SPMLib::Instance()->SetAutoZuordnung(1);
    for (const Case& rlCase : alCases)
    {
        pmBackend->SetDeviceType(rlCase.amType);
        pmBackend->SetUsesJobFiles(rlCase.amJobFiles);
        Later([this, &rlCase] {
            auto* plDialog = dynamic_cast<SettingsDialog*>(RegisterTopWindow::GetActiveTopWindow());
            ASSERT_TRUE(plDialog);
            EXPECT_EQ(plDialog->GetText(), Texts()[15]);
            for (size_t i = 0; i < rlCase.amTexts.size(); ++i)
            {
                ASSERT_TRUE(plDialog->GetEntry(i)) << rlCase.amType;
                EXPECT_EQ(plDialog->GetEntry(i)->GetText(), Texts()[rlCase.amTexts[i]]);
                // The settings written above preset the first box, text 17, to off and the others
                // to on, so a box that ignores its setting would be noticed in either direction.
                EXPECT_EQ(plDialog->GetEntry(i)->IsChecked(), rlCase.amTexts[i] != 17) << "presets";
            }
            // The entry after the last one expected must be null, which proves that no further box
            // is offered.
            EXPECT_FALSE(plDialog->GetEntry(rlCase.amTexts.size()));
            if (rlCase.amTexts.size() == 3)
            {
                EXPECT_FALSE(GrabPicture(*plDialog, "SendReferences").empty());
            }
            plDialog->GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
        });
        ReferenceTransfer(pmParent.get(), amJob).Run();
    }
    // Each of the three dialogs was cancelled on the same instrument, so one look at the log
    // covers them together.
    EXPECT_TRUE(pmBackend->GetTransferLog().empty());
}

TEST_F(ReferenceTransferTest, ToSPMIsWrittenOnConfirmingOnlyAndCancellingSendsNothing)
{
    MakeJob(2);
    WriteToSPMSettings(1, 0);
    Run({false, true, true}, false);
    // Starts with a value that is neither 0 nor 1, so a read that leaves the flags untouched
    // cannot pass for a stored setting.
    unsigned char alFlags[2] = {9, 9};
    ReadToSPMSettings(alFlags[0], alFlags[1]);
    EXPECT_EQ(alFlags[0], 1);
    EXPECT_EQ(alFlags[1], 0) << "cancelled: kept";
    EXPECT_TRUE(pmBackend->GetTransferLog().empty());
    EXPECT_TRUE(pmBoxes->Shown().empty());

    // The ticks are the opposite of the stored flags 1 and 0, so confirming must turn them into 0
    // and 1. Since the settings do not fit, code 9 is sent alone, although the second and third
    // boxes are ticked and would otherwise give codes 2 and 8.
    pmBackend->SetSettingsFit(false);
    Run({false, true, true});
    ReadToSPMSettings(alFlags[0], alFlags[1]);
    EXPECT_EQ(alFlags[0], 0);
    EXPECT_EQ(alFlags[1], 1) << "written though the transfer then fails";
    EXPECT_EQ(pmBackend->GetTransferLog(), Log{"code 9 2"}) << "settings that do not fit";
}
} // namespace
