/*
 * Drives a WizardModel through a modal dialog. Run puts the model on its first active step, shows
 * that step and stays in Execute until Finish or Cancel ends the dialog. Going forward accepts the
 * step's data, runs its follow-up, hides the page, moves the model and shows the new page, in that
 * order; going back accepts nothing. The model knows the current step, while pmShown remembers the
 * one whose controls are up, so that the right page is taken down. The buttons are set again after
 * a page is shown and whenever a step reports a change.
 */
#include "platform/wizard/Wizard.h"

#include "platform/base/Boxes.h"
#include "platform/util/TextSegment.h"
#include "platform/util/WaitVisualizer.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr long cgMargin = 10;
// LayoutControls fills this height exactly: the directions start at 10 + 20 and are 34 high, which
// ends at 64. Its figures and this one must change together.
constexpr long cgHeader = 64;
constexpr long cgButtonBar = 45;
constexpr long cgButtonWidth = 90;
constexpr long cgButtonHeight = 25;
const Size cgSmallest(480, 300);

// Texts of the segment "Wizard": 0 Back, 1 Next, 2 Finish, 3 Cancel, then
// the page titles of the steps.
String WizardText(int axIndex) { return TextSegment("Wizard")[axIndex]; }

// A step's name is its key; the page shows the title the language gives it,
// and the name only for a step the language does not know.
String PageTitle(const std::string& rxStepName)
{
    // The order is tied to the segment's texts from 4 on: "CxFSelection" at index 1 takes text 5,
    // "Measurement" at index 5 takes text 9.
    static const char* const cgStepNames[] = {"Object selection", "CxFSelection",    "CxFPaletteSelection",
                                              "PhysicalConditionsSelection", "ObjectInfoEntry", "Measurement"};
    for (size_t i = 0; i < std::size(cgStepNames); ++i)
        if (rxStepName == cgStepNames[i])
        {
            const String alTitle = WizardText(int(4 + i));
            if (!alTitle.IsEmpty())
                return alTitle;
        }
    return String(rxStepName);
}
} // namespace

Wizard::Wizard(WizardModel& rxModel, uint16_t)
    : ModalDialog(nullptr), rmModel(rxModel), amName(this), amDirections(this), amBack(this), amNext(this),
      amFinish(this), amCancel(this)
{
    SetText(String(rmModel.GetTitle()));
    Size alPage(0, 0);
    // Inactive steps count as well, since they may become active while the dialog is open and its
    // size is set only here.
    for (const auto& rlStep : rmModel.GetWizardSteps())
    {
        Size alMinimal = rlStep->GetMinimalSize();
        alPage = Size(std::max(alPage.Width(), alMinimal.Width()), std::max(alPage.Height(), alMinimal.Height()));
    }
    // A page of 100 by 100 needs 120 by 209 and gets the smallest size, 480 by 300; one of 600 by
    // 400 gives 620 by 509.
    SetOutputSizePixel(Size(std::max(cgSmallest.Width(), alPage.Width() + 2 * cgMargin),
                            std::max(cgSmallest.Height(), alPage.Height() + cgHeader + cgButtonBar)));
    amBack.SetText(WizardText(0));
    amNext.SetText(WizardText(1));
    amFinish.SetText(WizardText(2));
    amCancel.SetText(WizardText(3));
    amBack.SetClickHdl(Link(this, &Wizard::BackHdl));
    amNext.SetClickHdl(Link(this, &Wizard::NextHdl));
    amFinish.SetClickHdl(Link(this, &Wizard::FinishHdl));
    amCancel.SetClickHdl(Link(this, &Wizard::CancelHdl));
    // Needs the output size set above, from which it computes the positions.
    LayoutControls();
    for (Window* plControl : std::initializer_list<Window*>{&amName, &amDirections, &amBack, &amNext, &amFinish, &amCancel})
        plControl->Show();
    const HelpIndex alHelp = rmModel.GetHelpIndex();
    if (!alHelp.IsEmpty())
        ChangeHelpId(alHelp.GetId(), alHelp.GetPage());
}

// The model shares ownership of the steps, so a step can outlive the dialog; its controls must go
// before the window they were built on.
Wizard::~Wizard() { HideCurrent(); }

bool Wizard::Run()
{
    // Without an active step the dialog never opens and the answer is false, as after a cancel.
    if (!rmModel.CheckModel() || !rmModel.FirstStep())
        return false;
    ShowCurrent();
    // Returns the value given to EndDialog: 1 from Finish, 0 from Cancel.
    short alResult = Execute();
    // Does nothing after Finish or Cancel, which have already hidden the page.
    HideCurrent();
    return alResult != 0;
}

Rectangle Wizard::GetPageArea() const
{
    const Size alArea = GetOutputSizePixel();
    return Rectangle(cgMargin, cgHeader, alArea.Width() - cgMargin, alArea.Height() - cgButtonBar);
}

void Wizard::LayoutControls()
{
    const Size alArea = GetOutputSizePixel();
    amName.SetPosSizePixel(Point(cgMargin, cgMargin), Size(alArea.Width() - 2 * cgMargin, 18));
    amDirections.SetPosSizePixel(Point(cgMargin, cgMargin + 20), Size(alArea.Width() - 2 * cgMargin, 34));
    // Centres the buttons in the bottom bar: at a height of 300 this is 255 + 10 = 265.
    const long alY = alArea.Height() - cgButtonBar + (cgButtonBar - cgButtonHeight) / 2;
    long alX = alArea.Width() - cgMargin - cgButtonWidth;
    // Placed from right to left. At a width of 480 Cancel starts at 380, Finish at 285, Next at
    // 175 and Back at 80, with the wider gap between Next and Finish.
    for (PushButton* plButton : {&amCancel, &amFinish, &amNext, &amBack})
    {
        plButton->SetPosSizePixel(Point(alX, alY), Size(cgButtonWidth, cgButtonHeight));
        alX -= cgButtonWidth + (plButton == &amFinish ? 2 * cgMargin : cgMargin / 2);
    }
}

void Wizard::ShowCurrent()
{
    boost::shared_ptr<WizardStep> alStep = rmModel.GetCurrentStep();
    if (!alStep)
        return;
    // The preparation comes before the step's directions are read and its page is built, so both
    // can use what it provides. The block ends the progress display before the page appears.
    if (rmModel.HasPreparation())
    {
        WaitVisualizer alProgress(this, GetText(), PageTitle(alStep->GetName()), false, true);
        rmModel.Prepare(alProgress);
    }
    // Set before Show, so that handlers running while the page is built already find the wizard.
    alStep->SetWizard(this);
    amName.SetText(PageTitle(alStep->GetName()));
    amDirections.SetText(String(alStep->GetDirections()));
    // Noted before Show, so that HideCurrent also clears up a page whose Show threw an exception.
    pmShown = alStep;
    alStep->Show(*this, GetPageArea());
    // Comes last because CanContinue may read the controls that Show has just made.
    UpdateButtons();
}

void Wizard::HideCurrent()
{
    if (!pmShown)
        return;
    // The local pointer keeps the step alive while pmShown is cleared first; a nested or second
    // call then returns at once.
    boost::shared_ptr<WizardStep> alStep = pmShown;
    pmShown.reset();
    alStep->Hide();
}

void Wizard::UpdateButtons()
{
    boost::shared_ptr<WizardStep> alStep = rmModel.GetCurrentStep();
    std::string alMessage;
    // Asked without confirmation, and the message is dropped: this is a silent test for the
    // buttons. Next and Finish are never enabled together.
    const bool alCanContinue = alStep && alStep->CanContinue(alMessage, false);
    const bool alLast = rmModel.IsLastStep();
    const bool alHasPrevious = !rmModel.IsFirstStep();
    alHasPrevious ? amBack.Enable() : amBack.Disable();
    (alCanContinue && !alLast) ? amNext.Enable() : amNext.Disable();
    (alCanContinue && alLast) ? amFinish.Enable() : amFinish.Disable();
}

void Wizard::StepDataChanged() { UpdateButtons(); }

bool Wizard::AcceptCurrent()
{
    boost::shared_ptr<WizardStep> alStep = rmModel.GetCurrentStep();
    if (!alStep)
        return false;
    std::string alMessage;
    if (!alStep->CanContinue(alMessage, true))
    {
        // A step may refuse without a reason, as ObjectSelectionStep does; then no box opens.
        if (!alMessage.empty())
            DisplayError(alMessage);
        return false;
    }
    alStep->AcceptData();
    // Runs after AcceptData, so it can use the accepted data, and before the model moves, because
    // it is looked up by the current step.
    rmModel.FollowUpCurrent();
    return true;
}

void Wizard::Next()
{
    // Lets a step call Next, for instance on a double click, without knowing whether it is the
    // last.
    if (rmModel.IsLastStep())
    {
        Finish();
        return;
    }
    if (!AcceptCurrent())
        return;
    HideCurrent();
    // Accepting the data may have switched off the remaining steps. The model then stays where it
    // is and the same step is shown again.
    rmModel.NextStep();
    ShowCurrent();
}

// CanContinue, AcceptData and the follow-up are left out, so marks not yet accepted in an
// ObjectSelectionStep go with its list.
void Wizard::Back()
{
    if (rmModel.IsFirstStep())
        return;
    HideCurrent();
    rmModel.PreviousStep();
    ShowCurrent();
}

void Wizard::Finish()
{
    if (!rmModel.IsLastStep() || !AcceptCurrent())
        return;
    // If the model refuses, the page stays open with its data already accepted. Another attempt
    // accepts it and runs the follow-up again, so a follow-up must bear being repeated.
    if (!rmModel.CheckData() || !rmModel.Finish())
        return;
    HideCurrent();
    EndDialog(1);
}

void Wizard::Cancel()
{
    // The step is told before the model, and both before the page is hidden, so they still find
    // its controls.
    rmModel.AbortCurrentStep();
    rmModel.Abort();
    HideCurrent();
    EndDialog(0);
}

// Closing the window counts as Cancel, so Run answers false.
bool Wizard::Close()
{
    Cancel();
    return true;
}

void Wizard::DisplayError(const std::string& rxText) { ErrorBox(this, WB_OK, String(rxText)).Execute(); }

long Wizard::BackHdl(void*)
{
    Back();
    return 0;
}

long Wizard::NextHdl(void*)
{
    Next();
    return 0;
}

long Wizard::FinishHdl(void*)
{
    Finish();
    return 0;
}

long Wizard::CancelHdl(void*)
{
    Cancel();
    return 0;
}

SingleWizardModel::SingleWizardModel(const std::string& rxTitle, const boost::shared_ptr<WizardStep>& rxStep)
    : WizardModel(rxTitle)
{
    // The only step gets id 0 and is first and last at once: Back and Next stay disabled, and
    // Finish depends on CanContinue.
    AddWizardStep(rxStep);
}

SingleWizard::SingleWizard(const std::string& rxTitle, const boost::shared_ptr<WizardStep>& rxStep,
                           uint16_t axDialogType)
    : amModel(rxTitle, rxStep), amWizard(amModel, axDialogType)
{
}

SingleWizard::~SingleWizard() = default;

bool SingleWizard::Run() { return amWizard.Run(); }
