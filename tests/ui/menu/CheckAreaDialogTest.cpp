// The check-area settings: the range 0.5 to 2.0 with strict numbers, OK on
// the open job, the default button on the basic settings only.

#include "JobHandlerFixture.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/GrundEinstellung.h"
#include "model/ModelAppServices.h"
#include "model/TintWardenModel.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "tests/platform/util/ui/UiTest.h"
#include "ui/settings/ModalDialogEinstellungCheck.h"

#include <boost/make_shared.hpp>

namespace
{
// Puts application services over the fixture's model, because the dialog reaches the job and the
// basic settings through them. The tests build the dialog and call its handlers directly, without
// running it modally.
class CheckAreaDialogTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        AppServices::Install(boost::make_shared<ModelAppServices>(*pmModel));
    }
    void TearDown() override
    {
        // The services were built on *pmModel, so they are taken out before the base class tears
        // its model down.
        AppServices::Install({});
        JobHandlerTest::TearDown();
    }
    // Asks the services afresh on each call, so it shows what is stored at that moment.
    float BasicFactor() { return AppServices::Get().GetGrundEinstellung()->GetEinstellung().GetCheckFactor(); }
};
} // namespace

TEST_F(CheckAreaDialogTest, TheBoundsAreTakenAndValuesBeyondOrNoNumbersRefused)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    // Blanks around a number and a decimal comma are accepted, trailing letters are not. The
    // factor 0 in the refused rows is a filler: the check at the end expects 1.0 for them.
    const struct
    {
        const char* amText;
        bool amTaken;
        float amFactor;
    } alCases[] = {{"0.5", true, 0.5f},   {"2.0", true, 2.0f},   {" 1.234 ", true, 1.234f}, {"0.49", false, 0},
                   {"2.01", false, 0},    {"1,5", true, 1.5f},     {"abc", false, 0},         {"", false, 0},
                   {"1.5x", false, 0},    {"-1", false, 0}};
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amText);
        // No accepted row uses 1.0, so a job still at 1.0 afterwards means that nothing was
        // stored.
        plJob->GetEinstellung().SetCheckFactor(1.0f);
        ModalDialogEinstellungCheck alDialog(nullptr);
        EXPECT_EQ(alDialog.GetFactorEdit().GetText(), String("1.00"));
        alDialog.GetFactorEdit().SetText(String(rlCase.amText));
        if (!rlCase.amTaken)
            pmBoxes->Expect(1);
        alDialog.OkClickHdl(nullptr);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        EXPECT_FLOAT_EQ(plJob->GetEinstellung().GetCheckFactor(), rlCase.amTaken ? rlCase.amFactor : 1.0f);
    }
}

TEST_F(CheckAreaDialogTest, WhatTheFieldShowsIsTakenBack)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    for (float alFactor : {1.5f, 0.85f, 2.0f})
    {
        plJob->GetEinstellung().SetCheckFactor(alFactor);
        ModalDialogEinstellungCheck alDialog(nullptr);
        // The dialog has already filled its field from the job. Resetting the job now means that
        // 0.85, for example, can come back only from the text in the field.
        plJob->GetEinstellung().SetCheckFactor(1.0f);
        alDialog.OkClickHdl(nullptr);
        EXPECT_TRUE(pmBoxes->AllAnswered()) << alDialog.GetFactorEdit().GetText().ToStdString();
        EXPECT_FLOAT_EQ(plJob->GetEinstellung().GetCheckFactor(), alFactor);
    }
}

TEST_F(CheckAreaDialogTest, TheDefaultButtonStoresTheBasicFactorAndLeavesTheJob)
{
    const boost::shared_ptr<Auftrag> plJob = OpenJobWithSamples("A", {1});
    plJob->GetEinstellung().SetCheckFactor(1.0f);
    ModalDialogEinstellungCheck alDialog(nullptr);
    alDialog.GetFactorEdit().SetText(String("1.75"));
    // The default button brings up a box of its own, which needs a scripted answer.
    pmBoxes->Expect(1);
    alDialog.DefaultClickHdl(nullptr);
    EXPECT_FLOAT_EQ(BasicFactor(), 1.75f);
    alDialog.CancelClickHdl(nullptr);
    EXPECT_FLOAT_EQ(plJob->GetEinstellung().GetCheckFactor(), 1.0f);
    EXPECT_FALSE(GrabPicture(alDialog, "check-area-dialog").empty());

    // Without a job the field shows the basic factor and OK stores nothing.
    pmModel->CloseJob();
    ModalDialogEinstellungCheck alNoJob(nullptr);
    EXPECT_EQ(alNoJob.GetFactorEdit().GetText(), String("1.75"));
    // 0.8 is within the range, so the value itself gives no reason to refuse it.
    alNoJob.GetFactorEdit().SetText(String("0.8"));
    alNoJob.OkClickHdl(nullptr);
    EXPECT_FLOAT_EQ(BasicFactor(), 1.75f);
}
