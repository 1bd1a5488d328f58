// The wizard's walk through the steps of a model, driven as a user would.

#include "platform/wizard/Wizard.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/util/ProgressListener.h"
#include "platform/util/TextSegment.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Writes each call the wizard makes into a log shared with the model, so one list shows the order
// across steps. The log is held by reference and must outlive the step; in the fixture tests it is
// the fixture's member.
class LoggingStep : public WizardStep
{
public:
    LoggingStep(Log& rxLog, std::string axName, bool axActive = true)
        : rmLog(rxLog), amName(std::move(axName)), amActive(axActive) {}
    std::string GetName() const override { return amName; }
    std::string GetDirections() const override { return "Directions of " + amName; }
    void CheckStepExecutability() const override {}
    bool IsStepActive() const override { return amActive; }
    void AbortStep() override { rmLog.push_back("abort " + amName); }
    void AcceptData() override { rmLog.push_back("accept " + amName); }
    // May write to the log although const, since the reference itself does not change. The suffix
    // tells the two kinds of check apart: "can 1" is the plain one, "can 1 confirm" the one made
    // before data is accepted. A refusal text is handed out whatever amAllowed says.
    bool CanContinue(std::string& rxMessage, bool axConfirm) const override
    {
        rmLog.push_back("can " + amName + (axConfirm ? " confirm" : ""));
        if (!amRefusal.empty())
            rxMessage = amRefusal;
        return amAllowed;
    }
    Size GetMinimalSize() const override { return Size(200, 100); }
    void Show(Window& rxPage, const Rectangle&) override
    {
        rmLog.push_back("show " + amName);
        // The page given to a step has to be the very wizard that the step knows; a window that is
        // no WizardInterface casts to null and does not match it.
        EXPECT_EQ(GetWizard(), dynamic_cast<WizardInterface*>(&rxPage));
    }
    void Hide() override { rmLog.push_back("hide " + amName); }

    bool amAllowed = true;
    std::string amRefusal;

private:
    Log& rmLog;
    std::string amName;
    bool amActive;
};

// Step 1, step 2 (inactive), step 3 with a preparation and a follow-up.
class ThreeStepModel : public WizardModel
{
public:
    // The steps are added as 30, 10, 20 on purpose: a walk that begins at 10 shows that the ids
    // set the order, not the calls.
    explicit ThreeStepModel(Log& rxLog) : WizardModel("Three steps"), rmLog(rxLog)
    {
        pmFirst = boost::make_shared<LoggingStep>(rxLog, "1");
        pmThird = boost::make_shared<LoggingStep>(rxLog, "3");
        // The preparation captures this, so the model must stay where it was built as long as its
        // steps can run.
        AddWizardStep(30, [this](ProgressListener& rxProgress) {
            rxProgress.DisplayProgress(0.5);
            rmLog.push_back("prepare 3");
        }, pmThird);
        AddWizardStep(10, pmFirst);
        AddWizardStep(20, boost::make_shared<LoggingStep>(rxLog, "2", false));
    }
    void AddFollowUp()
    {
        // With id 40 this step comes after step 3, which is then no longer the last one.
        AddWizardStep(40, boost::make_shared<LoggingStep>(rmLog, "4"), [this] { rmLog.push_back("follow 4"); });
    }
    bool Finish() override
    {
        rmLog.push_back("finish");
        // The base must still be called: the tests read IsFinished after the run.
        return WizardModel::Finish();
    }
    void Abort() override { rmLog.push_back("model abort"); }

    boost::shared_ptr<LoggingStep> pmFirst;
    boost::shared_ptr<LoggingStep> pmThird;

private:
    Log& rmLog;
};

class WizardTest : public GuiTest
{
protected:
    Log amLog;
};
} // namespace

TEST_F(WizardTest, NextBackNextFinishRunTheStepsInTheirOrder)
{
    ThreeStepModel alModel(amLog);
    Wizard alWizard(alModel);
    // Handed over before Run, which returns only when the script has finished or cancelled the
    // wizard. The script captures locals by reference, so they have to live until then.
    Later([&] {
        EXPECT_EQ(alModel.GetCurrentStepID(), 10);
        EXPECT_FALSE(alWizard.GetBackButton().IsEnabled());
        EXPECT_TRUE(alWizard.GetNextButton().IsEnabled());
        // Step 3 is still to come here, so Finish stays closed; it opens at id 30, the last active
        // step.
        EXPECT_FALSE(alWizard.GetFinishButton().IsEnabled());
        alWizard.GetNextButton().Click();
        EXPECT_EQ(alModel.GetCurrentStepID(), 30);
        EXPECT_TRUE(alWizard.GetFinishButton().IsEnabled());
        // Going back and forth once more shows that the preparation runs on every entry: "prepare
        // 3" stands twice in the expected log.
        alWizard.GetBackButton().Click();
        alWizard.GetNextButton().Click();
        alWizard.GetFinishButton().Click();
    });
    ASSERT_TRUE(alWizard.Run());
    const Log cgExpected = {
        "show 1", "can 1",                                       // shown, Next enabled
        "can 1 confirm", "accept 1", "hide 1",                   // Next
        "prepare 3", "show 3", "can 3",                          // step 2 skipped
        "hide 3", "show 1", "can 1",                             // Back accepts nothing
        "can 1 confirm", "accept 1", "hide 1", "prepare 3", "show 3", "can 3",
        "can 3 confirm", "accept 3", "finish", "hide 3",         // Finish
    };
    // The whole log is compared, so an extra call fails the test just as a missing or misplaced
    // one does.
    EXPECT_EQ(amLog, cgExpected);
    EXPECT_TRUE(alModel.IsFinished());
}

TEST_F(WizardTest, AFollowUpRunsAfterTheStepAcceptedItsData)
{
    ThreeStepModel alModel(amLog);
    alModel.AddFollowUp();
    alModel.pmFirst->amAllowed = true;
    Wizard alWizard(alModel);
    Later([&] {
        alWizard.Next();
        alWizard.Next();
        // Two Next calls lead from 10 over 30 to 40, as 20 is inactive. Clearing the log here
        // leaves only what Finish causes.
        amLog.clear();
        alWizard.Finish();
    });
    ASSERT_TRUE(alWizard.Run());
    // The follow-up comes after "accept 4", so it can rely on the accepted data, and before the
    // model's "finish".
    EXPECT_EQ(amLog, (Log{"can 4 confirm", "accept 4", "follow 4", "finish", "hide 4"}));
}

TEST_F(WizardTest, CancelAnswersFalseWithoutFinish)
{
    ThreeStepModel alModel(amLog);
    Wizard alWizard(alModel);
    Later([&] { alWizard.GetCancelButton().Click(); });
    EXPECT_FALSE(alWizard.Run());
    // Cancel neither asks for confirmation nor accepts data. The step is aborted before the model,
    // and the page is hidden last.
    EXPECT_EQ(amLog, (Log{"show 1", "can 1", "abort 1", "model abort", "hide 1"}));
    EXPECT_FALSE(alModel.IsFinished());
}

TEST_F(WizardTest, AStepThatMayNotGoOnKeepsTheWizardAndShowsItsMessage)
{
    // Whatever the runner reports through this callback becomes a failure of the test.
    auto plBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    plBoxes->Expect(1);
    ThreeStepModel alModel(amLog);
    alModel.pmFirst->amAllowed = false;
    alModel.pmFirst->amRefusal = "Choose an entry.";
    Wizard alWizard(alModel);
    Later([&] {
        EXPECT_FALSE(alWizard.GetNextButton().IsEnabled());
        // Called directly, as the disabled button would not let a click through. The confirming
        // check refuses, the message is shown and the model stays at 10.
        alWizard.Next();
        EXPECT_EQ(alModel.GetCurrentStepID(), 10);
        alModel.pmFirst->amAllowed = true;
        // Changing the flag alone tells the wizard nothing; this call makes it ask the step again
        // and open the button.
        alWizard.StepDataChanged();
        EXPECT_TRUE(alWizard.GetNextButton().IsEnabled());
        alWizard.Cancel();
    });
    EXPECT_FALSE(alWizard.Run());
    // Exactly one text: the step hands out its refusal at the plain check too, but only the
    // attempt to go on shows it.
    EXPECT_EQ(plBoxes->ShownTexts(), std::vector<std::string>{"Choose an entry."});
}

TEST_F(WizardTest, StepsWithoutAnIdTakeTheLowestFreeOne)
{
    class Model : public WizardModel
    {
    public:
        explicit Model(Log& rxLog)
        {
            // Id 1 is taken first, so "b" gets 0 and "c", finding 0 and 1 used, gets 2.
            AddWizardStep(1, boost::make_shared<LoggingStep>(rxLog, "a"));
            AddWizardStep(boost::make_shared<LoggingStep>(rxLog, "b"));
            AddWizardStep(boost::make_shared<LoggingStep>(rxLog, "c"));
        }
    } alModel(amLog);
    EXPECT_EQ(alModel.GetWizardStep(0)->GetName(), "b");
    EXPECT_EQ(alModel.GetWizardStep(1)->GetName(), "a");
    EXPECT_EQ(alModel.GetWizardStep(2)->GetName(), "c");
}

TEST_F(WizardTest, AModelWithoutActiveStepsDoesNotRun)
{
    class Model : public WizardModel
    {
    public:
        explicit Model(Log& rxLog) { AddWizardStep(1, boost::make_shared<LoggingStep>(rxLog, "x", false)); }
    } alModel(amLog);
    Wizard alWizard(alModel);
    // Needs no script, because Run answers at once; the empty log shows that the inactive step was
    // neither shown nor aborted.
    EXPECT_FALSE(alWizard.Run());
    EXPECT_TRUE(amLog.empty());
}

// The page title is the language's title of the step, not its internal name.
TEST_F(WizardTest, ThePageTitleIsTheStepsTitleNotItsName)
{
    // The expected titles come from this language file, so it is loaded before the first page is
    // shown.
    Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
    struct Case
    {
        const char* amName;
        const char* amTitle;
    };
    // The last case has no title in the language file and falls back to the step's name.
    for (const Case& c : {Case{"PhysicalConditionsSelection", "Measuring conditions"},
                          Case{"ObjectInfoEntry", "Designation and information"}, Case{"Unknown step", "Unknown step"}})
    {
        struct OneStep : WizardModel
        {
            OneStep(Log& rxLog, const char* pxName) : WizardModel("One step")
            {
                AddWizardStep(10, boost::make_shared<LoggingStep>(rxLog, pxName));
            }
        } alModel(amLog, c.amName);
        Wizard alWizard(alModel);
        Later([&] {
            // Read while the page stands; the Cancel after it ends Run, and the next case starts
            // with a new model and wizard.
            EXPECT_EQ(alWizard.GetPageTitle().GetText().ToStdString(), c.amTitle);
            alWizard.GetCancelButton().Click();
        });
        EXPECT_FALSE(alWizard.Run());
    }
}
