// The measurement filter dialog over an open job: numbers trimmed and
// checked, the error's focus, the to time's seconds, the mode by button and
// the job untouched until OK.

#include "JobHandlerFixture.h"

#include "dialogs/MDFilter.h"
#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "model/TintWardenModel.h"
#include "platform/base/DateTime.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/Field.h"
#include "tests/platform/util/ui/UiTest.h"

#include <QCoreApplication>

namespace
{
// Drives the filter dialog through its controls and its button handlers, then compares the job's
// stored filter with what was entered. Each dialog is built over the fixture's model with a job
// already open, so an accepted entry shows up in the job settings and a refused one leaves them as
// they were. Number parsing is also checked on its own, without a dialog or a job.
class FilterDialogTest : public JobHandlerTest
{
protected:
    const FilterData& JobFilter() { return pmModel->GetJobSettings().GetFilterData(); }
    static void Process()
    {
        // Handling one event can queue further ones, so the queue is pumped more than once before
        // the picture or the focus is examined.
        for (int alRound = 0; alRound < 3; ++alRound)
            QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(FilterDialogTest, NumbersAreTrimmedAndTheToTimeCoversItsMinute)
{
    OpenJobWithSamples("A", {3});
    MDFilter alDialog(*pmModel, nullptr);
    alDialog.GetNumberEdit(0).SetText(String(" 25 "));
    alDialog.GetNumberEdit(1).SetText(String("2"));
    // This is 2^32 - 1, the largest value the 32-bit field holds.
    alDialog.GetNumberEdit(2).SetText(String("4294967295"));
    alDialog.GetModeButton(F_Today).Check();
    alDialog.GetFromTimeField().SetTime(Time(8, 15, 20));
    alDialog.GetToTimeField().SetTime(Time(12, 30, 0));
    alDialog.GetFromDateField().SetDate(Date(3, 4, 2026));
    alDialog.Show();
    Process();
    EXPECT_FALSE(GrabPicture(alDialog, "filter-dialog").empty());
    alDialog.OkButtonHdl(nullptr);

    EXPECT_EQ(JobFilter().LastN, 25u);
    EXPECT_EQ(JobFilter().FromNr, 2u);
    EXPECT_EQ(JobFilter().ToNr, 4294967295u);
    EXPECT_EQ(JobFilter().PlusMinus, 0u);
    EXPECT_EQ(JobFilter().FilterMode, F_Today);
    // The to time was entered as 12:30:00 and is stored with second 59, while the from time keeps
    // its entered second 20.
    EXPECT_EQ(JobFilter().ToTime, PtTime(12, 30, 59));
    EXPECT_EQ(JobFilter().FromTime, PtTime(8, 15, 20));
    // Date takes day, month, year and PtDate takes year, month, day, so both name 3 April 2026.
    EXPECT_EQ(JobFilter().FromDate, PtDate(2026, 4, 3));
}

TEST_F(FilterDialogTest, ABadNumberShowsTheErrorFocusesItsFieldAndChangesNothing)
{
    OpenJobWithSamples("A", {3});
    // A copy, because JobFilter returns a reference into the settings and would otherwise be
    // compared with itself.
    const FilterData alBefore = JobFilter();
    for (const char* plText : {"1a", "", "4294967296", "-1", "99999999999"})
    {
        SCOPED_TRACE(plText);
        MDFilter alDialog(*pmModel, nullptr);
        alDialog.Show();
        alDialog.GetModeButton(F_All).Check();
        alDialog.GetNumberEdit(1).SetText(String(plText));
        pmBoxes->Expect(1);
        alDialog.OkButtonHdl(nullptr);
        Process();
        EXPECT_EQ(pmBoxes->Shown().size(), 1u);
        EXPECT_TRUE(alDialog.GetNumberEdit(1).HasFocus() || !alDialog.IsVisible());
        EXPECT_EQ(JobFilter().FromNr, alBefore.FromNr);
        EXPECT_EQ(JobFilter().LastN, alBefore.LastN);
        EXPECT_EQ(JobFilter().FilterMode, alBefore.FilterMode);
        alDialog.CancelButtonHdl(nullptr);
        // A fresh runner for each text keeps the count of shown boxes at one per round.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
}

TEST_F(FilterDialogTest, ParsingTakesDigitsWithBlanksAroundThemOnly)
{
    const struct
    {
        const char* amText;
        bool amTaken;
        uint32_t amValue;
    } alCases[] = {{" 25 ", true, 25}, {"0", true, 0}, {"4294967295", true, 4294967295u}, {"4294967296", false, 0},
                   {"1a", false, 0},   {"", false, 0}, {"   ", false, 0},             {"+5", false, 0},
                   {"2 5", false, 0}};
    for (const auto& rlCase : alCases)
    {
        // Starts at 7, which no case expects, so the 0 after a refused text proves that
        // ParseNumber writes it.
        uint32_t alValue = 7;
        EXPECT_EQ(MDFilter::ParseNumber(String(rlCase.amText), alValue), rlCase.amTaken) << rlCase.amText;
        EXPECT_EQ(alValue, rlCase.amValue) << rlCase.amText;
    }
}
