// Deleting samples through the job handler: the last of every series, a
// range of the current series, the current sample.

#include "JobHandlerFixture.h"

#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/DelLastSample.h"
#include "platform/gui/Button.h"
#include "platform/objdb/DBServer.h"

#include <QApplication>
#include <QTimer>

namespace
{
std::vector<int> SampleCounts(const Auftrag& rxJob)
{
    std::vector<int> alCounts;
    for (const boost::shared_ptr<Serie>& plSerie : rxJob.GetSeries())
        alCounts.push_back(plSerie->GetNrOfSamples());
    return alCounts;
}

// Answers the delete-last-sample dialog once it is shown.
void AnswerDelLastSample(bool axOk, bool axConfirm)
{
    // The timer fires once an event loop runs, which here is that of the dialog, so this must be
    // called before the handler. The flags are captured by copy because the function has returned
    // by then.
    QTimer::singleShot(0, [=] {
        // The handler creates the dialog itself, so the test gets at it through the active top
        // window. If another window is active the cast gives null, and the assertion leaves the
        // lambda without clicking.
        DelLastSample* plDialog = dynamic_cast<DelLastSample*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plDialog);
        plDialog->GetConfirmBox().Check(axConfirm);
        plDialog->GetBottomBar().GetButton(axOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click();
    });
}

TEST_F(JobHandlerTest, TheLastSampleOfEverySeriesGoesAndTheCurrentSeriesStays)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Three", {5, 0, 2});
    // The current series is the empty one in the middle, which shows that the deletion covers the
    // other series and also copes with a series without samples.
    plJob->SetCurrentSeriePos(1);
    // The fourth of five samples, which has to be the last once the fifth is gone.
    const boost::shared_ptr<Sample> plKept = plJob->GetSeries()[0]->GetSamples()[3];
    AnswerDelLastSample(true, false);
    pmHandler->DeleteLastSamples();
    EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{4, 0, 1}));
    EXPECT_EQ(plJob->GetSeries()[0]->GetSamples().back(), plKept);
    EXPECT_EQ(plJob->GetCurrentSerie(), plJob->GetSeries()[1]);
    // Four, none and one sample are left, 5 together.
    EXPECT_EQ(StoredSamples(), 5) << "the links are gone from the database";

    // Each confirmed: No for the first series keeps its sample.
    AnswerDelLastSample(true, true);
    // Two answers suffice for three series, since the empty one is not asked about. No keeps the
    // first at 4, Yes takes the third from 1 to 0.
    pmBoxes->Expect(RET_NO);
    pmBoxes->Expect(RET_YES);
    pmHandler->DeleteLastSamples();
    EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{4, 0, 0}));
    ASSERT_EQ(pmBoxes->Shown().size(), 2u);
    // The first series holds 4 samples at this point, so the question has to name number 4.
    EXPECT_NE(pmBoxes->Shown()[0].amText.ToStdString().find("4"), std::string::npos);

    AnswerDelLastSample(false, false);
    pmHandler->DeleteLastSamples();
    EXPECT_EQ(SampleCounts(*plJob), (std::vector<int>{4, 0, 0})) << "cancelled";
}

// One range as entered and its outcome. The bounds count from 1 and may be given in either order.
struct RangeCase
{
    int amFirst;
    int amLast;
    std::vector<int> amLeft; // numbers of the samples left, from 1
    bool amRefused;
};

class RangeTest : public JobHandlerTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(RangeTest, DeletesTheRangeOfTheCurrentSeries)
{
    const RangeCase& rlCase = GetParam();
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Five", {5});
    // A copy, because the handler changes the series' own list and the samples must be matched
    // with their former places afterwards.
    const Serie::SampleList alBefore = plJob->GetSeries()[0]->GetSamples();
    pmEditors->amFirst = rlCase.amFirst;
    pmEditors->amLast = rlCase.amLast;
    if (rlCase.amRefused)
        pmBoxes->Expect(RET_OK);
    pmHandler->DeleteSamplesFromTo();
    // The editor is offered the number of samples as the upper bound.
    EXPECT_EQ(pmEditors->amOfferedLast, 5);
    const Serie::SampleList& rlAfter = plJob->GetSeries()[0]->GetSamples();
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(rlAfter.size(), rlCase.amLeft.size());
    // The numbers count from 1 and the list from 0: for the range 3 to 1, amLeft starts with 4 and
    // is matched with alBefore[3].
    for (size_t i = 0; i < rlAfter.size(); ++i)
        EXPECT_EQ(rlAfter[i], alBefore[size_t(rlCase.amLeft[i] - 1)]);
    ASSERT_EQ(pmBoxes->Shown().size(), rlCase.amRefused ? 1u : 0u);
    if (rlCase.amRefused)
    {
        EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
        EXPECT_EQ(pmBoxes->Shown()[0].amText, String("Sample numbers start at 1."));
    }
}

// Bounds in reverse order are exchanged, so 3 to 1 deletes 1 to 3 and leaves 4 and 5. An end past
// the series is cut, so 2 to 99 leaves sample 1. The lower bound is judged after the exchange,
// which is why 2 to 0 is refused like 0 to 2.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeTest,
                         ::testing::Values(RangeCase{3, 1, {4, 5}, false}, RangeCase{2, 99, {1}, false},
                                           RangeCase{5, 5, {1, 2, 3, 4}, false}, RangeCase{0, 2, {1, 2, 3, 4, 5}, true},
                                           RangeCase{-3, 2, {1, 2, 3, 4, 5}, true},
                                           RangeCase{2, 0, {1, 2, 3, 4, 5}, true},
                                           // wholly past the series: nothing is deleted
                                           RangeCase{7, 9, {1, 2, 3, 4, 5}, false},
                                           RangeCase{6, 6, {1, 2, 3, 4, 5}, false},
                                           RangeCase{99, 6, {1, 2, 3, 4, 5}, false},
                                           RangeCase{5, 99, {1, 2, 3, 4}, false}));

TEST_F(JobHandlerTest, EachSampleOfAConfirmedRangeIsAskedWithItsNumber)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Five", {5});
    pmEditors->amFirst = 1;
    pmEditors->amLast = 3;
    pmEditors->amConfirm = true;
    // The answers belong to samples 1, 2 and 3 in this order; two are deleted and 5 - 2 = 3
    // remain.
    for (short alAnswer : {RET_YES, RET_NO, RET_YES})
        pmBoxes->Expect(alAnswer);
    pmHandler->DeleteSamplesFromTo();
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 3);
    ASSERT_EQ(pmBoxes->Shown().size(), 3u);
    const TextSegment alTexts(String("ControlPannel"));
    // The second question names number 2 although sample 1 was already confirmed, so the numbers
    // are those from before the deletion.
    EXPECT_EQ(pmBoxes->Shown()[1].amText, alTexts[20] + "2" + alTexts[21] + plJob->GetSeries()[0]->GetBezeichnung() +
                                              alTexts[22]);
    EXPECT_EQ(pmBoxes->Shown()[1].amTitle, alTexts[23]);

    // The range of 1 to 3 is still set, so a cancel that was ignored would change the count or ask
    // again.
    pmEditors->amAccept = false;
    pmHandler->DeleteSamplesFromTo();
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 3) << "cancelled";
}

TEST_F(JobHandlerTest, AConfirmedRangePastTheSeriesAsksNothingAndDeletesNothing)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Five", {5});
    pmEditors->amFirst = 7;
    pmEditors->amLast = 9;
    pmEditors->amConfirm = true;
    // No answer is queued, although confirmation is switched on: samples that do not exist must
    // not be asked about.
    pmHandler->DeleteSamplesFromTo();
    EXPECT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 5);
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(JobHandlerTest, TheCurrentSampleIsAlwaysAsked)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Two", {3});
    const boost::shared_ptr<Serie> plSerie = plJob->GetSeries()[0];
    plSerie->SetCurSamplePos(1);
    const boost::shared_ptr<Sample> plCurrent = plSerie->GetSamples()[1];
    // After No the same sample must still be current, because the second call is expected to
    // delete exactly that one.
    pmBoxes->Expect(RET_NO);
    pmHandler->DeleteCurrentSample();
    EXPECT_EQ(plSerie->GetNrOfSamples(), 3);
    pmBoxes->Expect(RET_YES);
    pmHandler->DeleteCurrentSample();
    ASSERT_EQ(plSerie->GetNrOfSamples(), 2);
    EXPECT_NE(plSerie->GetSamples()[0], plCurrent);
    EXPECT_NE(plSerie->GetSamples()[1], plCurrent);
}

TEST_F(JobHandlerTest, NothingToDeleteIsSaid)
{
    // A job without a single series.
    OpenJobWithSamples("Empty", {});
    pmBoxes->Expect(RET_OK);
    pmHandler->DeleteLastSamples();
    pmBoxes->Expect(RET_OK);
    pmHandler->DeleteSamplesFromTo();
    // No answer is queued for this call, and the count of 2 below shows that deleting the current
    // sample stays silent when there is none.
    pmHandler->DeleteCurrentSample();
    EXPECT_EQ(pmBoxes->Shown().size(), 2u);
    EXPECT_EQ(pmBoxes->Shown()[0].amText, TextSegment(String("ControlPannel"))[9]);
}

TEST_F(JobHandlerTest, ASampleWhoseLinkCannotBeRemovedIsReportedAndTheOthersGo)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("Three", {3});
    // The middle sample is chosen so that the range has to go on after the failure to reach the
    // third.
    const boost::shared_ptr<Sample> plStuck = plJob->GetSeries()[0]->GetSamples()[1];
    const int alStuckID = plStuck->GetDbId("Measurement");
    // The trigger singles out its row by this number, so the sample needs a real one.
    ASSERT_NE(alStuckID, 0);
    // Makes the database itself refuse to delete this one link, while the links of the other two
    // samples can still be removed.
    DBServer::ExecuteSQLNoResult("CREATE TRIGGER KeepLink BEFORE DELETE ON SerieToSample WHEN OLD.SampleID = " +
                                     std::to_string(alStuckID) + " BEGIN SELECT RAISE(ABORT, 'kept'); END",
                                 false);
    pmEditors->amFirst = 1;
    pmEditors->amLast = 3;
    pmBoxes->Expect(RET_OK);
    pmHandler->DeleteSamplesFromTo();
    ASSERT_EQ(plJob->GetSeries()[0]->GetNrOfSamples(), 1);
    EXPECT_EQ(plJob->GetSeries()[0]->GetSamples()[0], plStuck);
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Error);
    // Together the two counts show that the refused link is the one remaining, and that the
    // failure did not undo the removal of the others.
    EXPECT_EQ(Committed().Count("SerieToSample", "SampleID = " + std::to_string(alStuckID)), 1);
    EXPECT_EQ(Committed().Count("SerieToSample"), 1);
}
} // namespace

#include "tests/platform/util/ui/UiTest.h"

namespace
{
TEST_F(JobHandlerTest, TheDeleteLastSampleDialogShowsItsTextsAndButtons)
{
    DelLastSample alDialog(nullptr);
    const TextSegment alTexts(String("ControlPannel"));
    // Title and check-box text are compared with the loaded text segment, so a reworded language
    // file does not break the test, but a changed order of its entries does.
    EXPECT_EQ(alDialog.GetText(), alTexts[51]);
    EXPECT_EQ(alDialog.GetConfirmBox().GetText(), alTexts[52]);
    ASSERT_TRUE(alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK));
    ASSERT_TRUE(alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL));
    EXPECT_FALSE(GrabPicture(alDialog, "DelLastSample").empty());
}
} // namespace
